// The plain-text reader: any text-like file in any encoding, one paragraph per line. The file is mapped and
// decoded a slice at a time, so a large file never lives in memory as a whole decoded copy.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/filterkit/kit_internal.h"

namespace filterkit {

namespace {

// Keeps the file's bytes either mapped or, when mapping fails, copied into copy_. data_ views
// whichever holds them, minus any byte-order mark, and pos_ walks through it. Open must return kOk
// before ReadBatch is called, because ReadBatch needs cnv_ and data_.
class TextReader : public Reader {
 public:
  TextReader() = default;
  ~TextReader() override {
    if (cnv_ != nullptr) ucnv_close(cnv_);
    if (map_ != nullptr) ::munmap(map_, mapSize_);
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  int Open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      int e = errno;
      // A missing file gets an empty detail; any other failure carries the system's message for
      // errno.
      SetErrorDetail(e == ENOENT ? kFileNotFound : kFileUnreadable, e == ENOENT ? "" : std::strerror(e));
      return e == ENOENT ? kFileNotFound : kFileUnreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      SetErrorDetail(kFileUnreadable, "not a regular file");
      return kFileUnreadable;
    }
    std::string_view bytes;
    // An empty file is never mapped, so bytes stays empty and the charset is detected from no
    // bytes at all.
    if (st.st_size > 0) {
      mapSize_ = static_cast<std::size_t>(st.st_size);
      void* m = ::mmap(nullptr, mapSize_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (m == MAP_FAILED) {
        map_ = nullptr;
        ::close(fd);
        // The descriptor is already closed, so ReadWholeFile reopens by path and fills copy_.
        // copy_ lives as long as the reader, so bytes stays valid.
        int r = ReadWholeFile(path, copy_);
        if (r != kOk) return r;
        bytes = copy_;
      } else {
        map_ = m;
        ::madvise(map_, mapSize_, MADV_SEQUENTIAL);
        bytes = std::string_view(static_cast<const char*>(map_), mapSize_);
        ::close(fd);
      }
    } else {
      ::close(fd);
    }
    std::size_t mark = 0;
    // mark receives the length of any byte-order mark, which is then cut off the front of data_.
    std::string cs = DetectTextCharset(bytes, &mark);
    cnv_ = OpenTextConverter(cs);
    if (cnv_ == nullptr) {
      SetErrorDetail(kUnsupportedFormat, "text in " + cs);
      return kUnsupportedFormat;
    }
    data_ = bytes.substr(mark);
    return kOk;
  }

  int ReadBatch(ChunkBuilder& out) override {
    constexpr std::size_t kSlice = 64 * 1024;
    std::size_t n = std::min(kSlice, data_.size() - pos_);
    const char* src = data_.data() + pos_;
    const char* srcEnd = src + n;
    // last is passed as the flush flag. The converter keeps an incomplete multibyte sequence at a
    // slice's end for the next call and reports it only on the final slice.
    const bool last = pos_ + n >= data_.size();
    buffer_.resize(n + 16);
    UChar* target = reinterpret_cast<UChar*>(buffer_.data());
    UChar* targetEnd = target + buffer_.size();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUnicode(cnv_, &target, targetEnd, &src, srcEnd, nullptr, last, &err);
    if (U_FAILURE(err)) {
      SetErrorDetail(kDamaged, "text cannot be decoded");
      return kDamaged;
    }
    out.Text(std::u16string_view(buffer_.data(),
                                 static_cast<std::size_t>(target - reinterpret_cast<UChar*>(buffer_.data()))));
    // pos_ moves by the bytes the converter consumed, read back from src, not by n.
    pos_ += static_cast<std::size_t>(src - (data_.data() + pos_));
    // For an empty file the first call returns kEndOfContent with empty text.
    return last ? kEndOfContent : kOk;
  }

 private:
  void* map_ = nullptr;
  std::size_t mapSize_ = 0;
  std::string copy_;
  std::string_view data_;
  std::size_t pos_ = 0;
  UConverter* cnv_ = nullptr;
  std::u16string buffer_;
};

}  // namespace

std::shared_ptr<const ReaderFactory> TextReaderFactory() {
  // Built on the first call and shared by every later caller.
  static const std::shared_ptr<const ReaderFactory> factory = [] {
    ReaderFactory f;
    f.name = "TEXT";
    // Accepts every probe.
    f.recognise = [](const DocumentProbe&) { return kOk; };
    f.open = [](const DocumentProbe& probe, std::unique_ptr<Reader>& reader) {
      auto r = std::make_unique<TextReader>();
      int res = r->Open(probe.path);
      if (res != kOk) return res;
      reader = std::move(r);
      return kOk;
    };
    return std::make_shared<const ReaderFactory>(std::move(f));
  }();
  return factory;
}

}  // namespace filterkit
