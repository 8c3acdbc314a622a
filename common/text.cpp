/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, cleans UTF-16 for storage, trims, and maps
 * or compares case through ICU. DecodeUtf8 is the strict decoder behind both IsValidUtf8 and UTF-8
 * to UTF-16 conversion, and AppendAsUtf8 serves both plain and store-safe UTF-8 output. Malformed
 * input is replaced with U+FFFD rather than rejected; only IsValidUtf8 reports it. The 8-bit
 * decoders choose UTF-8 when it validates and otherwise Windows-1252, judging either the whole
 * text or each line.
 */
#include "common/text.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace common {

namespace {

// Code points from 0x10000 on become a pair: U+1F600 less 0x10000 is 0xF600, giving high
// 0xD800+0x3D = 0xD83D and low 0xDC00+0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not a valid sequence.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c) {
  // Bytes are read as unsigned, so that comparisons with 0x80 and above work where char is signed.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = b(i);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  size_t len;
  char32_t min;
  // C0 and C1 could only start overlong two-byte forms, and F5 and above only values past
  // U+10FFFF, so these ranges omit them; a stray continuation byte as lead falls to the last
  // branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    c = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    c = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    c = b0 & 0x07;
    min = 0x10000;
  } else
    return 0;
  // A sequence cut off by the end of the text is invalid, and nothing past the end is read.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    unsigned char bk = b(i + k);
    if ((bk & 0xC0) != 0x80) return 0;
    c = (c << 6) | (bk & 0x3F);
  }
  // min refuses overlong forms, for example E0 80 80 decodes to 0, below 0x800; an encoded
  // surrogate such as ED A0 80, which gives 0xD800, is refused too.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
}

// Indexed by byte minus 0x80; it covers 0x80 to 0x9F, the only bytes whose Windows-1252 character
// is not the code point of the same value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Applies map once per code point, and the output always has as many code units as the input.
template <typename Map>
std::u16string MapSimple(std::u16string_view s, Map map) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      char32_t m = map(c);
      if (m < 0x10000) m = c;  // keep the length: a pair maps to a pair
      AppendUtf16(out, m);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += u;
    } else {
      char32_t m = map(u);
      // A result that would need a pair, or would fall among the surrogates, is refused and the
      // unit kept, so lengths still match.
      out += (m < 0x10000 && (m < 0xD800 || m > 0xDFFF)) ? static_cast<char16_t>(m) : u;
    }
  }
  return out;
}

// UTF-16 to UTF-8, appended; a lone surrogate becomes U+FFFD, U+0000 is dropped when kDropNul.
template <bool kDropNul>
void AppendAsUtf8(std::string& out, std::u16string_view s) {
  // Written through a pointer into room for the longest result of a block of code units (three bytes per unit;
  // a pair gives four for two, one more byte covers a pair that starts on the block's last unit), then cut to what
  // was written; blocks keep the room beyond the result small for long texts.
  constexpr size_t kBlock = size_t{1} << 16;
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const size_t stop = std::min(n, i + kBlock), had = out.size();
    out.resize(had + 3 * (stop - i) + 1);
    auto* p = reinterpret_cast<unsigned char*>(out.data() + had);
    for (; i < stop; ++i) {
      char32_t c = s[i];
      if (c < 0x80) {
        *p = static_cast<unsigned char>(c);
        // Writes the byte, then advances only when it is kept, so a dropped U+0000 is overwritten
        // by the next byte without a branch.
        p += !kDropNul || c != 0;
        continue;
      }
      if (c < 0x800) {
        *p++ = static_cast<unsigned char>(0xC0 | (c >> 6));
        *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        continue;
      }
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        // ++i takes the low surrogate even when it lies at stop, so the block can end at stop + 1,
        // and the next block starts after it.
        c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        *p++ = static_cast<unsigned char>(0xF0 | (c >> 18));
        *p++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        continue;
      }
      if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate
      *p++ = static_cast<unsigned char>(0xE0 | (c >> 12));
      *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    // Cuts the string to the bytes actually written; the next block grows it from there.
    out.resize(static_cast<size_t>(reinterpret_cast<char*>(p) - out.data()));
  }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  AppendAsUtf8<false>(out, s);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  AppendUtf8AsUtf16(out, s);
  return out;
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view s) {
  // No UTF-8 sequence gives more code units than it has bytes (four bytes give two), so one unit
  // per byte is enough room.
  out.reserve(out.size() + s.size());
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {  // the common case, without the decoder
      out += static_cast<char16_t>(s[i++]);
      continue;
    }
    char32_t c;
    size_t len = DecodeUtf8(s, i, c);
    // Each bad byte gives one U+FFFD, and decoding resumes at the next byte: C3 28 gives U+FFFD
    // then '('.
    if (len == 0) {
      out += u'\uFFFD';
      ++i;
    } else {
      AppendUtf16(out, c);
      i += len;
    }
  }
}

