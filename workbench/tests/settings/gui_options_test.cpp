// The Tools page through Qt (offscreen): key filter, corrections when a box is left, messages 33 and 34, the
// language boxes, and the options read at start-up and written at close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/textfile.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex {
namespace {

// Drives the main window's Tools page through real Qt widgets on the folder the fixture prepares,
// checking what the fake services record: boxes shown, screen pauses, cursor and opened files.
class ToolsPageTest : public testing::WindowTest {
 protected:
  // FormCreate runs before the form is returned, so every test starts after the start-up reading
  // of options and languages.
  std::unique_ptr<TfrmTwinex> Start() {
    auto form = NewForm();
    form->FormCreate();
    return form;
  }
  // Shows the Tools page and gives the box the keyboard focus.
  void Focus(TfrmTwinex& form, QLineEdit* box) {
    form.Pages().pcTwinexMain->setCurrentWidget(form.Pages().tsTools);
    // Focus events only reach the box once the window is active. Without the wait, the focus-out
    // corrections tested below would not run.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(box->hasFocus());
  }
  // Writes the options file raw into the program folder before Start, so the form reads exactly
  // these bytes.
  void WriteIni(const std::string& text) { common::WriteFileBytes((folder_ + "Twinex.ini").toStdString(), text); }
};

TEST_F(ToolsPageTest, FirstStartShowsTheDesignAndCloseWritesTheFile) {
  auto form = Start();
  auto& ui = form->Pages();
  QStringList boxes;
  for (QLineEdit* b : {ui.tsTools->txtSeuil, ui.tsTools->txtMaxMatch, ui.tsTools->txtMinWord, ui.tsTools->txtMaxWord,
                       ui.tsTools->txtMinOcc, ui.tsTools->txtSeuilBatch, ui.tsTools->txtMinOccBatch})
    boxes << b->text();
  // With no options file, the boxes hold their designed values, and FMinMatch follows the first
  // box.
  EXPECT_EQ(boxes, (QStringList{"25", "5", "2", "8", "2", "90", "2"}));
  EXPECT_EQ(form->Workspace().candidates.FMinMatch, 25);
  EXPECT_EQ(form->Workspace().folders.FLastOpenSPath, folder_);
  EXPECT_EQ(form->Workspace().folders.FVornexPath, dir_.path());
  EXPECT_EQ(form->Workspace().documents.FSourceLang, 0);
  EXPECT_EQ(form->Workspace().documents.FTargetLang, 1);
  EXPECT_EQ(ui.tsTools->cmbSrceLang->count(), 8);
  EXPECT_TRUE(QDir(folder_ + "Documents_Warehouse").exists());
  EXPECT_TRUE(QDir(folder_ + "int").exists());
  EXPECT_TRUE(QFile::exists(folder_ + "Deleted.db"));
  EXPECT_TRUE(form->Workspace().project.FDeletedDb && form->Workspace().project.FDeletedDb->IsOpen());
  // A single splash pause of 0 ms, and the cursor back to normal after start-up.
  EXPECT_EQ(services_.screen->pauses, std::vector<int>{0});
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  EXPECT_TRUE(services_.boxes->shown.empty());

  // The box is left empty: closing writes 0 for it and puts "0" back into the box.
  ui.tsTools->txtSeuil->clear();  // emptied box: written as 0
  EXPECT_TRUE(form->close());
  TIniFile ini(folder_ + "Twinex.ini");
  EXPECT_EQ(ini.ReadInteger("Options", "Minimum Match Value", -1), 0);
  EXPECT_EQ(ui.tsTools->txtSeuil->text(), "0");
  // The close writes a full options file: 18 keys in Options, 13 in Attributes and 8 in
  // PathOption.
  EXPECT_EQ(ini.ReadSection("Options").size(), 18);
  EXPECT_EQ(ini.ReadSection("Attributes").size(), 13);
  EXPECT_EQ(ini.ReadSection("PathOption").size(), 8);
}

TEST_F(ToolsPageTest, OptionsFromTheFileAndGuessLanguages) {
  WriteIni(
      "[Options]\r\nGuess Languages=1\r\nSource Language=4\r\nTarget Language=12\r\nMinimum Match Value=40\r\n"
      "[Attributes]\r\nSubject=Law\r\n");
  auto form = Start();
  auto& ui = form->Pages();
  EXPECT_TRUE(ui.tsTools->chkGuessLang->isChecked());
  // Reading Guess Languages ran the check box's handler, which disables both language boxes.
  EXPECT_FALSE(ui.tsTools->cmbSrceLang->isEnabled());  // the click handler ran
  EXPECT_FALSE(ui.tsTools->cmbTrgtLang->isEnabled());
  EXPECT_EQ(ui.tsTools->cmbSrceLang->currentIndex(), 4);
  // Target Language 12 is outside the 8 items, so the box falls back to its default, index 1.
  EXPECT_EQ(ui.tsTools->cmbTrgtLang->currentIndex(), 1);  // out of range: the default
  EXPECT_EQ(form->Workspace().documents.FSourceLang, 4);
  EXPECT_EQ(form->Workspace().candidates.FMinMatch, 40);
  EXPECT_EQ(ui.tsTools->txtAttSubject->text(), "Law");
  // txtMaxContext is absent from the file and shows 1.
  EXPECT_EQ(ui.tsTools->txtMaxContext->text(), "1");
  ui.tsTools->chkGuessLang->setChecked(false);
  EXPECT_TRUE(ui.tsTools->cmbSrceLang->isEnabled());
  ui.tsTools->txtSeuil->setText("70");
  // Typing in the box sets FMinMatch at once, but emptying it leaves the last value, here 70.
  EXPECT_EQ(form->Workspace().candidates.FMinMatch, 70);
  ui.tsTools->txtSeuil->clear();
  EXPECT_EQ(form->Workspace().candidates.FMinMatch, 70);  // an emptied box leaves it
}

TEST_F(ToolsPageTest, KeyFilterAndPaste) {
  auto form = Start();
  Focus(*form, form->Pages().tsTools->txtMaxMatch);
  QLineEdit* box = form->Pages().tsTools->txtMaxMatch;
  box->clear();
  QTest::keyClicks(box, "a1b2c3");
  // Typed keys are filtered: the letters are dropped and the box takes at most two digits.
  EXPECT_EQ(box->text(), "12");  // letters discarded, at most two digits
  box->clear();
  QApplication::clipboard()->setText("1a");
  box->paste();
  // A paste holding any non-digit is refused as a whole, not filtered down to "1".
  EXPECT_EQ(box->text(), "");
  QApplication::clipboard()->setText("7");
  box->paste();
  EXPECT_EQ(box->text(), "7");
  // Text set by the program is not cut to the box's length.
  form->Pages().tsTools->txtSeuil->setText("1000");
  EXPECT_EQ(form->Pages().tsTools->txtSeuil->text(), "1000");
}

// Corrections happen when the focus leaves a box for another box: 150 is cut to 100 and also sets
// FMinMatch, and 0 in txtMaxMatch becomes 1.
TEST_F(ToolsPageTest, LeavingABoxCorrectsIt) {
  auto form = Start();
  auto& ui = form->Pages();
  Focus(*form, ui.tsTools->txtSeuil);
  ui.tsTools->txtSeuil->setText("150");
  QTest::keyClick(ui.tsTools->txtSeuil, Qt::Key_Tab);
  EXPECT_FALSE(ui.tsTools->txtSeuil->hasFocus());
  EXPECT_EQ(ui.tsTools->txtSeuil->text(), "100");
  EXPECT_EQ(form->Workspace().candidates.FMinMatch, 100);
  Focus(*form, ui.tsTools->txtMaxMatch);
  ui.tsTools->txtMaxMatch->setText("0");
  ui.tsTools->txtMinOcc->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(ui.tsTools->txtMaxMatch->text(), "1");
  // Focus leaving for another window or a popup is no exit.
  Focus(*form, ui.tsTools->txtMaxContext);
  ui.tsTools->txtMaxContext->setText("0");
  // A Popup focus-out is not taken as leaving the box, so 0 stays. The Tab focus-out that follows
  // corrects it to 1.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(ui.tsTools->txtMaxContext, &popup);
  EXPECT_EQ(ui.tsTools->txtMaxContext->text(), "0");
  QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(ui.tsTools->txtMaxContext, &tab);
  EXPECT_EQ(ui.tsTools->txtMaxContext->text(), "1");
}

TEST_F(ToolsPageTest, MinimumAboveMaximumIsRefusedOnce) {
  auto form = Start();
  auto& ui = form->Pages();
  ui.tsTools->txtMaxWord->setText("3");
  Focus(*form, ui.tsTools->txtMinWord);
  ui.tsTools->txtMinWord->setText("5");
  // Min 5 above max 3 empties the minimum box. The warning and the refocus are queued, hence the
  // wait.
  QTest::keyClick(ui.tsTools->txtMinWord, Qt::Key_Tab);  // to txtMaxWord
  EXPECT_EQ(ui.tsTools->txtMinWord->text(), "");
  QTest::qWait(20);  // the queued message and refocus
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Warning);
  EXPECT_EQ(services_.boxes->shown[0].text,
            "The minimum number of words cannot be greater than the maximum number of words.");
  EXPECT_TRUE(ui.tsTools->txtMinWord->hasFocus());
  // The refocus makes txtMaxWord lose focus, but that exit raises no second message and leaves 3
  // in place.
  EXPECT_EQ(ui.tsTools->txtMaxWord->text(), "3");  // leaving txtMaxWord again for the refocus gave no second message
  QTest::qWait(20);
  EXPECT_EQ(services_.boxes->shown.size(), 1u);

