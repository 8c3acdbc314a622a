#include "common/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "common/text.h"

namespace common {

namespace {

// Appends the code units of UTF-16 bytes (an odd byte at the end is dropped).
void AppendUtf16Bytes(std::u16string& out, std::string_view b, bool bigEndian) {
  const size_t had = out.size(), units = b.size() / 2;
  out.resize(had + units);
  char16_t* to = out.data() + had;
  if (bigEndian == (std::endian::native == std::endian::big)) {
    std::memcpy(to, b.data(), 2 * units);  // already in the machine's order
    return;
  }
  for (size_t k = 0; k < units; ++k) {
    auto first = static_cast<unsigned char>(b[2 * k]), second = static_cast<unsigned char>(b[2 * k + 1]);
    to[k] = bigEndian ? static_cast<char16_t>((first << 8) | second) : static_cast<char16_t>((second << 8) | first);
  }
}

std::u16string DecodeUtf16(std::string_view b, bool bigEndian) {
  std::u16string out;
  AppendUtf16Bytes(out, b, bigEndian);
  return out;
}

// How much of the target's name the temporary name of an atomic write keeps.
constexpr size_t kTempStemBytes = 32;

[[noreturn]] void CannotCreate(const std::filesystem::path& path, int error) {
  throw TFileWriteError(path, error != 0 ? error : EIO);
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

namespace {
// The byte-order mark at the start of a file's bytes, if any.
enum class TMark { None, Utf16Le, Utf16Be, Utf8 };
TMark MarkOf(std::string_view bytes) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) return TMark::Utf16Le;
  if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) return TMark::Utf16Be;
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return TMark::Utf8;
  return TMark::None;
}
size_t MarkLength(TMark mark) { return mark == TMark::None ? 0 : mark == TMark::Utf8 ? 3 : 2; }
}  // namespace

std::u16string DecodeTextBytes(std::string_view bytes) {
  const TMark mark = MarkOf(bytes);
  const std::string_view text = bytes.substr(MarkLength(mark));
  switch (mark) {
    case TMark::Utf16Le: return DecodeUtf16(text, false);
    case TMark::Utf16Be: return DecodeUtf16(text, true);
    case TMark::Utf8: return Utf8ToUtf16(text);
    case TMark::None: break;
  }
  return Decode8Bit(bytes);
}

namespace {
// Where a piece of UTF-8 may end so that decoding the pieces one after the other gives what decoding them whole
// gives: before a lead byte (0xC0 and up, never inside a sequence) among the last three bytes, whose sequence may
// go on in the next piece; otherwise at the end.
size_t Utf8PieceEnd(std::string_view bytes) {
  for (size_t k = bytes.size(); k > 0 && k + 3 > bytes.size(); --k)
    if (static_cast<unsigned char>(bytes[k - 1]) >= 0xC0) return k - 1;
  return bytes.size();
}
}  // namespace

TTextFileDecoder::TTextFileDecoder(const std::filesystem::path& path, size_t blockBytes)
    : path_(path), blockBytes_(std::max<size_t>(blockBytes, 1)) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) Fail();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail();
  // The mark decides; without one, the whole file is UTF-8 when all of it is valid UTF-8.
  while (bytes_.size() < 3 && Fill()) {
  }
  const TMark mark = MarkOf(bytes_);
  bytes_.erase(0, MarkLength(mark));
  if (mark == TMark::Utf16Le) {
    encoding_ = TEncoding::Utf16Le;
  } else if (mark == TMark::Utf16Be) {
    encoding_ = TEncoding::Utf16Be;
  } else if (mark == TMark::None) {
    bool valid = true;
    for (bool more = true; valid && more;) {
      more = Fill();
      const size_t end = more ? Utf8PieceEnd(bytes_) : bytes_.size();
      valid = IsValidUtf8(std::string_view(bytes_).substr(0, end));
      bytes_.erase(0, end);
    }
    if (!valid) encoding_ = TEncoding::Cp1252;
    Rewind();
  }
}

TTextFileDecoder::~TTextFileDecoder() {
  if (fd_ >= 0) ::close(fd_);
}

void TTextFileDecoder::Fail() const { throw std::runtime_error("Cannot open file " + path_.string()); }

