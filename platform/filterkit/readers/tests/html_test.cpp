/*
 * Checks the HTML reader with HTML strings passed to ReadChunks, comparing the chunks (Dump) and
 * the visible text with expected strings. HtmlTest runs each case listed in Cases, so covering a
 * new feature only needs one more HtmlCase there. The standalone tests cover nesting far deeper
 * than any case, markup deeper than the parser's default limit, and the cutting of long text into
 * runs of 660.
 */
#include <gtest/gtest.h>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::ReadChunks;
using testing::VisibleText;

// One parameter: name becomes the test's name, html is the input bytes as given, and text is the
// expected VisibleText output.
struct HtmlCase {
  const char* name;
  std::string html;
  std::string dump;  // "" when only the text is checked
  std::string text;
};

// Parameterised fixture with no state of its own; every case runs through ChunksAndText.
class HtmlTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlTest, ChunksAndText) {
  const HtmlCase& c = GetParam();
  auto chunks = ReadChunks(c.html);
  if (!c.dump.empty()) {
    EXPECT_EQ(Dump(chunks), c.dump);
  }
  EXPECT_EQ(VisibleText(chunks), c.text);
}

// The title, description, keywords and author in the head become properties 6, 1, 2 and 4, written
// in the order of their numbers. Style and script content is dropped. Runs of white space collapse
// except in pre. Block elements end paragraphs and br gives \r. Entities are decoded with or
// without a semicolon. Only a with href opens a hyperlink. display: none and the hidden attribute
// give 400001. In the bitext tables, each cell is one line with six leading spaces and its inner
// breaks turned into spaces. A UTF-8 BOM wins over a meta charset of utf-16.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlTest,
    ::testing::Values(
        HtmlCase{"TitleAndMetaAreProperties",
                 "<html><head><title> The  title </title><meta name=\"description\" content=\"About\">"
                 "<meta name=\"author\" content=\"Ann\"><meta name=\"keywords\" content=\"a, b\">"
                 "<style>p{}</style><script>var x=1;</script></head><body><p>Body</p></body></html>",
                 "B 10000 1\nT 1 About\nE 10000\nB 10000 2\nT 1 a, b\nE 10000\nB 10000 4\nT 1 Ann\nE 10000\n"
                 "B 10000 6\nT 1 The title\nE 10000\nT 1 Body\\r\n",
                 "Body\n"},
        HtmlCase{"WhiteSpaceBlocksAndBreaks",
                 "<html><body>\n  <h1>Head\n line</h1>  <p>one <b>bold</b>\n<i>it</i>   two<br>three</p>"
                 "<ul><li>a</li><li>b</li></ul><div>x<div>y</div>z</div><pre>p  q\nr</pre></body></html>",
                 "T 1 Head line\\r\nT 1 one \nT 20001 bold\nT 1  \nT 40001 it\nT 1  two\\rthree\\r\nT 1 a\\r\n"
                 "T 1 b\\r\nT 1 x\\r\nT 1 y\\r\nT 1 z\\r\nT 1 p  q\\rr\\r\n",
                 "Head line\none bold it two\nthree\na\nb\nx\ny\nz\np  q\nr\n"},
        HtmlCase{"EntitiesWithAndWithoutSemicolons",
                 "<html><body><p>a&#32&#09b &amp; &eacute;&nbsp;c &lt;x&gt; &#x263A;</p></body></html>", "",
                 "a \tb & \u00E9\u00A0c <x> \u263A\n"},
        HtmlCase{"HyperlinksAndHiddenText",
                 "<html><body><p>see <a href=\"http://x\">site</a><a name=\"n\">anchor</a> "
                 "<span style=\"display: none\">secret</span><span hidden>also</span></p></body></html>",
                 "T 1 see \nB 30000\nT 1 site\nE 30000\nT 1 anchor \nT 400001 secretalso\nT 1 \\r\n",
                 "see siteanchor \n"},
        HtmlCase{"OrdinaryTableGivesCellParagraphs",
                 "<html><body><table><tr><th>A</th><td>B<br>b</td></tr><tr><td><p>C</p></td><td></td></tr></table>"
                 "</body></html>",
                 "B 170000\nB 1D0000\nB 200000\nT 1 A\\r\nE 200000\nB 200000\nT 1 B\\rb\\r\nE 200000\nE 1D0000\n"
                 "B 1D0000\nB 200000\nT 1 C\\r\nE 200000\nB 200000\nE 200000\nE 1D0000\nE 170000\n",
                 "A\nB\nb\nC\n"},
        HtmlCase{"BitextTableGivesOneLinePerCell",
                 "<html><body><p>Before</p><table border=1>"
                 "<tr><td>Source  one<br>two</td><td><p>Cible un</p><p>deux {~}</p></td></tr>"
                 "<tr><td>S&eacute;cond</td><td></td></tr>"
                 "<tr><td><b>Third</b>\n line</td><td>Troisi&egrave;me {~}</td></tr></table></body></html>",
                 "T 1 Before\\r\nB 170000\nB 1D0000\nB 200000\nT 1       Source one two\\r\nE 200000\n"
                 "B 200000\nT 1       Cible un deux {~}\\r\nE 200000\nE 1D0000\nB 1D0000\nB 200000\n"
                 "T 1       S\u00E9cond\\r\nE 200000\nB 200000\nT 1       \\r\nE 200000\nE 1D0000\nB 1D0000\n"
                 "B 200000\nT 1       Third line\\r\nE 200000\nB 200000\nT 1       Troisi\u00E8me {~}\\r\n"
                 "E 200000\nE 1D0000\nE 170000\n",
                 "Before\n      Source one two\n      Cible un deux {~}\n      S\u00E9cond\n      \n"
                 "      Third line\n      Troisi\u00E8me {~}\n"},
        HtmlCase{"TableWithTheMarkElsewhereIsOrdinary",
                 "<html><body><table><tr><td>a {~}</td><td>b</td></tr></table></body></html>", "", "a {~}\nb\n"},
        HtmlCase{"Latin1MetaCharsetReadsAsWindows1252",
                 "<html><head><meta charset=\"iso-8859-1\"></head><body><p>caf\xE9 \x93q\x94</p></body></html>", "",
                 "caf\u00E9 \u201Cq\u201D\n"},
        HtmlCase{"NoCharsetAndInvalidUtf8FallsBackToWindows1252", "<html><body><p>na\xEFve</p></body></html>", "",
                 "na\u00EFve\n"},
        HtmlCase{"Utf16LittleEndianWithBom",
                 std::string("\xFF\xFE<\0h\0t\0m\0l\0>\0<\0p\0>\0\xE9\0\x3D\xD8\x00\xDE<\0/\0p\0>\0", 32), "",
                 "\u00E9\U0001F600\n"},
        HtmlCase{"Utf8BomAndMetaSayingUtf16",
                 "\xEF\xBB\xBF<html><head><meta charset=\"utf-16\"></head><body>\xC3\xA9t\xC3\xA9</body></html>", "",
                 "\u00E9t\u00E9\n"}),
    [](const ::testing::TestParamInfo<HtmlCase>& i) { return std::string(i.param.name); });