  // Leaving the emptied minimum box corrects it to 1, which is no longer above the maximum, so no
  // message is shown.
  Focus(*form, ui.tsTools->txtMaxWord);  // leaving the emptied minimum box corrects it to 1: no message
  EXPECT_EQ(ui.tsTools->txtMinWord->text(), "1");
  ui.tsTools->txtMinWord->setText("5");
  ui.tsTools->txtMaxWord->setText("3");
  // Both values are set by the program. Leaving the maximum box by mouse then finds 3 below 5,
  // empties the maximum, refocuses it and shows the other message.
  ui.tsTools->txtSeuil->setFocus(Qt::MouseFocusReason);
  QTest::qWait(20);
  ASSERT_EQ(services_.boxes->shown.size(), 2u);
  EXPECT_EQ(services_.boxes->shown[1].text,
            "The maximum number of words cannot be smaller than the minimum number of words.");
  EXPECT_EQ(ui.tsTools->txtMaxWord->text(), "");
  EXPECT_TRUE(ui.tsTools->txtMaxWord->hasFocus());
}

TEST_F(ToolsPageTest, ToolsPageShowAndHide) {
  auto form = Start();
  auto& ui = form->Pages();
  ui.pcTwinexMain->setCurrentWidget(ui.tsTools);
  // The batch button is only enabled when there are source candidates, and the check is made when
  // the page is shown.
  EXPECT_FALSE(ui.tsTools->btnOkBatch->isEnabled());  // no source candidates
  SemeUnit unit;
  unit.Occurrences = 2;
  form->Workspace().candidates.FSourceCandidates.Add("term", unit);
  ui.tsAligner->lstSrceCullaModel->SetRows({0});
  // Switching away and back re-runs the page's show step, which now finds the added candidate.
  ui.pcTwinexMain->setCurrentWidget(ui.tsDocuments);
  ui.pcTwinexMain->setCurrentWidget(ui.tsTools);
  EXPECT_TRUE(ui.tsTools->btnOkBatch->isEnabled());
  EXPECT_TRUE(ui.tsTools->txtSeuilBatch->isEnabled());
  for (QLineEdit* b : {ui.tsTools->txtSeuil, ui.tsTools->txtMaxContext, ui.tsTools->txtMinWord, ui.tsTools->txtMaxWord,
                       ui.tsTools->txtMinOcc, ui.tsTools->txtSeuilBatch})
    b->clear();
  // Hiding the page corrects the emptied boxes: Seuil and MaxContext become 0, MinWord 2, MaxWord
  // 6 and MinOcc 2, while SeuilBatch stays empty.
  ui.pcTwinexMain->setCurrentWidget(ui.tsDocuments);
  EXPECT_EQ(ui.tsTools->txtSeuil->text(), "0");
  EXPECT_EQ(ui.tsTools->txtMaxContext->text(), "0");
  EXPECT_EQ(ui.tsTools->txtMinWord->text(), "2");
  EXPECT_EQ(ui.tsTools->txtMaxWord->text(), "6");
  EXPECT_EQ(ui.tsTools->txtMinOcc->text(), "2");
  EXPECT_EQ(ui.tsTools->txtSeuilBatch->text(), "");
}

