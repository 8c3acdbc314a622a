// Runs the vornUC7 program on small texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "common/text.h"
#include "common/textfile.h"

#include "test_support.h"

namespace fs = std::filesystem;
using tandal_test::ReadFile;
using tandal_test::RunResult;
using tandal_test::WriteFile;

namespace {

// Twenty zeros: a valid option string.
const char kOptions[] = "00000000000000000000";

// Each test runs in a new temporary folder holding copies of the two sample texts; the tests pass
// relative names such as "srce.txt", which rely on RunProgram starting the program in dir_.
class VornUC7Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tandal_test::MakeTempDir("vornuc7");
    fs::copy_file(fs::path(VORNUC7_TEST_DATA) / "srce.txt", dir_ / "srce.txt");
    fs::copy_file(fs::path(VORNUC7_TEST_DATA) / "trgt.txt", dir_ / "trgt.txt");
  }
  // Removes the folder with whatever the run left in it.
  void TearDown() override { fs::remove_all(dir_); }
  RunResult Run(const std::vector<std::string>& args) {
    return tandal_test::RunProgram(tandal_test::ProgramFolder() / "vornUC7", args, dir_);
  }
  // The same folder serves as work and program folder, which only have to exist.
  std::vector<std::string> Args(const std::string& output = "bitext.htm") {
    return {kOptions, "ENG-FRA", dir_.string(), dir_.string(), "srce.txt", "trgt.txt", output};
  }
  fs::path dir_;
};

}  // namespace

TEST_F(VornUC7Program, WritesTheExpectedBitext) {
  // A 2-1 couple, four source sentences without translation each in a row facing a gap, escaped & < >.
  RunResult r = Run(Args());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // A byte-for-byte comparison, so any change in row order, escaping or encoding of the bitext
  // breaks this test.
  EXPECT_EQ(ReadFile(dir_ / "bitext.htm"), ReadFile(fs::path(VORNUC7_TEST_DATA) / "expected_bitext.htm"));
}

TEST_F(VornUC7Program, ReplacesAnExistingFileAndLeavesNoWorkFile) {
  WriteFile(dir_ / "bitext.htm", "old");
  ASSERT_EQ(Run(Args()).status, 0);
  EXPECT_EQ(ReadFile(dir_ / "bitext.htm"), ReadFile(fs::path(VORNUC7_TEST_DATA) / "expected_bitext.htm"));
  // Three regular files mean the old bitext was replaced and no other file was left beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3);  // the two texts and the bitext
}

TEST_F(VornUC7Program, EmptyTextsGiveTheHeadingRowOnly) {
  // A UTF-16 little-endian byte-order mark with no text, and an empty file: both give no lines.
  WriteFile(dir_ / "srce.txt", "\xFF\xFE");
  WriteFile(dir_ / "trgt.txt", "");
  ASSERT_EQ(Run(Args()).status, 0);
  const std::string html = ReadFile(dir_ / "bitext.htm");
  // The page is UTF-16 little-endian, so ASCII searches interleave zero bytes; the heading must be
  // there and no <BR>, which ends each sentence cell, may appear.
  EXPECT_EQ(html.find(std::string("T\0a\0r\0g\0e\0t\0", 12)) != std::string::npos, true);
  EXPECT_EQ(html.find(std::string("<\0B\0R\0", 6)), std::string::npos);
}

// Every wrong call must give status 1 and a message that starts with "vornUC7: " and holds the
// expected words, and must leave keep.htm as it was.
TEST_F(VornUC7Program, WrongArgumentsAreRefusedAndNothingIsWritten) {
  WriteFile(dir_ / "keep.htm", "previous");
  const std::string d = dir_.string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{kOptions, "ENG-FRA", d, d, "srce.txt", "trgt.txt"}, "expected 7 arguments, got 6"},
      {{kOptions, "ENG-FRA", d, d, "srce.txt", "trgt.txt", "x.htm", "y"}, "expected 7 arguments, got 8"},
      {{"0000000000000000000", "ENG-FRA", d, d, "srce.txt", "trgt.txt", "keep.htm"}, "option string"},
      {{"0000000000000000000x", "ENG-FRA", d, d, "srce.txt", "trgt.txt", "keep.htm"}, "option string"},
      {{kOptions, "ENGFRA", d, d, "srce.txt", "trgt.txt", "keep.htm"}, "language pair"},
      {{kOptions, "ENG-", d, d, "srce.txt", "trgt.txt", "keep.htm"}, "language pair"},
      {{kOptions, "ENG-FRA", d + "/none", d, "srce.txt", "trgt.txt", "keep.htm"}, "work folder does not exist"},
      {{kOptions, "ENG-FRA", d, d + "/none", "srce.txt", "trgt.txt", "keep.htm"}, "program folder does not exist"},
      {{kOptions, "ENG-FRA", d, d, "none.txt", "trgt.txt", "keep.htm"}, "cannot read the source text none.txt"},
      {{kOptions, "ENG-FRA", d, d, "srce.txt", d, "keep.htm"}, "cannot read the target text"},
      {{kOptions, "ENG-FRA", d, d, "srce.txt", "trgt.txt", ""}, "no output file named"},
      {{kOptions, "ENG-FRA", d, d, "srce.txt", "trgt.txt", d}, "the output is a folder"},
      {{kOptions, "ENG-FRA", d, d, "srce.txt", "trgt.txt", "none/x.htm"}, "Cannot create file"},
  };
  // The last case passes every check and fails only when the writer cannot create a file in a
  // missing folder, so its message arrives through the exception handler.
  for (const Case& c : cases) {
    RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("vornUC7: ", 0), 0u) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "keep.htm"), "previous");
  }
  // x.htm is named only in the eight-argument case, which is refused before anything is written.
  EXPECT_FALSE(fs::exists(dir_ / "x.htm"));
  // A single argument that is not -h or --help gives the count message followed by the usage text.
  EXPECT_NE(Run({"a"}).err.find("usage: vornUC7 OPTIONS PAIR"), std::string::npos);
}

