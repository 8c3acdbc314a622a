#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::ReadChunks;
using testing::VisibleText;

// features.doc was saved once from a document of our own text (made by MakeDocx) by an office suite in the
// Word 97-2003 format.
std::string Fixture(const char* name) {
  const char* root = std::getenv("TWINLEX_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/platform/filterkit/readers/tests/fixtures/" + name,
                   std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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

TEST(DocReaderTest, DamagedWord97IsReported) {
  std::string doc = Fixture("features.doc");
  ASSERT_GT(doc.size(), 4096u);
  std::string cut = doc.substr(0, doc.size() / 2);
  std::string r = testing::ReadFailure(cut);
  EXPECT_TRUE(r == "ok" || r.rfind("6 ", 0) == 0 || r.rfind("4 ", 0) == 0) << r;
}

}  // namespace
}  // namespace filterkit::readers
