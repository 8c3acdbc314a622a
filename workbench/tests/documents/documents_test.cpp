// Loading documents, importing bitexts and aligning through the outside aligner, with fake programs in the
// workbench's program folder (shell scripts that copy their input, record their arguments and write a prepared
// converted page).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/documents/translation_memory.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::TRecordingUi;
using testing::TWorkbenchFolder;
using testing::Utf16File;
using testing::Utf8Lines;
using testing::WriteBytes;

class DocumentsTest : public ::testing::Test {
 protected:
  DocumentsTest() { folder.Prepare(ws); }
  TDocumentsContext Context() { return folder.Context(ui); }
  // A converted page as the converter writes it: the heading row, then cell lines with their marks.
  static std::string Page(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> lines = {"      Source", "      Target {~}"};
    for (const auto& [s, t] : pairs) {
      lines.push_back("      " + s);
      lines.push_back("      " + t + " {~}");
    }
    return Utf8Lines(lines);
  }
  QString Doc(const QString& name, const std::vector<std::string>& lines) {
    const QString path = folder.Docs() + name;
    WriteBytes(path, Utf8Lines(lines));
    return path;
  }

  TWorkbenchFolder folder;
  TWorkspace ws;
  TRecordingUi ui;
};

TEST_F(DocumentsTest, LoadDocumentsConvertsEveryDocumentIntoTheWarehouseAsUtf16) {
  ws.documents.FSourceDocs = {Doc("a.doc", {"Première ligne.", "Second line."}), folder.Docs() + "missing.doc",
                              Doc("b.odt", {"Third line."})};
  ws.documents.FTargetDocs = {Doc("c.docx", {"Erste Zeile."})};
  ws.alignment.SetAlignment({TSegment{}}, {TSegment{}}, {TAlignedUnit{}});  // an alignment from an earlier import stays
  LoadDocuments(ws, Context());

  const QString store = folder.Warehouse();
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{store + "a.txt", store + "b.txt"}));
  EXPECT_EQ(ws.documents.FTargetTexts, (QStringList{store + "c.txt"}));
  EXPECT_EQ(ReadBytes(store + "a.txt"), Utf16File({"Première ligne.", "Second line."}));
  EXPECT_EQ(ws.documents.SourceText, QString::fromUtf8("Première ligne.\r\nSecond line.\r\nThird line.\r\n"));
  EXPECT_EQ(ws.documents.TargetText, QStringLiteral("Erste Zeile.\r\n"));
  // The missing document keeps its name in the label.
  EXPECT_EQ(ui.sourceLabel, QStringLiteral("Doc - a.doc; missing.doc; b.odt"));
  EXPECT_EQ(ui.targetLabel, QStringLiteral("Target - c.docx"));
  ASSERT_FALSE(ui.sourcePanes.empty());
  EXPECT_EQ(ui.sourcePanes.back().text, ws.documents.SourceText);
  EXPECT_EQ(ws.alignment.FUnitCount(), 1);
  EXPECT_EQ(ui.waits, ui.waitsEnded);

  // The same documents again: new numbered texts beside the earlier ones, which stay.
  LoadDocuments(ws, Context());
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{store + "a0.txt", store + "b0.txt"}));
  EXPECT_TRUE(Exists(store + "a.txt"));
}

TEST_F(DocumentsTest, LoadDocumentsSkipsAPathTheCommandFileCannotCarry) {
  const QString odd = Doc("odd\nSORTIE=x.doc", {"Text."});
  ws.documents.FSourceDocs = {odd, Doc("a.doc", {"Fine."})};
  LoadDocuments(ws, Context());
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{folder.Warehouse() + "a.txt"}));
  EXPECT_EQ(ui.messages, (QStringList{"Refused: " + odd}));
  EXPECT_EQ(ReadBytes(folder.AppDir() + "int/plainort.cmd").find("odd"), std::string::npos);
}

TEST_F(DocumentsTest, AConverterThatWritesNothingStopsTheLoadWithAFileError) {
  testing::WriteScript(folder.Bin() + "/plainoru", "exit 0\n");
  ws.documents.FSourceDocs = {Doc("a.doc", {"x"})};
  EXPECT_THROW(LoadDocuments(ws, Context()), std::runtime_error);
  EXPECT_EQ(ui.waits, 1);
  EXPECT_EQ(ui.waitsEnded, 1);  // the window's wait state is restored
}

