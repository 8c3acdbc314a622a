// Format recognition from the content: the registered readers first, then the kit's own refusals, then plain text.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/filterkit/kit_internal.h"

namespace filterkit {

namespace {

// substr clamps to the view's size, so a prefix longer than s compares against a shorter view and
// fails instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Only the haystack is folded to lower case (ASCII A–Z), so the needle must already be lower case;
// the tags passed by LooksLikeHtml all are.
bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  if (needle.size() > hay.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    for (; k < needle.size(); ++k) {
      char a = hay[i + k];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
      if (a != needle[k]) break;
    }
    if (k == needle.size()) return true;
  }
  return false;
}

// Stores the kind as the error detail and returns the code, so a caller can write `return
// Refuse(...)`.
int Refuse(const char* kind) {
  SetErrorDetail(kUnsupportedFormat, kind);
  return kUnsupportedFormat;
}

// A byte-order mark in either order decides at once; otherwise NUL bytes are counted separately at
// even and odd positions. UTF-16 text that is mostly ASCII has a NUL in one half of nearly every
// code unit.
bool LooksLikeUtf16(std::string_view b) {
  if (b.size() >= 2 && ((static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE) ||
                        (static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF)))
    return true;
  // The sample is rounded down to an even length so b[i + 1] stays in range, and capped at 4096
  // bytes (2048 units).
  std::size_t n = std::min<std::size_t>(b.size() & ~std::size_t(1), 4096);
  if (n < 4) return false;
  std::size_t evenNul = 0, oddNul = 0;
  for (std::size_t i = 0; i < n; i += 2) {
    if (b[i] == 0) ++evenNul;
    if (b[i + 1] == 0) ++oddNul;
  }
  std::size_t units = n / 2;
  // With 100 units, little-endian ASCII gives oddNul 100 and evenNul 0: at least a quarter (25) of
  // one position are NUL and at most a twentieth (5) of the other.
  return (oddNul * 4 >= units && evenNul * 20 <= units) || (evenNul * 4 >= units && oddNul * 20 <= units);
}

// The text after a byte-order mark and leading white space, for markup sniffing.
std::string_view AfterBomAndSpace(std::string_view h) {
  // Only the UTF-8 mark is skipped; UTF-16 markup keeps its NULs and is not matched here.
  if (StartsWith(h, "\xEF\xBB\xBF")) h.remove_prefix(3);
  while (!h.empty() && (h[0] == ' ' || h[0] == '\t' || h[0] == '\r' || h[0] == '\n')) h.remove_prefix(1);
  return h;
}

bool LooksLikeHtml(std::string_view head) {
  std::string_view h = AfterBomAndSpace(head);
  if (h.empty() || h[0] != '<') return false;
  // The tags may appear anywhere in the first 1024 bytes after the leading space, as long as the
  // text itself starts with '<'.
  std::string_view first = h.substr(0, 1024);
  for (const char* tag : {"<!doctype html", "<html", "<head", "<body", "<meta", "<title", "<table"}) {
    if (ContainsNoCase(first, tag)) return true;
  }
  return false;
}

}  // namespace

