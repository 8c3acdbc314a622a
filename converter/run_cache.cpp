// The run's text cache: the "base=" folder's copy of a document's text, used in place of a conversion while it
// is not older than the document, its bytes mapped as the output wants them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "converter/run_parts.h"

namespace converter::run_detail {

// Rejects any path that has a ".." component, drops one leading '/', and joins the rest under the
// "base=" folder. When the join exceeds 2047 bytes, only the tail of the path is kept: with a
// 10-byte base and a 2100-byte path, its last 2037 bytes remain.
std::optional<std::string> Run::MakeCachePath(const std::string& path) const {
  std::string rel = path;
  // ".." components could lead out of the cache folder: such a path is not cached.
  std::size_t p = 0;
  while (p <= rel.size()) {
    std::size_t q = rel.find('/', p);
    if (rel.substr(p, q == std::string::npos ? std::string::npos : q - p) == "..") return std::nullopt;
    if (q == std::string::npos) break;
    p = q + 1;
  }
  if (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  std::string base = *opt_.base;
  if (base.empty() || base.back() != '/') base += "/";
  if (base.size() + rel.size() > 2047) {
    std::size_t keep = base.size() >= 2047 ? 0 : 2047 - base.size();
    rel = rel.substr(rel.size() - keep);
  }
  return base + rel;
}

// Cached text replaces a conversion only when the cache copy exists, is writable, and the
// document's modification time is not later than the copy's (equal counts). Otherwise, or when the
// document cannot be stat'ed, the document is converted.
bool Run::ProcessFile(const std::string& path) {
  if (!opt_.base) return ConvertFile(path);
  auto cache = MakeCachePath(path);
  if (!cache) return ConvertFile(path);
  struct stat cs {};
  struct stat fs {};
  if (::stat(cache->c_str(), &cs) != 0 || ::access(cache->c_str(), W_OK) != 0) return ConvertFile(path);
  if (::stat(path.c_str(), &fs) == 0) {
    bool notLater = fs.st_mtim.tv_sec < cs.st_mtim.tv_sec ||
                    (fs.st_mtim.tv_sec == cs.st_mtim.tv_sec && fs.st_mtim.tv_nsec <= cs.st_mtim.tv_nsec);
    if (notLater) return CopyCachedText(*cache);
  }
  return ConvertFile(path);
}

// A cache file that cannot be opened goes to the retry list. A read error just ends the copy, and
// the call still returns true.
bool Run::CopyCachedText(const std::string& cachePath) {
  int fd = ::open(cachePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return AddToRetryList(cachePath);
  char block[4096];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    MapCachedBytes(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// Each run of CR and LF bytes becomes one CRLF, so "a\r\n\r\nb" gives "a\r\nb". 0x02 and 0x03
// become "OE" and "oe", other control bytes except tab become a blank, and bytes from 0x20 up pass
// unchanged.
void Run::MapCachedBytes(const char* p, std::size_t n) {
  std::string out;
  out.reserve(n + 16);
  bool lineEndAllowed = true;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(p[i]);
    if (b == 0x0D || b == 0x0A) {
      if (lineEndAllowed) out += "\r\n";
      lineEndAllowed = false;
      continue;
    }
    lineEndAllowed = true;
    if (b == 0x09) {
      out.push_back('\t');
    } else if (b == 0x02) {
      out += "OE";
    } else if (b == 0x03) {
      out += "oe";
    } else if (b < 0x20) {
      out.push_back(' ');
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  output_.Write(out);
}

}  // namespace converter::run_detail
