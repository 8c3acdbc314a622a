// Runs the tandal program and compares its standard streams and exit status.
#include <gtest/gtest.h>

#include "test_support.h"

using tandal_test::ReadFile;
using tandal_test::RunProgram;
using tandal_test::RunResult;
using tandal_test::WriteFile;

namespace {

// Three tab-separated items; s2 has no words. Montr\xE9al and Canada share their first four folded
// bytes with Montreal and canadien in kSeq2.
const char kSeq1[] =
    "s1\t100\tMontr\xE9"
    "al Canada\ns2\t115\t\ns3\t120\tParlement\n";
// Four items whose lengths let t2 and t3 together (60 + 55) match s2's 115.
const char kSeq2[] = "t1\t105\tMontreal canadien\nt2\t60\t\nt3\t55\t\nt4\t118\tparlementaire\n";
// Expected output rows: score, couple type, source ids and target ids, always ending in CRLF.
// 241.58 is the cost of a 1-2 couple with equal length sums, the same value the cost test gives
// for 2-1 with 60+40/100.
const char kGcTable[] = "    27.88\t1-1\t s1\t t1\r\n   241.58\t1-2\t s2\t t2 t3\r\n    17.33\t1-1\t s3\t t4\r\n";
// Only the 1-1 rows differ from the Gale & Church table, because s1/t1 share two keys and s3/t4
// share one; s2, t2 and t3 carry no words, so their row is unchanged.
const char kSfiTable[] = "   -74.96\t1-1\t s1\t t1\r\n   241.58\t1-2\t s2\t t2 t3\r\n   -33.13\t1-1\t s3\t t4\r\n";

class TandalCli : public ::testing::Test {
 protected:
  // Each test gets fresh copies of both inputs in its own temporary folder, which TearDown
  // removes.
  void SetUp() override {
    dir_ = tandal_test::MakeTempDir("tandal-cli");
    WriteFile(dir_ / "a.seq", kSeq1);
    WriteFile(dir_ / "b.seq", kSeq2);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Runs the program with dir_ as the folder argument, so relative operands such as a.seq and
  // out.txt are read and written there, as the ReadFile(dir_ / ...) checks rely on.
  RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProgram(tandal_test::ProgramFolder() / "tandal", args, dir_, env);
  }
  std::filesystem::path dir_;
};

}  // namespace

