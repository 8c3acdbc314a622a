// The output encoder: UTF-8 (with optional punctuation folding), UTF-16LE and single-byte output.
#include "converter/encoder.h"

#include <cstring>

namespace converter {

namespace {
// Folding of U+0100..U+0233 (blanks where the table holds none).
constexpr char kFold0100[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOo  "
    "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzfbBbbbbCCcDB    eEFfGVhiIKkl     OoOoPprSSel    UuUVYZzEEEee     "
    "||+!DDdLLlN  AaIiOoUuUuUuUuUu   AaAaGgGgKkQ     jDDdGgHhNnAa  OoAaAaEeEeIiI     RrRrUuUuSsT     n BbZzAaEeO     "
    "OoYy";
// Folding of U+1EA0..U+1EF9.
constexpr char kFold1EA0[] =
    "AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEeEeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy";
// Indexed by u - 0x1E80 for the six units U+1E80 to U+1E85, matching the range check in
// EncodeAnsi.
constexpr char kFold1E80[] = "WwWwWw";

// Copies the text without its NUL and returns the length, so callers can return it directly as the
// byte count. The longest use, "(TM)", is 4 bytes, inside the 5-byte output contract.
int Put(char* out, const char* s) {
  std::size_t n = std::strlen(s);
  std::memcpy(out, s, n);
  return static_cast<int>(n);
}
}  // namespace

// Only CR expands, to CR LF, so a lone LF passes through as one byte. With neutral set, dashes,
// quotes and the ellipsis are folded to ASCII before the length-based encoding. Example: U+00E9
// becomes C3 A9.
int Encoder::EncodeUtf8(char16_t u, char* out, bool neutral) {
  if (u == 0x000D) {
    out[0] = '\r';
    out[1] = '\n';
    return 2;
  }
  if (neutral) {
    if (u >= 0x2012 && u <= 0x2015) return Put(out, "-");
    if (u >= 0x2018 && u <= 0x201B) return Put(out, "'");
    if (u >= 0x201C && u <= 0x201F) return Put(out, "\"");
    if (u == 0x2026) return Put(out, "...");
  }
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  // A surrogate that reaches this point was not paired, so U+FFFD is written instead, giving EF BF
  // BD.
  if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;  // a lone surrogate (pairs are joined by Encode)
  out[0] = static_cast<char>(0xE0 | (u >> 12));
  out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (u & 0x3F));
  return 3;
}

// Both CR and LF become CR LF here. Every other unit becomes one byte or a short ASCII sequence,
// and anything left unmapped falls back to a space.
int Encoder::EncodeAnsi(char16_t u, char* out) {
  if (u == 0x000D || u == 0x000A) {
    out[0] = '\r';
    out[1] = '\n';
    return 2;
  }
  if (u == 0x0009) {
    out[0] = '\t';
    return 1;
  }
  // Tab was handled just above, so only the remaining control units and space itself become a
  // space.
  if (u <= 0x0020) {
    out[0] = ' ';
    return 1;
  }
  // Latin-1 units are written as the same byte value.
  if (u <= 0x00FF) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  // These cases come before the table lookup so that they produce two-letter forms instead of the
  // table's single byte.
  switch (u) {
    case 0x0152: return Put(out, "OE");
    case 0x0153: return Put(out, "oe");
    case 0x01FC: return Put(out, "AE");
    case 0x01FD: return Put(out, "ae");
    default: break;
  }
  // Where the table holds a blank, the result is a space.
  if (u >= 0x0100 && u <= 0x0233) {
    out[0] = kFold0100[u - 0x0100];
    return 1;
  }
  // b stays 0 until a mapping is found, and each later range or switch runs only while b is still
  // 0.
  unsigned char b = 0;
  switch (u) {
    case 0x0259: b = 'e'; break;
    case 0x02C6: b = '^'; break;
    case 0x02DC: b = '~'; break;
    case 0x0300: b = '`'; break;
    case 0x0301: b = 0xB4; break;
    case 0x0303: b = '~'; break;
    default: break;
  }
  if (b == 0 && u >= 0x1E80 && u <= 0x1E85) b = static_cast<unsigned char>(kFold1E80[u - 0x1E80]);
  if (b == 0 && u >= 0x1EA0 && u <= 0x1EF9) b = static_cast<unsigned char>(kFold1EA0[u - 0x1EA0]);
  if (b == 0) {
    switch (u) {
      case 0x2013:
      case 0x2014: return Put(out, "--");
      case 0x2018:
      case 0x2019:
      case 0x201B: b = '\''; break;
      case 0x201A: b = ','; break;
      case 0x201C:
      case 0x201D:
      case 0x201E: b = '"'; break;
      case 0x2020: b = 0x86; break;
      case 0x2021: b = 0x87; break;
      case 0x2022: b = 0xB7; break;
      case 0x2026: return Put(out, "...");
      case 0x2030: b = 0x89; break;
      case 0x2039: b = 0x8B; break;
      case 0x203A: b = 0x9B; break;
      case 0x20AC: b = 0x80; break;
      case 0x2122: return Put(out, "(TM)");
      case 0xF07E: b = '~'; break;
      case 0x21BA: b = 0x80; break;
      // Any unit not matched by the steps above becomes a space.
      default: b = ' '; break;
    }
  }
  out[0] = static_cast<char>(b);
  return 1;
}

// A no-break space becomes a space before any encoding is chosen. Example: the pair D83D DE00
// combines to U+1F600, giving F0 9F 98 80 with used set to 2.
int Encoder::Encode(const char16_t* p, std::size_t avail, int& used, char* out) const {
  // used stays 1 unless one of the pair paths below consumes a second unit.
  used = 1;
  char16_t u = p[0];
  if (u == 0x00A0) u = 0x0020;
  switch (encoding_) {
    case OutputEncoding::Utf8:
      if (u >= 0xD800 && u <= 0xDBFF && avail >= 2 && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
        char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        used = 2;
        return 4;
      }
      return EncodeUtf8(u, out, neutral_);
    case OutputEncoding::Utf16Le:
      // A CR takes 4 bytes here but consumes only one unit.
      if (u == 0x000D) {
        std::memcpy(out, "\r\0\n\0", 4);
        return 4;
      }
      // The low byte goes first (little-endian). A lone surrogate is written as it is here, not
      // replaced.
      out[0] = static_cast<char>(u & 0xFF);
      out[1] = static_cast<char>(u >> 8);
      if (u >= 0xD800 && u <= 0xDBFF && avail >= 2 && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
        // A surrogate pair is one character: a line wrap or a cut never falls between its halves.
        out[2] = static_cast<char>(p[1] & 0xFF);
        out[3] = static_cast<char>(p[1] >> 8);
        used = 2;
        return 4;
      }
      return 2;
    case OutputEncoding::SingleByte: return EncodeAnsi(u, out);
  }
  // Reached only for a value outside the three enumerators; it reports zero bytes written.
  return 0;
}

bool Encoder::IsLineEnd(const char* bytes, int n) const {
  // Both UTF-8 and single-byte output use the two-byte CR LF form.
  if (encoding_ == OutputEncoding::Utf16Le) return n == 4 && std::memcmp(bytes, "\r\0\n\0", 4) == 0;
  return n == 2 && bytes[0] == '\r' && bytes[1] == '\n';
}

}  // namespace converter
