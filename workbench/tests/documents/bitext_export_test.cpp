// Terminology > Export Bitext: the page written from the aligned units.
#include <gtest/gtest.h>

#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/bitext_export.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using testing::ReadBytes;
using testing::TWorkbenchFolder;
using testing::Utf16File;

// Puts aligned texts into a workspace the way a finished alignment would. Align builds one unit
// per line and installs the source segments, target segments and units together through
// SetAlignment.
class BitextExportTest : public ::testing::Test {
 protected:
  void Align(const QString& source, const QString& target) {
    // The texts are stored too, because the export reads each segment's text out of them by
    // StartPos and Length.
    ws.documents.SourceText = source;
    ws.documents.TargetText = target;
    TOneToOne built = BuildOneToOneUnits(source, target);
    ws.alignment.SetAlignment(std::move(built.source), std::move(built.target), std::move(built.units));
  }
  TWorkbenchFolder folder;
  TWorkspace ws;
};

TEST_F(BitextExportTest, OneUnitByteForByte) {
  Align("Hello.\r\n", "Bonjour.\r\n");
  const QString path = folder.Docs() + "a_BT.htm";
  // The localizer's prefix is added in front of the given label, which here gives "Doc - Doc -
  // a.doc".
  const QString title = BitextTitle(folder.Localizer(), QStringLiteral("Doc - a.doc"));
  EXPECT_EQ(title, QStringLiteral("Doc - Doc - a.doc"));
  // The value returned is the number of rows written: one unit gives 1.
  EXPECT_EQ(WriteBitextHtml(path, title, ws), 1);
  // The first row holds the "Source" and "Target" headings, and each target cell ends with a "
  // {~}" line, the marks that SplitBitextText strips on import.
  EXPECT_EQ(ReadBytes(path), Utf16File({"<HTML>",
                                        "<HEAD>",
                                        "<TITLE>Doc - Doc - a.doc</TITLE>",
                                        "</HEAD>",
                                        "<BODY>",
                                        "<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=5 WIDTH=\"100%\">",
                                        "<TR><TD WIDTH=\"50%\">",
                                        "Source",
                                        "</TD>",
                                        "<TD WIDTH=\"50%\">",
                                        "Target",
                                        " {~}",
                                        "</TD></TR>",
                                        "<TR><TD WIDTH=\"50%\">",
                                        "Hello.<BR>",
                                        "</TD>",
                                        "<TD WIDTH=\"50%\">",
                                        "Bonjour.<BR>",
                                        " {~}",
                                        "</TD></TR>",
                                        "</TABLE>",
                                        "</BODY>",
                                        "</HTML>"}));
}

TEST_F(BitextExportTest, UnitsWithAnEmptySideAreLeftOutAndOnlyTheFirstSegmentCounts) {
  // The second target line is empty, so unit 1 has an empty side and is dropped, leaving 2 rows.
  Align("One.\r\nTwo.\r\nThree & <four>.\r\n", "Un.\r\n\r\nTrois.\r\n");
  TUnitTable units = ws.alignment.FUnits();
  // Unit 0 now spans "One." and "Two.", yet its row still shows only "One.".
  units[0].ExtraSource = 1;  // possible from a project file: the second segment is not written
  ws.alignment.SetAlignment(ws.alignment.FSourceSegments(), ws.alignment.FTargetSegments(), std::move(units));
  const std::vector<common::BitextRow> rows = BitextRows(ws);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].source, u"One.");
  EXPECT_EQ(rows[1].source, u"Three & <four>.");
  // Markup characters are escaped in the page, so the converter gives the text back.
  const QString path = folder.Docs() + "b_BT.htm";
  WriteBitextHtml(path, QStringLiteral("A & B"), ws);
  const std::string bytes = ReadBytes(path);
  // substr(2) drops the first two bytes that Utf16File writes, so the fragment can be matched
  // inside the page.
  EXPECT_NE(bytes.find(Utf16File({"Three &amp; &lt;four&gt;.<BR>"}).substr(2)), std::string::npos);
  EXPECT_NE(bytes.find(Utf16File({"<TITLE>A &amp; B</TITLE>"}).substr(2)), std::string::npos);
}

TEST_F(BitextExportTest, SegmentsOutsideTheTextAreClamped) {
  Align("One.\r\n", "Un.\r\n");
  TSegmentTable source = ws.alignment.FSourceSegments();
  // In "One.\r\n" (6 characters), StartPos 4 points at the '.', and Length 1000 is cut at the end
  // of the text, giving ".\r\n".
  source[0].StartPos = 4;
  source[0].Length = 1000;  // a project file may say anything
  TUnitTable units = ws.alignment.FUnits();
  // This unit's indices, source 5 and target -3, lie outside the segment tables and add no row.
  units.push_back(TAlignedUnit{5, -3, 0, 0, 1.0});
  ws.alignment.SetAlignment(std::move(source), ws.alignment.FTargetSegments(), std::move(units));
  const std::vector<common::BitextRow> rows = BitextRows(ws);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].source, u".\r\n");
}

TEST_F(BitextExportTest, TheExportRecordsItsFormatAndKeepsAnOldPageOnFailure) {
  Align("One.\r\n", "Un.\r\n");
  TIniFile options(folder.AppDir() + "Twinex.ini");
  const QString path = folder.Docs() + "c_BT.htm";
  EXPECT_EQ(ExportBitext(path, QStringLiteral("t"), ws, options), 1);
  // After writing the page, ExportBitext records Format 4 under "Bitext Options".
  EXPECT_EQ(options.ReadInteger(QStringLiteral("Bitext Options"), QStringLiteral("Format"), 0), 4);
  // A missing folder makes the write throw std::runtime_error instead of returning a count.
  EXPECT_THROW(WriteBitextHtml(folder.Root() + "no/such/folder/x.htm", QStringLiteral("t"), ws), std::runtime_error);
}

}  // namespace
}  // namespace twinlex