size_t FindNulOrLoneSurrogate(std::u16string_view s, size_t from) {
  const size_t n = s.size();
  // Text is mostly without either: a first pass without branches (the compiler vectorises it) says so.
  unsigned suspect = 0;
  for (size_t i = from; i < n; ++i)
    suspect |= static_cast<unsigned>(s[i] == 0) | static_cast<unsigned>((s[i] & 0xF800) == 0xD800);
  if (suspect == 0) return n;
  for (size_t i = from; i < n; ++i) {
    const char16_t c = s[i];
    if (c == u'\0') return i;
    if (c < 0xD800 || c > 0xDFFF) continue;
    // Only a high surrogate followed by a low one is a pair; a low one alone, or a high one
    // without its partner, is returned.
    if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      ++i;  // a pair
      continue;
    }
    return i;
  }
  return n;
}

void AppendStoreSafeText(std::u16string& out, std::u16string_view s) {
  size_t run = 0;
  // Each hit is handled in turn: the run before it is copied, a NUL is dropped, a lone surrogate
  // becomes U+FFFD, and the search resumes just after it; u"a\0b" gives u"ab".
  for (size_t k = FindNulOrLoneSurrogate(s); k < s.size(); k = FindNulOrLoneSurrogate(s, k + 1)) {
    out.append(s.data() + run, k - run);
    if (s[k] != u'\0') out += u'\uFFFD';
    run = k + 1;
  }
  out.append(s.data() + run, s.size() - run);
}

// Drops U+0000 during conversion; lone surrogates become U+FFFD as in Utf16ToUtf8.
void AppendStoreSafeUtf8(std::string& out, std::u16string_view s) { AppendAsUtf8<true>(out, s); }

std::u16string StoreSafeText(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  AppendStoreSafeText(out, s);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    size_t len = DecodeUtf8(s, i, c);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::u16string Cp1252ToUtf16(std::string_view s) {
  std::u16string out;
  AppendCp1252AsUtf16(out, s);
  return out;
}

void AppendCp1252AsUtf16(std::u16string& out, std::string_view s) {
  out.reserve(out.size() + s.size());
  for (char ch : s) {
    auto b = static_cast<unsigned char>(ch);
    // Bytes below 0x80 and from 0xA0 on are the code point of the same value.
    out += (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
  }
}

// Judges the whole text at once: a single invalid byte anywhere makes every byte read as
// Windows-1252.
std::u16string Decode8Bit(std::string_view s) { return IsValidUtf8(s) ? Utf8ToUtf16(s) : Cp1252ToUtf16(s); }

std::string_view TakeLine(std::string_view& text) {
  size_t end = 0;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  // CR LF counts as one two-byte line end; a CR at the very end counts as one byte, and a last
  // line with no end stops at the end of the text.
  if (end < text.size()) end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end);
  return line;
}

std::string Decode8BitLinesToUtf8(std::string_view s) {
  std::string out;
  // The extra eighth is room for Windows-1252 bytes that grow to two or three UTF-8 bytes.
  out.reserve(s.size() + s.size() / 8);
  while (!s.empty()) {
    // The line end is ASCII: a line is judged with it.
    const std::string_view line = TakeLine(s);
    // A valid line is copied byte for byte, so UTF-8 lines keep their exact bytes.
    if (IsValidUtf8(line))
      out += line;
    else
      out += Utf16ToUtf8(Cp1252ToUtf16(line));
  }
  return out;
}

std::u16string TrimLeft(std::u16string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  return std::u16string(s.substr(b));
}

std::u16string TrimRight(std::u16string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(0, e));
}

std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(b, e - b));
}

// u_tolower maps one code point to one; code points without a lower case come back unchanged.
char32_t ToLowerSimple(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }

std::u16string ToLowerSimple(std::u16string_view s) {
  return MapSimple(s, [](char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); });
}

std::u16string ToUpperSimple(std::u16string_view s) {
  return MapSimple(s, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  int r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                           reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                           U_FOLD_CASE_DEFAULT, &status);
  // u_strCaseCompare returns a difference of any size; this reduces it to -1, 0 or 1, and the
  // error status is not looked at.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace common
