#pragma once
// TIniFile: settings files with the Windows rules of common/ini_rules.h. Section and key names compare without
// regard to case, the first matching section or key wins, blanks around names and values are removed, a value
// wrapped in one pair of quotes loses them, lines that are neither "[section]" nor "key=value" (and lines starting
// with ';') are ignored. Every write reaches the file at once and keeps every other line, comment and the order of
// keys.
// CR LF, LF and a lone CR each end a line. Files are read as 8-bit text a line at a time (a line that is valid
// UTF-8 as UTF-8, another as Windows-1252, the same with or without a UTF-8 byte-order mark; a UTF-16 mark is
// honoured) and written as UTF-8 with CR LF line ends, replacing the file atomically.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>

#include "common/ini_rules.h"

namespace twinlex {

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);

  const QString& FileName() const { return fileName_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // Decimal with optional sign, or hexadecimal with '$' or "0x"; anything else (or overflow) gives the default.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  // ReadInteger(section, key, d ? 1 : 0) != 0: 0 is false, any other number true, "true" gives the default.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

  // Throw std::runtime_error "Cannot create file <path>" when the file cannot be written. Line breaks in a
  // value become blanks, so that a value never adds lines or keys.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  // Removes every section of that name with all its lines; a later write makes the section anew at the end of
  // the file. Throws like WriteString; a missing section writes nothing.
  void EraseSection(const QString& section);

  // Groups writes: between BeginUpdate and EndUpdate the writes change the text in memory and EndUpdate writes
  // the file once (a large file is not rewritten for every key). EndUpdate throws like WriteString; the calls
  // nest, and only the outermost EndUpdate writes.
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();

  // True only when the section holds at least one key (an empty "[Options]" header counts as missing).
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // The key names of a section, in file order (first occurrence of each name).
  QStringList ReadSection(const QString& section) const;

  static int StrToIntDef(const QString& text, int defaultValue);

 private:
  void Load() const;
  void Save() const;

  QString fileName_;
  std::filesystem::path path_;
  mutable common::ini::Text text_;
  mutable bool loaded_ = false;
  mutable std::filesystem::file_time_type stamp_{};
  mutable std::uintmax_t size_ = 0;
  mutable bool exists_ = false;
  int updateDepth_ = 0;
  bool pending_ = false;  // a write inside BeginUpdate/EndUpdate is not in the file yet
};

}  // namespace twinlex
