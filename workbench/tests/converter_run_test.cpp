// Converting one document: the command file, the start of the converter, the names of converted texts, and the
// paths that never reach a command file.
#include <gtest/gtest.h>

#include <QDir>

#include "workbench/core/converter_run.h"
#include "workbench/core/storable_path.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::TWorkbenchFolder;
using testing::WriteBytes;

// Checks how one document is converted, using a throwaway TWorkbenchFolder per case.
// ConversionCommandFileBytes builds the four-key command file, ValidateStorablePath decides which
// paths may enter it, and WarehouseFileName picks a free output name in the warehouse.
// RunConverter ties these together: it validates both paths, removes any old output, writes the
// command file under the work folder's int directory, and starts the converter with that file's
// path as its only argument. Tests swap TConverterSetup::runProgram to watch the start without
// running a real program.
TEST(ConversionCommandFile, FourKeysByteForByte) {
  // ERR is derived from the work folder as "/w" + "/int/plainort.err", MONVORN is the work folder
  // itself, and every key line ends in CRLF.
  EXPECT_EQ(ConversionCommandFileBytes("/d/a.doc", "/app/Documents_Warehouse/a.txt", "/w"),
            "ENTREE=/d/a.doc\r\nSORTIE=/app/Documents_Warehouse/a.txt\r\nERR=/w/int/plainort.err\r\nMONVORN=/w\r\n");
  // Paths travel as UTF-8, without byte-order mark.
  EXPECT_EQ(ConversionCommandFileBytes(QString::fromUtf8("/d/été.doc"), "/o.txt", "/w").substr(0, 21),
            "ENTREE=/d/\xC3\xA9t\xC3\xA9.doc\r\n");
}

