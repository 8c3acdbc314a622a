#pragma once
// Turning texts into aligned units: the lines of a text, the pairs of a converted two-column bitext, the
// plausibility of a pair's lengths, and the one-to-one segment and unit tables (line i of each side is unit i).
#include <QString>
#include <string>
#include <vector>

#include "workbench/core/workspace/alignment.h"

namespace twinlex {

// The lines of a text: split at CR LF, a lone CR, LF or U+2028; a line break at the very end adds no line.
std::vector<std::u16string> TextLines(const QString& text);
// The canonical text of lines: every line followed by CR LF (the empty text for no line).
QString CanonicalText(const std::vector<std::u16string>& lines);
// Canonical form of any text: TextLines, then CanonicalText.
QString CanonicalText(const QString& text);
// True when a text is canonical already: every line break CR LF (no lone CR or LF, no U+2028), the text empty or
// ended by CR LF.
bool IsCanonicalText(std::u16string_view text);
// The bytes of a canonical text as a file of the system's lists: UTF-16LE with byte-order mark (the same bytes
// as writing its lines).
std::string CanonicalTextFileBytes(const QString& canonical);

// True when the lengths (UTF-16 code units) of a sentence and its translation are plausible: the longer divided
// by the shorter (in double) is at most 5.0 when the shorter is below 20, 3.0 below 50, 2.4 below 100, else
// 1.8. Both must be non-empty.
bool AcceptPairLengths(std::u16string_view source, std::u16string_view target);

struct TBitextHalves {
  std::vector<std::u16string> source, target;  // always the same count
};

// The pairs of a converted bitext: lines 0 and 1 (the heading row) are skipped; then each even line i and line
// i + 1 are a source cell and its target cell. The source loses its first six characters (the cell mark), the
// target its first six and its last three (the end mark), both are trimmed, and the pair is kept when both are
// non-empty and AcceptPairLengths holds.
TBitextHalves SplitBitextText(const std::vector<std::u16string>& lines);

struct TOneToOne {
  TSegmentTable source, target;
  TUnitTable units;
};

// One segment per line of each side, over the smaller line count n; unit i is (i, i, 0, 0, 1.0). Positions count
// from 1 with every line break two characters (CR LF), as in the canonical texts.
TOneToOne BuildOneToOneUnits(const QString& sourceText, const QString& targetText);

}  // namespace twinlex