TEST_F(VornUC7Program, InputsThatAreNotRegularFilesAreRefused) {
  // A device that never ends, a pipe without writer (waiting for one would block for ever) and a folder.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  const std::string d = dir_.string();
  struct Case {
    std::string source, target, message;
  } cases[] = {
      {"/dev/zero", "trgt.txt", "cannot read the source text /dev/zero: it is not a regular file"},
      {"srce.txt", "pipe", "cannot read the target text pipe: it is not a regular file"},
      {d, "trgt.txt", "cannot read the source text " + d + ": it is not a regular file"},
  };
  for (const Case& c : cases) {
    RunResult r = Run({kOptions, "ENG-FRA", d, d, c.source, c.target, "out.htm"});
    EXPECT_EQ(r.status, 1) << c.message;
    // The message must be the only output on standard error, ended by a single newline.
    EXPECT_EQ(r.err, "vornUC7: " + c.message + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.htm"));
  }
}

// The same paragraph is written as UTF-16 without a mark in both byte orders; each run must find
// both sentences in the bitext, so the byte order must have been found.
TEST_F(VornUC7Program, ReadsUtf16WithoutByteOrderMark) {
  const std::u16string paragraph = u"First sentence of the text. Second sentence, with \u00E9l\u00E8ve.";
  // Each code unit is split into its low and high bytes, put in the chosen order; "\r\n" ends the
  // only line.
  auto encode = [&](bool big_endian) {
    std::string bytes;
    for (char16_t c : paragraph + u"\r\n") {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      bytes += big_endian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
  };
  for (bool big_endian : {false, true}) {
    WriteFile(dir_ / "srce.txt", encode(big_endian));
    // The target is UTF-8 without a mark, the other encoding the reader must accept.
    WriteFile(dir_ / "trgt.txt",
              "Premi\xC3\xA8re phrase du texte. Deuxi\xC3\xA8me phrase, avec \xC3\xA9l\xC3\xA8ve.\n");
    RunResult r = Run(Args());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::u16string> html;
    ASSERT_TRUE(common::ReadTextLines(dir_ / "bitext.htm", html));
    // Each sentence cell line ends with <BR>, so a match of the whole line shows that the sentence
    // was cut and decoded exactly.
    EXPECT_NE(std::find(html.begin(), html.end(), u"First sentence of the text.<BR>"), html.end()) << big_endian;
    EXPECT_NE(std::find(html.begin(), html.end(), u"Second sentence, with \u00E9l\u00E8ve.<BR>"), html.end())
        << big_endian;
  }
}

namespace {

// Undoes the three escapes of the bitext. "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;",
// not "<"; each search resumes after the inserted text, so it is not scanned again.
std::string Unescape(std::string s) {
  for (auto [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
      s.replace(p, from.size(), to);
  }
  return s;
}

}  // namespace

// Real translations (messages of a gettext catalog, a few left out on one side; see gold/vornuc7_gold.py):
// every written row should be one of the known sentence pairs.
TEST_F(VornUC7Program, RecoversTheKnownPairsOfRealTranslations) {
  // Fixture texts with a list of known sentence pairs, kept beside the test data.
  const fs::path gold_dir = fs::path(VORNUC7_TEST_DATA) / ".." / "gold" / "fixture";
  const std::string d = dir_.string();
  RunResult r =
      Run({kOptions, "ENG-FRA", d, d, (gold_dir / "srce.txt").string(), (gold_dir / "trgt.txt").string(), "gold.htm"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::pair<std::string, std::string>> gold;
  std::istringstream lines(ReadFile(gold_dir / "gold.tsv"));
  for (std::string line; std::getline(lines, line);) {
    size_t tab = line.find('\t');
    gold.emplace(line.substr(0, tab), line.substr(tab + 1));
  }
  // The set holds 96 distinct pairs; a repeated line in the file would lower this count.
  ASSERT_EQ(gold.size(), 96u);
  std::vector<std::u16string> html;
  ASSERT_TRUE(common::ReadTextLines(dir_ / "gold.htm", html));
  std::vector<std::string> cells;
  // The line after each cell opening is that cell's text; cells come two to a row, source then
  // target.
  for (size_t k = 13; k + 1 < html.size(); ++k)
    if (html[k] == u"<TD WIDTH=\"50%\">" || html[k] == u"<TR><TD WIDTH=\"50%\">") {
      std::string cell = common::Utf16ToUtf8(html[k + 1]);
      // Every cell's text must end with <BR>, which is cut off before the text is unescaped.
      ASSERT_EQ(cell.substr(cell.size() - 4), "<BR>");
      cells.push_back(Unescape(cell.substr(0, cell.size() - 4)));
    }
  int rows = 0, right = 0;
  for (size_t k = 0; k + 1 < cells.size(); k += 2) {
    // Rows with an empty side are left out of both counts.
    if (cells[k].empty() || cells[k + 1].empty()) continue;
    ++rows;
    right += gold.count({cells[k], cells[k + 1]}) ? 1 : 0;
  }
  // Recall divides the rows found in the gold set by all 96 pairs, precision by the rows counted,
  // so rows facing a gap lower precision only: 90 right of 96 gives a recall of 0.9375, which
  // passes.
  const double recall = static_cast<double>(right) / static_cast<double>(gold.size());
  const double precision = static_cast<double>(right) / rows;
  EXPECT_GE(recall, 0.93) << right << " of " << gold.size();
  EXPECT_GE(precision, 0.93) << right << " of " << rows;
}
