/*
 * Checks the RTF reader by feeding it RTF text and comparing either the full chunk dump or only
 * the visible text, both rendered by the test_util helpers. Every input goes through ReadChunks,
 * which also fails the test when the chunk sequence breaks the grammar, so each case checks
 * structure as well as content. The table cases cover formatting, code pages and Unicode escapes,
 * fields, notes, shapes, headers, annotations, tables, info properties, skipped destinations,
 * damaged input and an empty document; a separate test stresses deep nesting and a long run.
 */
#include <gtest/gtest.h>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::ReadChunks;
using testing::VisibleText;

// One table row: name becomes the test name, rtf is the whole input and text is the expected
// VisibleText output.
struct RtfCase {
  const char* name;
  std::string rtf;
  std::string dump;  // "" when only the text is checked
  std::string text;
};

class RtfTest : public ::testing::TestWithParam<RtfCase> {};

// ReadChunks has already checked the grammar and reported any break with the dump; the dump
// comparison itself runs only for rows that give one.
TEST_P(RtfTest, ChunksAndText) {
  const RtfCase& c = GetParam();
  auto chunks = ReadChunks(c.rtf);
  if (!c.dump.empty()) {
    EXPECT_EQ(Dump(chunks), c.dump);
  }
  EXPECT_EQ(VisibleText(chunks), c.text);
}

// Shared prologue: font 0 declares charset 0, while fonts 1 and 2 declare charsets 204 and 128,
// which the code-page row selects with \f1 and \f2. The prologue opens the outer group, so each
// row that starts with it must close that group itself.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fcharset204 Arial Cyr;}{\\f2\\fcharset128 MS Mincho;}}"
    "{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}\n";

