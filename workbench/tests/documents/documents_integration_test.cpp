// The whole road with the real programs of the build: a DOCX and its translation as an ODT (both made here) are
// converted by plainoru, aligned by vornUC7, and the units' pairs are the documents' sentences; the exported
// bitext, read back through plainoru as a bitext import, gives the same pairs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include "test_util.h"
#include "workbench/core/documents/bitext_export.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/documents/documents.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using filterkit::readers::testing::DocxParts;
using filterkit::readers::testing::MakeDocx;
using filterkit::readers::testing::MakeZip;
using testing::ReadBytes;
using testing::TRecordingUi;
using testing::TWorkbenchFolder;
using testing::WriteBytes;

const char* const kSource[] = {
    "The annual report was published in Montreal in 2009.",
    "If the value x < y & z, the test stops at once.",
    "Prices rose by 5 % in the third quarter of the year.",
};
const char* const kTarget[] = {
    "Le rapport annuel a été publié à Montréal en 2009.",
    "Si la valeur x < y & z, le test s’arrête aussitôt.",
    "Les prix ont augmenté de 5 % au troisième trimestre de l’année.",
};

std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

std::string Docx(const std::vector<const char*>& paragraphs = {std::begin(kSource), std::end(kSource)}) {
  DocxParts parts;
  for (const char* s : paragraphs) parts.body += "<w:p><w:r><w:t>" + Escaped(s) + "</w:t></w:r></w:p>";
  return MakeDocx(parts);
}

std::string Odt(const std::vector<const char*>& paragraphs = {std::begin(kTarget), std::end(kTarget)}) {
  std::string body = "<office:text>";
  for (const char* s : paragraphs) body += "<text:p>" + Escaped(s) + "</text:p>";
  body += "</office:text>";
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                  {"content.xml",
                   "<?xml version=\"1.0\"?><office:document-content "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>" +
                       body + "</office:body></office:document-content>"}});
}

QString Joined(const char* const (&lines)[3]) {
  QString out;
  for (const char* l : lines) out += QString::fromUtf8(l) + "\r\n";
  return out;
}

// The programs of the build in a workbench folder of the test's own.
class DocumentsIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    folder.Prepare(ws);
    ws.folders.FVornexPath = QString::fromUtf8(bin);
  }
  TWorkbenchFolder folder;
  TWorkspace ws;
  TRecordingUi ui;
};

TEST_F(DocumentsIntegration, RealConverterAndAlignerGiveTheSentencePairs) {
  const TDocumentsContext ctx = folder.Context(ui);

  const QString docx = folder.Docs() + "report 2009.docx", odt = folder.Docs() + "rapport 2009.odt";
  WriteBytes(docx, Docx());
  WriteBytes(odt, Odt());
  ws.documents.FSourceDocs = {docx};
  ws.documents.FTargetDocs = {odt};
  LoadDocuments(ws, ctx);
  EXPECT_EQ(ws.documents.SourceText, Joined(kSource));
  EXPECT_EQ(ws.documents.TargetText, Joined(kTarget));
  ASSERT_EQ(ui.sourcePanes.size(), 2u);  // cleared, then filled in one go
  EXPECT_EQ(ui.sourcePanes.back().text, ws.documents.SourceText);

  ASSERT_TRUE(AlignDocuments(ws, ctx)) << ui.messages.join("\n").toStdString();
  ASSERT_EQ(ws.alignment.FUnitCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const TSegment& s =
        ws.alignment.FSourceSegments()[static_cast<size_t>(ws.alignment.FUnits()[static_cast<size_t>(i)].FirstSource)];
    const TSegment& t =
        ws.alignment.FTargetSegments()[static_cast<size_t>(ws.alignment.FUnits()[static_cast<size_t>(i)].FirstTarget)];
    EXPECT_EQ(ws.documents.SourceText.mid(s.StartPos - 1, s.Length), QString::fromUtf8(kSource[i]));
    EXPECT_EQ(ws.documents.TargetText.mid(t.StartPos - 1, t.Length), QString::fromUtf8(kTarget[i]));
  }
  EXPECT_TRUE(TWorkbenchFolder::Files(folder.Temp()).isEmpty());

  // The export, converted back as a bitext import, gives the same pairs.
  const QString page = folder.Docs() + "report_BT.HTM";
  EXPECT_EQ(WriteBitextHtml(page, BitextTitle(folder.Localizer(), ui.sourceLabel), ws), 3);
  TWorkspace back;
  folder.Prepare(back);
  back.folders.FVornexPath = ws.folders.FVornexPath;
  back.documents.FBitexts = {page};
  ImportBitexts(back, ctx);
  EXPECT_EQ(back.documents.SourceText, ws.documents.SourceText);
  EXPECT_EQ(back.documents.TargetText, ws.documents.TargetText);
  EXPECT_EQ(back.alignment.FUnitCount(), 3);
}

