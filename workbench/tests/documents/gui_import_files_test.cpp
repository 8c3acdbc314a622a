// The import-files dialog with scripted file dialogs: what each button adds, the memory type chosen by the
// filter, reordering, removing, confirming and cancelling, and its texts in the interface language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>
#include <deque>

#include "common/textfile.h"
#include "workbench/gui/documents/frmImportFiles.h"
#include "workbench/tests/support/documents_support.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

using testing::EnsureApplication;
using testing::TScriptedFileDialogs;
using testing::TScriptedMessageBoxes;
using testing::TWorkbenchFolder;
using testing::WriteBytes;

// The open dialog's next answer: the chosen paths and the filter in effect when it closed.
void ChooseFiles(TScriptedFileDialogs& dialogs, const QStringList& files, int filterIndex) {
  // Answers and filter indexes are pushed together so that the n-th scripted dialog gets the n-th
  // path list and the n-th filter index; once both queues are used up, a click gets no answer,
  // which the tests treat as a cancelled dialog.
  dialogs.answers.push_back(files);
  dialogs.filterIndexes.push_back(filterIndex);
}

// Collects the title of each recorded request in request order, so one comparison checks both
// which pickers opened and in what sequence.
QStringList Titles(const TScriptedFileDialogs& dialogs) {
  QStringList titles;
  for (const TFileDialogRequest& r : dialogs.requests) titles.append(r.title);
  return titles;
}

// Reads one column of every top-level row, top to bottom; column 0 holds the path, and in the
// memory list column 1 holds the memory type.
QStringList Rows(const QTreeWidget* list, int column = 0) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.append(list->topLevelItem(i)->text(column));
  return out;
}

// Makes the row both current and selected, so the dialog finds it through either one.
void Select(QTreeWidget* list, int row) {
  list->setCurrentItem(list->topLevelItem(row));
  list->topLevelItem(row)->setSelected(true);
}

class ImportFilesDialogTest : public ::testing::Test {
 protected:
  // The application object must exist before any widget is built, and the files must exist before
  // the dialog's buttons are clicked: .hidden.doc is never to be listed, x_BT.HTM and y_bt.htm
  // check that the bitext mask ignores case, and a*b.doc holds a character the workbench refuses.
  ImportFilesDialogTest() {
    EnsureApplication();
    dir = folder.Docs();
    for (const char* name :
         {"a.doc", "b.doc", ".hidden.doc", "m.tmx", "n.tmx", "x_BT.HTM", "y_bt.htm", "z.htm", "a*b.doc"})
      WriteBytes(dir + name, "x");
    // The dialog shares the scripted boxes and dialogs, so a test queues answers through these
    // pointers and then reads what the dialog asked for or showed.
    dialog = std::make_unique<TfrmImportFiles>(folder.AppDir(), boxes, dialogs);
  }
  TWorkbenchFolder folder;
  QString dir;
  std::shared_ptr<TScriptedMessageBoxes> boxes = std::make_shared<TScriptedMessageBoxes>();
  std::shared_ptr<TScriptedFileDialogs> dialogs = std::make_shared<TScriptedFileDialogs>();
  std::unique_ptr<TfrmImportFiles> dialog;
};

