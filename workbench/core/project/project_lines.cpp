// Project file lines: the line reader over the UTF-16LE bytes, key lines, locale-independent numbers read and
// written, single-line values and the error a malformed file raises.
#include "workbench/core/project/project_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace twinlex {

void ThrowProjectFormat(int64_t lineNumber, const QString& what) {
  QString text = QStringLiteral("Project file");
  if (lineNumber > 0) text += QStringLiteral(", line ") + QString::number(lineNumber);
  text += QStringLiteral(": ") + what;
  throw TProjectFormatError(text.toStdString());
}

bool HasUtf16LeMark(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xFE;
}

namespace {
// A missing byte-order mark is accepted and the bytes are read as units from the start; only an
// odd byte count after the mark is refused, with no line number.
std::string_view UnitBytes(std::string_view bytes) {
  if (HasUtf16LeMark(bytes)) bytes.remove_prefix(2);
  if (bytes.size() % 2 != 0)
    ThrowProjectFormat(0, QStringLiteral("the file ends inside a character (an odd number of bytes)"));
  return bytes;
}
}  // namespace

TProjectLineReader TProjectLineReader::FromFileBytes(std::string_view bytes) {
  TProjectLineReader reader;
  reader.owned_ = std::string(UnitBytes(bytes));
  reader.count_ = reader.owned_.size() / 2;
  return reader;
}

TProjectLineReader TProjectLineReader::OverFileBytes(std::string_view bytes) {
  TProjectLineReader reader;
  const std::string_view units = UnitBytes(bytes);
  // Only a pointer is kept, so the caller's bytes must outlive the reader; count_ is half the byte
  // length after the mark.
  reader.external_ = units.data();
  reader.count_ = units.size() / 2;
  return reader;
}

QString TProjectLineReader::ReadProjectLine() {
  ++lineNumber_;
  // Taken before the read, so a call made at the end still returns an empty line and counts a line
  // number, but PastEnd reports that the line lies beyond the file.
  pastEnd_ = AtEnd();
  size_t cr = pos_;
  while (cr < count_ && Unit(cr) != u'\r') ++cr;
  // The usual line ends at CR LF (or at the end) with no other CR before it: copied in one pass.
  if (cr == count_ || cr + 1 == count_ || Unit(cr + 1) == u'\n') {
    QString line(static_cast<qsizetype>(cr - pos_), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    for (size_t i = pos_; i < cr; ++i) *out++ = Unit(i);
    pos_ = std::min(count_, cr + 2);
    return line;
  }
  // Reached only when a CR not followed by LF comes first: for "a\rb\r\n" the units are walked one
  // by one and "ab" is returned.
  QString line;
  while (pos_ < count_) {
    const char16_t c = Unit(pos_++);
    if (c != u'\r') {
      line += QChar(c);
      continue;
    }
    if (pos_ >= count_) break;  // a CR at the very end is dropped
    const char16_t next = Unit(pos_++);
    if (next == u'\n') break;
    line += QChar(next);  // CR followed by anything else: the CR is dropped, the unit kept
  }
  return line;
}

QString TProjectLineReader::ReadKeyValue(QStringView key) {
  const QString line = ReadProjectLine();
  // The key may stand anywhere in the line: key "Fiches=" in "Fiches=12" gives "12".
  const qsizetype at = line.indexOf(key);
  return at < 0 ? QString() : line.mid(at + key.size());
}

bool ParseProjectInt(QStringView text, int& value) {
  qsizetype i = 0;
  const bool negative = !text.isEmpty() && text[0] == u'-';
  if (negative) ++i;
  // Both "" and a lone "-" are refused.
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    // A bound of max+1 lets "-2147483648" through the loop and stops a long run of digits from
    // overflowing v.
    if (v > int64_t{std::numeric_limits<int>::max()} + 1) return false;
  }
  if (negative) v = -v;
  // Here "2147483648" without a sign is refused, while its negative passes.
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseProjectNumber(QStringView text, double& value) {
  char ascii[64];
  // Text longer than 64 units, or holding any non-ASCII unit, is refused before from_chars sees
  // it.
  if (text.isEmpty() || text.size() > static_cast<qsizetype>(sizeof ascii)) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].unicode() > 0x7F) return false;
    ascii[i] = static_cast<char>(text[i].unicode());
  }
  const char* end = ascii + text.size();
  auto [p, ec] = std::from_chars(ascii, end, value, std::chars_format::general);
  // p == end refuses trailing characters, and isfinite refuses "inf" and "nan", which from_chars
  // accepts.
  return ec == std::errc() && p == end && std::isfinite(value);
}

namespace {
QString Quoted(QStringView text) {
  // Messages show at most 40 units of the bad text, with "..." marking a cut.
  constexpr qsizetype kShown = 40;
  QString shown = text.left(kShown).toString();
  if (text.size() > kShown) shown += QStringLiteral("...");
  return u'"' + shown + u'"';
}
}  // namespace

int ProjectInt(QStringView text, int64_t lineNumber) {
  int v = 0;
  if (!ParseProjectInt(text, v))
    ThrowProjectFormat(lineNumber, Quoted(text) + QStringLiteral(" is not a valid integer value"));
  return v;
}

int ProjectCount(QStringView text, int64_t lineNumber) {
  const int v = ProjectInt(text, lineNumber);
  if (v < 0) ThrowProjectFormat(lineNumber, QStringLiteral("the count %1 is negative").arg(v));
  return v;
}

double ProjectNumber(QStringView text, int64_t lineNumber) {
  double v = 0;
  if (!ParseProjectNumber(text, v))
    ThrowProjectFormat(lineNumber, Quoted(text) + QStringLiteral(" is not a valid number"));
  return v;
}

namespace {
void AppendAscii(std::u16string& out, const char* from, const char* to) {
  for (const char* c = from; c < to; ++c) out += static_cast<char16_t>(*c);
}
}  // namespace

void AppendProjectInt(std::u16string& out, int64_t v) {
  // Twenty characters are enough for any int64_t with its sign, so the 24-byte buffer always
  // suffices.
  char buf[24];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  AppendAscii(out, buf, p);
}

void AppendProjectNumber(std::u16string& out, double v) {
  char buf[40];
  // The shortest form that reads back to the same double, with "." whatever the locale.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  AppendAscii(out, buf, p);
}

QString SingleLineValue(const QString& value) {
  // A value without CR or LF is returned as it is; otherwise "a\r\nb\rc" becomes "a b c", since CR
  // LF yields one blank.
  if (!value.contains(u'\r') && !value.contains(u'\n')) return value;
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\r') {
      if (i + 1 < value.size() && value[i + 1] == u'\n') ++i;
      out += u' ';
    } else if (c == u'\n') {
      out += u' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace twinlex
