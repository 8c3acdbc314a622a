/*
 * Checks the paragraph rework on a three-page fixture and on edge cases, the encoding detection
 * and its round trips, and the companion run in both argument forms, including the program
 * installed as its own binary. The CompanionRun fixture gives each test its own temporary folder
 * with an "int" subfolder, and reads and writes files byte for byte.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "outside/vornUC3/companion.h"
#include "outside/vornUC3/rework.h"

namespace vornuc3 {
namespace {

namespace fs = std::filesystem;

// Three pages with a running header and page numbers, a hyphenated line end, a list and a short last line.
const char* const kFixture =
    "ACME Report \xE2\x80\x93 page 1\r\n"
    "The quarterly figures show a steady increase in the sales of our main\r\n"
    "products, which is mostly due to the new distribu-\r\n"
    "tion network that we opened in the spring of this year.\r\n"
    "Three regions are concerned:\r\n"
    "\xE2\x80\xA2 the north of the country with its large cities,\r\n"
    "\xE2\x80\xA2 the south coast.\r\n"
    "1\r\n"
    "\f\r\n"
    "ACME Report \xE2\x80\x93 page 2\r\n"
    "The costs of the network were lower than planned in the budget of the\r\n"
    "previous year, and the margin grew accordingly over the whole period\r\n"
    "under review.\r\n"
    "- 2 -\r\n"
    "\f\r\n"
    "ACME Report \xE2\x80\x93 page 3\r\n"
    "Outlook: the board expects the same trend for the coming year and will\r\n"
    "continue the investments.\r\n"
    "Page 3 of 3\r\n";

// The header key is on all three pages and reaches the threshold of 3, so the header goes. "1", "-
// 2 -" and "Page 3 of 3" go as page-number lines, and "distribu-" joins "tion". The colon before a
// bullet and each sentence end before a capital start a new paragraph.
const char* const kExpected =
    "The quarterly figures show a steady increase in the sales of our main products, which is mostly due to the "
    "new distribution network that we opened in the spring of this year.\r\n"
    "Three regions are concerned:\r\n"
    "\xE2\x80\xA2 the north of the country with its large cities,\r\n"
    "\xE2\x80\xA2 the south coast.\r\n"
    "The costs of the network were lower than planned in the budget of the previous year, and the margin grew "
    "accordingly over the whole period under review.\r\n"
    "Outlook: the board expects the same trend for the coming year and will continue the investments.\r\n";

TEST(Rework, RebuildsParagraphsFromLayoutLines) {
  EXPECT_EQ(common::Utf16ToUtf8(ReworkText(common::Utf8ToUtf16(kFixture))), kExpected);
}

TEST(Rework, PageNumberLines) {
  for (const char16_t* yes :
       {u"12", u"- 12 -", u"Page 3 of 9", u"iv", u"XII", u"3 / 9", u"3/9", u"\u2013 7 \u2013", u"page 4"})
    EXPECT_TRUE(IsPageNumberLine(yes)) << common::Utf16ToUtf8(yes);
  // "vivid" holds a 'd', which no numeral up to 200 has; "Chapter 3" and "2006 results" have two
  // words and no page word.
  for (const char16_t* no : {u"12 apples", u"Page", u"vivid", u"Chapter 3", u"2006 results"})
    EXPECT_FALSE(IsPageNumberLine(no)) << common::Utf16ToUtf8(no);
}

TEST(Rework, FurnitureNeedsAtLeastThreePagesAndKeepsBodyLines) {
  // Two pages: the repeated header stays (fewer than three pages), the page numbers go.
  auto out = common::Utf16ToUtf8(ReworkText(u"Head\r\nBody one.\r\n1\r\n\f\r\nHead\r\nBody two.\r\n2\r\n"));
  // "Head" is on 2 pages, under the threshold of 3, so it stays. Page one keeps the lengths 4 and
  // 9, median 6.5: "Head" is shorter than 0.7 × 6.5 = 4.55 and stands alone, and "Body one." ends
  // a sentence before a capital.
  EXPECT_EQ(out, "Head\r\nBody one.\r\nHead\r\nBody two.\r\n");
  EXPECT_EQ(ReworkText(u""), u"");
  // Form feeds alone give one empty page and no paragraph.
  EXPECT_EQ(ReworkText(u"\f\r\n\f\r\n"), u"");
}

TEST(Rework, EncodingsRoundTripWithoutAMark) {
  std::u16string text = common::Utf8ToUtf16(kFixture);
  std::string utf16 = EncodeText(text, TextEncoding::Utf16Le);
  // ASCII-heavy text encoded as UTF-16LE has NULs at odd offsets.
  EXPECT_EQ(DetectEncoding(utf16), TextEncoding::Utf16Le);
  EXPECT_EQ(DetectEncoding(kFixture), TextEncoding::Utf8);
  // 0xE9 followed by a blank is not valid UTF-8, so the bytes are taken as single-byte text; they
  // map to U+00E9 and U+0080 and come back unchanged.
  EXPECT_EQ(DetectEncoding("caf\xE9 \x80"), TextEncoding::SingleByte);
  EXPECT_EQ(DecodeText("caf\xE9 \x80", TextEncoding::SingleByte), u"caf\u00E9 \u0080");
  EXPECT_EQ(EncodeText(u"caf\u00E9 \u0080", TextEncoding::SingleByte), "caf\xE9 \x80");
  EXPECT_EQ(EncodeText(ReworkText(DecodeText(utf16, TextEncoding::Utf16Le)), TextEncoding::Utf16Le),
            EncodeText(common::Utf8ToUtf16(kExpected), TextEncoding::Utf16Le));
}

class CompanionRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and tests apart. Leftovers from an
    // earlier run are removed first, and "int" is the subfolder that the work-folder form reads
    // from.
    dir_ = fs::temp_directory_path() / ("twinlex-vornuc3-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "int");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps CR LF bytes exactly as written.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(CompanionRun, WorkFolderFormReadsItsCommandFileAndCompletesAfterTheOutput) {
  Write("int/work.tmp", EncodeText(common::Utf8ToUtf16(kFixture), TextEncoding::Utf16Le));
  // The input key is written in lower case and the two lines end with CR LF and LF; the run is
  // expected to accept both.
  Write("int/vorn091.txt", "entree=" + P("int/work.tmp") + "\r\nSORTIE=" + P("int/out.tmp") + "\n");
  EXPECT_EQ(RunCompanion({"9", "0", dir_.string()}), 0);
  // UTF-16LE input gives UTF-16LE output, and the completion file then holds "0" CR LF.
  EXPECT_EQ(Read("int/out.tmp"), EncodeText(common::Utf8ToUtf16(kExpected), TextEncoding::Utf16Le));
  EXPECT_EQ(Read("int/vorn999.txt"), "0\r\n");
}

TEST_F(CompanionRun, ExplicitFormAndFailures) {
  Write("in.txt", kFixture);
  EXPECT_EQ(RunCompanion({"9", "X", "TMP", "0", P("in.txt"), P("out.txt"), P("fin.txt")}), 0);
  EXPECT_EQ(Read("out.txt"), kExpected);
  EXPECT_EQ(Read("fin.txt"), "0\r\n");
  // An unreadable input: the stale output is removed and the completion file says why.
  EXPECT_EQ(RunCompanion({"9", "X", "TMP", "0", P("missing.txt"), P("out.txt"), P("fin.txt")}), 1);
  EXPECT_FALSE(fs::exists(P("out.txt")));
  EXPECT_EQ(Read("fin.txt").substr(0, 2), "1 ");
  // No command file in the work folder.
  EXPECT_EQ(RunCompanion({"9", "0", P("nowhere")}), 1);
  // A single argument fits neither form, which gives 2.
  EXPECT_EQ(RunCompanion({"9"}), 2);
}

TEST_F(CompanionRun, TheProgramIsInstalledBesideTheConverter) {
  const char* bin = std::getenv("TWINLEX_BIN_DIR");
  // TWINLEX_BIN_DIR is used when set; otherwise the program is looked for in the bin folder beside
  // the folder that holds the test binary.
  std::string program =
      (bin != nullptr ? fs::path(bin) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin") /
      "vornUC3";
  ASSERT_TRUE(fs::exists(program));
  Write("in.txt", "one line\r\n");
  pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), "vornUC3", "9", "X", "TMP", "0", P("in.txt").c_str(), P("o.txt").c_str(), P("f.txt").c_str(),
          static_cast<char*>(nullptr));
    // The child leaves with 127 if execl fails, so it never runs on as a copy of the test.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // waitpid blocks until the child ends. Exit status 0 and the one line written back show that the
  // installed binary runs through the explicit form.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read("o.txt"), "one line\r\n");
}

}  // namespace
}  // namespace vornuc3
