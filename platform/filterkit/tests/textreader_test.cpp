#include <gtest/gtest.h>

#include "platform/filterkit/filterkit.h"
#include "platform/filterkit/reader.h"
#include "platform/filterkit/tests/test_files.h"

namespace filterkit {
namespace {

// Each call initialises and deinitialises the kit itself. It also expects every chunk to be plain
// document text and the read to end with kEndOfContent.
std::u16string ReadText(const std::string& path) {
  DAInit();
  std::u16string all;
  DocumentHandle doc = 0;
  ContentHandle content = 0;
  EXPECT_EQ(DAOpenDocument(&doc, kPathTypeNarrow, path.c_str(), 0), kOk);
  EXPECT_EQ(CAOpenContent(doc, &content), kOk);
  char16_t buf[1020];
  ChunkRecord rec;
  rec.data = buf;
  rec.maxDataSize = sizeof buf;
  int r = CAReadFirst(content, &rec);
  while (r == kOk) {
    EXPECT_EQ(rec.type, kChunkText);
    EXPECT_EQ(rec.subtype, kTextDocument);
    all.append(buf, rec.dataSize / 2);
    r = CAReadNext(content, &rec);
  }
  EXPECT_EQ(r, kEndOfContent);
  CACloseContent(content);
  DACloseDocument(doc);
  DADeInit();
  return all;
}

// The cases cover UTF-8 with CRLF and LF (both become CR), a UTF-8 BOM (dropped), UTF-16LE and
// UTF-16BE with a BOM, and UTF-16LE without a BOM. A Windows-1252 case maps 0x80, 0x93 and 0x94 to
// the euro sign and curly quotes, and a vertical tab becomes CR.
TEST(TextReader, DecodesEveryEncodingAndNormalisesLineEnds) {
  kittest::TempDir dir;
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"caf\xC3\xA9\r\nna\xC3\xAFve\n", u"caf\u00E9\rna\u00EFve\r"},
      {"\xEF\xBB\xBFhello", u"hello"},
      {std::string("\xFF\xFEh\0\xE9\0\r\0\n\0", 10), u"h\u00E9\r"},
      {std::string("\xFE\xFF\0h\0i", 6), u"hi"},
      {std::string("h\0e\0l\0l\0o\0 \0w\0o\0r\0l\0d\0", 22), u"hello world"},
      {"caf\xE9 cr\xE8me \x80 \x93quoted\x94", u"caf\u00E9 cr\u00E8me \u20AC \u201Cquoted\u201D"},
      {"tab\there\x0B", u"tab\there\r"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file.
    std::string p = dir.Write("t.txt", c.bytes);
    EXPECT_EQ(ReadText(p), c.text);
  }
}

// UTF-8 with a few stray bytes stays UTF-8, each stray byte read as its Windows-1252 character; text with as
// many stray bytes as sequences, or more, is a single-byte code page.
TEST(TextReader, Utf8WithStrayBytes) {
  kittest::TempDir dir;
  struct Case {
    std::string bytes;
    bool utf8;
    std::u16string text;  // when utf8
  } cases[] = {
      {"Caf\xC3\xA9 na\xC3\xAFve \x93quoted\xC3\xA0 here", true, u"Caf\u00E9 na\u00EFve \u201Cquoted\u00E0 here"},
      {"\xC3\xA9\xC3\xA8\x80 two sequences, one stray byte", true, u"\u00E9\u00E8\u20AC two sequences, one stray byte"},
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D and a lone \xE9 then \xF0\x9F\x98\x80", true,
       u"\u201Cquoted\u201D and a lone \u00E9 then \U0001F600"},
      {"\xC3\xA9t\xE9 one sequence, one stray byte", false, u""},
      {"caf\xE9 cr\xE8me br\xFBl\xE9"
       "e",
       false, u""},
  };
  // The second case has two sequences and one stray byte, so it stays UTF-8 with 0x80 read as the
  // euro sign. The fourth has one of each, which is not fewer stray bytes than sequences, so it is
  // read as a code page.
  for (const auto& c : cases) {
    std::string charset;
    std::u16string text = DecodeUnknownText(c.bytes, &charset);
    EXPECT_EQ(charset == "UTF-8", c.utf8) << c.bytes << " read as " << charset;
    if (!c.utf8) continue;
    EXPECT_EQ(text, c.text) << c.bytes;
    // The reader's output must match the direct decode, so both paths use the same detection.
    EXPECT_EQ(ReadText(dir.Write("t.txt", c.bytes)), c.text) << c.bytes;
  }
}

