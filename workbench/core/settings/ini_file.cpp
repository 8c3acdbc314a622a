// TIniFile: loading, reading and writing settings files with the Windows rules, each write saved at once and
// the file replaced atomically.
#include "workbench/core/settings/ini_file.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "common/text.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {

namespace {
std::string Utf8(const QString& s) { return s.toStdString(); }
}  // namespace

TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName), path_(std::filesystem::path(fileName.toStdString())) {}

void TIniFile::Load() const {
  if (pending_) return;  // writes not yet in the file are newer than it
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(path_, ec);
  std::filesystem::file_time_type stamp{};
  std::uintmax_t size = 0;
  if (exists) {
    stamp = std::filesystem::last_write_time(path_, ec);
    size = std::filesystem::file_size(path_, ec);
  }
  if (loaded_ && exists == exists_ && stamp == stamp_ && size == size_) return;
  std::string bytes;
  if (exists && common::ReadFileBytes(path_, bytes)) {
    // UTF-16 goes by its byte-order mark. 8-bit text, with or without the UTF-8 mark, is parsed as it stands
    // when it is UTF-8 as a whole, the usual case; otherwise it is decoded a line at a time: a stray byte of the
    // old code page in one line (a comment typed in another editor) leaves every UTF-8 line as it was, so that
    // writing the file back changes no other line.
    std::string_view text(bytes);
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
      text_ = common::ini::Text::Parse(common::Utf16ToUtf8(common::DecodeTextBytes(bytes)));
    } else {
      if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
      text_ = common::IsValidUtf8(text) ? common::ini::Text::Parse(text)
                                        : common::ini::Text::Parse(common::Decode8BitLinesToUtf8(text));
    }
  } else {
    text_ = common::ini::Text();
  }
  loaded_ = true;
  exists_ = exists;
  stamp_ = stamp;
  size_ = size;
}

void TIniFile::Save() const {
  common::WriteFileAtomic(path_, text_.Serialize());
  // The text in memory is what the file now holds: only its new stamp is taken, so that a write does not read
  // the whole file back.
  std::error_code ec, sizeError;
  stamp_ = std::filesystem::last_write_time(path_, ec);
  size_ = std::filesystem::file_size(path_, sizeError);
  exists_ = true;
  loaded_ = !ec && !sizeError;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  Load();
  const std::optional<std::string> value = text_.Get(Utf8(section), Utf8(key));
  return value ? QString::fromStdString(*value) : defaultValue;
}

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

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Load();
  text_.Set(Utf8(section), Utf8(key), Utf8(value));
  if (updateDepth_ > 0) {
    pending_ = true;
    return;
  }
  Save();
}

void TIniFile::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !pending_) return;
  pending_ = false;
  Save();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::EraseSection(const QString& section) {
  Load();
  if (!text_.HasSection(Utf8(section))) return;
  text_.EraseSection(Utf8(section));
  if (updateDepth_ > 0) {
    pending_ = true;
    return;
  }
  Save();
}

QStringList TIniFile::ReadSection(const QString& section) const {
  Load();
  QStringList keys;
  for (const std::string& name : text_.KeyNames(Utf8(section))) keys.append(QString::fromStdString(name));
  return keys;
}

bool TIniFile::SectionExists(const QString& section) const {
  Load();
  return text_.HasKeys(Utf8(section));
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  Load();
  return text_.Get(Utf8(section), Utf8(key)).has_value();
}

}  // namespace twinlex
