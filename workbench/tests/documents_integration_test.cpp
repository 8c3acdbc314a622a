// The whole road with the real programs of the build: a DOCX and its translation as an ODT (both made here) are
// converted by plainoru, aligned by vornUC7, and the units' pairs are the documents' sentences; the exported
// bitext, read back through plainoru as a bitext import, gives the same pairs.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "test_util.h"
#include "workbench/core/bitext_export.h"
#include "workbench/core/documents.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using filterkit::readers::testing::DocxParts;
using filterkit::readers::testing::MakeDocx;
using filterkit::readers::testing::MakeZip;
using testing::TRecordingUi;
using testing::TWorkbenchFolder;
using testing::WriteBytes;

// The three source sentences, in document order; the second holds '<' and '&', which the document
// XML must escape and the conversion must restore, and index i pairs with kTarget[i].
const char* const kSource[] = {
    "The annual report was published in Montreal in 2009.",
    "If the value x < y & z, the test stops at once.",
    "Prices rose by 5 % in the third quarter of the year.",
};
// Translations in the same order as kSource; accented letters and typographic apostrophes check
// that UTF-8 survives conversion and alignment.
const char* const kTarget[] = {
    "Le rapport annuel a été publié à Montréal en 2009.",
    "Si la valeur x < y & z, le test s’arrête aussitôt.",
    "Les prix ont augmenté de 5 % au troisième trimestre de l’année.",
};

// Only '&' and '<' are replaced, the two characters that cannot stand raw in XML text; since each
// input character is handled once, nothing is escaped twice, e.g. "x < y & z" becomes "x &lt; y
// &amp; z".
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

// One w:p paragraph with a single run per source sentence, so each sentence becomes its own line
// of converted text.
std::string Docx() {
  DocxParts parts;
  for (const char* s : kSource) parts.body += "<w:p><w:r><w:t>" + Escaped(s) + "</w:t></w:r></w:p>";
  return MakeDocx(parts);
}

// The ODT zip holds a mimetype entry and a content.xml declaring the office and text namespaces,
// with one text:p per target sentence.
std::string Odt() {
  std::string body = "<office:text>";
  for (const char* s : kTarget) body += "<text:p>" + Escaped(s) + "</text:p>";
  body += "</office:text>";
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                  {"content.xml",
                   "<?xml version=\"1.0\"?><office:document-content "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>" +
                       body + "</office:body></office:document-content>"}});
}

// Each line is followed by CRLF, the form the loaded text is expected to take: "a" and "b" give
// "a\r\nb\r\n".
QString Joined(const char* const (&lines)[3]) {
  QString out;
  for (const char* l : lines) out += QString::fromUtf8(l) + "\r\n";
  return out;
}

TEST(DocumentsIntegration, RealConverterAndAlignerGiveTheSentencePairs) {
  // The test needs the converter and aligner built beside each other in this folder and stops at
  // once when the variable is unset.
  const char* bin = std::getenv("TWINLEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  TWorkbenchFolder folder;
  TWorkspace ws;
  folder.Prepare(ws);
  // The real programs are found through FVornexPath, set here to the build's binary folder.
  ws.FVornexPath = QString::fromUtf8(bin);
  TRecordingUi ui;
  const TDocumentsContext ctx = folder.Context(ui);

  const QString docx = folder.Docs() + "report 2009.docx", odt = folder.Docs() + "rapport 2009.odt";
  WriteBytes(docx, Docx());
  WriteBytes(odt, Odt());
  ws.FSourceDocs = {docx};
  ws.FTargetDocs = {odt};
  LoadDocuments(ws, ctx);
  EXPECT_EQ(ws.SourceText, Joined(kSource));
  EXPECT_EQ(ws.TargetText, Joined(kTarget));
  ASSERT_EQ(ui.sourcePanes.size(), 2u);  // cleared, then filled in one go
  EXPECT_EQ(ui.sourcePanes.back().text, ws.SourceText);

  // On failure the UI's collected messages are printed to show why alignment was refused.
  ASSERT_TRUE(AlignDocuments(ws, ctx)) << ui.messages.join("\n").toStdString();
  ASSERT_EQ(ws.FUnitCount, 3);
  for (int i = 0; i < 3; ++i) {
    // Each unit's first source and target segment is expected to span exactly one whole sentence.
    const TSegment& s = ws.FSourceSegments[static_cast<size_t>(ws.FUnits[static_cast<size_t>(i)].FirstSource)];
    const TSegment& t = ws.FTargetSegments[static_cast<size_t>(ws.FUnits[static_cast<size_t>(i)].FirstTarget)];
    // StartPos counts from 1 while QString::mid counts from 0, hence the -1.
    EXPECT_EQ(ws.SourceText.mid(s.StartPos - 1, s.Length), QString::fromUtf8(kSource[i]));
    EXPECT_EQ(ws.TargetText.mid(t.StartPos - 1, t.Length), QString::fromUtf8(kTarget[i]));
  }
  // Conversion and alignment must leave no files behind in the temp folder.
  EXPECT_TRUE(TWorkbenchFolder::Files(folder.Temp()).isEmpty());

  // The export, converted back as a bitext import, gives the same pairs.
  const QString page = folder.Docs() + "report_BT.HTM";
  // The writer returns the number of pairs it wrote, one per aligned unit.
  EXPECT_EQ(WriteBitextHtml(page, BitextTitle(folder.Localizer(), ui.sourceLabel), ws), 3);
  TWorkspace back;
  // A fresh workspace in the same folder, so only the exported page can carry the pairs back.
  folder.Prepare(back);
  back.FVornexPath = ws.FVornexPath;
  back.FBitexts = {page};
  ImportBitexts(back, ctx);
  EXPECT_EQ(back.SourceText, ws.SourceText);
  EXPECT_EQ(back.TargetText, ws.TargetText);
  EXPECT_EQ(back.FUnitCount, 3);
}

}  // namespace
}  // namespace twinlex