TEST_F(ToolsPageTest, WithoutLocalizeIniTheLanguageBoxesKeepTheirItems) {
  QFile::remove(folder_ + "Localize.ini");
  WriteIni("[Options]\r\nSource Language=7\r\nTarget Language=6\r\n");
  auto form = Start();
  // Without Localize.ini, the language boxes keep their 8 designed items and the tabs keep their
  // designed captions. Index 7 still selects.
  EXPECT_EQ(form->Pages().tsTools->cmbSrceLang->count(), 8);
  EXPECT_EQ(form->Pages().tsTools->cmbSrceLang->currentText(), "Russian");
  EXPECT_EQ(form->Workspace().documents.FSourceLang, 7);
  EXPECT_EQ(form->Workspace().documents.FTargetLang, 6);
  EXPECT_EQ(form->Pages().pcTwinexMain->tabText(0), "&Documents");  // designed captions
}

TEST_F(ToolsPageTest, ShortLanguageListKeepsEveryLanguageSelectable) {
  std::string ini;
  common::ReadFileBytes((folder_ + "Localize.ini").toStdString(), ini);
  // Adds a translation of message 76 that names only two languages, read under Language=3.
  ini += "\r\n[Italian frmTwinex Messages]\r\n76=Inglese\\nFrancese\r\n";
  common::WriteFileBytes((folder_ + "Localize.ini").toStdString(), ini);
  WriteIni("[Options]\r\nLanguage=3\r\nSource Language=7\r\n");
  auto form = Start();
  EXPECT_EQ(form->Pages().tsTools->cmbSrceLang->count(), 8);
  // The first item takes its translated name, while the items beyond the message's two lines keep
  // theirs, so index 7 stays selectable.
  EXPECT_EQ(form->Pages().tsTools->cmbSrceLang->itemText(0), "Inglese");
  EXPECT_EQ(form->Pages().tsTools->cmbSrceLang->currentText(), "Russian");
  EXPECT_EQ(form->Workspace().documents.FSourceLang, 7);
  EXPECT_EQ(form->LanguageName(7), "");  // the name itself stays empty beyond the message's lines
}