// The first registered reader that does not answer kNotMine decides; the factory is set only on
// kOk, and any other code is passed back unchanged. An empty head is read as (empty) text.
int RecogniseDocument(const DocumentProbe& probe, std::shared_ptr<const ReaderFactory>& factory) {
  for (const auto& f : RegisteredReaders()) {
    if (!f->recognise) continue;
    int r = f->recognise(probe);
    if (r == kNotMine) continue;
    if (r == kOk) factory = f;
    return r;
  }
  std::string_view h = probe.head;
  if (h.empty()) {
    factory = TextReaderFactory();
    return kOk;
  }
  // A BMP also needs at least 26 bytes and a NUL, so plain text that happens to begin with "BM" is
  // not refused.
  if (StartsWith(h, "\x89PNG") || StartsWith(h, "\xFF\xD8\xFF") || StartsWith(h, "GIF87a") || StartsWith(h, "GIF89a") ||
      StartsWith(h, std::string_view("II*\0", 4)) || StartsWith(h, std::string_view("MM\0*", 4)) ||
      (StartsWith(h, "BM") && h.size() >= 26 && h.find('\0') != std::string_view::npos))
    return Refuse("image (no text)");
  if (LooksLikePdf(h)) return Refuse("PDF document");
  if (StartsWith(AfterBomAndSpace(h), "{\\rtf")) return Refuse("RTF document");
  // Part names are looked for only in the probe's head; a package whose marker lies beyond it is
  // refused as a plain ZIP archive.
  if (StartsWith(h, "PK\x03\x04")) {
    if (h.find("[Content_Types].xml") != std::string_view::npos) return Refuse("Office Open XML document");
    if (h.find("application/vnd.oasis.opendocument") != std::string_view::npos) return Refuse("OpenDocument file");
    return Refuse("ZIP archive");
  }
  if (StartsWith(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return Refuse("OLE2 compound file");
  if (LooksLikeHtml(h)) return Refuse("HTML document");
  // NUL bytes mean binary unless the UTF-16 heuristic accepts them.
  if (!LooksLikeUtf16(h) && h.find('\0') != std::string_view::npos) return Refuse("binary file");
  factory = TextReaderFactory();
  return kOk;
}

namespace {
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t Le64(const unsigned char* p) { return std::uint64_t(Le32(p)) | std::uint64_t(Le32(p + 4)) << 32; }

// pread may return fewer bytes than asked, so it loops; an error or end of file (0) fails the
// whole read.
bool ReadAt(int fd, std::uint64_t offset, std::size_t n, std::vector<unsigned char>& out) {
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}
}  // namespace

// Sums the uncompressed sizes that the central directory declares; the data itself is not read.
// The do/while(false) lets each failed check break out to the single close, returning 0, or
// whatever was summed so far.
std::uint64_t ZipExpandedSize(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::uint64_t total = 0;
  off_t end = ::lseek(fd, 0, SEEK_END);
  std::vector<unsigned char> buf;
  do {
    if (end < 22) break;
    // The end record is 22 bytes and may be followed by a comment of up to 65535 bytes, so 65557
    // bytes cover any position.
    std::size_t tail = static_cast<std::size_t>(std::min<off_t>(end, 65557));
    if (!ReadAt(fd, static_cast<std::uint64_t>(end) - tail, tail, buf)) break;
    std::size_t eocd = std::string::npos;
    // Scanning backwards from the last place a 22-byte record fits, so the signature nearest the
    // end wins.
    for (std::size_t i = tail - 22 + 1; i-- > 0;) {
      if (Le32(&buf[i]) == 0x06054b50) {
        eocd = i;
        break;
      }
    }
    if (eocd == std::string::npos) break;
    std::uint32_t cdSize = Le32(&buf[eocd + 12]);
    std::uint32_t cdOffset = Le32(&buf[eocd + 16]);
    if (cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) break;  // zip64 directories: no estimate
    if (static_cast<std::uint64_t>(cdOffset) + cdSize > static_cast<std::uint64_t>(end)) break;
    std::vector<unsigned char> cd;
    if (!ReadAt(fd, cdOffset, cdSize, cd)) break;
    std::size_t p = 0;
    // Stops at the first entry whose signature is wrong or whose 46-byte fixed header would run
    // past the directory.
    while (p + 46 <= cd.size() && Le32(&cd[p]) == 0x02014b50) {
      std::uint64_t usize = Le32(&cd[p + 24]);
      std::size_t nameLen = Le16(&cd[p + 28]), extraLen = Le16(&cd[p + 30]), commentLen = Le16(&cd[p + 32]);
      // A saturated size is replaced by the 8-byte value from the zip64 extra field (id 0x0001),
      // if present.
      if (usize == 0xFFFFFFFF) {
        std::size_t e = p + 46 + nameLen, eEnd = std::min(cd.size(), e + extraLen);
        while (e + 4 <= eEnd) {
          std::uint16_t id = Le16(&cd[e]), len = Le16(&cd[e + 2]);
          if (id == 0x0001 && len >= 8 && e + 12 <= eEnd) {
            usize = Le64(&cd[e + 4]);
            break;
          }
          e += 4 + len;
        }
      }
      total += usize;
      p += 46 + nameLen + extraLen + commentLen;
    }
  } while (false);
  ::close(fd);
  return total;
}

}  // namespace filterkit