TEST_F(ImportFilesDialogTest, AddButtonsTakeChosenFilesByTheRules) {
  // Chosen files keep their chosen order: the second b.doc is dropped as already listed, and the
  // hidden file is skipped without any message.
  ChooseFiles(*dialogs, {dir + "b.doc", dir + ".hidden.doc", dir + "a.doc", dir + "b.doc"}, 1);
  dialog->btnAddSrceDoc->click();
  EXPECT_EQ(Rows(dialog->lstSrceDoc), (QStringList{dir + "b.doc", dir + "a.doc"}));
  ASSERT_EQ(dialogs->requests.size(), 1u);
  EXPECT_EQ(dialogs->requests[0].title, QStringLiteral("Select Source File(s)"));
  // Filters are written as label|pattern pairs.
  EXPECT_EQ(dialogs->requests[0].filter, QStringLiteral("All Files|*.*"));
  EXPECT_TRUE(boxes->shown.empty());

  // A path the workbench's files cannot carry is refused with a message.
  ChooseFiles(*dialogs, {dir + "a*b.doc", dir + "a.doc"}, 1);
  // The refused path gets one message, while a.doc from the same answer is still added.
  dialog->btnAddTrgtDoc->click();
  EXPECT_EQ(Rows(dialog->lstTrgtDoc), (QStringList{dir + "a.doc"}));
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].text, "Refused: " + dir + "a*b.doc");

  ChooseFiles(*dialogs, {dir + "x_BT.HTM"}, 1);
  dialog->btnAddBT->click();
  // The bitext button offers only the bitext pattern.
  EXPECT_EQ(dialogs->requests.back().filter, QStringLiteral("Vornex Bitext|*_BT.HTM"));
  EXPECT_EQ(Rows(dialog->lstBitextes), (QStringList{dir + "x_BT.HTM"}));

  // Cancelled open dialogs add nothing.
  dialog->btnAddSrceDoc->click();
  // The list keeps its two rows from the first answer.
  EXPECT_EQ(Rows(dialog->lstSrceDoc).size(), 2);
}

TEST_F(ImportFilesDialogTest, TheMemoryTypeFollowsTheFilterNotTheExtension) {
  // The first click closes with filter 2, so m.tmx is typed Trados; the second closes with filter
  // 1 and offers m.tmx again beside n.tmx, which becomes TMX.
  ChooseFiles(*dialogs, {dir + "m.tmx"}, 2);
  ChooseFiles(*dialogs, {dir + "n.tmx", dir + "m.tmx"}, 1);
  dialog->btnAddTM->click();
  dialog->btnAddTM->click();
  EXPECT_EQ(dialogs->requests[0].filter,
            QStringLiteral("TMX Translation Memory|*.tmx|Trados Translation Memory|*.txt"));
  EXPECT_EQ(Rows(dialog->lstTM, 1), (QStringList{"Trados", "TMX"}));  // m.tmx keeps its first type
  // Memories() joins each row's path and type with '|' in row order.
  EXPECT_EQ(dialog->Memories(), (QStringList{dir + "m.tmx|Trados", dir + "n.tmx|TMX"}));
}

TEST_F(ImportFilesDialogTest, FolderButtonsUseTheirMasks) {
  // Both folder pickers answer with the same folder.
  dialogs->answers = {{dir}, {dir}};
  // The bitext mask matches both case variants of the _BT.HTM ending and leaves z.htm out.
  dialog->btnBrowseBT->click();
  EXPECT_EQ(Rows(dialog->lstBitextes), (QStringList{dir + "x_BT.HTM", dir + "y_bt.htm"}));
  // The source folder gives every visible plain file in name order; .hidden.doc is skipped and
  // a*b.doc is refused with the one message counted below.
  dialog->btnAddSourceDirClick();
  EXPECT_EQ(Rows(dialog->lstSrceDoc), (QStringList{dir + "a.doc", dir + "b.doc", dir + "m.tmx", dir + "n.tmx",
                                                   dir + "x_BT.HTM", dir + "y_bt.htm", dir + "z.htm"}));
  EXPECT_EQ(Titles(*dialogs), (QStringList{"Select Bitexts Directory...", "Select Source Directory..."}));
  ASSERT_EQ(boxes->shown.size(), 1u);  // a*b.doc was refused
  dialog->btnAddTargetDirClick();      // cancelled picker
  EXPECT_TRUE(Rows(dialog->lstTrgtDoc).isEmpty());
}

