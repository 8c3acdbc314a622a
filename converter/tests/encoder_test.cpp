/*
 * Checks Encoder, which turns UTF-16 units into the bytes of UTF-8, UTF-16LE or a single-byte
 * encoding. A table gives the exact results for all three encodings. Other cases check that
 * neutral folding of typographic punctuation applies to UTF-8 only, and spot-check the single-byte
 * folding of letters and symbols.
 */
#include <gtest/gtest.h>

#include "converter/encoder.h"

namespace converter {
namespace {

// Drives Encode one step at a time. Each call reports in used how many units it consumed and
// returns how many bytes it wrote into the 8-byte buffer. The loop relies on every call consuming
// at least one unit.
std::string Enc(const Encoder& e, std::u16string units) {
  std::string out;
  char b[8];
  for (std::size_t i = 0; i < units.size();) {
    int used;
    int n = e.Encode(units.data() + i, units.size() - i, used, b);
    out.append(b, static_cast<std::size_t>(n));
    i += static_cast<std::size_t>(used);
  }
  return out;
}

TEST(Encoder, TableOfUnitsInTheThreeEncodings) {
  Encoder utf8(OutputEncoding::Utf8, false), utf16(OutputEncoding::Utf16Le, false),
      ansi(OutputEncoding::SingleByte, false);
  // Each case lists one input and its expected UTF-8, UTF-16LE and single-byte bytes. A CR becomes
  // CR LF in all three encodings, while a lone LF gains a CR only in single-byte output. A lone
  // surrogate passes through unchanged in UTF-16LE but is replaced in the other two. Units that
  // the single-byte table cannot hold fold to one or more look-alike characters, or to one blank
  // per unit.
  struct Case {
    std::u16string in;
    std::string u8, u16, sb;
  } cases[] = {
      {u"\u00A0", " ", std::string(" \0", 2), " "},
      {u"\r", "\r\n", std::string("\r\0\n\0", 4), "\r\n"},
      {u"\n", "\n", std::string("\n\0", 2), "\r\n"},
      {u"\t", "\t", std::string("\t\0", 2), "\t"},
      {u"\u00E9", "\xC3\xA9", std::string("\xE9\0", 2), "\xE9"},
      {u"\u0141", "\xC5\x81", std::string("\x41\x01", 2), "L"},
      {u"\u0153", "\xC5\x93", std::string("\x53\x01", 2), "oe"},
      {u"\u01FC", "\xC7\xBC", std::string("\xFC\x01", 2), "AE"},
      {u"\u2019", "\xE2\x80\x99", std::string("\x19\x20", 2), "'"},
      {u"\u2039\u203A", "\xE2\x80\xB9\xE2\x80\xBA", std::string("\x39\x20\x3A\x20", 4), "\x8B\x9B"},
      {u"\u2013", "\xE2\x80\x93", std::string("\x13\x20", 2), "--"},
      {u"\u2122", "\xE2\x84\xA2", std::string("\x22\x21", 2), "(TM)"},
      {u"\u20AC\u21BA", "\xE2\x82\xAC\xE2\x86\xBA", std::string("\xAC\x20\xBA\x21", 4), "\x80\x80"},
      {u"\u1EA0\u1EF9\u1E85", "\xE1\xBA\xA0\xE1\xBB\xB9\xE1\xBA\x85", std::string("\xA0\x1E\xF9\x1E\x85\x1E", 6),
       "Ayw"},
      {u"\u0259\u0301\u0085", "\xC9\x99\xCC\x81\xC2\x85", std::string("\x59\x02\x01\x03\x85\x00", 6), "e\xB4\x85"},
      {u"\u4E00", "\xE4\xB8\x80", std::string("\x00\x4E", 2), " "},
      {u"\U0001F600", "\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4), "  "},
      {u"\xD83D"
       u"a",
       "\xEF\xBF\xBD"
       "a",
       std::string("\x3D\xD8"
                   "a\0",
                   4),
       " a"},
      {u"\xDE00", "\xEF\xBF\xBD", std::string("\x00\xDE", 2), " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Enc(utf8, c.in), c.u8);
    EXPECT_EQ(Enc(utf16, c.in), c.u16);
    EXPECT_EQ(Enc(ansi, c.in), c.sb);
  }
}

TEST(Encoder, NeutralFoldsTypographicPunctuationInUtf8Only) {
  // Neutral folding maps curly quotes, dashes and the ellipsis to ASCII, but accented letters stay
  // as UTF-8. Without neutral, the quote keeps its three UTF-8 bytes.
  Encoder neutral(OutputEncoding::Utf8, true), plain(OutputEncoding::Utf8, false);
  EXPECT_EQ(Enc(neutral, u"\u2018a\u2019 \u201Cb\u201D \u2014 \u2026"), "'a' \"b\" - ...");
  EXPECT_EQ(Enc(plain, u"\u2019"), "\xE2\x80\x99");
  EXPECT_EQ(Enc(neutral, u"\u00E9"), "\xC3\xA9");
}

TEST(Encoder, SingleByteFoldingTableSpotChecks) {
  Encoder ansi(OutputEncoding::SingleByte, false);
  // Each string spot-checks several ranges of the folding table at once. A wrong row therefore
  // shows up as one wrong character of the expected result.
  EXPECT_EQ(Enc(ansi, u"\u0100\u010F\u0138\u0149\u017F\u0180\u018C\u01C0\u01C3\u0233"), "Adknfb |!y");
  EXPECT_EQ(Enc(ansi, u"\u0186\u0196\u0234\u02C6\u02DC\u0303\uF07E\u2022"), "Ci ^~~~\xB7");
}

}  // namespace
}  // namespace converter
