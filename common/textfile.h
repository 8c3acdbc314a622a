#pragma once
// Text files the way the system reads and writes its string lists.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Who chose the name of a file that is written (see WriteFileAtomic).
enum class TFileWriterNamed { ByUser, ByProgram };

// Decodes a whole file's bytes: FF FE gives UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8 (the mark is dropped);
// without a mark, UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
std::u16string DecodeTextBytes(std::string_view bytes);

// UTF-16 without a byte-order mark, recognised by its zero bytes: in text that is mostly ASCII or Latin, one byte of
// most code units is zero. Judges the first 4096 bytes; a quarter of the code units must have the zero on one side
// and at most one in twenty on the other. Gives "UTF-16LE", "UTF-16BE" or null.
const char* GuessUnmarkedUtf16(std::string_view bytes);

// DecodeTextBytes, but bytes without a mark that GuessUnmarkedUtf16 takes for UTF-16 are read as such.
std::u16string DecodeTextBytesOrUnmarkedUtf16(std::string_view bytes);

// A text file decoded a piece at a time, into the same text DecodeTextBytes gives for its whole bytes, without
// holding the bytes or the whole text at once: a reader of a large file touches a block of memory it reuses
// instead of two copies of the file. A file without a byte-order mark is read twice: once to see whether all of it
// is valid UTF-8, then to decode it.
class TTextFileDecoder {
 public:
  // Throws std::runtime_error "Cannot open file <path>" when the file cannot be opened or is a folder.
  explicit TTextFileDecoder(const std::filesystem::path& path, size_t blockBytes = size_t{1} << 18);
  ~TTextFileDecoder();
  TTextFileDecoder(const TTextFileDecoder&) = delete;
  TTextFileDecoder& operator=(const TTextFileDecoder&) = delete;

  // Appends the next piece of the text to out; false, with nothing appended, after the last piece.
  // Throws std::runtime_error "Cannot open file <path>" when the file cannot be read.
  bool ReadPiece(std::u16string& out);

 private:
  enum class TEncoding { Utf16Le, Utf16Be, Utf8, Cp1252 };
  // Reads up to a block of bytes after the pending ones; false at the end of the file.
  bool Fill();
  void Rewind();
  [[noreturn]] void Fail() const;

  std::filesystem::path path_;
  int fd_ = -1;
  size_t blockBytes_;
  std::string bytes_;  // read and not yet decoded
  TEncoding encoding_ = TEncoding::Utf8;
  bool atEnd_ = false;
};

// Splits a text into lines at CR LF, CR, LF and U+2028. A line break at the very end adds no empty line.
std::vector<std::u16string> SplitLines(std::u16string_view text);
// The same lines as views into text (no copies; text must outlive them).
std::vector<std::u16string_view> SplitLineViews(std::u16string_view text);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Reads a text file into lines (DecodeTextBytes, then SplitLines); false when the file cannot be read.
bool ReadTextLines(const std::filesystem::path& path, std::vector<std::u16string>& lines);

// The bytes of a UTF-16LE text with byte-order mark and CR LF after every line, the last one included.
std::string EncodeUtf16LeLines(const std::vector<std::u16string>& lines);

// A write refused because a symbolic link stands at a name the program chose itself: the link and whatever it
// names are left as they are.
class TLinkInTheWay : public std::runtime_error {
 public:
  explicit TLinkInTheWay(const std::filesystem::path& path);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A write that failed. Its text is "Cannot create file <path>"; the system's reason (errno) is kept beside it,
// for the messages that give it.
class TFileWriteError : public std::runtime_error {
 public:
  TFileWriteError(const std::filesystem::path& path, int error);
  const std::filesystem::path& Path() const { return path_; }
  // The errno of the failed call (EACCES for a file the user may not replace).
  int Error() const { return error_; }

 private:
  std::filesystem::path path_;
  int error_;
};

// Every write below, whatever its mode:
// - a file the user may not write (no write permission; for root, no write bit for the file's owner) is never
//   replaced: "Cannot create file <path>" (TFileWriteError) is thrown and the file stays as it was;
// - a name the user gave (TNamed::ByUser) that is a symbolic link is followed, link after link, to the file it
//   names, which is written (replaced in its own folder by an atomic write) while the link stays a link;
// - a name the program chose itself (TNamed::ByProgram, such as the halves it writes beside a memory) is never
//   followed through a link: a link standing there throws TLinkInTheWay and nothing is written.
//
// Writes lines as UTF-16LE with byte-order mark and CR LF after every line, the last one included.
// Throws std::runtime_error "Cannot create file <path>" when the file cannot be created or written.
void WriteUtf16LeLines(const std::filesystem::path& path, const std::vector<std::u16string>& lines,
                       TFileWriterNamed named = TFileWriterNamed::ByUser);

// Replaces the target atomically: writes a temporary file in the same folder, then renames it over the target.
// Throws std::runtime_error "Cannot create file <path>" on failure; the previous file is then untouched.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     TFileWriterNamed named = TFileWriterNamed::ByUser);

// Writes all of bytes to the open descriptor fd, again after an interruption. Whether every byte was written.
bool WriteAll(int fd, std::string_view bytes);

// Plain write of bytes (create or truncate); throws "Cannot create file <path>" on failure.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes,
                    TFileWriterNamed named = TFileWriterNamed::ByUser);

// A file written piece by piece through a buffer of fixed size, for files too large to build in memory first.
// Atomic: the bytes go to a temporary file in the target's folder that Commit renames over the target (as
// WriteFileAtomic does); without Commit the temporary file is removed and the previous target stays. Plain: the
// target itself is created or truncated at once. Every failure throws "Cannot create file <path>".
class TFileWriter {
 public:
  enum class TMode { Atomic, Plain };
  using TNamed = TFileWriterNamed;
  TFileWriter(const std::filesystem::path& path, TMode mode, TNamed named = TNamed::ByUser);
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  void Append(std::string_view bytes);
  // The buffer itself, for writers that append to it directly; Flushed() writes it out once it is full.
  std::string& Buffer() { return buffer_; }
  void Flushed() {
    if (buffer_.size() >= kBufferBytes) Flush();
  }
  // Writes what is left and completes the file (the rename of an atomic write).
  void Commit();

  static constexpr size_t kBufferBytes = size_t{1} << 20;

 private:
  void Flush();
  // Removes the temporary file and throws TFileWriteError with that errno.
  [[noreturn]] void Fail(int error);

  std::filesystem::path path_;    // as the caller named it (for messages)
  std::filesystem::path target_;  // the file written: path_, or the file its links lead to
  std::string temp_;              // the temporary file of an atomic write
  TMode mode_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace common