TEST_F(ToolsPageTest, HelpOpensTheGuideBesideTheProgramOnlyWhenItIsThere) {
  auto form = Start();
  // Without the guide beside the program, Help neither opens anything nor shows a message.
  form->Pages().Help1->trigger();  // no guide: nothing opens and nothing is said
  EXPECT_TRUE(services_.shell->opened.isEmpty());
  common::WriteFileBytes((folder_ + "Twinlex User Guide.pdf").toStdString(), "%PDF-1.4\n");
  form->Pages().Help1->trigger();
  EXPECT_EQ(services_.shell->opened, QStringList{folder_ + "Twinlex User Guide.pdf"});
  EXPECT_TRUE(services_.boxes->shown.empty());
}

TEST_F(ToolsPageTest, HelpWithoutADesktopProgramForTheGuideSaysWhereItIs) {
  common::WriteFileBytes((folder_ + "Twinlex User Guide.pdf").toStdString(), "%PDF-1.4\n");
  services_.shell->opens = false;
  auto form = Start();
  form->Pages().Help1->trigger();
  EXPECT_EQ(services_.shell->opened, QStringList{folder_ + "Twinlex User Guide.pdf"});
  // When the shell cannot open the guide, the message is deferred until the event loop runs, and
  // it gives the guide's full path.
  EXPECT_TRUE(services_.boxes->shown.empty());  // told when the opener has ended, not while Help runs
  QCoreApplication::processEvents();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Plain);
  EXPECT_EQ(services_.boxes->shown[0].text,
            "No program is set up to open PDF documents, so the user guide cannot be shown. It is here:\r\n" + folder_ +
                "Twinlex User Guide.pdf");
}

