// The window's folders: what it writes goes to the user's folders and never into the program folder, an options
// file of an earlier version beside the program is taken over once, and the file dialogs start in the documents
// folder until a folder is remembered.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>

#include "common/textfile.h"
#include "workbench/gui/documents/frmImportFiles.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

using testing::EnsureApplication;

// Each test gets a fresh temporary root with program, config, data, work and documents folders
// under it. Only the program, work and documents folders are made here, so the window has to
// create the config and data folders itself.
class UserFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path() + u'/';
    folders_.program = root_ + "program/";
    folders_.config = root_ + "home/.config/twinlex/";
    folders_.data = root_ + "home/.local/share/twinlex/";
    folders_.work = root_ + "tmp/twinlex-1/";
    folders_.documents = root_ + "home/Documents/";
    for (const QString& f : {folders_.program, folders_.work, folders_.documents}) ASSERT_TRUE(QDir().mkpath(f));
    // After this copy, Localize.ini is the program folder's only entry, which is what the later
    // ProgramFolder() checks expect to still find.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TWINLEX_WORKBENCH_SOURCE_DIR "/data/Localize.ini"),
                            folders_.program + "Localize.ini"));
  }
  // The fake services' options for the program folder are taken and their folders replaced by the
  // fixture's. The form is returned still open, so callers close it with FormClose or let it be
  // destroyed.
  std::unique_ptr<TfrmTwinex> Start() {
    TStartupOptions options = services_.Options(folders_.program);
    options.folders = folders_;
    auto form = std::make_unique<TfrmTwinex>(options);
    EXPECT_TRUE(form->FormCreate());
    return form;
  }
  // Hidden entries are listed too, so even a dotfile written beside the program would make the
  // comparison fail.
  QStringList ProgramFolder() const {
    return QDir(folders_.program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  static void Write(const QString& path, const std::string& bytes) {
    common::WriteFileBytes(path.toStdString(), bytes);
  }
  static std::string Read(const QString& path) {
    std::string bytes;
    common::ReadFileBytes(path.toStdString(), bytes);
    return bytes;
  }

  QTemporaryDir dir_;
  QString root_;
  TFolders folders_;
  testing::TFakeServices services_;
};

TEST_F(UserFoldersTest, WhatTheWindowWritesGoesToTheUserFoldersAndNeverBesideTheProgram) {
  auto form = Start();
  EXPECT_TRUE(QFileInfo(folders_.data + "Documents_Warehouse").isDir());
  EXPECT_TRUE(QFileInfo(folders_.work + "int").isDir());
  EXPECT_TRUE(QFileInfo(folders_.data + "Deleted.db").isFile());
  // chopped(1) drops the trailing slash so that QFile names the folder itself; neither group nor
  // others may read the configuration folder.
  EXPECT_EQ(QFile(folders_.config.chopped(1)).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  // The converter's work folder and folder: the work folder and the program folder.
  EXPECT_EQ(form->Workspace().folders.FMonvornPath, folders_.work.chopped(1));
  EXPECT_EQ(form->Workspace().folders.FVornexPath, folders_.program.chopped(1));
  EXPECT_TRUE(form->FormClose());
  // The options file is checked only after FormClose, which is when it is expected to appear in
  // the config folder.
  EXPECT_TRUE(QFileInfo(folders_.config + "Twinex.ini").isFile());
  EXPECT_EQ(ProgramFolder(), QStringList{"Localize.ini"});
  EXPECT_TRUE(services_.boxes->shown.empty());
}

// The earlier file is read at the first start and left untouched. From then on the user's file
// written at that first close is the one read, so the second start shows Ann even though the
// program folder's file now says Bob.
TEST_F(UserFoldersTest, AnOptionsFileLeftBesideTheProgramIsTakenOverOnce) {
  const std::string earlier = "[Attributes]\r\nTranslator=Ann\r\n";
  Write(folders_.program + "Twinex.ini", earlier);
  {
    auto form = Start();
    EXPECT_EQ(form->Pages().tsTools->txtAttTranslator->text(), "Ann");
    EXPECT_TRUE(form->FormClose());
  }
  // Comparing the bytes shows that the take-over copied the file without moving or rewriting it.
  EXPECT_EQ(Read(folders_.program + "Twinex.ini"), earlier);  // left as it was
  // From now on the user's own file counts.
  Write(folders_.program + "Twinex.ini", "[Attributes]\r\nTranslator=Bob\r\n");
  auto again = Start();
  EXPECT_EQ(again->Pages().tsTools->txtAttTranslator->text(), "Ann");
}

// A plain file at home/.config makes it impossible to create the config folder below it. The
// start-up must then fail with one box naming that folder and write nothing beside the program.
TEST_F(UserFoldersTest, AConfigurationFolderThatCannotBeMadeEndsTheStartUp) {
  Write(root_ + "home/.config", "a file where the folder should be");
  TStartupOptions options = services_.Options(folders_.program);
  options.folders = folders_;
  // The form is built directly because Start expects FormCreate to succeed.
  TfrmTwinex form(options);
  EXPECT_FALSE(form.FormCreate());
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_TRUE(services_.boxes->shown.front().text.contains(folders_.config))
      << services_.boxes->shown.front().text.toStdString();
  EXPECT_EQ(ProgramFolder(), QStringList{"Localize.ini"});
}

// Without any options file, both dialogs start in the documents folder, and so do the unset export
// and open-project paths. After LastSavePath and LastBitextPath are remembered, each dialog starts
// in its own remembered folder.
TEST_F(UserFoldersTest, DialogsStartInTheDocumentsFolderUntilAFolderIsRemembered) {
  {
    auto form = Start();
    form->Project().mnuSaveProjectClick();     // cancelled
    form->Documents().mnuCreateBitextClick();  // cancelled
    ASSERT_EQ(services_.dialogs->requests.size(), 2u);
    for (const TFileDialogRequest& r : services_.dialogs->requests) EXPECT_EQ(r.initialDir, folders_.documents);
    EXPECT_EQ(form->Workspace().folders.StartDir(form->Workspace().folders.FLastExportPath), folders_.documents);
    EXPECT_EQ(form->Workspace().folders.FLastOpenProPath, folders_.documents);
  }
  // Cleared so that indices 0 and 1 below belong to the second start only.
  services_.dialogs->requests.clear();
  // The config folder exists by now because the first start created it.
  Write(folders_.config + "Twinex.ini", "[PathOption]\r\nLastSavePath=/srv/projects/\r\nLastBitextPath=/srv/b/\r\n");
  auto form = Start();
  form->Project().mnuSaveProjectClick();
  form->Documents().mnuCreateBitextClick();
  ASSERT_EQ(services_.dialogs->requests.size(), 2u);
  EXPECT_EQ(services_.dialogs->requests[0].initialDir, "/srv/projects/");
  EXPECT_EQ(services_.dialogs->requests[1].initialDir, "/srv/b/");
}

TEST_F(UserFoldersTest, TheImportFilesDialogStartsInTheDocumentsFolderThenWhereFilesWereChosen) {
  ASSERT_TRUE(QDir().mkpath(folders_.documents + "pairs"));
  const QString chosen = folders_.documents + "pairs/a.txt";
  Write(chosen, "x");
  TfrmImportFiles dialog(folders_, services_.boxes, services_.dialogs);
  // The first dialog answers with the chosen file and the second with an empty list, as a cancel
  // would.
  services_.dialogs->answers = {{chosen}, {}};
  dialog.btnAddSrceDoc->click();
  dialog.btnAddTrgtDoc->click();
  ASSERT_EQ(services_.dialogs->requests.size(), 2u);
  EXPECT_EQ(services_.dialogs->requests[0].initialDir, folders_.documents);
  // The second click starts in the chosen file's folder, documents/pairs/, with a trailing slash.
  EXPECT_EQ(services_.dialogs->requests[1].initialDir, folders_.documents + "pairs/");
}

// HOME points at an empty temporary folder, and XDG_CONFIG_HOME at a folder without
// user-dirs.dirs. So the result falls back to HOME plus a slash, then to Documents once that
// folder exists.
TEST(DocumentsFolder, TheDocumentsFolderWhenItExistsOtherwiseHome) {
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());  // no user-dirs.dirs there
  EXPECT_EQ(DocumentsFolder(), home.path() + u'/');
  ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
  EXPECT_EQ(DocumentsFolder(), home.path() + "/Documents/");
  qputenv("HOME", savedHome);
  // XDG_CONFIG_HOME is unset again when it had no value before, leaving the environment as it was
  // found.
  savedConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
}

}  // namespace
}  // namespace twinlex
