// ODT, ODS, ODP, XLSX and PPTX, each from a small package generated here.
#include <gtest/gtest.h>

#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;
using testing::MakeZip;
using testing::ReadChunks;
using testing::VisibleText;

using testing::MakeOdf;
using testing::OpcRels;
using testing::OpcTypes;

// One ODT package that covers the text features the reader handles, from tracked changes to
// tables, checked chunk by chunk.
TEST(OdtReaderTest, TextFeatures) {
  // "B" is a bold text style, "H" hides its text, and "BI" adds italic to what it inherits from
  // "B", which the dump shows as 60001.
  std::string styles =
      "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
      "</style:style><style:style style:name=\"H\" style:family=\"text\"><style:text-properties "
      "text:display=\"none\"/></style:style><style:style style:name=\"BI\" style:parent-style-name=\"B\">"
      "<style:text-properties fo:font-style=\"italic\"/></style:style>";
  // The deleted text in tracked-changes must not appear. The index title and the index entries
  // each get a 160000 element. text:s with c="3" gives three spaces, and line-break gives \r
  // inside the run. The note, the text box and the annotation come after their paragraph, but the
  // annotation's dc:creator is not written. The covered cell gives no cell element.
  std::string body =
      "<office:text><text:tracked-changes><text:changed-region><text:deletion><text:p>deleted</text:p>"
      "</text:deletion></text:changed-region></text:tracked-changes>"
      "<text:table-of-content><text:index-body><text:index-title><text:p>Contents</text:p></text:index-title>"
      "<text:p>Intro<text:tab/>1</text:p></text:index-body></text:table-of-content>"
      "<text:h>Intro</text:h><text:p>a<text:s text:c=\"3\"/>b<text:tab/>c<text:line-break/>"
      "<text:span text:style-name=\"B\">bold</text:span> <text:span text:style-name=\"BI\">bi</text:span>"
      "<text:span text:style-name=\"H\">hid</text:span> <text:a xlink:href=\"http://x\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\">link</text:a>"
      "<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body>"
      "<text:p>Foot</text:p></text:note-body></text:note>"
      "<draw:frame><draw:text-box><text:p>Box</text:p></draw:text-box></draw:frame>"
      "<office:annotation><dc:creator>Ann</dc:creator><text:p>Remark</text:p></office:annotation></text:p>"
      "<text:list><text:list-item><text:p>item</text:p></text:list-item></text:list>"
      "<table:table><table:table-row><table:table-cell><text:p>c1</text:p></table:table-cell>"
      "<table:covered-table-cell/><table:table-cell><text:p>c2</text:p></table:table-cell></table:table-row>"
      "</table:table></office:text>";
  // The two keywords become one property 2 with a 1C0000 separator between them; the title is
  // property 6 and the page count property 21.
  std::string meta =
      "<dc:title>Titre</dc:title><meta:keyword>k1</meta:keyword><meta:keyword>k2</meta:keyword>"
      "<meta:document-statistic meta:page-count=\"2\"/>";
  // MakeOdf takes the document kind, the styles, the body and the meta, in that order.
  auto chunks = ReadChunks(MakeOdf("text", styles, body, meta));
  // Properties come first, in the order of their numbers (2, 6, 21), and then the body area.
  EXPECT_EQ(Dump(chunks),
            "B 10000 2\nT 1 k1\nB 1C0000\nE 1C0000\nT 1 k2\nE 10000\nB 10000 6\nT 1 Titre\nE 10000\n"
            "B 10000 21\nT 1 2\nE 10000\n"
            "B 20000\nB 160000\nT 1 Contents\\r\nE 160000\nB 160000\nT 1 Intro\\t1\\r\nE 160000\n"
            "T 1 Intro\\r\nT 1 a   b\\tc\\r\nT 20001 bold\nT 1  \nT 60001 bi\nT 400001 hid\nT 1  \n"
            "B 30000\nT 1 link\nE 30000\nB 50000\nT 1 1\nE 50000\nT 1 \\r\n"
            "B A0000\nB 50000\nT 1 1\nE 50000\nT 1 Foot\\r\nE A0000\nB 240000\nT 1 Box\\r\nE 240000\n"
            "B C0000\nT 1 Remark\\r\nE C0000\nT 1 item\\r\n"
            "B 170000\nB 1D0000\nB 200000\nT 1 c1\\r\nE 200000\nB 200000\nT 1 c2\\r\nE 200000\nE 1D0000\n"
            "E 170000\nE 20000\n");
  // The visible text leaves out the contents entries, the hidden span and the annotation, and puts
  // the footnote, with its label {§1}, at the end.
  EXPECT_EQ(VisibleText(chunks), "Intro\na   b\tc\nbold bi link{\u00A71} \nBox\nitem\nc1\nc2\n{\u00A71} Foot\n");
}