// At both depths, none of the div, span and a elements is closed before body ends; ReadChunks
// rejects output that breaks the grammar, and the text "deep" must still be reached.
TEST(HtmlReaderTest, DeepNestingStaysWithinTheGrammar) {
  for (int depth : {60, 3000}) {
    std::string html = "<html><body>";
    for (int i = 0; i < depth; ++i) html += "<div><span><a href=x>";
    html += "deep";
    html += "</body></html>";
    auto chunks = ReadChunks(html);  // checks the grammar
    EXPECT_NE(VisibleText(chunks).find("deep"), std::string::npos) << depth;
  }
}

// The 300 divs go past that limit of 256, so the test fails if "deep" or "after" goes missing.
TEST(HtmlReaderTest, TextAfterMarkupDeeperThanTheParsersDefaultLimitIsKept) {
  // The parser's default stops at 256 open elements and drops the rest of the page without an error.
  std::string html = "<html><body><p>before</p>";
  for (int i = 0; i < 300; ++i) html += "<div>";
  html += "deep";
  for (int i = 0; i < 300; ++i) html += "</div>";
  html += "<p>after</p></body></html>";
  EXPECT_EQ(VisibleText(ReadChunks(html)), "before\ndeep\nafter\n");
}

// 1500 characters give runs of 660, 660 and 180; the paragraph's \r goes in the last run, which
// makes 181 units.
TEST(HtmlReaderTest, LongTextIsCutInRunsOf660) {
  std::string html = "<html><body><p>" + std::string(1500, 'x') + "</p></body></html>";
  auto chunks = ReadChunks(html);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].text.size(), 660u);
  EXPECT_EQ(chunks[2].text.size(), 1500u - 1320u + 1u);
}

}  // namespace
}  // namespace filterkit::readers
