#pragma once
// Text files the way the system reads and writes its string lists.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Decodes a whole file's bytes: FF FE gives UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8 (the mark is dropped);
// without a mark, UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
std::u16string DecodeTextBytes(std::string_view bytes);

// UTF-16 without a byte-order mark, recognised by its zero bytes: in text that is mostly ASCII or Latin, one byte of
// most code units is zero. Judges the first 4096 bytes; a quarter of the code units must have the zero on one side
// and at most one in twenty on the other. Gives "UTF-16LE", "UTF-16BE" or null.
const char* GuessUnmarkedUtf16(std::string_view bytes);

// DecodeTextBytes, but bytes without a mark that GuessUnmarkedUtf16 takes for UTF-16 are read as such.
std::u16string DecodeTextBytesOrUnmarkedUtf16(std::string_view bytes);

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

// Writes lines as UTF-16LE with byte-order mark and CR LF after every line, the last one included.
// Throws std::runtime_error "Cannot create file <path>" when the file cannot be created or written.
void WriteUtf16LeLines(const std::filesystem::path& path, const std::vector<std::u16string>& lines);

// Replaces the target atomically: writes a temporary file in the same folder, then renames it over the target.
// Throws std::runtime_error "Cannot create file <path>" on failure; the previous file is then untouched.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Plain write of bytes (create or truncate); throws "Cannot create file <path>" on failure.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// A file written piece by piece through a buffer of fixed size, for files too large to build in memory first.
// Atomic: the bytes go to a temporary file in the target's folder that Commit renames over the target (as
// WriteFileAtomic does); without Commit the temporary file is removed and the previous target stays. Plain: the
// target itself is created or truncated at once. Every failure throws "Cannot create file <path>".
class TFileWriter {
 public:
  enum class TMode { Atomic, Plain };
  TFileWriter(const std::filesystem::path& path, TMode mode);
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
  [[noreturn]] void Fail();

  std::filesystem::path path_;
  std::string temp_;  // the temporary file of an atomic write
  TMode mode_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace common
