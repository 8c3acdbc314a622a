// Texts made canonical (CR LF line breaks) and split into lines, the halves of a two-column bitext, the
// plausibility of a pair's lengths, and the one-to-one segment and unit tables over two texts.
#include "workbench/core/documents/aligned_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/text.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {

// The QString's own UTF-16 buffer is passed to common::SplitLines as a view, without copying it
// first.
std::vector<std::u16string> TextLines(const QString& text) {
  return common::SplitLines(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

QString CanonicalText(const std::vector<std::u16string>& lines) {
  size_t size = 0;
  // Each line takes its length plus two code units for its CR LF, so the reserve covers the whole
  // result.
  for (const auto& line : lines) size += line.size() + 2;
  QString out;
  out.reserve(static_cast<qsizetype>(size));
  for (const auto& line : lines) {
    out.append(reinterpret_cast<const QChar*>(line.data()), static_cast<qsizetype>(line.size()));
    out.append(QStringLiteral("\r\n"));
  }
  return out;
}

QString CanonicalText(const QString& text) {
  const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  // An already canonical text is returned as it is, without splitting and joining it again.
  return IsCanonicalText(view) ? text : CanonicalText(TextLines(text));
}

bool IsCanonicalText(std::u16string_view text) {
  // A non-empty text must end with CR LF: "a" fails here, while "" passes and is canonical.
  if (!text.empty() && (text.size() < 2 || text.substr(text.size() - 2) != u"\r\n")) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      if (i + 1 >= text.size() || text[i + 1] != u'\n') return false;
      // The LF of the CR LF pair is skipped, so it is not seen as a lone LF.
      ++i;
    } else if (c == u'\n' || c == u'\u2028') {
      return false;
    }
  }
  return true;
}

std::string CanonicalTextFileBytes(const QString& canonical) {
  // Two bytes for the byte-order mark, then two per UTF-16 code unit.
  std::string out(2 + 2 * static_cast<size_t>(canonical.size()), '\0');
  out[0] = '\xFF';
  out[1] = '\xFE';
  const char16_t* p = reinterpret_cast<const char16_t*>(canonical.utf16());
  // On a little-endian host the code units already sit in file order; otherwise each unit is
  // written low byte first.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out.data() + 2, p, 2 * static_cast<size_t>(canonical.size()));  // already in file order
  } else {
    for (qsizetype i = 0; i < canonical.size(); ++i) {
      out[2 + 2 * static_cast<size_t>(i)] = static_cast<char>(p[i] & 0xFF);
      out[3 + 2 * static_cast<size_t>(i)] = static_cast<char>(p[i] >> 8);
    }
  }
  return out;
}

bool AcceptPairLengths(std::u16string_view source, std::u16string_view target) {
  const size_t shorter = std::min(source.size(), target.size());
  const size_t longer = std::max(source.size(), target.size());
  // An empty side is rejected, which also keeps the division from dividing by zero.
  if (shorter == 0) return false;
  const double ratio = static_cast<double>(longer) / static_cast<double>(shorter);
  // For example, lengths 15 and 70 give 4.67, within the 5.0 allowed below 20; lengths 60 and 150
  // give 2.5, above the 2.4 allowed below 100, so that pair is rejected.
  double limit = 1.8;
  if (shorter < 20)
    limit = 5.0;
  else if (shorter < 50)
    limit = 3.0;
  else if (shorter < 100)
    limit = 2.4;
  return ratio <= limit;
}

TBitextHalves SplitBitextText(const std::vector<std::u16string>& lines) {
  TBitextHalves halves;
  for (size_t i = 2; i + 1 < lines.size(); i += 2) {
    const std::u16string& s = lines[i];
    const std::u16string& t = lines[i + 1];
    // A source cell of six characters or fewer becomes empty, and its pair is dropped.
    std::u16string source = common::Trim(s.size() > 6 ? std::u16string_view(s).substr(6) : std::u16string_view());
    std::u16string target =
        common::Trim(t.size() > 9 ? std::u16string_view(t).substr(6, t.size() - 9) : std::u16string_view());
    if (source.empty() || target.empty() || !AcceptPairLengths(source, target)) continue;
    halves.source.push_back(std::move(source));
    halves.target.push_back(std::move(target));
  }
  return halves;
}

namespace {
// The lengths of the lines of a text, split as TextLines splits it, without copying the lines.
std::vector<int> LineLengths(const QString& text) {
  std::vector<int> lengths;
  const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  qsizetype start = 0, i = 0;
  while (i < n) {
    const char16_t c = p[i];
    // The same line breaks TextLines splits at; a CR LF pair ends one line, not two.
    if (c == u'\r' || c == u'\n' || c == u'\u2028') {
      lengths.push_back(static_cast<int>(i - start));
      if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // A last line without a line break still counts, while a break at the very end adds no empty
  // line.
  if (start < n) lengths.push_back(static_cast<int>(n - start));
  return lengths;
}

TSegmentTable Segments(const std::vector<int>& lengths, size_t n) {
  TSegmentTable table(n);
  // Positions count from 1, and each line adds its length plus 2 for the CR LF: line lengths 3 and
  // 5 give start positions 1 and 6.
  int pos = 1;
  for (size_t i = 0; i < n; ++i) {
    table[i] = TSegment{pos, pos + lengths[i] + 1, lengths[i], 1, 0};
    pos += lengths[i] + 2;
  }
  return table;
}
}  // namespace

TOneToOne BuildOneToOneUnits(const QString& sourceText, const QString& targetText) {
  const std::vector<int> source = LineLengths(sourceText), target = LineLengths(targetText);
  // Lines beyond the shorter side's count get no segment and no unit.
  const size_t n = std::min(source.size(), target.size());
  TOneToOne out;
  out.source = Segments(source, n);
  out.target = Segments(target, n);
  out.units.resize(n);
  for (size_t i = 0; i < n; ++i) out.units[i] = TAlignedUnit{static_cast<int>(i), static_cast<int>(i), 0, 0, 1.0};
  return out;
}

}  // namespace twinlex