// A document converted for a project is read from the converter's output in its run's folder, in the canonical form,
// and nothing is written elsewhere. The bound is on the text as the warehouse holds it (UTF-16LE with byte-order
// mark); an output whose size alone passes it is not read (a sparse file of a tebibyte here). No output at all is
// a file error.
TEST_F(DocumentsTest, ConvertDocumentTextReadsTheOutputInItsRunFolderWithinItsBound) {
  const QString doc = Doc("a.doc", {"x"});
  struct Case {
    const char* name;
    const char* output;  // null: none written
    int64_t sparseSize;  // not 0: the output is a sparse file of this size
    int64_t maxBytes;
    bool fits;
    QString text;
  };
  const int64_t held = 2 + 2 * 10;  // "One\r\nTwo\r\n" as the warehouse holds it
  const Case cases[] = {
      {"a text", "One\nTwo", 0, held + 1, true, "One\r\nTwo\r\n"},
      {"a text at the bound", "One\r\nTwo\r\n", 0, held, true, "One\r\nTwo\r\n"},
      {"a text past the bound", "One\nTwo", 0, held - 1, false, ""},
      {"an empty output", "", 0, 2, true, ""},
      {"an output too large to read", "", int64_t{1} << 40, kMaxProjectTextBytes, false, ""},
      {"no output", nullptr, 0, held, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TConverterSetup setup{folder.Bin(), folder.AppDir().chopped(1)};
    setup.runProgram = [&c](const std::string&, const std::vector<std::string>& args, const std::string&) {
      const std::string command = ReadBytes(QString::fromStdString(args.at(1)));
      const size_t from = command.find("SORTIE=") + 7;
      const QString output = QString::fromStdString(command.substr(from, command.find("\r\n", from) - from));
      if (c.output) WriteBytes(output, c.output);
      if (c.sparseSize != 0) {
        QFile file(output);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(c.sparseSize));
      }
      return 0;
    };
    QString text = "before";
    if (!c.output) {
      EXPECT_THROW(ConvertDocumentText(doc, setup, c.maxBytes, text), std::runtime_error);
    } else {
      EXPECT_EQ(ConvertDocumentText(doc, setup, c.maxBytes, text), c.fits);
      EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(TWorkbenchFolder::Files(folder.Warehouse()).isEmpty());
    EXPECT_TRUE(QDir(folder.AppDir() + "int").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  }
}

TEST_F(DocumentsTest, ImportBitextsJoinsEveryBitextAndSetsOneToOneUnits) {
  const QString a = folder.Docs() + "x_BT.HTM", b = folder.Docs() + "y_bt.htm";
  WriteBytes(a, Page({{"Hello.", "Bonjour."}}));
  WriteBytes(b, Page({{"Good night.", "Bonne nuit."}, {"Yes.", "Oui."}}));
  // A file of the user's that bears the work file's name must survive.
  WriteBytes(folder.Docs() + "x_BT.txt", "mine");
  WriteBytes(folder.Docs() + "y_bt_Srce.txt", "mine too");
  ws.documents.FBitexts = {a, b};
  ImportBitexts(ws, Context());

  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{folder.Warehouse() + "y_bt_Srce.txt"}));
  EXPECT_EQ(ws.documents.FTargetTexts, (QStringList{folder.Warehouse() + "y_bt_Trgt.txt"}));
  EXPECT_EQ(ReadBytes(ws.documents.FSourceTexts[0]), Utf16File({"Hello.", "Good night.", "Yes."}));
  EXPECT_EQ(ws.documents.TargetText, QStringLiteral("Bonjour.\r\nBonne nuit.\r\nOui.\r\n"));
  EXPECT_EQ(ws.alignment.FUnitCount(), 3);
  EXPECT_EQ(ws.alignment.FSourceSegments()[1].StartPos, 9);
  EXPECT_EQ(ui.sourceLabel, QStringLiteral("Doc - x_BT.HTM; y_bt.htm"));
  EXPECT_EQ(ui.targetLabel, QStringLiteral("Target - x_BT.HTM; y_bt.htm"));
  EXPECT_EQ(ui.waitTexts, (QStringList{"Bitext wait"}));
  EXPECT_EQ(ReadBytes(folder.Docs() + "x_BT.txt"), "mine");
  EXPECT_EQ(ReadBytes(folder.Docs() + "y_bt_Srce.txt"), "mine too");
  EXPECT_TRUE(TWorkbenchFolder::Files(folder.Temp()).isEmpty());
}

