/*
 * Checks the DOCX reader by packing XML fragments with MakeDocx and comparing the reader's chunks,
 * as Dump text and as VisibleText, with expected strings. Each DocxCase is one parameter of
 * ChunksAndText, and the cases listed in Cases are run one by one under their own names. The parts
 * go to MakeDocx in a fixed order: the body first, then footnotes, endnotes, comments and core
 * properties, with "" for a part a case does not use. An empty expected dump makes a case check
 * only its visible text.
 */
#include <gtest/gtest.h>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::DocxParts;
using testing::Dump;
using testing::MakeDocx;
using testing::ReadChunks;
using testing::VisibleText;

// One parameter: name becomes the test's name, parts are what MakeDocx packs, dump is the expected
// Dump output ("" to skip that check) and text is the expected VisibleText.
struct DocxCase {
  const char* name;
  DocxParts parts;
  std::string dump;
  std::string text;
};

// Parameterised fixture with no state of its own; every case runs through ChunksAndText.
class DocxTest : public ::testing::TestWithParam<DocxCase> {};

TEST_P(DocxTest, ChunksAndText) {
  const DocxCase& c = GetParam();
  auto chunks = ReadChunks(MakeDocx(c.parts));
  // Cases whose chunk layout is not the point, such as RevisionsAndContentControls, leave dump
  // empty and are checked on their text alone.
  if (!c.dump.empty()) {
    EXPECT_EQ(Dump(chunks), c.dump);
  }
  EXPECT_EQ(VisibleText(chunks), c.text);
}

// A separator footnote (id -1) and a continuation separator footnote (id 0) come before the real
// notes; FootnotesAndEndnotes expects neither "cont" nor any mark of theirs in the output.
const char* kSeparators =
    "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
    "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:t>cont</w:t></w:r></w:p></w:footnote>";

