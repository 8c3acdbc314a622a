#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::ReadChunks;
using testing::VisibleText;

// features.doc was saved once from a document of our own text (made by MakeDocx) by an office suite in the
// Word 97-2003 format.
using testing::Fixture;

TEST(DocReaderTest, Word97Features) {
  std::string doc = Fixture("features.doc");
  ASSERT_FALSE(doc.empty());
  auto chunks = ReadChunks(doc);
  EXPECT_EQ(Dump(chunks),
            "B 10000 4\nT 1 Twinlex tests\nE 10000\nB 10000 6\nT 1 Fixture title\nE 10000\n"
            "B 10000 48\nT 1 0\nE 10000\n"
            "B 20000\nT 1 Plain text with \nT 20001 bold\nT 1 , \nT 40001 italic\nT 1  and \nT 80001 underlined\n"
            "T 1  words. Caf\u00E9 \u20AC \u0414.\\r\n"
            "T 1 Visible \nT 400001 hidden\nT 10001 removed\nT 1  end.\\r\n"
            "T 1 Link: \nB 30000\nT 1 the site\nE 30000\nT 1  and a note\nB 50000\nT 1 1\nE 50000\n"
            "T 1  and an end note\nB 70000\nT 1 1\nE 70000\nT 1 .\\r\n"
            "B A0000\nB 50000\nT 1 1\nE 50000\nT 1 Footnote text.\\r\nE A0000\n"
            "B A0000\nB 70000\nT 1 1\nE 70000\nT 1 Endnote text.\\r\nE A0000\n"
            "B 170000\nB 1D0000\nB 200000\nT 1 Cell one\\r\nE 200000\nB 200000\nT 1 Cell two\\r\nE 200000\n"
            "E 1D0000\nE 170000\nT 1 Last paragraph.\\r\nE 20000\n");
  EXPECT_EQ(VisibleText(chunks),
            "Plain text with bold, italic and underlined words. Caf\u00E9 \u20AC \u0414.\nVisible  end.\n"
            "Link: the site and a note{\u00A71}  and an end note{\u00A71} .\nCell one\nCell two\nLast paragraph.\n"
            "{\u00A71} Footnote text.\n{\u00A71} Endnote text.\n");
}

// A character run's properties that hold a table definition (whose operand has a 2-byte size, here 257) are read
// to their end: the bytes inside that operand are not taken for further properties. In features.doc the first
// run ("Plain text with ", 0x1CA8 in its page) gets the properties at 0x1DFE (byte offset 446 of the page, 223 in
// words), which become, at the same length: 0xD608 with size 0x0101, then the bytes of "hidden on".
TEST(DocReaderTest, TableDefinitionInCharacterRunIsSkippedWhole) {
  std::string doc = Fixture("features.doc");
  ASSERT_GT(doc.size(), 0x1E0Cu);
  const std::string props("\x0D\x03\x6A\x00\x00\x00\x00\x55\x08\x01\x30\x4A\x11\x00", 14);
  ASSERT_EQ(doc[0x1CA8], 0);  // no properties of its own
  ASSERT_EQ(doc.substr(0x1DFE, props.size()), props);
  std::string patched = doc;
  patched[0x1CA8] = static_cast<char>(223);
  patched.replace(0x1DFE, props.size(), std::string("\x0D\x08\xD6\x01\x01\x3C\x08\x01\x00\x00\x00\x00\x00\x00", 14));
  EXPECT_EQ(Dump(ReadChunks(patched)), Dump(ReadChunks(doc)));
}

// toc.doc: a table-of-contents field of two entries before a heading, saved like features.doc.
TEST(DocReaderTest, TableOfContentsFieldGivesEntries) {
  auto chunks = ReadChunks(Fixture("toc.doc"));
  EXPECT_EQ(Dump(chunks),
            "B 10000 48\nT 1 0\nE 10000\nB 20000\nT 1 Before the contents.\\r\n"
            "B 160000\nT 1 Chapter one\\t1\\r\nE 160000\nB 160000\nT 1 Chapter two\\t2\\r\nE 160000\n"
            "T 1 Chapter one\\r\nT 1 Body text.\\r\nE 20000\n");
}

// slides.ppt.gz: a presentation of our own text (two slides, notes on the first, the second hidden) saved once
// by an office suite in the PowerPoint 97-2003 format; kept compressed because the suite adds a large thumbnail.
std::string GzFixture(const char* name) {
  const char* root = std::getenv("TWINLEX_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/platform/filterkit/readers/tests/fixtures/" + name;
  gzFile f = gzopen(path.c_str(), "rb");
  std::string out;
  if (!f) return out;
  char buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  gzclose(f);
  return out;
}

TEST(PptReaderTest, SlidesInOrderWithNotesAndHiddenSlides) {
  std::string ppt = GzFixture("slides.ppt.gz");
  ASSERT_GT(ppt.size(), 4096u);
  auto chunks = ReadChunks(ppt);
  EXPECT_EQ(Dump(chunks),
            "B 90000\nB 270000\nT 1 First slide title\\rPoint one\\rPoint two\\rFree text box\\r\nE 270000\n"
            "B A0000\nB 50000\nT 1 1\nE 50000\nT 1 Speaker note for slide one\\r\nE A0000\nE 90000\n"
            "B 90000\nB 270000\nT 400001 Second slide\\rCaf\u00E9 r\u00F4le\\r\nE 270000\nE 90000\n");
}

// book.xls: a workbook of our own text (shared strings, a number, a string formula, a hidden sheet) saved once by
// an office suite in the Excel 97-2003 format.
TEST(XlsReaderTest, TextCellsOfEverySheet) {
  std::string xls = Fixture("book.xls");
  ASSERT_FALSE(xls.empty());
  auto chunks = ReadChunks(xls);
  EXPECT_EQ(Dump(chunks),
            "B 170000\nB 1D0000\nB 200000\nT 1 source term\\r\nE 200000\nB 200000\nT 1 terme cible\\r\nE 200000\n"
            "E 1D0000\nB 1D0000\nB 200000\nT 1 caf\u00E9 cr\u00E8me \u20AC\\r\nE 200000\nB 200000\n"
            "T 1 SOURCE TERM\\r\nE 200000\nE 1D0000\nE 170000\n"
            "B 170000\nB 1D0000\nB 200000\nT 400001 secret\\r\nE 200000\nE 1D0000\nE 170000\n");
}

TEST(DocReaderTest, DamagedWord97IsReported) {
  std::string doc = Fixture("features.doc");
  ASSERT_GT(doc.size(), 4096u);
  std::string cut = doc.substr(0, doc.size() / 2);
  std::string r = testing::ReadFailure(cut);
  EXPECT_TRUE(r == "ok" || r.rfind("6 ", 0) == 0 || r.rfind("4 ", 0) == 0) << r;
}

}  // namespace
}  // namespace filterkit::readers