// Each bitext's text is split on its own: a cell line too many in one bitext (a source cell without its target
// cell) shifts nothing in the next one, whose heading row is no pair either.
TEST_F(DocumentsTest, ImportBitextsSplitsEachBitextOnItsOwn) {
  const QString a = folder.Docs() + "x_BT.HTM", b = folder.Docs() + "y_BT.HTM";
  std::string first = Page({{"Hello.", "Bonjour."}});
  first += Utf8Lines({"      A cell alone."});
  WriteBytes(a, first);
  WriteBytes(b, Page({{"Good night.", "Bonne nuit."}, {"Yes.", "Oui."}}));
  ws.documents.FBitexts = {a, b};
  ImportBitexts(ws, Context());
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("Hello.\r\nGood night.\r\nYes.\r\n"));
  EXPECT_EQ(ws.documents.TargetText, QStringLiteral("Bonjour.\r\nBonne nuit.\r\nOui.\r\n"));
  EXPECT_EQ(ws.alignment.FUnitCount(), 3);
}

TEST_F(DocumentsTest, ImportBitextsWithoutASurvivingPairChangesNothing) {
  const QString a = folder.Docs() + "x_BT.HTM";
  WriteBytes(a, Page({{"Hi.", "Bonjour à tous et bienvenue à cette longue réunion."}}));
  ws.documents.FBitexts = {a};
  ws.documents.FSourceTexts = {"/kept/s.txt"};
  ws.documents.SourceText = "kept\r\n";
  ImportBitexts(ws, Context());
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{"/kept/s.txt"}));
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("kept\r\n"));
  EXPECT_TRUE(ui.sourcePanes.empty());
  EXPECT_EQ(ui.messages, (QStringList{"No pair survived"}));
  EXPECT_TRUE(TWorkbenchFolder::Files(folder.Warehouse()).isEmpty());
}

TEST_F(DocumentsTest, DocumentsThenBitextsThenMemoriesInThatOrder) {
  ws.documents.FSourceDocs = {Doc("a.doc", {"Alpha."})};
  ws.documents.FTargetDocs = {Doc("b.doc", {"Alpha FR."})};
  const QString bt = folder.Docs() + "z_BT.HTM";
  WriteBytes(bt, Page({{"Hello.", "Bonjour."}}));
  ws.documents.FBitexts = {bt};
  ImportChosenFiles(ws, Context());
  EXPECT_EQ(ws.documents.FSourceTexts,
            (QStringList{folder.Warehouse() + "a.txt", folder.Warehouse() + "z_BT_Srce.txt"}));
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("Hello.\r\n"));
  EXPECT_EQ(ws.alignment.FUnitCount(), 1);
}

class AlignDocumentsTest : public DocumentsTest {
 protected:
  void SetUp() override {
    const QString store = folder.Warehouse();
    WriteBytes(store + "s1.txt", Utf16File({"One.", "Two.", "Three."}));
    WriteBytes(store + "s2.txt", Utf16File({"Four.", "Five.", "Six.", "Seven."}));
    WriteBytes(store + "t1.txt", Utf16File({"Un.", "Deux."}));
    ws.documents.FSourceTexts = {store + "s1.txt", store + "s2.txt"};
    ws.documents.FTargetTexts = {store + "t1.txt"};
  }
  void Aligned(const std::vector<std::pair<std::string, std::string>>& pairs) {
    WriteBytes(folder.Bin() + "/page.txt", Page(pairs));
  }
  std::string Warehoused(const char* name) { return ReadBytes(folder.Warehouse() + name); }
};

TEST_F(AlignDocumentsTest, TheAlignerGetsItsSevenArgumentsAndTheJoinedTexts) {
  Aligned({{"One.", "Un."}, {"Two.", "Deux."}});
  ASSERT_TRUE(AlignDocuments(ws, Context()));
  const QString temp = folder.Temp();
  // The work files lie in a folder of this run inside the temporary folder.
  const QStringList argv = QString::fromStdString(ReadBytes(folder.Bin() + "/vornUC7.argv")).split(u'\n');
  ASSERT_EQ(argv.size(), 8);
  const QString run = FolderOf(argv[4]);
  EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(temp) + "align-[^/]{6}/$").match(run).hasMatch())
      << run.toStdString();
  EXPECT_EQ(argv.mid(0, 4), (QStringList{"00000000000000000000", "ENG-FRA", folder.AppDir().chopped(1), folder.Bin()}));
  EXPECT_EQ(argv.mid(4), (QStringList{run + "srce.txt", run + "trgt.txt", run + "bitext.htm", ""}));
  // Both source texts, file after file.
  EXPECT_EQ(ReadBytes(folder.Bin() + "/srce.seen"),
            Utf16File({"One.", "Two.", "Three.", "Four.", "Five.", "Six.", "Seven."}));
  EXPECT_EQ(ReadBytes(folder.Bin() + "/trgt.seen"), Utf16File({"Un.", "Deux."}));
  // The first text of each side holds the kept pairs; the lists keep only it.
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{folder.Warehouse() + "s1.txt"}));
  EXPECT_EQ(ws.documents.FTargetTexts, (QStringList{folder.Warehouse() + "t1.txt"}));
  EXPECT_EQ(Warehoused("s1.txt"), Utf16File({"One.", "Two."}));
  EXPECT_EQ(Warehoused("t1.txt"), Utf16File({"Un.", "Deux."}));
  EXPECT_EQ(Warehoused("s2.txt"), Utf16File({"Four.", "Five.", "Six.", "Seven."}));
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("One.\r\nTwo.\r\n"));
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);
  EXPECT_EQ(ws.alignment.FTargetSegments()[1].StartPos, 6);
  EXPECT_EQ(ui.processed, 1);
  EXPECT_TRUE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(AlignDocumentsTest, AMissingAlignerIsAFileErrorAndChangesNothing) {
  QFile::remove(folder.Bin() + "/vornUC7");
  EXPECT_THROW(AlignDocuments(ws, Context()), std::runtime_error);
  EXPECT_EQ(ws.documents.FSourceTexts.size(), 2);
  EXPECT_EQ(Warehoused("s1.txt"), Utf16File({"One.", "Two.", "Three."}));
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
}