// Only string cells count: the float cell, the 1000 repeated empty cells and the 1048000 repeated
// empty rows write nothing. Sheet S2 uses style ta2, whose table:display is false, so its text
// comes out hidden (400001). Each sheet is a table of its own.
TEST(OdsReaderTest, TextCellsOfEverySheetNumbersLeftOut) {
  std::string styles =
      "<style:style style:name=\"ta2\" style:family=\"table\"><style:table-properties table:display=\"false\"/>"
      "</style:style>";
  std::string body =
      "<office:spreadsheet><table:table table:name=\"S1\"><table:table-row><table:table-cell "
      "office:value-type=\"string\"><text:p>term</text:p></table:table-cell><table:table-cell "
      "office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated=\"1000\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell/></table:table-row>"
      "</table:table><table:table table:name=\"S2\" table:style-name=\"ta2\"><table:table-row><table:table-cell>"
      "<text:p>hidden sheet</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>";
  auto chunks = ReadChunks(MakeOdf("spreadsheet", styles, body));
  EXPECT_EQ(Dump(chunks),
            "B 170000\nB 1D0000\nB 200000\nT 1 term\\r\nE 200000\nE 1D0000\nE 170000\n"
            "B 170000\nB 1D0000\nB 200000\nT 400001 hidden sheet\\r\nE 200000\nE 1D0000\nE 170000\n");
}

// Each draw:page gives a 90000 area with a 270000 element for the slide's text, and then its notes
// as a note area labelled 1. The page thumbnail writes nothing. The second page uses style dp2,
// whose visibility is hidden, so its text is marked 400001 and left out of the visible text.
TEST(OdpReaderTest, SlidesWithNotesAndHiddenSlides) {
  std::string styles =
      "<style:style style:name=\"dp2\" style:family=\"drawing-page\"><style:drawing-page-properties "
      "presentation:visibility=\"hidden\"/></style:style>";
  std::string body =
      "<office:presentation><draw:page draw:name=\"p1\"><draw:frame presentation:class=\"title\"><draw:text-box>"
      "<text:p>Title one</text:p></draw:text-box></draw:frame><draw:frame><draw:text-box><text:list>"
      "<text:list-item><text:p>Point</text:p></text:list-item></text:list></draw:text-box></draw:frame>"
      "<presentation:notes><draw:page-thumbnail/><draw:frame presentation:class=\"notes\"><draw:text-box>"
      "<text:p>Say this</text:p></draw:text-box></draw:frame></presentation:notes></draw:page>"
      "<draw:page draw:name=\"p2\" draw:style-name=\"dp2\"><draw:frame><draw:text-box><text:p>Secret</text:p>"
      "</draw:text-box></draw:frame></draw:page></office:presentation>";
  auto chunks = ReadChunks(MakeOdf("presentation", styles, body));
  EXPECT_EQ(Dump(chunks),
            "B 90000\nB 270000\nT 1 Title one\\r\nT 1 Point\\r\nE 270000\n"
            "B A0000\nB 50000\nT 1 1\nE 50000\nT 1 Say this\\r\nE A0000\nE 90000\n"
            "B 90000\nB 270000\nT 400001 Secret\\r\nE 270000\nE 90000\n");
  EXPECT_EQ(VisibleText(chunks), "Title one\nPoint\n{\u00A71} Say this\n");
}