// With no -s the strategy is SFI, and output rows end in CRLF although the inputs use LF.
TEST_F(TandalCli, DefaultSfiToStandardOutputWithCrLf) {
  RunResult r = Run({"a.seq", "b.seq"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kSfiTable);
  EXPECT_EQ(r.err, "");
}

// A third operand names the output file; standard output then stays empty and the file holds the
// same bytes a run without it prints.
TEST_F(TandalCli, OutputFileEqualsStandardOutput) {
  RunResult r = Run({"-s", "gc", "a.seq", "b.seq", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), kGcTable);
  EXPECT_EQ(Run({"-s", "gc", "a.seq", "b.seq"}).out, kGcTable);
}

// Each LF becomes CRLF; ReadLine drops the CR before an LF, so every item parses as before.
TEST_F(TandalCli, CrLfInputGivesTheSameAlignment) {
  std::string crlf1, crlf2;
  for (char c : std::string(kSeq1)) crlf1 += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (char c : std::string(kSeq2)) crlf2 += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteFile(dir_ / "a.seq", crlf1);
  WriteFile(dir_ / "b.seq", crlf2);
  EXPECT_EQ(Run({"-s", "gc", "a.seq", "b.seq"}).out, kGcTable);
}

// With -n 1 and -m 1 the narrow beam picks a single 2-3 link for the first five items, certainty
// 519.25, instead of the 1-1 and 1-2 pair of the full table; the s3-t4 link keeps its cost of
// 17.33.
TEST_F(TandalCli, BeamLimitedCesOutput) {
  RunResult r = Run({"-n", "1", "-m", "1", "-s", "gc", "-C", "a.seq", "b.seq"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "<!DOCTYPE cesAlign PUBLIC \"-//CES//DTD XML cesAlign//EN\" \"DTD/xcesAlign.dtd\">\r\n"
            "<cesAlign version=\"1.14\" type=\"sent\" fromDoc=\"\" toDoc=\"\">\r\n"
            " <linkList>\r\n"
            "  <linkGrp>\r\n"
            "   <link xtargets=\"s1 s2;t1 t2 t3\" certainty=\"519.25\"></link>\r\n"
            "   <link xtargets=\"s3;t4\" certainty=\"17.33\"></link>\r\n"
            "  </linkGrp>\r\n"
            " </linkList>\r\n"
            "</cesAlign>\r\n");
}

// Every case must exit with status 1, print exactly its message on standard error and nothing on
// standard output. The cases show that -c rejects values outside 0 to 1, trailing text and nan, -n
// rejects 0 and 2147483648, and a folder given as input counts as unopenable.
TEST_F(TandalCli, ErrorsAndTheirStatus) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "Missing input file(s)\n\n"},
      {{"a.seq"}, "Missing input file(s)\n\n"},
      {{"-s", "GC", "a.seq", "b.seq"},
       "Error: bad value for switch -s: GC (must be one of 'sfi', 'gc', 'felipe' or 'fm')\n"},
      {{"-c", "1.5", "a.seq", "b.seq"}, "Error: bad value for switch -c: 1.5 (must be real value between 0 and 1)\n"},
      {{"-c", "0.5x", "a.seq", "b.seq"}, "Error: bad value for switch -c: 0.5x (must be real value between 0 and 1)\n"},
      {{"-c", "nan", "a.seq", "b.seq"}, "Error: bad value for switch -c: nan (must be real value between 0 and 1)\n"},
      {{"-c", "-0.1", "a.seq", "b.seq"}, "Error: bad value for switch -c: -0.1 (must be real value between 0 and 1)\n"},
      {{"-n", "0", "a.seq", "b.seq"}, "Error: bad value for switch -n: 0\n"},
      {{"-n", "2147483648", "a.seq", "b.seq"}, "Error: bad value for switch -n: 2147483648\n"},
      {{"-n", "12x", "a.seq", "b.seq"}, "Error: bad value for switch -n: 12x\n"},
      {{"-m", "0", "a.seq", "b.seq"}, "Error: bad value for switch -m: 0\n"},
      {{"-w", "-3", "a.seq", "b.seq"}, "Error: bad value for switch -w: -3\n"},
      {{"-W", "-1", "a.seq", "b.seq"}, "Error: bad value for switch -W: -1\n"},
      {{"-D", "x", "a.seq", "b.seq"}, "Error: bad value for switch -D: x\n"},
      {{"-D", "99999999999", "a.seq", "b.seq"}, "Error: bad value for switch -D: 99999999999\n"},
      {{"a.seq", "b.seq", "out", "x"}, "Error (<Fonction inconnue>): too many arguments: x...\n\n"},
      {{"missing.seq", "b.seq"}, "Can't open input file missing.seq for reading\n\n"},
      {{"a.seq", "missing.seq"}, "Can't open input file missing.seq for reading\n\n"},
      {{"a.seq", "b.seq", "no/such/folder/out"}, "Can't open output file no/such/folder/out\n\n"},
      {{".", "b.seq"}, "Can't open input file . for reading\n\n"},
      {{"a.seq", "."}, "Can't open input file . for reading\n\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "") << c.err;
  }
}

// Both ends of -c are accepted, as are a leading blank, a leading '+', -W 0 and -m at INT_MAX. The
// large -m passes here only because these files are small; see the 20,000-item test.
TEST_F(TandalCli, AcceptedBoundaryValues) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"-c", "1"}, {"-c", "0"}, {"-c", " 0.25"}, {"-W", "0"}, {"-D", "2"}, {"-n", "+1"}, {"-m", "2147483647"}}) {
    args.insert(args.end(), {"a.seq", "b.seq"});
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << args[1];
    EXPECT_EQ(r.err, "") << args[0] << args[1];
    EXPECT_NE(r.out, "") << args[0] << args[1];
  }
}