TEST_F(AlignDocumentsTest, OutputsLeftByACrashedRunAreNeverTakenForNewOnes) {
  // A page and its text from an earlier run; then the aligner cannot start.
  WriteBytes(folder.Temp() + "bitext.htm", Page({{"Old.", "Vieux."}}));
  WriteBytes(folder.Temp() + "bitext.txt", Page({{"Old.", "Vieux."}}));
  QFile::remove(folder.Bin() + "/vornUC7");
  EXPECT_THROW(AlignDocuments(ws, Context()), std::runtime_error);
  EXPECT_EQ(Warehoused("s1.txt"), Utf16File({"One.", "Two.", "Three."}));
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
}

// Another window aligning at the same moment has its work files in the same temporary folder: they are never
// read, removed or overwritten by this run.
TEST_F(AlignDocumentsTest, WorkFilesOfAnotherRunInTheTemporaryFolderAreLeftAlone) {
  const QString temp = folder.Temp();
  for (const char* name : {"srce.txt", "trgt.txt", "bitext.htm", "bitext.txt"})
    WriteBytes(temp + name, std::string("another window's ") + name);
  Aligned({{"One.", "Un."}, {"Two.", "Deux."}});
  ASSERT_TRUE(AlignDocuments(ws, Context()));
  EXPECT_EQ(ReadBytes(folder.Bin() + "/srce.seen"),
            Utf16File({"One.", "Two.", "Three.", "Four.", "Five.", "Six.", "Seven."}));
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);
  for (const char* name : {"srce.txt", "trgt.txt", "bitext.htm", "bitext.txt"})
    EXPECT_EQ(ReadBytes(temp + name), std::string("another window's ") + name);
}

TEST_F(AlignDocumentsTest, NoSurvivingPairLeavesTextsListsAndPanesAsTheyWere) {
  Aligned({{"Hi.", "Bonjour à tous et bienvenue à cette longue réunion."}});
  ws.documents.SourceText = QStringLiteral("One.\r\nTwo.\r\n");
  EXPECT_FALSE(AlignDocuments(ws, Context()));
  EXPECT_EQ(ui.messages, (QStringList{"No pair survived"}));
  EXPECT_EQ(ws.documents.FSourceTexts.size(), 2);
  EXPECT_EQ(Warehoused("s1.txt"), Utf16File({"One.", "Two.", "Three."}));
  EXPECT_EQ(Warehoused("t1.txt"), Utf16File({"Un.", "Deux."}));
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("One.\r\nTwo.\r\n"));
  EXPECT_TRUE(ui.sourcePanes.empty());
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_TRUE(TWorkbenchFolder::Files(folder.Temp()).isEmpty());
}

TEST_F(AlignDocumentsTest, AFirstTextOutsideTheWarehouseIsNeverOverwritten) {
  const QString outside = folder.Docs() + "notes.txt";
  WriteBytes(outside, Utf16File({"One.", "Two."}));
  ws.documents.FSourceTexts = {outside};
  Aligned({{"One.", "Un."}});
  ASSERT_TRUE(AlignDocuments(ws, Context()));
  EXPECT_EQ(ReadBytes(outside), Utf16File({"One.", "Two."}));
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{folder.Warehouse() + "notes.txt"}));
  EXPECT_EQ(Warehoused("notes.txt"), Utf16File({"One."}));
}

}  // namespace
}  // namespace twinlex