// The sheets come in the order of the workbook's list (B, A, H), not in sheetId or file order, and
// b.xml is found through an absolute target. The second shared string joins its rich runs into
// "rich text" and drops the phonetic "phon". The number 42, the boolean and the shared index 99,
// which has no entry, write nothing. Inline strings and the cached value of a string formula are
// kept. The sheet marked state="hidden" gives hidden text.
TEST(XlsxReaderTest, SharedInlineAndFormulaStringsSheetsInWorkbookOrder) {
  const char* ns =
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  std::string workbook = std::string("<workbook ") + ns +
                         "><sheets><sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"A\" sheetId=\"1\" "
                         "r:id=\"rId1\"/><sheet name=\"H\" sheetId=\"3\" state=\"hidden\" r:id=\"rId3\"/>"
                         "</sheets></workbook>";
  std::string shared = std::string("<sst ") + ns +
                       "><si><t>first</t></si><si><r><t>rich </t></r><r><rPr><b/></rPr><t>text</t></r>"
                       "<rPh><t>phon</t></rPh></si></sst>";
  std::string sheet_a = std::string("<worksheet ") + ns +
                        "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>42</v></c>"
                        "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c></row><row r=\"2\"><c r=\"A2\" "
                        "t=\"str\"><f>A1</f><v>formula</v></c><c t=\"s\"><v>99</v></c></row></sheetData>"
                        "</worksheet>";
  std::string sheet_b = std::string("<worksheet ") + ns +
                        "><sheetData><row r=\"1\"><c t=\"s\"><v>1</v></c><c t=\"b\"><v>1</v></c></row>"
                        "</sheetData></worksheet>";
  std::string sheet_h = std::string("<worksheet ") + ns +
                        "><sheetData><row><c t=\"inlineStr\"><is><t>secret</t></is></c></row></sheetData>"
                        "</worksheet>";
  auto chunks = ReadChunks(MakeZip({
      {"[Content_Types].xml", OpcTypes("xl/workbook.xml", "spreadsheetml.sheet.main")},
      {"_rels/.rels", OpcRels({{"r1", "officeDocument", "xl/workbook.xml"}})},
      {"xl/workbook.xml", workbook},
      {"xl/_rels/workbook.xml.rels", OpcRels({{"rId1", "worksheet", "worksheets/a.xml"},
                                              {"rId2", "worksheet", "/xl/worksheets/b.xml"},
                                              {"rId3", "worksheet", "worksheets/h.xml"},
                                              {"rId9", "sharedStrings", "sharedStrings.xml"}})},
      {"xl/sharedStrings.xml", shared},
      {"xl/worksheets/a.xml", sheet_a},
      {"xl/worksheets/b.xml", sheet_b},
      {"xl/worksheets/h.xml", sheet_h},
  }));
  // B's shared string 1 comes before A's cells, which confirms the workbook's order; the hidden
  // sheet's "secret" is not in the visible text.
  EXPECT_EQ(VisibleText(chunks), "rich text\nfirst\ninline\nformula\n");
  // The hidden sheet is still read, and its cell comes with the hidden attribute (400001).
  EXPECT_NE(Dump(chunks).find("T 400001 secret\\r"), std::string::npos);
}

