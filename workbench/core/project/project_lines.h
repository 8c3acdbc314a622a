#pragma once
// The line level of project files: reading lines the way the project loader does, the key lines ("Fiches=12"),
// the numbers written into them and the error a malformed file raises.
//
// A project file is UTF-16LE with the byte-order mark FF FE; every line, the last included, ends with CR LF.
// Numbers are written with std::to_chars and read with std::from_chars, so "." is the decimal separator
// whatever the user's locale.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace twinlex {

// A project file (or the term block of one) that cannot be read: bad number, count or index, or a file cut
// short. The text names the line and says what is wrong; the window shows it as an error.
class TProjectFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises TProjectFormatError "Project file, line <n>: <what>" (line 0: no line number).
[[noreturn]] void ThrowProjectFormat(int64_t lineNumber, const QString& what);

// True when bytes begin with the byte-order mark FF FE.
bool HasUtf16LeMark(std::string_view bytes);

// Reads lines from the UTF-16LE code units of a project file (after its byte-order mark).
// ReadProjectLine collects code units up to CR followed by LF (both dropped) or the end of the units; a CR
// followed by any other code unit is dropped and that unit kept; at the end the units read so far (possibly
// none) are returned. A lone LF is an ordinary character of the line.
class TProjectLineReader {
 public:
  // bytes: the whole file including the byte-order mark, copied into the reader. An odd number of bytes after
  // the mark is a TProjectFormatError (the file is cut inside a character).
  static TProjectLineReader FromFileBytes(std::string_view bytes);
  // The same over bytes that the caller keeps alive while the reader is used (a large file is not copied).
  static TProjectLineReader OverFileBytes(std::string_view bytes);

  QString ReadProjectLine();
  // What follows the first occurrence of key in the next line; empty when the key is not in it.
  QString ReadKeyValue(QStringView key);

  // No code unit is left to read.
  bool AtEnd() const { return pos_ >= count_; }
  // Code units not read yet.
  size_t Remaining() const { return count_ - pos_; }
  // The last ReadProjectLine found nothing left to read: its empty line lies beyond the end of the file.
  bool PastEnd() const { return pastEnd_; }
  // 1-based number of the line the last ReadProjectLine returned (0 before the first).
  int64_t LineNumber() const { return lineNumber_; }

 private:
  TProjectLineReader() = default;
  const char* Data() const { return external_ != nullptr ? external_ : owned_.data(); }
  char16_t Unit(size_t i) const {
    const char* d = Data() + 2 * i;
    return static_cast<char16_t>(static_cast<unsigned char>(d[0]) | (static_cast<unsigned char>(d[1]) << 8));
  }

  std::string owned_;
  const char* external_ = nullptr;  // the caller's bytes after the mark, or nullptr for owned_
  size_t count_ = 0;                // code units
  size_t pos_ = 0;
  int64_t lineNumber_ = 0;
  bool pastEnd_ = false;
};

// A decimal integer: an optional '-' and digits, nothing else, within the 32-bit range.
bool ParseProjectInt(QStringView text, int& value);
// A finite decimal number as std::from_chars reads it ("0", "1", "0.5", "1e-05").
bool ParseProjectNumber(QStringView text, double& value);
// The same, raising TProjectFormatError naming the line when the text is no such number.
int ProjectInt(QStringView text, int64_t lineNumber);
int ProjectCount(QStringView text, int64_t lineNumber);  // also refuses a negative value
double ProjectNumber(QStringView text, int64_t lineNumber);

// Appends v in decimal, or in the shortest form that reads back to the same double ("0", "1", "0.5").
void AppendProjectInt(std::u16string& out, int64_t v);
void AppendProjectNumber(std::u16string& out, double v);

// A value written on one line: CR LF, CR and LF each become one blank, so that no value adds a line.
QString SingleLineValue(const QString& value);

}  // namespace twinlex