// Attribute values add up: bold plus italic gives 60001, w:val="0" or "none" turns a format off,
// and hidden text shows as 400001 and is left out of the visible text. Deleted and moved-from runs
// are dropped, while inserted, content-control and smart-tag runs are kept. Field instructions are
// dropped and only their results stay. TOC-styled paragraphs and paragraphs inside a TOC field get
// a 160000 element. Notes, text boxes and comments follow the paragraph or cell that refers to
// them, and a text box under AlternateContent is read once.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocxTest,
    ::testing::Values(
        DocxCase{"RunsWithFormatsAndSpecialCharacters",
                 {"<w:p><w:r><w:t xml:space=\"preserve\">Plain </w:t></w:r><w:r><w:rPr><w:b/><w:i/></w:rPr>"
                  "<w:t>bi</w:t></w:r><w:r><w:rPr><w:b w:val=\"0\"/><w:u w:val=\"single\"/></w:rPr><w:t>u</w:t>"
                  "</w:r><w:r><w:rPr><w:u w:val=\"none\"/></w:rPr><w:tab/><w:t>a</w:t><w:noBreakHyphen/>"
                  "<w:softHyphen/><w:t>b</w:t><w:br/><w:t>c</w:t><w:sym w:font=\"Symbol\" w:char=\"F0E0\"/>"
                  "<w:sym w:font=\"Arial\" w:char=\"00E9\"/></w:r></w:p><w:p/>"
                  "<w:p><w:r><w:rPr><w:vanish/></w:rPr><w:t>hidden</w:t></w:r></w:p>"},
                 "B 20000\nT 1 Plain \nT 60001 bi\nT 80001 u\nT 1 \\ta-b\\rc\u00E9\\r\nT 400001 hidden\\r\n"
                 "E 20000\n",
                 "Plain biu\ta-b\nc\u00E9\n"},
        DocxCase{"RevisionsAndContentControls",
                 {"<w:p><w:r><w:t>keep </w:t></w:r><w:del w:id=\"1\"><w:r><w:delText>old</w:delText></w:r></w:del>"
                  "<w:ins w:id=\"2\"><w:r><w:t>new</w:t></w:r></w:ins><w:moveFrom><w:r><w:t>moved</w:t></w:r>"
                  "</w:moveFrom><w:sdt><w:sdtContent><w:r><w:t> sdt</w:t></w:r></w:sdtContent></w:sdt>"
                  "<w:smartTag><w:r><w:t> tag</w:t></w:r></w:smartTag></w:p>"},
                 "",
                 "keep new sdt tag\n"},
        DocxCase{"HyperlinksAndFields",
                 {"<w:p><w:hyperlink r:id=\"rId4\"><w:r><w:t>one</w:t></w:r></w:hyperlink>"
                  "<w:fldSimple w:instr=\" HYPERLINK &quot;http://x&quot; \"><w:r><w:t>two</w:t></w:r></w:fldSimple>"
                  "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> HYPERLINK \"y\" </w:instrText>"
                  "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>three</w:t></w:r>"
                  "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> p</w:t>"
                  "<w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText>"
                  "<w:fldChar w:fldCharType=\"separate\"/><w:t>7</w:t><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"},
                 "B 20000\nB 30000\nT 1 one\nE 30000\nB 30000\nT 1 two\nE 30000\nB 30000\nT 1 three\nE 30000\n"
                 "T 1  p7\\r\nE 20000\n",
                 "onetwothree p7\n"},
        DocxCase{"TocParagraphsByStyleAndByField",
                 {"<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr><w:hyperlink w:anchor=\"a\"><w:r><w:t>Intro</w:t>"
                  "</w:r></w:hyperlink></w:p>"
                  "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>TOC \\o</w:instrText>"
                  "<w:fldChar w:fldCharType=\"separate\"/><w:t>Entry A</w:t></w:r></w:p>"
                  "<w:p><w:r><w:t>Entry B</w:t><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
                  "<w:p><w:r><w:t>Body</w:t></w:r></w:p>"},
                 "B 20000\nB 160000\nT 1 Intro\\r\nE 160000\nB 160000\nT 1 Entry A\\r\nE 160000\n"
                 "B 160000\nT 1 Entry B\\r\nE 160000\nT 1 Body\\r\nE 20000\n",
                 "Body\n"},
        DocxCase{
            "FootnotesAndEndnotes",
            {"<w:p><w:r><w:t>A</w:t></w:r><w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:t>B</w:t></w:r>"
             "<w:r><w:endnoteReference w:id=\"5\"/></w:r><w:r><w:footnoteReference w:customMarkFollows=\"1\" "
             "w:id=\"3\"/><w:t>*</w:t></w:r></w:p><w:p><w:r><w:t>C</w:t></w:r></w:p>",
             std::string(kSeparators) +
                 "<w:footnote w:id=\"2\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>First note</w:t></w:r></w:p>"
                 "<w:p><w:r><w:t>para 2</w:t></w:r></w:p></w:footnote>"
                 "<w:footnote w:id=\"3\"><w:p><w:r><w:t>Starred</w:t></w:r></w:p></w:footnote>",
             "<w:endnote w:id=\"5\"><w:p><w:r><w:t>End</w:t></w:r></w:p></w:endnote>"},
            "B 20000\nT 1 A\nB 50000\nT 1 1\nE 50000\nT 1 B\nB 70000\nT 1 1\nE 70000\nB 50000\nT 1 *\n"
            "E 50000\nT 1 \\r\n"
            "B A0000\nB 50000\nT 1 1\nE 50000\nT 1 First note\\r\nT 1 para 2\\r\nE A0000\n"
            "B A0000\nB 70000\nT 1 1\nE 70000\nT 1 End\\r\nE A0000\n"
            "B A0000\nB 50000\nT 1 *\nE 50000\nT 1 Starred\\r\nE A0000\n"
            "T 1 C\\r\nE 20000\n",
            "A{\u00A71} B{\u00A71} {\u00A7*} \nC\n{\u00A71} First note\npara 2\n{\u00A71} End\n{\u00A7*} Starred\n"},
        DocxCase{"TextBoxUnderAlternateContentIsReadOnce",
                 {"<w:p><w:r><w:t>Anchor</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">"
                  "<w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r>"
                  "<w:t>Box text</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>in box cell</w:t></w:r></w:p>"
                  "</w:tc></w:tr></w:tbl></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>"
                  "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>"
                  "<w:p><w:r><w:t>Box text</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict>"
                  "</mc:Fallback></mc:AlternateContent></w:r><w:r><w:t> after</w:t></w:r></w:p>"},
                 "B 20000\nT 1 Anchor after\\r\nB 240000\nT 1 Box text\\r\nT 1 in box cell\\r\nE 240000\nE 20000\n",
                 "Anchor after\nBox text\nin box cell\n"},
        DocxCase{"TablesAndComments",
                 {"<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r>"
                  "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p></w:tc></w:tr></w:tbl>",
                  "", "", "<w:comment w:id=\"0\"><w:p><w:r><w:t>a remark</w:t></w:r></w:p></w:comment>"},
                 "B 20000\nB 170000\nB 1D0000\nB 200000\nT 1 a\\r\nE 200000\nB 200000\nT 1 b\\r\n"
                 "B C0000\nT 1 a remark\\r\nE C0000\nE 200000\nE 1D0000\nE 170000\nE 20000\n",
                 "a\nb\n"},
        DocxCase{"CoreProperties",
                 {"<w:p><w:r><w:t>x</w:t></w:r></w:p>", "", "", "",
                  "<dc:title>Le titre</dc:title><dc:creator>Ann</dc:creator><cp:keywords>k1</cp:keywords>"
                  "<dcterms:created>2024-01-02T03:04:05Z</dcterms:created><cp:revision>3</cp:revision>"},
                 "B 10000 2\nT 1 k1\nE 10000\nB 10000 4\nT 1 Ann\nE 10000\nB 10000 6\nT 1 Le titre\nE 10000\n"
                 "B 10000 23\nT 1 2024-01-02T03:04:05Z\nE 10000\nB 10000 48\nT 1 3\nE 10000\n"
                 "B 20000\nT 1 x\\r\nE 20000\n",
                 "x\n"}),
    [](const ::testing::TestParamInfo<DocxCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace filterkit::readers