// A sentence without translation keeps its own unit, facing a gap that holds no word: both panes keep every
// sentence, and the other units still pair each sentence with its translation.
TEST_F(DocumentsIntegration, ASentenceWithoutTranslationFacesAGapInItsOwnUnit) {
  const TDocumentsContext ctx = folder.Context(ui);
  const char* untranslated = "See the annex for the details.";
  const QString docx = folder.Docs() + "report.docx", odt = folder.Docs() + "rapport.odt";
  WriteBytes(docx, Docx({kSource[0], kSource[1], untranslated, kSource[2]}));
  WriteBytes(odt, Odt());
  ws.documents.FSourceDocs = {docx};
  ws.documents.FTargetDocs = {odt};
  LoadDocuments(ws, ctx);
  ASSERT_TRUE(AlignDocuments(ws, ctx)) << ui.messages.join("\n").toStdString();
  ASSERT_EQ(ws.alignment.FUnitCount(), 4);
  const QStringList source = ws.documents.SourceText.split("\r\n"), target = ws.documents.TargetText.split("\r\n");
  ASSERT_EQ(source.size(), 5);  // four lines and the empty rest after the last line break
  ASSERT_EQ(target.size(), 5);
  const auto u = [](const char* s) { return QString::fromUtf8(s); };
  const QStringList expectedSource = {u(kSource[0]), u(kSource[1]), u(untranslated), u(kSource[2])};
  const QStringList expectedTarget = {u(kTarget[0]), u(kTarget[1]), QString(), u(kTarget[2])};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(source[i], expectedSource[i]) << i;
    if (i == 2) {
      EXPECT_FALSE(target[i].isEmpty());
      for (QChar c : target[i]) EXPECT_TRUE(c == QChar(0x2014) || c == u' ') << target[i].toStdString();
    } else {
      EXPECT_EQ(target[i], expectedTarget[i]) << i;
    }
  }
}

// The converter runs in its run's folder. Its summary goes to the result file the command file names there, or,
// when that file cannot be made, to the one it names itself in its current folder: the run's folder too. Nothing
// reaches the workbench's current folder, and a retry file lying there is not taken for the run's inputs.
TEST_F(DocumentsIntegration, TheConvertersSummaryStaysInItsRunFolder) {
  const QString here = folder.Root() + "here";
  ASSERT_TRUE(QDir().mkpath(here));
  // The workbench's current folder, for this test.
  struct TCurrentFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit TCurrentFolder(const QString& folder) { std::filesystem::current_path(folder.toStdString()); }
    ~TCurrentFolder() { std::filesystem::current_path(previous); }
  } current(here);
  // A retry file that a run by hand left in the current folder, naming another document.
  const QString other = folder.Docs() + "other.txt", doc = folder.Docs() + "a.txt";
  WriteBytes(other, "Another text.\r\n");
  WriteBytes(doc, "Hello.\r\n");
  const std::string retry = other.toStdString() + "\r\n";
  WriteBytes(here + "/plainorc.rep", retry);
  const struct {
    bool resultFileTaken;  // a folder stands at the name of the result file the command file gives
    const char* summaryFile;
  } cases[] = {{false, "/int/plainort.err"}, {true, "/plainort.err"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summaryFile);
    QString runFolder;
    std::string summary;
    TConverterSetup setup{
        ws.folders.FVornexPath, ws.folders.FMonvornPath,
        [&](const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder) {
          runFolder = QString::fromStdString(args.at(1)).chopped(17);  // "/int/plainort.cmd"
          if (c.resultFileTaken) QDir().mkpath(runFolder + "/int/plainort.err");
          const int code = RunProgramAndWait(path, args, workingFolder);
          summary = ReadBytes(runFolder + c.summaryFile);
          return code;
        }};
    const QString out = folder.Warehouse() + "a.txt";
    RunConverter(doc, out, setup);
    EXPECT_EQ(ReadBytes(out), "Hello.\r\n");
    EXPECT_EQ(summary, "ok\r\n1 fichier(s), 8 octet(s)\r\n");
    EXPECT_EQ(TWorkbenchFolder::Files(here), QStringList{"plainorc.rep"});
    EXPECT_EQ(ReadBytes(here + "/plainorc.rep"), retry);
    EXPECT_FALSE(QFileInfo::exists(runFolder));  // removed with what it held
  }
}

}  // namespace
}  // namespace twinlex