TEST_F(ToolsPageTest, OptionsThatCannotBeWrittenAtCloseSayWhyAndKeepTheFile) {
  WriteIni("[Options]\r\nMinimum Match Value=40\r\n");
  auto form = Start();
  form->Pages().tsTools->txtSeuil->setText("60");
  // The options file is made read-only: the close goes on, one error names the file and the
  // reason, and the old bytes stay.
  QFile::setPermissions(folder_ + "Twinex.ini", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_TRUE(form->close());  // the close goes on
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(services_.boxes->shown[0].text, "The options could not be written to " + folder_ +
                                                "Twinex.ini (Permission denied). The file was left as it was.");
  std::string bytes;
  common::ReadFileBytes((folder_ + "Twinex.ini").toStdString(), bytes);
  EXPECT_EQ(bytes, "[Options]\r\nMinimum Match Value=40\r\n");
}

TEST_F(ToolsPageTest, TheTermBaseIsMadeOnFirstUseAndReleasedAtClose) {
  auto form = Start();
  EXPECT_EQ(form->Workspace().project.FTermBase, nullptr);
  TTermRecord r(0, 1);
  r.SrceTerm = "a";
  // The term base does not exist until EnsureTermBase creates it. Later calls return the same
  // object, and closing the form releases it.
  EXPECT_EQ(form->Workspace().project.EnsureTermBase().InsertTerm(r), 0);
  EXPECT_EQ(&form->Workspace().project.EnsureTermBase(), form->Workspace().project.FTermBase.get());
  EXPECT_EQ(form->Workspace().project.FTermBase->EntryCount(), 1);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(form->Workspace().project.FTermBase, nullptr);
}

TEST_F(ToolsPageTest, SmallScreenWarnsOnceAndStartsNormally) {
  // A screen smaller than the program needs gives one plain warning, and start-up still shows the
  // window.
  services_.screen->size = QSize(1024, 700);
  auto form = Start();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Plain);
  EXPECT_TRUE(services_.boxes->shown[0].text.startsWith("Twinlex needs a screen"));
  EXPECT_TRUE(form->isVisible());
}

TEST_F(ToolsPageTest, AFailedStartUpDoesNotOverwriteTheOptions) {
  WriteIni("[Options]\r\nMinimum Match Value=40\r\n");
  // A file named "int" blocks creating that folder, so FormCreate fails with one error and shows
  // no window.
  common::WriteFileBytes((folder_ + "int").toStdString(), "a file where the folder should be");
  auto form = std::make_unique<TfrmTwinex>(services_.Options(folder_));
  EXPECT_FALSE(form->FormCreate());  // fatal: the program ends
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(services_.boxes->shown[0].text, "Cannot create the folder " + folder_ + "int.");
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  EXPECT_FALSE(form->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // Destroying the form after the failed start must not write the options, so the file keeps its
  // bytes.
  form.reset();
  std::string bytes;
  common::ReadFileBytes((folder_ + "Twinex.ini").toStdString(), bytes);
  EXPECT_EQ(bytes, "[Options]\r\nMinimum Match Value=40\r\n");
}

TEST_F(ToolsPageTest, AFolderMessageWithoutThePathIsShownAsTranslated) {
  // A translation of the folder message may leave the path out; it is still the text the user gets.
  common::WriteFileBytes((folder_ + "Localize.ini").toStdString(),
                         "[English frmTwinex Messages]\r\n3=Impossible de cr\xC3\xA9"
                         "er le dossier de travail.\r\n");
  common::WriteFileBytes((folder_ + "int").toStdString(), "a file where the folder should be");
  auto form = std::make_unique<TfrmTwinex>(services_.Options(folder_));
  EXPECT_FALSE(form->FormCreate());
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].text, QString::fromUtf8("Impossible de cr\xC3\xA9"
                                                              "er le dossier de travail."));
}

TEST_F(ToolsPageTest, ADeletedDbThatIsNoDatabaseIsReported) {
  // 2048 bytes that are no database: the start reports it once, leaves FDeletedDb closed, and the
  // close still succeeds.
  common::WriteFileBytes((folder_ + "Deleted.db").toStdString(), std::string(2048, 'z'));
  auto form = Start();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].text, "error 1");
  EXPECT_FALSE(form->Workspace().project.FDeletedDb->IsOpen());
  EXPECT_TRUE(form->close());
}

TEST_F(ToolsPageTest, CloseIsRefusedWhileTheBatchRuns) {
  auto form = Start();
  form->Workspace().project.busy.BeginBatch();
  // While a batch runs, close is refused before anything is written, so no options file appears.
  // After EndBatch the close succeeds.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(QFile::exists(folder_ + "Twinex.ini"));
  form->Workspace().project.busy.EndBatch();
  EXPECT_TRUE(form->close());
}

}  // namespace
}  // namespace twinlex
