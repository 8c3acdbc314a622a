// Converting one document: the command file, the start of the converter, the names of converted texts, and the
// paths that never reach a command file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <limits>

#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/documents/documents.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::TWorkbenchFolder;
using testing::WriteBytes;

TEST(ConversionCommandFile, FourKeysByteForByte) {
  EXPECT_EQ(ConversionCommandFileBytes("/d/a.doc", "/app/Documents_Warehouse/a.txt", "/w"),
            "ENTREE=/d/a.doc\r\nSORTIE=/app/Documents_Warehouse/a.txt\r\nERR=/w/int/plainort.err\r\nMONVORN=/w\r\n");
  // Paths travel as UTF-8, without byte-order mark.
  EXPECT_EQ(ConversionCommandFileBytes(QString::fromUtf8("/d/été.doc"), "/o.txt", "/w").substr(0, 21),
            "ENTREE=/d/\xC3\xA9t\xC3\xA9.doc\r\n");
}

TEST(StorablePath, RefusesWhatTheLineFormatsCannotCarry) {
  struct Case {
    const char* path;
    bool storable;
  } cases[] = {
      {"/home/u/report.doc", true},       {"/home/u/Relevé (final) #2 = v3.docx", true},
      {"/home/u/a\"b.doc", true},         {"/home/u/a.doc\nSORTIE=/home/u/.profile", false},
      {"/home/u/a\rb.doc", false},        {"/home/u/a\tb.doc", false},
      {"/home/u/a*b.doc", false},         {"/home/u/a|TMX", false},
      {"/home/u/xCoSource=y.doc", false}, {" /home/u/a.doc", false},
      {"/home/u/a.doc ", false},          {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateStorablePath(QString::fromUtf8(c.path)), c.storable) << c.path;
  EXPECT_FALSE(ValidateStorablePath(QStringLiteral("/a") + QChar(0x2028) + QStringLiteral("b")));
}

// A text's warehouse name follows the document's file name, its extension replaced, and is never a name in use.
TEST(StoreWarehouseText, NamesTheTextAfterTheDocumentAndNeverTakesANameInUse) {
  TWorkbenchFolder folder;
  const QString app = folder.AppDir(), store = folder.Warehouse();
  EXPECT_EQ(StoreWarehouseText("report.doc", "1", app), store + "report.txt");
  // report.pdf, converted next, and the same document again.
  EXPECT_EQ(StoreWarehouseText("report.pdf", "2", app), store + "report0.txt");
  EXPECT_EQ(StoreWarehouseText("report.doc", "3", app), store + "report1.txt");
  EXPECT_EQ(StoreWarehouseText("readme", "4", app), store + "readme.txt");
  EXPECT_EQ(StoreWarehouseText("archive.tar.gz", "5", app), store + "archive.tar.txt");
  EXPECT_EQ(StoreWarehouseText(".profile", "6", app), store + ".profile.txt");
  EXPECT_EQ(StoreWarehouseText("readme", "7", app), store + "readme0.txt");
  EXPECT_EQ(ReadBytes(store + "report.txt"), "1");
  EXPECT_EQ(ReadBytes(store + "report1.txt"), "3");
  EXPECT_EQ(WarehouseNamesOf("report.odt", app),
            QStringList({store + "report.txt", store + "report0.txt", store + "report1.txt"}));
}

// A text stored in the warehouse takes the first free name of its series whole: a name where anything stands, a
// link included (one to a file outside, one to nothing), is passed over and the link left as it is; no temporary
// file stays. A warehouse that cannot be written is a file creation error naming the text, and nothing is left.
TEST(StoreWarehouseText, TakesTheFirstFreeNameWholeAndFollowsNoLink) {
  TWorkbenchFolder folder;
  const QString store = folder.Warehouse(), outside = folder.Root() + "outside.txt";
  WriteBytes(store + "report.txt", "1");
  WriteBytes(outside, "kept");
  ASSERT_TRUE(QFile::link(outside, store + "report0.txt"));
  ASSERT_TRUE(QFile::link(folder.Root() + "nothing.txt", store + "report1.txt"));
  EXPECT_EQ(StoreWarehouseText("report.doc", "whole text", folder.AppDir()), store + "report2.txt");
  EXPECT_EQ(StoreWarehouseText("report.pdf", "another", folder.AppDir()), store + "report3.txt");
  EXPECT_EQ(ReadBytes(store + "report2.txt"), "whole text");
  EXPECT_EQ(ReadBytes(store + "report3.txt"), "another");
  EXPECT_EQ(ReadBytes(outside), "kept");
  EXPECT_FALSE(QFileInfo::exists(folder.Root() + "nothing.txt"));
  EXPECT_EQ(QDir(store).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
            QStringList({"report.txt", "report0.txt", "report1.txt", "report2.txt", "report3.txt"}));

  const QString elsewhere = folder.Root() + "elsewhere/";
  try {
    StoreWarehouseText("report.doc", "text", elsewhere);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file " + (elsewhere + "Documents_Warehouse/report.txt").toStdString());
  }
  EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

constexpr int64_t kNoBound = std::numeric_limits<int64_t>::max();

class RunConverterTest : public ::testing::Test {
 protected:
  TWorkbenchFolder folder;
  TConverterSetup ConverterSetup() const { return TConverterSetup{folder.Bin(), folder.AppDir().chopped(1)}; }
};

TEST_F(RunConverterTest, WritesTheCommandFileAndStartsTheConverterWithItsPathAlone) {
  // A work folder whose name holds blanks and a quote: the path goes over as one argument, as it stands.
  const QString work = folder.Root() + "work \"dir\"";
  QDir().mkpath(work + "/int");
  TConverterSetup setup = ConverterSetup();
  setup.monvornPath = work;
  const QString doc = folder.Docs() + "a b.doc", out = folder.Warehouse() + "a b.txt";
  WriteBytes(doc, "Hello.\r\n");
  // The command file lies in the run's own work folder under int/, which holds an int/ of its own.
  QString cmd, runFolder;
  std::string commandBytes;
  setup.runProgram = [&](const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    cmd = QString::fromStdString(args.at(1));
    runFolder = cmd.chopped(QStringLiteral("/int/plainort.cmd").size());
    commandBytes = ReadBytes(cmd);
    EXPECT_TRUE(QFileInfo(runFolder + "/int").isDir());
    return RunProgramAndWait(path, args, workingFolder);
  };
  RunConverter(doc, out, setup);
  EXPECT_EQ(ReadBytes(out), "Hello.\r\n");
  EXPECT_TRUE(runFolder.startsWith(work + "/int/run-")) << runFolder.toStdString();
  EXPECT_EQ(commandBytes, ConversionCommandFileBytes(doc, runFolder + "/converted.txt", runFolder));
  EXPECT_EQ(ReadBytes(folder.Bin() + "/plainoru.argv"), cmd.toStdString() + "\n");
  EXPECT_EQ(QDir(work + "/int").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());  // removed
}

TEST_F(RunConverterTest, TwoConversionsOfSameNamedDocumentsAtOnceKeepTheirOwnTexts) {
  // Two workbenches convert "report.doc" from two folders; the second runs and stores its text entirely while the
  // first one's converter is still at work. Each run has its own command file, and a name is taken only by a whole
  // text: the first to be stored takes the first name.
  QDir().mkpath(folder.Docs() + "a");
  QDir().mkpath(folder.Docs() + "b");
  const QString first = folder.Docs() + "a/report.doc", second = folder.Docs() + "b/report.doc";
  WriteBytes(first, "First text.\r\n");
  WriteBytes(second, "Second text.\r\n");
  const QString app = folder.AppDir();
  QString firstOut, secondOut;
  std::vector<std::string> commands;
  TConverterSetup inner = ConverterSetup();
  inner.runProgram = [&](const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    commands.push_back(args.at(1));
    return RunProgramAndWait(path, args, workingFolder);
  };
  TConverterSetup outer = inner;
  outer.runProgram = [&](const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    commands.push_back(args.at(1));
    const std::string before = ReadBytes(QString::fromStdString(args.at(1)));
    QString text;
    EXPECT_TRUE(ConvertDocumentText(second, inner, kNoBound, text));
    secondOut = StoreWarehouseText(FileNameOf(second), text.toStdString(), app);
    EXPECT_EQ(ReadBytes(QString::fromStdString(args.at(1))), before) << "the second run changed the first's command";
    return RunProgramAndWait(path, args, workingFolder);
  };
  QString text;
  EXPECT_TRUE(ConvertDocumentText(first, outer, kNoBound, text));
  firstOut = StoreWarehouseText(FileNameOf(first), text.toStdString(), app);
  EXPECT_EQ(secondOut, folder.Warehouse() + "report.txt");
  EXPECT_EQ(firstOut, folder.Warehouse() + "report0.txt");
  EXPECT_EQ(ReadBytes(firstOut), "First text.\r\n");
  EXPECT_EQ(ReadBytes(secondOut), "Second text.\r\n");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_NE(commands[0], commands[1]);
}

TEST_F(RunConverterTest, AnOutputLeftByAnEarlierRunIsGoneBeforeTheConverterStarts) {
  const QString out = folder.Temp() + "bitext.txt";
  WriteBytes(out, "stale\r\n");
  std::vector<std::string> seen;
  std::string seenFolder;
  TConverterSetup setup = ConverterSetup();
  setup.runProgram = [&](const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    seen = args;
    seenFolder = workingFolder;
    (void)path;
    return 0;  // a converter that writes nothing
  };
  RunConverter(folder.Temp() + "bitext.htm", out, setup);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (folder.Bin() + "/plainoru").toStdString());
  EXPECT_TRUE(QString::fromStdString(seen[1]).startsWith(folder.AppDir() + "int/run-"));
  EXPECT_EQ(seen[1], seenFolder + "/int/plainort.cmd");  // it runs in its run's folder
  EXPECT_FALSE(Exists(out));                             // the stale output is never taken for this run's
}

TEST_F(RunConverterTest, AMissingConverterIsSilentAndLeavesNoOutput) {
  TConverterSetup setup = ConverterSetup();
  setup.vornexPath = folder.Root() + "nowhere";
  const QString doc = folder.Docs() + "a.doc", out = folder.Warehouse() + "a.txt";
  WriteBytes(doc, "x");
  EXPECT_NO_THROW(RunConverter(doc, out, setup));
  EXPECT_FALSE(Exists(out));
}

TEST_F(RunConverterTest, AWorkFolderWithoutIntIsAFileCreationError) {
  TConverterSetup setup = ConverterSetup();
  setup.monvornPath = folder.Root() + "elsewhere";
  const QString doc = folder.Docs() + "a.doc";
  WriteBytes(doc, "x");
  try {
    RunConverter(doc, folder.Warehouse() + "a.txt", setup);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create file"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(Exists(folder.Root() + "elsewhere/int"));  // int is not made there
}

TEST_F(RunConverterTest, APathWithALineBreakNeverReachesTheCommandFile) {
  // Without the check the second line would add a key: the converter would write wherever it says.
  const QString evil = folder.Docs() + "a.doc\nSORTIE=" + folder.Root() + "victim.txt";
  const QString cmd = folder.AppDir() + "int/plainort.cmd";
  WriteBytes(cmd, "before");
  bool started = false;
  TConverterSetup setup = ConverterSetup();
  setup.runProgram = [&](const std::string&, const std::vector<std::string>&, const std::string&) {
    return started = true, 0;
  };
  EXPECT_THROW(RunConverter(evil, folder.Warehouse() + "a.txt", setup), TRefusedPathError);
  EXPECT_THROW(RunConverter(folder.Docs() + "a.doc", folder.Warehouse() + "a|b.txt", setup), TRefusedPathError);
  EXPECT_FALSE(started);
  EXPECT_EQ(ReadBytes(cmd), "before");
}

}  // namespace
}  // namespace twinlex
