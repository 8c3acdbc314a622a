// Charset helpers: decoding bytes in a named charset, and text of unknown encoding.
#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/text.h"
#include "platform/filterkit/kit_internal.h"

namespace filterkit {

namespace {

// The UTF-8 converter's answer to bytes that are not UTF-8: each byte is read as its Windows-1252 character.
void U_CALLCONV StrayBytesAs1252(const void*, UConverterToUnicodeArgs* args, const char* units, int32_t length,
                                 UConverterCallbackReason reason, UErrorCode* err) {
  if (reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR && reason != UCNV_UNASSIGNED) return;
  std::u16string chars = common::Cp1252ToUtf16(std::string_view(units, static_cast<std::size_t>(length)));
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, reinterpret_cast<const UChar*>(chars.data()), static_cast<int32_t>(chars.size()), 0, err);
}

}  // namespace

UConverter* OpenTextConverter(const std::string& charset) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(charset.c_str(), &err);
  if (U_FAILURE(err) || cnv == nullptr) {
    if (cnv != nullptr) ucnv_close(cnv);
    return nullptr;
  }
  if (ucnv_getType(cnv) == UCNV_UTF8) {
    err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, StrayBytesAs1252, nullptr, nullptr, nullptr, &err);
  }
  return cnv;
}

bool DecodeCharset(std::string_view bytes, const char* charset, std::u16string& out) {
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> cnv(OpenTextConverter(charset), &ucnv_close);
  if (!cnv) return false;
  out.clear();
  out.resize(bytes.size() + 16);
  const char* src = bytes.data();
  const char* srcEnd = src + bytes.size();
  std::size_t written = 0;
  for (;;) {
    UChar* target = reinterpret_cast<UChar*>(out.data()) + written;
    UChar* targetStart = target;
    UChar* targetEnd = reinterpret_cast<UChar*>(out.data()) + out.size();
    err = U_ZERO_ERROR;
    ucnv_toUnicode(cnv.get(), &target, targetEnd, &src, srcEnd, nullptr, true, &err);
    written += static_cast<std::size_t>(target - targetStart);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(out.size() * 2);
      continue;
    }
    break;
  }
  out.resize(written);
  return U_SUCCESS(err);
}

namespace {

// UTF-16 without a mark: NUL bytes on one side of most code units of ASCII-heavy text.
const char* GuessUtf16(std::string_view b) {
  std::size_t n = std::min<std::size_t>(b.size() & ~std::size_t(1), 4096);
  if (n < 4) return nullptr;
  std::size_t evenNul = 0, oddNul = 0;
  for (std::size_t i = 0; i < n; i += 2) {
    if (b[i] == 0) ++evenNul;
    if (b[i + 1] == 0) ++oddNul;
  }
  std::size_t units = n / 2;
  if (oddNul * 4 >= units && evenNul * 20 <= units) return "UTF-16LE";
  if (evenNul * 4 >= units && oddNul * 20 <= units) return "UTF-16BE";
  return nullptr;
}

// Valid UTF-8 sequences of two bytes or more, and bytes above 0x7F that are not part of one.
struct Utf8Tally {
  std::size_t sequences = 0, stray = 0;
};

Utf8Tally TallyUtf8(std::string_view b) {
  Utf8Tally t;
  auto at = [&](std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
  auto cont = [](unsigned c) { return c >= 0x80 && c <= 0xBF; };
  std::size_t i = 0;
  while (i < b.size()) {
    unsigned c = at(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = 0;  // length of a valid sequence here (no overlong forms, no surrogates, at most U+10FFFF)
    unsigned c1 = at(i + 1);
    if (c >= 0xC2 && c <= 0xDF && cont(c1)) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF && cont(at(i + 2)) &&
               ((c == 0xE0 && c1 >= 0xA0 && c1 <= 0xBF) || (c == 0xED && c1 >= 0x80 && c1 <= 0x9F) ||
                (c != 0xE0 && c != 0xED && cont(c1)))) {
      n = 3;
    } else if (c >= 0xF0 && c <= 0xF4 && cont(at(i + 2)) && cont(at(i + 3)) &&
               ((c == 0xF0 && c1 >= 0x90 && c1 <= 0xBF) || (c == 0xF4 && c1 >= 0x80 && c1 <= 0x8F) ||
                (c != 0xF0 && c != 0xF4 && cont(c1)))) {
      n = 4;
    }
    if (n > 0) {
      ++t.sequences;
      i += n;
    } else {
      ++t.stray;
      ++i;
    }
  }
  return t;
}

// UTF-8 but for a few stray bytes: at most one stray byte for every two valid sequences. Text in a single-byte
// code page almost never forms valid sequences (a letter above 0x7F would have to be followed by one of the
// symbols 0x80-0xBF), so it has many stray bytes and next to no sequences.
bool MostlyUtf8(std::string_view b) {
  Utf8Tally t = TallyUtf8(b);
  return t.sequences >= 2 * t.stray;
}

std::string DetectSingleByte(std::string_view b) {
  uchardet_t ud = uchardet_new();
  if (ud == nullptr) return "windows-1252";
  std::size_t n = std::min<std::size_t>(b.size(), 1 << 20);
  uchardet_handle_data(ud, b.data(), n);
  uchardet_data_end(ud);
  std::string name = uchardet_get_charset(ud);
  uchardet_delete(ud);
  std::string upper;
  for (char c : name) upper.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  if (upper.rfind("WINDOWS-125", 0) == 0) return upper;
  if (upper.rfind("ISO-8859-", 0) == 0 && upper != "ISO-8859-1") return upper;
  // Cyrillic KOI8 and the East Asian multi-byte encodings: the detector does not give these for Western text.
  static const char* const kOthers[] = {"KOI8-R", "KOI8-U", "SHIFT_JIS", "EUC-JP",      "ISO-2022-JP", "GB18030",
                                        "BIG5",   "EUC-KR", "EUC-TW",    "ISO-2022-KR", "ISO-2022-CN", "HZ-GB-2312"};
  for (const char* other : kOthers)
    if (upper == other) return upper;
  if (upper == "UHC") return "windows-949";
  return "windows-1252";
}

}  // namespace

std::string DetectTextCharset(std::string_view bytes, std::size_t* markLength) {
  std::size_t mark = 0;
  std::string cs;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
    mark = 3;
    cs = "UTF-8";
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
             static_cast<unsigned char>(bytes[1]) == 0xFE) {
    mark = 2;
    cs = "UTF-16LE";
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF) {
    mark = 2;
    cs = "UTF-16BE";
  } else if (const char* u16 = GuessUtf16(bytes)) {
    cs = u16;
  } else if (MostlyUtf8(bytes)) {
    cs = "UTF-8";
  } else {
    cs = DetectSingleByte(bytes);
    UErrorCode err = U_ZERO_ERROR;
    UConverter* probe = ucnv_open(cs.c_str(), &err);
    if (U_FAILURE(err) || probe == nullptr) cs = "windows-1252";
    if (probe != nullptr) ucnv_close(probe);
  }
  if (markLength != nullptr) *markLength = mark;
  return cs;
}

std::u16string DecodeUnknownText(std::string_view bytes, std::string* charsetOut) {
  std::size_t mark = 0;
  std::string cs = DetectTextCharset(bytes, &mark);
  if (charsetOut != nullptr) *charsetOut = cs;
  std::u16string out;
  if (!DecodeCharset(bytes.substr(mark), cs.c_str(), out)) DecodeCharset(bytes.substr(mark), "windows-1252", out);
  return out;
}

}  // namespace filterkit