bool TTextFileDecoder::Fill() {
  if (atEnd_) return false;
  const size_t had = bytes_.size();
  bytes_.resize(had + blockBytes_);
  ssize_t n;
  do {
    n = ::read(fd_, bytes_.data() + had, blockBytes_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail();
  bytes_.resize(had + static_cast<size_t>(n));
  atEnd_ = n == 0;
  return !atEnd_;
}

void TTextFileDecoder::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) Fail();
  bytes_.clear();
  atEnd_ = false;
}

bool TTextFileDecoder::ReadPiece(std::u16string& out) {
  // A short read may leave only the start of a character: it waits for the next piece, which reads again.
  Fill();
  if (bytes_.empty()) return false;
  switch (encoding_) {
    case TEncoding::Utf16Le:
    case TEncoding::Utf16Be: {
      // An odd byte waits for its partner; one left at the end of the file is dropped.
      const size_t end = atEnd_ ? bytes_.size() : bytes_.size() & ~size_t{1};
      AppendUtf16Bytes(out, std::string_view(bytes_).substr(0, end), encoding_ == TEncoding::Utf16Be);
      bytes_.erase(0, end);
      break;
    }
    case TEncoding::Utf8: {
      const size_t end = atEnd_ ? bytes_.size() : Utf8PieceEnd(bytes_);
      AppendUtf8AsUtf16(out, std::string_view(bytes_).substr(0, end));
      bytes_.erase(0, end);
      break;
    }
    case TEncoding::Cp1252:
      AppendCp1252AsUtf16(out, bytes_);
      bytes_.clear();
      break;
  }
  return true;
}

const char* GuessUnmarkedUtf16(std::string_view bytes) {
  const size_t n = std::min<size_t>(bytes.size() & ~size_t{1}, 4096);
  if (n < 4) return nullptr;
  size_t evenZero = 0, oddZero = 0;
  for (size_t i = 0; i < n; i += 2) {
    if (bytes[i] == 0) ++evenZero;
    if (bytes[i + 1] == 0) ++oddZero;
  }
  const size_t units = n / 2;
  if (oddZero * 4 >= units && evenZero * 20 <= units) return "UTF-16LE";
  if (evenZero * 4 >= units && oddZero * 20 <= units) return "UTF-16BE";
  return nullptr;
}

std::u16string DecodeTextBytesOrUnmarkedUtf16(std::string_view bytes) {
  if (MarkOf(bytes) == TMark::None) {
    if (const char* utf16 = GuessUnmarkedUtf16(bytes)) return DecodeUtf16(bytes, std::string_view(utf16) == "UTF-16BE");
  }
  return DecodeTextBytes(bytes);
}

std::vector<std::u16string_view> SplitLineViews(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n' || c == u'\u2028') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  const std::vector<std::u16string_view> views = SplitLineViews(text);
  return std::vector<std::u16string>(views.begin(), views.end());
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read in one go where the size is known (a character iterator costs seconds on files of hundreds of
  // megabytes), then in blocks for whatever the file holds beyond it (a file that grew, or knows no size).
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  bytes.assign(ec ? 0 : static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.good()) {
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
  }
  return !in.bad();
}

bool ReadTextLines(const std::filesystem::path& path, std::vector<std::u16string>& lines) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  lines = SplitLines(DecodeTextBytes(bytes));
  return true;
}

std::string EncodeUtf16LeLines(const std::vector<std::u16string>& lines) {
  size_t units = 0;
  for (const auto& line : lines) units += line.size() + 2;
  std::string out(2 + 2 * units, '\0');
  char* p = out.data();
  *p++ = '\xFF';
  *p++ = '\xFE';
  auto put = [&p](char16_t u) {
    *p++ = static_cast<char>(u & 0xFF);
    *p++ = static_cast<char>(u >> 8);
  };
  for (const auto& line : lines) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, line.data(), 2 * line.size());  // the code units are already in file order
      p += 2 * line.size();
    } else {
      for (char16_t u : line) put(u);
    }
    put(u'\r');
    put(u'\n');
  }
  return out;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes, TFileWriter::TNamed named) {
  TFileWriter file(path, TFileWriter::TMode::Plain, named);
  file.Append(bytes);
  file.Commit();
}