// Accented letters, parentheses, '#', '=' and '"' pass; line breaks, tabs, '*', '|', an embedded
// "xCoSource=", a leading or trailing blank and the empty path are refused.
TEST(StorablePath, RefusesWhatTheLineFormatsCannotCarry) {
  struct Case {
    const char* path;
    bool storable;
  } cases[] = {
      {"/home/u/report.doc", true},
      {"/home/u/Relevé (final) #2 = v3.docx", true},
      {"/home/u/a\"b.doc", true},
      {"/home/u/a.doc\nSORTIE=/home/u/.profile", false},
      {"/home/u/a\rb.doc", false},
      {"/home/u/a\tb.doc", false},
      {"/home/u/a*b.doc", false},
      {"/home/u/a|TMX", false},
      {"/home/u/xCoSource=y.doc", false},
      {" /home/u/a.doc", false},
      {"/home/u/a.doc ", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateStorablePath(QString::fromUtf8(c.path)), c.storable) << c.path;
  // U+2028, the Unicode line separator, is refused like CR and LF.
  EXPECT_FALSE(ValidateStorablePath(QStringLiteral("/a") + QChar(0x2028) + QStringLiteral("b")));
}

TEST(WarehouseFileName, NeverAnExistingNameAndEmptyForAMissingDocument) {
  TWorkbenchFolder folder;
  const QString docs = folder.Docs(), app = folder.AppDir(), store = folder.Warehouse();
  // The documents must exist, since a missing one yields an empty name.
  for (const char* name : {"report.doc", "report.pdf", "readme", "archive.tar.gz", ".profile"})
    WriteBytes(docs + name, "x");
  // The name is the base name without its last suffix, plus ".txt", in the warehouse.
  EXPECT_EQ(WarehouseFileName(docs + "report.doc", app), store + "report.txt");
  WriteBytes(store + "report.txt", "1");
  // report.pdf, converted next, and the same document again.
  EXPECT_EQ(WarehouseFileName(docs + "report.pdf", app), store + "report0.txt");
  WriteBytes(store + "report0.txt", "2");
  // With report.txt and report0.txt both present, the counter moves on to 1.
  EXPECT_EQ(WarehouseFileName(docs + "report.doc", app), store + "report1.txt");
  EXPECT_EQ(WarehouseFileName(docs + "readme", app), store + "readme.txt");
  EXPECT_EQ(WarehouseFileName(docs + "archive.tar.gz", app), store + "archive.tar.txt");
  // A leading dot is no suffix, so ".profile" keeps its whole name.
  EXPECT_EQ(WarehouseFileName(docs + ".profile", app), store + ".profile.txt");
  EXPECT_EQ(WarehouseFileName(docs + "missing.doc", app), QString());
  EXPECT_EQ(WarehouseFileName(docs, app), QString());  // a folder is no document
}

class RunConverterTest : public ::testing::Test {
 protected:
  TWorkbenchFolder folder;
  // AppDir() ends with a slash, which chopped(1) removes.
  TConverterSetup Setup() const { return TConverterSetup{folder.Bin(), folder.AppDir().chopped(1)}; }
};

TEST_F(RunConverterTest, WritesTheCommandFileAndStartsTheConverterWithItsPathAlone) {
  // A work folder whose name holds blanks and a quote: the path goes over as one argument, as it stands.
  const QString work = folder.Root() + "work \"dir\"";
  // The int subfolder must already exist; RunConverter does not create it.
  QDir().mkpath(work + "/int");
  TConverterSetup setup = Setup();
  setup.monvornPath = work;
  const QString doc = folder.Docs() + "a b.doc", out = folder.Warehouse() + "a b.txt";
  WriteBytes(doc, "Hello.\r\n");
  // The checks below expect the converter in folder.Bin() to copy the document to the output and
  // record its arguments in plainoru.argv, one per line.
  RunConverter(doc, out, setup);
  EXPECT_EQ(ReadBytes(out), "Hello.\r\n");
  const QString cmd = work + "/int/plainort.cmd";
  EXPECT_EQ(ReadBytes(cmd), ConversionCommandFileBytes(doc, out, work));
  EXPECT_EQ(ReadBytes(folder.Bin() + "/plainoru.argv"), cmd.toStdString() + "\n");
}

TEST_F(RunConverterTest, AnOutputLeftByAnEarlierRunIsGoneBeforeTheConverterStarts) {
  const QString out = folder.Temp() + "bitext.txt";
  WriteBytes(out, "stale\r\n");
  std::vector<std::string> seen;
  TConverterSetup setup = Setup();
  // The hook receives the program path and the arguments, with the program path as the first
  // argument.
  setup.runProgram = [&](const std::string& path, const std::vector<std::string>& args) {
    seen = args;
    EXPECT_FALSE(Exists(out)) << "the old output is still there when " << path << " starts";
    return 0;  // a converter that writes nothing
  };
  // The document is never written; the stale output is removed even so.
  RunConverter(folder.Temp() + "bitext.htm", out, setup);
  EXPECT_EQ(seen, (std::vector<std::string>{(folder.Bin() + "/plainoru").toStdString(),
                                           (folder.AppDir() + "int/plainort.cmd").toStdString()}));
  EXPECT_FALSE(Exists(out));
}

TEST_F(RunConverterTest, AMissingConverterIsSilentAndLeavesNoOutput) {
  TConverterSetup setup = Setup();
  // With no converter at this path, RunConverter returns quietly.
  setup.vornexPath = folder.Root() + "nowhere";
  const QString doc = folder.Docs() + "a.doc", out = folder.Warehouse() + "a.txt";
  WriteBytes(doc, "x");
  EXPECT_NO_THROW(RunConverter(doc, out, setup));
  EXPECT_FALSE(Exists(out));
}

TEST_F(RunConverterTest, AWorkFolderWithoutIntIsAFileCreationError) {
  TConverterSetup setup = Setup();
  // This folder has no int subfolder, so the command file cannot be written.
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
  // Written beforehand so that any rewrite of the command file would show.
  const QString cmd = folder.AppDir() + "int/plainort.cmd";
  WriteBytes(cmd, "before");
  bool started = false;
  TConverterSetup setup = Setup();
  // The comma expression records the start and returns exit code 0.
  setup.runProgram = [&](const std::string&, const std::vector<std::string>&) { return started = true, 0; };
  EXPECT_THROW(RunConverter(evil, folder.Warehouse() + "a.txt", setup), TRefusedPathError);
  // A '|' in the output path is refused just as a line break in the document path is.
  EXPECT_THROW(RunConverter(folder.Docs() + "a.doc", folder.Warehouse() + "a|b.txt", setup), TRefusedPathError);
  EXPECT_FALSE(started);
  // The refusal comes before the command file is written.
  EXPECT_EQ(ReadBytes(cmd), "before");
}

}  // namespace
}  // namespace twinlex