// One PPTX package with two slides, listed in reverse of both their ids and their file names, to
// check the order in which slides are read and what is kept from each slide.
TEST(PptxReaderTest, SlidesInListOrderWithNotesTablesAndGroups) {
  const char* ns =
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  std::string pres = std::string("<p:presentation ") + ns +
                     "><p:sldIdLst><p:sldId id=\"257\" r:id=\"rId3\"/><p:sldId id=\"256\" r:id=\"rId2\"/>"
                     "</p:sldIdLst></p:presentation>";
  // Builds a shape: with a non-empty ph it gets a placeholder of that type, and paras become its
  // text body.
  auto sp = [](const std::string& ph, const std::string& paras) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"1\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" +
           (ph.empty() ? std::string() : "<p:ph type=\"" + ph + "\"/>") + "</p:nvPr></p:nvSpPr><p:txBody>" + paras +
           "</p:txBody></p:sp>";
  };
  // A bold title run and a line break, a slide-number field inside a group shape, a table cell,
  // and a sldNum placeholder. In the dump the field's text "7" is kept while the placeholder's
  // "99" is not.
  std::string slide1 = std::string("<p:sld ") + ns + "><p:cSld><p:spTree>" +
                       sp("title",
                          "<a:p><a:r><a:rPr b=\"1\"/><a:t>First</a:t></a:r><a:br/><a:r><a:t>line</a:t>"
                          "</a:r></a:p>") +
                       "<p:grpSp>" + sp("", "<a:p><a:fld type=\"slidenum\"><a:t>7</a:t></a:fld></a:p>") +
                       "</p:grpSp><p:graphicFrame><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody><a:p>"
                       "<a:r><a:t>cell</a:t></a:r></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData>"
                       "</a:graphic></p:graphicFrame>" +
                       sp("sldNum", "<a:p><a:r><a:t>99</a:t></a:r></a:p>") + "</p:spTree></p:cSld></p:sld>";
  // show="0" hides the slide, so its text comes out marked 400001.
  std::string slide2 = std::string("<p:sld ") + ns + " show=\"0\"><p:cSld><p:spTree>" +
                       sp("", "<a:p><a:r><a:t>Hidden slide</a:t></a:r></a:p>") + "</p:spTree></p:cSld></p:sld>";
  // The notes page has an empty sldImg placeholder and a body placeholder with the speaker's text;
  // only the body text is written.
  std::string notes = std::string("<p:notes ") + ns + "><p:cSld><p:spTree>" + sp("sldImg", "") +
                      sp("body", "<a:p><a:r><a:t>Speaker note</a:t></a:r></a:p>") + "</p:spTree></p:cSld></p:notes>";
  // slide1's notes are reached through its own rels with the relative target
  // ../notesSlides/n1.xml.
  auto chunks = ReadChunks(MakeZip({
      {"[Content_Types].xml", OpcTypes("ppt/presentation.xml", "presentationml.presentation.main")},
      {"_rels/.rels", OpcRels({{"r1", "officeDocument", "ppt/presentation.xml"}})},
      {"ppt/presentation.xml", pres},
      {"ppt/_rels/presentation.xml.rels",
       OpcRels({{"rId2", "slide", "slides/slide1.xml"}, {"rId3", "slide", "slides/slide2.xml"}})},
      {"ppt/slides/slide1.xml", slide1},
      {"ppt/slides/_rels/slide1.xml.rels", OpcRels({{"rId1", "notesSlide", "../notesSlides/n1.xml"}})},
      {"ppt/notesSlides/n1.xml", notes},
      {"ppt/slides/slide2.xml", slide2},
  }));
  // slide2 comes first, as its rId3 leads the sldIdLst. slide1's note is labelled 2 here, while
  // slide1 stands second in that list.
  EXPECT_EQ(Dump(chunks),
            "B 90000\nB 270000\nT 400001 Hidden slide\\r\nE 270000\nE 90000\n"
            "B 90000\nB 270000\nT 20001 First\nT 1 \\rline\\r\nT 1 7\\r\nT 1 cell\\r\nE 270000\n"
            "B A0000\nB 50000\nT 1 2\nE 50000\nT 1 Speaker note\\r\nE A0000\nE 90000\n");
}

}  // namespace
}  // namespace filterkit::readers
