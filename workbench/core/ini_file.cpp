/*
 * Reads and writes an INI-style text file while keeping its raw lines, so comments and layout
 * survive edits. Load parses each raw line into a parallel Line (section, key or other) and
 * re-reads the file only when its existence, modification time or size has changed. Reads call
 * Load and then search section and key names ignoring letter case; the first match wins. Writes
 * edit raw_, then Save rewrites the whole file with CRLF endings and clears loaded_, so the next
 * call parses the file again.
 */
#include "workbench/core/ini_file.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "common/textfile.h"
#include "workbench/core/qt_text.h"

namespace twinlex {

namespace {
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName), path_(std::filesystem::path(fileName.toStdString())) {}

// Handles both LF and CRLF files. The empty piece after a final line break is dropped, so
// "a\r\nb\r\n" gives "a" and "b".
QStringList TIniFile::SplitText(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& l : lines)
    if (l.endsWith(u'\r')) l.chop(1);
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

// Blank lines and lines starting with ';' stay Other. A section name runs up to the first ']', or
// to the end when there is none. A key splits at the first '=', so the value may itself contain
// '='. One pair of matching quotes is stripped: k = "a b" gives the value a b.
TIniFile::Line TIniFile::Parse(const QString& raw) {
  Line line;
  const QString t = TrimCtl(raw);
  if (t.isEmpty() || t.startsWith(u';')) return line;
  if (t.startsWith(u'[')) {
    const qsizetype close = t.indexOf(u']');
    line.kind = Line::Section;
    line.name = TrimCtl(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return line;
  }
  const qsizetype eq = t.indexOf(u'=');
  if (eq < 0) return line;
  line.kind = Line::Key;
  line.name = TrimCtl(t.left(eq));
  QString v = TrimCtl(t.mid(eq + 1));
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
  line.value = v;
  if (line.name.isEmpty()) line.kind = Line::Other;
  return line;
}

void TIniFile::Load() const {
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(path_, ec);
  std::filesystem::file_time_type stamp{};
  std::uintmax_t size = 0;
  if (exists) {
    stamp = std::filesystem::last_write_time(path_, ec);
    size = std::filesystem::file_size(path_, ec);
  }
  if (loaded_ && exists == exists_ && stamp == stamp_ && size == size_) return;
  raw_.clear();
  lines_.clear();
  std::string bytes;
  // An unreadable file leaves raw_ empty, so every read then returns its default.
  if (exists && common::ReadFileBytes(path_, bytes)) raw_ = SplitText(FromU16(common::DecodeTextBytes(bytes)));
  lines_.reserve(static_cast<size_t>(raw_.size()));
  for (const QString& r : raw_) lines_.push_back(Parse(r));
  loaded_ = true;
  exists_ = exists;
  stamp_ = stamp;
  size_ = size;
}

void TIniFile::Save() const {
  QString text;
  for (const QString& r : raw_) {
    text += r;
    text += QStringLiteral("\r\n");
  }
  common::WriteFileAtomic(path_, text.toStdString());
  loaded_ = false;  // take the new stamp at the next read
}

int TIniFile::FindSection(const QString& section) const {
  const QString name = TrimCtl(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Section && SameName(lines_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int TIniFile::FindKey(int sectionIndex, const QString& key) const {
  const QString name = TrimCtl(key);
  // The search stops at the next section header. sectionIndex must be the index of a section line.
  for (size_t i = static_cast<size_t>(sectionIndex) + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Section) break;
    if (lines_[i].kind == Line::Key && SameName(lines_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  Load();
  const int s = FindSection(section);
  if (s < 0) return defaultValue;
  const int k = FindKey(s, key);
  return k < 0 ? defaultValue : lines_[static_cast<size_t>(k)].value;
}

// Accepts an optional sign, then a '$' or "0x" prefix for hexadecimal; any other character gives
// the default. For example, "$FF" gives 255, "-12" gives -12, "2147483648" gives the default, and
// "-2147483648" gives the lowest int.
int TIniFile::StrToIntDef(const QString& text, int defaultValue) {
  const QString t = TrimCtl(text);
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
    negative = t[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < t.size() && t[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it gives the default.
  if (i >= t.size()) return defaultValue;
  long long v = 0;
  for (; i < t.size(); ++i) {
    const int d = t[i].isDigit() && t[i].unicode() < 128 ? t[i].unicode() - u'0'
                  : base == 16 && t[i].unicode() < 128 && std::isxdigit(t[i].unicode())
                      ? (std::tolower(t[i].unicode()) - 'a' + 10)
                      : -1;
    if (d < 0 || d >= base) return defaultValue;
    v = v * base + d;
    // Hexadecimal may use all 32 bits (as "$FFFFFFFF" gives -1); decimal must fit the signed range.
    if (v > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL)) return defaultValue;
  }
  if (base == 16) {
    // Negated as a 32-bit pattern: "-$80000000" stays the lowest int instead of overflowing.
    const uint32_t bits = static_cast<uint32_t>(v);
    return static_cast<int>(negative ? 0u - bits : bits);
  }
  if (negative) return static_cast<int>(-v);
  if (v > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(v);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const QString v = ReadString(section, key, QString());
  if (v.isEmpty()) return defaultValue;
  return StrToIntDef(v, defaultValue);
}

// Any nonzero number reads as true. A value that cannot be parsed keeps the default.
bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Line breaks in the value become spaces, so the entry stays on one line. A new section goes at
// the end, after a blank line unless the last line is already blank. An existing key line is
// replaced whole, which drops its original spacing.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Load();
  QString v = value;
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  const QString sec = TrimCtl(section);
  const QString k = TrimCtl(key);
  const QString line = k + u'=' + v;
  const int s = FindSection(sec);
  if (s < 0) {
    if (!raw_.isEmpty() && !TrimCtl(raw_.back()).isEmpty()) raw_.append(QString());
    raw_.append(u'[' + sec + u']');
    raw_.append(line);
  } else {
    const int found = FindKey(s, k);
    if (found >= 0) {
      raw_[found] = line;
    } else {
      // After the last key of the section (blank lines and comments before the next section stay after it).
      int insertAt = s + 1;
      // With no key in the section yet, the new line goes right after the header.
      for (size_t i = static_cast<size_t>(s) + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (lines_[i].kind == Line::Key) insertAt = static_cast<int>(i) + 1;
      raw_.insert(insertAt, line);
    }
  }
  Save();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes every section of that name, duplicates included, together with all lines up to the next
// header, including comments and blank lines. Nothing is written when no such section exists.
void TIniFile::EraseSection(const QString& section) {
  Load();
  const QString name = TrimCtl(section);
  QStringList kept;
  bool erasing = false;
  bool erased = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Section) erasing = SameName(lines_[i].name, name);
    if (erasing) {
      erased = true;
      continue;
    }
    kept.append(raw_[static_cast<qsizetype>(i)]);
  }
  if (!erased) return;
  raw_ = kept;
  Save();
}

// Returns the key names of the first matching section in file order, each name once, ignoring
// letter case.
QStringList TIniFile::ReadSection(const QString& section) const {
  Load();
  QStringList keys;
  const int s = FindSection(section);
  if (s < 0) return keys;
  for (size_t i = static_cast<size_t>(s) + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
    if (lines_[i].kind == Line::Key && !keys.contains(lines_[i].name, Qt::CaseInsensitive)) keys.append(lines_[i].name);
  return keys;
}

// A section without any key counts as absent here.
bool TIniFile::SectionExists(const QString& section) const { return !ReadSection(section).isEmpty(); }

// A key whose value is empty still counts as existing.
bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  Load();
  const int s = FindSection(section);
  return s >= 0 && FindKey(s, key) >= 0;
}

}  // namespace twinlex