// Twenty copies give the detector enough text. The first three decoded letters confirm that the
// bytes were decoded with the detected code page, not only named.
TEST(TextReader, DetectsACyrillicCodePage) {
  kittest::TempDir dir;
  // Windows-1251: "Это простой русский текст для проверки кодировки." repeated.
  std::string cp1251 =
      "\xDD\xF2\xEE \xEF\xF0\xEE\xF1\xF2\xEE\xE9 \xF0\xF3\xF1\xF1\xEA\xE8\xE9 \xF2\xE5\xEA\xF1\xF2 \xE4\xEB\xFF "
      "\xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE8 \xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE8. ";
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += cp1251;
  std::string charset;
  std::u16string text = DecodeUnknownText(bytes, &charset);
  EXPECT_EQ(charset, "WINDOWS-1251");
  EXPECT_EQ(text.substr(0, 3), u"\u042D\u0442\u043E");
}

TEST(TextReader, DetectsKoi8AndEastAsianEncodings) {
  // Text in these encodings was decoded as Windows-1252, which garbled every letter.
  struct Case {
    const char* bytes;
    const char* charset;
    std::u16string start;
  } cases[] = {
      {"\xFC\xD4\xCF\x20\xD0\xD2\xCF\xD3\xD4\xCF\xCA\x20\xD2\xD5\xD3\xD3\xCB\xC9\xCA\x20\xD4\xC5\xCB\xD3\xD4\x20"
       "\xC4\xCC\xD1\x20\xD0\xD2\xCF\xD7\xC5\xD2\xCB\xC9\x20\xCB\xCF\xC4\xC9\xD2\xCF\xD7\xCB\xC9\x2E\x20",
       "KOI8-R", u"\u042D\u0442\u043E"},
      {"\x82\xB1\x82\xEA\x82\xCD\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x82\xC5\x82\xB7"
       "\x81\x42\x97\x70\x8C\xEA\x92\x8A\x8F\x6F\x82\xCC\x83\x65\x83\x58\x83\x67\x81\x42",
       "SHIFT_JIS", u"\u3053\u308C\u306F"},
      {"\xD5\xE2\xCA\xC7\xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE\xA3\xAC\xD3\xC3\xD3\xDA\xCA\xF5\xD3\xEF\xCC\xE1\xC8\xA1"
       "\xB2\xE2\xCA\xD4\xA1\xA3",
       "GB18030", u"\u8FD9\u662F\u4E2D"},
  };
  // Each sample is repeated ten times before detection, and the first three characters are checked
  // with each result.
  for (const auto& c : cases) {
    std::string bytes;
    for (int i = 0; i < 10; ++i) bytes += c.bytes;
    std::string charset;
    std::u16string text = DecodeUnknownText(bytes, &charset);
    EXPECT_EQ(charset, c.charset);
    EXPECT_EQ(text.substr(0, 3), c.start) << c.charset;
  }
}

// Two lines of 100000 letters joined by one LF give 200000 letters plus one CR, which is 200001
// units. No single record may hold more than kMaxRunUnits.
TEST(TextReader, LongTextComesInRunsOfAtMost660Units) {
  kittest::TempDir dir;
  std::string line(100000, 'a');
  std::string p = dir.Write("long.txt", line + "\n" + line);
  DAInit();
  DocumentHandle doc = 0;
  ContentHandle content = 0;
  ASSERT_EQ(DAOpenDocument(&doc, kPathTypeNarrow, p.c_str(), 0), kOk);
  ASSERT_EQ(CAOpenContent(doc, &content), kOk);
  char16_t buf[1020];
  ChunkRecord rec;
  rec.data = buf;
  rec.maxDataSize = sizeof buf;
  std::size_t total = 0;
  int r = CAReadFirst(content, &rec);
  while (r == kOk) {
    EXPECT_LE(rec.dataSize / 2, kMaxRunUnits);
    total += rec.dataSize / 2;
    r = CAReadNext(content, &rec);
  }
  EXPECT_EQ(total, 200001u);
  CACloseContent(content);
  DACloseDocument(doc);
  DADeInit();
}

}  // namespace
}  // namespace filterkit
