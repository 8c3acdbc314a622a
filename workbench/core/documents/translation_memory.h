#pragma once
// Translation memories as a document pair: TMX files read with libxml2, and Trados text exports converted by the
// converter and rewritten as two RTF halves. Either way the two halves hold one segment per line, line k of
// each side being the two sides of one unit, and the import sets the one-to-one units over their lines.
//
// The TMX parser never touches the network, never loads a DTD or an external entity and substitutes no entity:
// a reference to an entity declared in the document is kept as its literal text "&name;", and an entity that
// expands beyond the parser's limits makes the file fail to parse.
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/core/documents/documents.h"

namespace twinlex {

// An entry of FMemories: the path, '|', the type ("TMX" or "Trados"). The first '|' separates them.
struct TMemoryEntry {
  QString path;
  QString type;
};
TMemoryEntry SplitMemoryEntry(const QString& entry);
QString JoinMemoryEntry(const QString& path, const QString& type);

// Why a TMX file could not be read: the line (from 1; 0 when the file could not be opened), the reason, and the
// text of that line of the file.
struct TTmxError {
  int line = 0;
  QString reason;
  QString sourceText;
};

struct TMemoryHalves {
  std::vector<std::u16string> source, target;
};

// Appends the units of one TMX document: for every tu child of a body element, in document order, the text of
// the seg of its first two tuv elements (source, then target, whatever their languages say). A unit with fewer
// than two tuv, or a tuv without seg, is skipped. Returns false (nothing appended) when the bytes are not a
// well-formed XML document.
bool ReadTmxBytes(std::string_view bytes, TMemoryHalves& halves, TTmxError& error);

// A segment's text as one line: every line break (CR LF, CR, LF, U+2028, U+2029) becomes one blank, then the
// text is trimmed.
std::u16string OneLineSegment(std::u16string_view text);

// The RTF halves of a Trados text export (its lines as the converter wrote them): a header line with the colour
// table and the export's preamble, one line per segment pair alternating bold "{{\b text}\par}" and plain
// "{text\par}", and a closing "}". found is false, and nothing is to be written, when the export has no
// "<RTF Preamble>" line.
struct TTradosHalves {
  bool found = false;
  std::vector<std::u16string> source, target;
};
TTradosHalves TradosTmToRtf(const std::vector<std::u16string>& lines);

// Reads every memory of the list as TMX, in list order, copying the program folder's tmx14.dtd beside each memory
// that lacks one. On a parse failure shows "<line>: <reason>" and then the line's text as two messages and
// returns false; nothing is written. Otherwise writes B_Srce.txt and B_Trgt.txt beside the first memory (B: its
// file name without the last four characters) and returns their paths, and the halves' lines in read. A link
// standing at either name throws common::TLinkInTheWay; nothing is written through it.
bool ReadTmxFiles(const QStringList& memories, const QString& appDir, IDocumentsUi& ui, QString& sourcePath,
                  QString& targetPath, TMemoryHalves* read = nullptr);

// Imports memory index of FMemories as the document pair: a "Trados" memory alone through the converter, any
// other type by reading every listed memory as TMX. The halves are copied into the warehouse and appended to
// FSourceTexts and FTargetTexts, the panes show them in the memory colours, the labels name every memory, and
// the units pair their lines. When no source half could be made, message 54 is shown and nothing changes; when
// a link stands at the name of a half, message 90 names it and nothing changes.
void ImportTranslationMemory(TWorkspace& ws, const TDocumentsContext& ctx, int index);

}  // namespace twinlex