// The header names Gale & Church under -s gc but still prints the SFI coefficient and the default
// beam of 40 + 2 x 20. The final score 286.79 is the sum of the three table rows: 27.88 + 241.58 +
// 17.33.
TEST_F(TandalCli, VerboseHeaderAndLastVerbosityWins) {
  RunResult r = Run({"-v", "-s", "gc", "a.seq", "b.seq"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.substr(0, r.err.find("reading")),
            "TANDAL Version 2.0\n"
            "  Bilingual text sentence alignment\n\n"
            "scoring function: Gale & Church\n"
            "  SFI coefficient = 0.40\n"
            "  filtering out words shorter than 4 characters\n"
            "  beam width >= 40 + (2 x 20)\n"
            "Opening input sequence files a.seq and b.seq\n"
            "alignment goes to standard output...\n");
  EXPECT_NE(
      r.err.find("=== Segment no. 1 === (3, 4)\nAligning:\n0 \n -- final score = 286.79, average window = 6.67\n"),
      std::string::npos);
  EXPECT_EQ(r.err.substr(r.err.size() - 6), "Done.\n");
  // Verbosity is set by the later of -v and -V, and only level 2 prints the n-best rows: -v -V
  // gives them, -V -v does not.
  EXPECT_EQ(Run({"-v", "-V", "a.seq", "b.seq"}).err.find(" row    3 n-best") != std::string::npos, true);
  EXPECT_EQ(Run({"-V", "-v", "a.seq", "b.seq"}).err.find(" row    3 n-best"), std::string::npos);
  EXPECT_NE(Run({"-V", "-s", "felipe", "a.seq", "b.seq"}).err.find("scoring function: Langlais & El-B\xE8ze\n"),
            std::string::npos);
}

// Options placed after the operands are still taken unless POSIXLY_CORRECT is set; option parsing
// then stops at the first operand, so "-C" becomes the output file name.
TEST_F(TandalCli, OptionsAfterOperandsUnlessPosixlyCorrect) {
  RunResult permuted = Run({"a.seq", "b.seq", "-C"});
  EXPECT_EQ(permuted.status, 0);
  EXPECT_EQ(permuted.out.find("<!DOCTYPE cesAlign"), 0u);
  RunResult posix = Run({"a.seq", "b.seq", "-C"}, {"POSIXLY_CORRECT=1"});
  EXPECT_EQ(posix.status, 0);
  EXPECT_EQ(posix.out, "");
  EXPECT_EQ(ReadFile(dir_ / "-C"), kSfiTable);  // "-C" was the output operand
}

// An unknown -x and a trailing -n without its value are reported on standard error, but the run
// goes on with status 0 and the usual table.
TEST_F(TandalCli, UnknownOptionIsReportedAndIgnored) {
  RunResult r = Run({"-x", "-s", "gc", "a.seq", "b.seq", "-n"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kGcTable);
  EXPECT_NE(r.err.find("invalid option -- 'x'"), std::string::npos);
  EXPECT_NE(r.err.find("option requires an argument -- 'n'"), std::string::npos);
}

// -h prints the 40-line usage text on standard error and exits with status 1 without aligning.
TEST_F(TandalCli, HelpPrintsTheUsageAndEndsWithStatusOne) {
  RunResult r = Run({"-h", "a.seq", "b.seq"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.substr(0, 32), " \ntandal [-va] seq1 seq2 {out}\n\n");
  EXPECT_NE(r.err.find("\t\tfelipe: "), std::string::npos);
  EXPECT_EQ(r.err.substr(r.err.size() - 36), "-c factor\tSet SFI `cognate factor'\n\n");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 40);
}

// a.seq has three segments and b.seq two. The pairs already aligned stay in the output file, and
// the mismatch then gives status 1. Each 10/10 pair costs 11.56, the prior-only 1-1 cost.
TEST_F(TandalCli, UnequalSegmentCountsAfterTheWrittenPairs) {
  WriteFile(dir_ / "a.seq", "a1 10\n\na2 20\n\na3 30\n");
  WriteFile(dir_ / "b.seq", "b1 10\n\nb2 20\n");
  RunResult r = Run({"-s", "gc", "a.seq", "b.seq", "out.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Unequal number of segments to align -- check input files.\n\n");
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "    11.56\t1-1\t a1\t b1\r\n    11.56\t1-1\t a2\t b2\r\n");
}

// Each segment gives one cesAlign document; two empty segments in a row end the run, whatever follows them.
TEST_F(TandalCli, OneCesDocumentPerSegmentUpToTwoEmptySegments) {
  // In the first case, the extra blank line after the first item makes an empty segment in both
  // files, so a2, a3 and b2 are never read. That gives one document and no unequal-segments error
  // although the files differ afterwards.
  struct Case {
    const char* what;
    std::string a, b;
    std::vector<std::string> options;
    std::size_t documents;
    std::string contains;
  } cases[] = {
      {"two empty segments end the run",
       "a1 10\n\n\na2 20\n\na3 30\n",
       "b1 10\n\n\nb2 20\n",
       {"-s", "gc", "-C"},
       1,
       "\"a1;b1\""},
      {"two segments", "a1 10\n\na2 20\n", "b1 10\n\nb2 20\n", {"-C"}, 2, "</cesAlign>\r\n<!DOCTYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "a.seq", c.a);
    WriteFile(dir_ / "b.seq", c.b);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"a.seq", "b.seq"});
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    std::size_t documents = 0;
    // Counts the documents by counting DOCTYPE lines.
    for (std::size_t p = r.out.find("<!DOCTYPE"); p != std::string::npos; p = r.out.find("<!DOCTYPE", p + 1))
      ++documents;
    EXPECT_EQ(documents, c.documents);
    EXPECT_NE(r.out.find(c.contains), std::string::npos);
  }
}

// With -D 1 the matrix goes to standard output even though out.txt is named. One item per file
// gives a 2 x 2 matrix whose first cell is the 1-1 cost of 11.56.
TEST_F(TandalCli, MatrixTraceGoesToStandardOutput) {
  WriteFile(dir_ / "a.seq", "a1 10\n");
  WriteFile(dir_ / "b.seq", "b1 10\n");
  RunResult r = Run({"-D", "1", "-s", "gc", "a.seq", "b.seq", "out.txt"});
  EXPECT_EQ(r.out,
            "          j = 0    |    j = 1    |\r\n"
            "i = 0     11.56 [ 1]|   704.46 [10]|\r\n"
            "i = 1    704.46 [15]|     0.00 [-1]|\r\n\r\n");
}

TEST_F(TandalCli, ABeamWiderThanTheMatrixCanHoldIsRefusedAtOnce) {
  // Two segments of 20,000 items: a beam that spans every column makes a matrix of 400 million cells.
  std::string a, b;
  // Lengths cycle through 40 to 109 and 45 to 109, so the two files stay roughly balanced.
  for (int k = 0; k < 20000; ++k) {
    a += "a" + std::to_string(k) + "\t" + std::to_string(40 + k % 70) + "\n";
    b += "b" + std::to_string(k) + "\t" + std::to_string(45 + k % 65) + "\n";
  }
  WriteFile(dir_ / "a.seq", a);
  WriteFile(dir_ / "b.seq", b);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-m", "2147483647"}, "Error: bad value for switch -m: 2147483647\n"},
      {{"-m", "5", "-w", "30000"}, "Error: bad value for switch -w: 30000\n"},
      {{"-m", "30000", "-n", "40"}, "Error: bad value for switch -m: 30000\n"},
      {{"-n", "2147483647"}, "Error: bad value for switch -n: 2147483647\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"a.seq", "b.seq"});
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "") << c.err;
  }
  // The usual beam aligns the same files.
  RunResult r = Run({"a.seq", "b.seq"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The default beam aligns the large files, producing more than 15,000 rows.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n') > 15000, true);
}