void WriteUtf16LeLines(const std::filesystem::path& path, const std::vector<std::u16string>& lines,
                       TFileWriterNamed named) {
  WriteFileBytes(path, EncodeUtf16LeLines(lines), named);
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, TFileWriter::TNamed named) {
  TFileWriter file(path, TFileWriter::TMode::Atomic, named);
  file.Append(bytes);
  file.Commit();
}

namespace {

// Where a write to path lands: a link named by the user is followed, link after link, to the file it names
// (which need not exist yet); a link standing at a name the program chose is refused.
std::filesystem::path WriteTarget(const std::filesystem::path& path, TFileWriter::TNamed named) {
  std::filesystem::path target = path;
  // As many links in a row as the system follows itself before it gives up (ELOOP).
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    if (named == TFileWriter::TNamed::ByProgram) throw TLinkInTheWay(path);
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) CannotCreate(path, ec.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  CannotCreate(path, ELOOP);
}

// Whether the user may write the existing file at target: access() for the effective user, but by the owner's
// write bit for root, who may write any file: a file its owner made read-only is not replaced by root either.
bool MayReplace(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return true;  // nothing there to protect
  if (::geteuid() == 0) return (st.st_mode & S_IWUSR) != 0;
  return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

TFileWriteError::TFileWriteError(const std::filesystem::path& path, int error)
    : std::runtime_error("Cannot create file " + path.string()), path_(path), error_(error) {}

TLinkInTheWay::TLinkInTheWay(const std::filesystem::path& path)
    : std::runtime_error("Cannot create file " + path.string() + ": a symbolic link stands there"), path_(path) {}

TFileWriter::TFileWriter(const std::filesystem::path& path, TMode mode, TNamed named) : path_(path), mode_(mode) {
  target_ = WriteTarget(path, named);
  if (!MayReplace(target_)) CannotCreate(path, EACCES);
  if (mode == TMode::Plain) {
    // O_NOFOLLOW: a link put there after the look above is refused all the same.
    const int follow = named == TNamed::ByProgram ? O_NOFOLLOW : 0;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | follow, 0644);
    if (fd_ < 0 && errno == ELOOP && named == TNamed::ByProgram) throw TLinkInTheWay(path);
    if (fd_ < 0) CannotCreate(path, errno);
  } else {
    std::filesystem::path dir = target_.parent_path();
    if (dir.empty()) dir = ".";
    // The temporary name keeps only the start of the target's name, so that it stays short even for a target
    // name of the full 255 bytes (cut at a character boundary). Built by appending: g++ 12 at -O3 takes
    // "." + std::string&& for an overlapping copy (-Wrestrict).
    std::string stem = target_.filename().string();
    if (stem.size() > kTempStemBytes) {
      size_t cut = kTempStemBytes;
      while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
      stem.resize(cut);
    }
    std::string name = ".";
    name += stem;
    name += ".XXXXXX";
    temp_ = (dir / name).string();
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
      const int error = errno;
      temp_.clear();
      CannotCreate(path, error);
    }
  }
}

TFileWriter::~TFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void TFileWriter::Fail(int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  CannotCreate(path_, error);
}

void TFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0) Fail(EBADF);
  if (buffer_.size() + bytes.size() < kBufferBytes) {
    buffer_.append(bytes);
    return;
  }
  Flush();
  if (!WriteAll(fd_, bytes)) Fail(errno);
}

void TFileWriter::Flush() {
  if (fd_ < 0) Fail(EBADF);
  if (!WriteAll(fd_, buffer_)) Fail(errno);
  buffer_.clear();
}

void TFileWriter::Commit() {
  Flush();
  // The first failure's errno is the reason given.
  int error = 0;
  if (mode_ == TMode::Atomic) {
    if (::fsync(fd_) != 0) error = errno;
    struct stat old {};
    ::fchmod(fd_, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
  } else {
    if (::close(fd_) != 0) error = errno;
    fd_ = -1;
  }
  if (error != 0) Fail(error);
  temp_.clear();
  std::string().swap(buffer_);
}

}  // namespace common