TEST_F(ImportFilesDialogTest, OnlyTheTargetListReordersAndOnlyASelectedRowMoves) {
  // The first two lists hold the source and target documents; one source row lets the source
  // delete button be checked later.
  dialog->SetLists({"/s1"}, {"/t1", "/t2", "/t3"}, {}, {});
  // With no row selected, neither move changes anything.
  dialog->btnMoveUpClick();
  dialog->btnMoveDownClick();
  EXPECT_EQ(dialog->TargetDocs(), (QStringList{"/t1", "/t2", "/t3"}));
  Select(dialog->lstTrgtDoc, 0);
  dialog->btnMoveUpClick();
  EXPECT_EQ(dialog->TargetDocs(), (QStringList{"/t1", "/t2", "/t3"}));
  // Two moves down carry /t1 from the top to the bottom, and the current item follows the moved
  // row.
  dialog->btnMoveDownClick();
  dialog->btnMoveDownClick();
  EXPECT_EQ(dialog->TargetDocs(), (QStringList{"/t2", "/t3", "/t1"}));
  EXPECT_EQ(Rows(dialog->lstTrgtDoc), dialog->TargetDocs());
  EXPECT_EQ(dialog->lstTrgtDoc->currentItem()->text(0), QStringLiteral("/t1"));
  dialog->btnMoveDownClick();  // the last row stays
  EXPECT_EQ(dialog->TargetDocs(), (QStringList{"/t2", "/t3", "/t1"}));
  // Deleting removes the selected /t1 and leaves no selection, so the next target delete and the
  // source delete both do nothing.
  dialog->btnDeleteTrgtClick();
  EXPECT_EQ(dialog->TargetDocs(), (QStringList{"/t2", "/t3"}));
  dialog->btnDeleteTrgtClick();  // nothing selected any more
  dialog->btnDeleteSrceClick();
  EXPECT_EQ(dialog->TargetDocs().size(), 2);
  EXPECT_EQ(dialog->SourceDocs().size(), 1);
}

TEST_F(ImportFilesDialogTest, ConfirmingReplacesTheListsAndCancellingLeavesNoTrace) {
  // The workspace starts with one source document, one memory and one bitext, and no target
  // document.
  TWorkspace ws;
  ws.documents.FSourceDocs = {dir + "a.doc"};
  ws.documents.FMemories = {dir + "m.tmx|TMX"};
  ws.documents.FBitexts = {dir + "x_BT.HTM"};
  ChooseFiles(*dialogs, {dir + "b.doc"}, 1);
  // EditImportFiles runs the dialog in its own event loop, so the scripted clicks are posted with
  // a zero timer and run once that loop has started.
  QTimer::singleShot(0, [&] {
    dialog->btnAddTrgtDoc->click();
    dialog->btnCancel->click();
  });
  // Cancelling returns false, and the target added during the showing never reaches the workspace.
  EXPECT_FALSE(EditImportFiles(*dialog, ws));
  EXPECT_TRUE(ws.documents.FTargetDocs.isEmpty());

  // The next showing starts from the workspace's lists again.
  QTimer::singleShot(0, [&] {
    // The second showing reloads the lists, so the cancelled target is gone.
    EXPECT_TRUE(Rows(dialog->lstTrgtDoc).isEmpty());
    Select(dialog->lstBitextes, 0);
    dialog->btnDeleteBT->click();
    dialog->btnAccept->click();
  });
  // Accepting writes every list back: the removed bitext is gone and the other lists are
  // unchanged.
  EXPECT_TRUE(EditImportFiles(*dialog, ws));
  EXPECT_EQ(ws.documents.FSourceDocs, (QStringList{dir + "a.doc"}));
  EXPECT_EQ(ws.documents.FMemories, (QStringList{dir + "m.tmx|TMX"}));
  EXPECT_TRUE(ws.documents.FBitexts.isEmpty());
}

// Two documents of one name in two folders: each row shows the end of its path, where the two differ, and its
// hint the whole path, as plain text.
TEST_F(ImportFilesDialogTest, RowsOfOneFileNameShowWhereTheirPathsDiffer) {
  // The folder name holds markup, so a tooltip that passed the path to Qt as rich text without
  // escaping would lose the tags when read back.
  const QString deep = dir + "Documents/handbook of the <b>project</b> team/";
  const QStringList paths = {deep + "en/developer-duties.html", deep + "fr/developer-duties.html"};
  for (const QString& path : paths) {
    // section('/', 0, -2) drops the file name, leaving the folder to create.
    ASSERT_TRUE(QDir().mkpath(path.section('/', 0, -2)));
    WriteBytes(path, "x");
  }
  ChooseFiles(*dialogs, paths, 1);
  // The dialog is shown so the view is laid out and its rows have real widths.
  dialog->show();
  dialog->btnAddSrceDoc->click();
  QTreeWidget* list = dialog->lstSrceDoc;
  ASSERT_EQ(Rows(list), paths);
  QStringList shown;
  for (int row = 0; row < 2; ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    // Reading the tooltip as HTML must give the whole path back, so any markup in the path must be
    // escaped.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(item->toolTip(0)).toPlainText(), paths[row]);
    // The text as the view draws it in its column (less the item's margins).
    const int width =
        list->visualItemRect(item).width() - 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // The row is measured as the view would elide the whole path in its column width.
    shown.append(list->fontMetrics().elidedText(paths[row], list->textElideMode(), width));
    EXPECT_NE(shown.back(), paths[row]) << "the path is short enough to show whole: the case tests nothing";
    // section('/', -2) keeps the last folder and the file name, here en/developer-duties.html, so
    // the elided text must keep the end of the path where the two rows differ.
    EXPECT_TRUE(shown.back().endsWith(paths[row].section('/', -2))) << shown.back().toStdString();
  }
  EXPECT_NE(shown[0], shown[1]);
  dialog->hide();
}