// In the dumps, text from \v, \deleted, \header, \footer, annotations and the TOC field is listed
// but left out of the visible text, which is why those text columns are shorter than the dumps;
// rows with an empty dump fix only the visible text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTest,
    ::testing::Values(
        RtfCase{"ParagraphsAndFormats",
                kHead + "\\pard\\plain Plain {\\b bold}{\\i it\\i0  x}{\\ul u\\ulnone v}\\par\r\nSecond\\line "
                        "line\\tab tab\\par\\pard\\par}",
                "T 1 Plain \nT 20001 bold\nT 40001 it\nT 1  x\nT 80001 u\nT 1 v\\r\nT 1 Second\\rline\\ttab\\r\n",
                "Plain boldit xuv\nSecond\nline\ttab\n"},
        RtfCase{"UnicodeAndCodePages",
                kHead + "\\uc1 caf\\u233?\\'e9 {\\uc0\\u8364 } {\\f1\\'e4\\'e0} {\\f2\\'82\\'a0} "
                        "\\u-10179?\\u-8704? \\'93q\\'94\\~\\_\\-x\\lquote\\emdash\\par}",
                "", "caf\u00E9\u00E9 \u20AC \u0434\u0430 \u3042 \U0001F600 \u201Cq\u201D\u00A0-x\u2018\u2014\n"},
        RtfCase{"DocumentCodePage", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'cc\\'e8\\'f0\\par}", "",
                "\u041C\u0438\u0440\n"},
        RtfCase{"FieldsGiveTheirResults",
                kHead + "see {\\field{\\*\\fldinst{ HYPERLINK \"http://x\" }}{\\fldrslt{\\ul site}}} p."
                        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par}",
                "T 1 see \nB 30000\nT 80001 site\nE 30000\nT 1  p.3\\r\n", "see site p.3\n"},
        RtfCase{"FootnotesAndEndnotes",
                kHead + "Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note one.\\par Two.}"
                        " more{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} End note.} end\\par}",
                "T 1 Text\nB 50000\nT 1 1\nE 50000\nT 1  more\nB 70000\nT 1 1\nE 70000\nT 1  end\\r\n"
                "B A0000\nB 50000\nT 1 1\nE 50000\nT 1  Note one.\\r\nT 1 Two.\\r\nE A0000\n"
                "B A0000\nB 70000\nT 1 1\nE 70000\nT 1  End note.\\r\nE A0000\n",
                "Text{\u00A71}  more{\u00A71}  end\n{\u00A71}  Note one.\nTwo.\n{\u00A71}  End note.\n"},
        RtfCase{"ShapeTextHeadersAndAnnotations",
                kHead + "{\\header\\pard Running head\\par}{\\footer\\pard Page\\par}"
                        "Anchor{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}{\\shptxt Box\\par}}"
                        "{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbxtext Box\\par}}}}"
                        " text{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation Remark}\\par}",
                "B B0000\nT 1 Running head\\r\nE B0000\nB B0000\nT 1 Page\\r\nE B0000\nT 1 Anchor text\\r\n"
                "B 240000\nT 1 Box\\r\nE 240000\nB C0000\nT 1 Remark\\r\nE C0000\n",
                "Anchor text\nBox\n"},
        RtfCase{"TableOfContentsField",
                kHead + "{\\field{\\*\\fldinst TOC \\\\o \"1-3\" }{\\fldrslt {\\field{\\*\\fldinst HYPERLINK \\\\l "
                        "\"a\"}{\\fldrslt One\\tab 1}}\\par Two\\tab 2\\par}}Body\\par}",
                "B 160000\nT 1 One\\t1\\r\nE 160000\nB 160000\nT 1 Two\\t2\\r\nE 160000\nT 1 Body\\r\n", "Body\n"},
        RtfCase{"HiddenAndDeletedText", kHead + "keep {\\v hidden}{\\deleted gone}{\\revised new}\\par}",
                "T 1 keep \nT 400001 hidden\nT 10001 gone\nT 1 new\\r\n", "keep new\n"},
        RtfCase{"Tables",
                kHead + "Before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B1\\par B2\\cell\\row"
                        "\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\cell C\\cell\\row\\pard After\\par}",
                "T 1 Before\\r\nB 170000\nB 1D0000\nB 200000\nT 1 A\\r\nE 200000\nB 200000\nT 1 B1\\r\n"
                "T 1 B2\\r\nE 200000\nE 1D0000\nB 1D0000\nB 200000\nE 200000\nB 200000\nT 1 C\\r\nE 200000\n"
                "E 1D0000\nE 170000\nT 1 After\\r\n",
                "Before\nA\nB1\nB2\nC\nAfter\n"},
        RtfCase{"InfoGroupGivesProperties",
                kHead + "{\\info{\\title Le titre}{\\author Ann}{\\keywords k\\'e9}{\\operator Bob}"
                        "{\\creatim\\yr2024\\mo1\\dy2\\hr3\\min4}{\\nofpages7}{\\*\\company ACME}}Body\\par}",
                "B 10000 2\nT 1 k\u00E9\nE 10000\nB 10000 3\nT 1 Bob\nE 10000\nB 10000 4\nT 1 Ann\nE 10000\n"
                "B 10000 6\nT 1 Le titre\nE 10000\nB 10000 21\nT 1 7\nE 10000\n"
                "B 10000 23\nT 1 2024-01-02T03:04:00\nE 10000\nB 10000 61\nT 1 ACME\nE 10000\nT 1 Body\\r\n",
                "Body\n"},
        RtfCase{"SkippedDestinationsAndBinaryData",
                kHead + "a{\\*\\unknowndest junk}{\\pict\\pngblip\\bin6 {}}\\}x 0102}b{\\*\\bkmkstart m}c"
                        "{\\pntext 1.\\tab}d{\\upr{ansi}{\\*\\ud{uni}}}\\par}",
                "", "abcduni\n"},
        RtfCase{"DamagedRtfGivesWhatItHas", "{\\rtf1 one}}} two\\par{{{\\b three", "", "one two\nthree\n"},
        RtfCase{"EmptyDocument", "{\\rtf1}", "", ""}),
    [](const ::testing::TestParamInfo<RtfCase>& i) { return std::string(i.param.name); });

// Opens 5000 nested groups that are never closed and ends with one 2000-character run; the read
// must still give chunks that pass the grammar and the run's text in full, followed by one line
// break.
TEST(RtfReaderTest, DeepGroupsAndLongRunsStayWithinTheGrammar) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 5000; ++i) rtf += "{\\b ";
  rtf += std::string(2000, 'x') + "\\par";
  auto chunks = ReadChunks(rtf);
  EXPECT_EQ(VisibleText(chunks), std::string(2000, 'x') + "\n");
}

}  // namespace
}  // namespace filterkit::readers