TEST_F(ImportFilesDialogTest, EachShowingTakesTheInterfaceLanguageOfTheOptions) {
  QTemporaryDir program;
  const QString app = program.path() + u'/';
  // Localize.ini is copied from the source tree named by TWINLEX_SOURCE_DIR; the test stops if
  // that variable is not set.
  const char* source = std::getenv("TWINLEX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(source) + "/data/Localize.ini", app + "Localize.ini"));
  // With Language=1 the test expects French texts.
  WriteBytes(app + "Twinex.ini", "[Options]\r\nLanguage=1\r\n");
  TfrmImportFiles localised(app, boxes, dialogs);
  localised.show();
  EXPECT_EQ(localised.PageControl1->tabText(0), QString::fromUtf8("Paires de fichiers"));
  EXPECT_EQ(localised.lstTM->headerItem()->text(1), QStringLiteral("Type"));
  EXPECT_EQ(localised.lstSrceDoc->headerItem()->text(0), QStringLiteral("Fichiers source"));
  EXPECT_FALSE(localised.btnAddSrceDoc->toolTip().isEmpty());
  localised.hide();
  // The options change between showings without the dialog being rebuilt, so each showing must
  // read the language again; Language=5 is expected to give German texts.
  WriteBytes(app + "Twinex.ini", "[Options]\r\nLanguage=5\r\n");
  localised.show();
  EXPECT_EQ(localised.PageControl1->tabText(2), QStringLiteral("Bitexte"));
  EXPECT_EQ(localised.windowTitle(), QStringLiteral("Dateien zum Extrahieren importieren"));
  localised.hide();
}

// The folder picker of the Qt services opens on the user's desktop folder, or on the home folder without one;
// never on the program's current folder.
TEST(FolderPicker, OpensOnTheDesktopOrTheHomeFolder) {
  EnsureApplication();
  QTemporaryDir home;
  // Both variables are saved so they can be restored at the end; isNull tells an unset variable
  // apart from an empty one.
  const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());  // no user-dirs.dirs: ~/Desktop
  // The current folder must differ from the new home, or a picker opening on the current folder
  // could not be told apart.
  ASSERT_NE(QDir::currentPath(), home.path());
  TQtFileDialogs dialogs;
  // Posts a check that finds the modal QFileDialog, records the folder it opened on and rejects
  // it; a rejected picker must return an empty path. If the picker is not a QFileDialog widget,
  // shown stays empty and the comparisons fail.
  auto started = [&] {
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        shown = picker->directory().absolutePath();
        picker->reject();
      }
    });
    EXPECT_TRUE(dialogs.ChooseFolder("Select Source Directory...").isEmpty());
    return shown;
  };
  // Without a Desktop folder the picker opens on the home folder.
  EXPECT_EQ(started(), home.path());
  ASSERT_TRUE(QDir(home.path()).mkdir("Desktop"));
  // Once Desktop exists, it is preferred.
  EXPECT_EQ(started(), home.path() + "/Desktop");
  qputenv("HOME", savedHome);
  // An originally unset XDG_CONFIG_HOME is unset again rather than set to an empty value.
  if (savedConfig.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

}  // namespace
}  // namespace twinlex
