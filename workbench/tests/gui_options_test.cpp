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
#include "workbench/core/ini_file.h"
#include "workbench/gui/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

// Each test gets a new temporary folder with a copy of the shipped Localize.ini and its own fake
// services. Each test builds its form through Start, so no Twinex.ini written by one test reaches
// another.
class ToolsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    folder_ = dir_.path() + u'/';
    // The copy has to succeed before any form starts, because the language boxes and captions are
    // read from this folder's Localize.ini; the tests that need it gone or changed edit this copy
    // before calling Start.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TWINLEX_WORKBENCH_SOURCE_DIR "/data/Localize.ini"), folder_ + "Localize.ini"));
  }
  // Builds the form on options that point at the temporary folder and runs FormCreate without
  // checking its result. The test of a failed start-up calls FormCreate itself so that it can see
  // it return false.
  std::unique_ptr<TfrmTwinex> Start() {
    auto form = std::make_unique<TfrmTwinex>(services_.Options(folder_));
    form->FormCreate();
    return form;
  }
  // Shows the Tools page and gives the box the keyboard focus.
  void Focus(TfrmTwinex& form, QLineEdit* box) {
    // The Tools page must be current and the window active before setFocus. The assertion on
    // hasFocus stops a test whose box never got the focus, since its focus-out checks would then
    // prove nothing.
    form.ui.pcTwinexMain->setCurrentWidget(form.ui.tsTools);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(box->hasFocus());
  }
  // Writes the bytes exactly as given, with CRLF line ends, as the options file that Start reads.
  void WriteIni(const std::string& text) { common::WriteFileBytes((folder_ + "Twinex.ini").toStdString(), text); }
  QTemporaryDir dir_;
  QString folder_;
  testing::TFakeServices services_;
};

// With no Twinex.ini, the form shows its designed values, creates its folders and Deleted.db, and
// shows no message.
TEST_F(ToolsPageTest, FirstStartShowsTheDesignAndCloseWritesTheFile) {
  auto form = Start();
  auto& ui = form->ui;
  QStringList boxes;
  for (QLineEdit* b : {ui.txtSeuil, ui.txtMaxMatch, ui.txtMinWord, ui.txtMaxWord, ui.txtMinOcc, ui.txtSeuilBatch,
                       ui.txtMinOccBatch})
    boxes << b->text();
  // The values in the order of the boxes above: match value, max match, min and max words, min
  // occurrences, batch threshold, batch min occurrences.
  EXPECT_EQ(boxes, (QStringList{"25", "5", "2", "8", "2", "90", "2"}));
  EXPECT_EQ(form->FMinMatch, 25);
  EXPECT_EQ(form->FLastOpenSPath, folder_);
  EXPECT_EQ(form->FVornexPath, dir_.path());
  EXPECT_EQ(form->FSourceLang, 0);
  EXPECT_EQ(form->FTargetLang, 1);
  EXPECT_EQ(ui.cmbSrceLang->count(), 8);
  EXPECT_TRUE(QDir(folder_ + "Documents_Warehouse").exists());
  EXPECT_TRUE(QDir(folder_ + "int").exists());
  EXPECT_TRUE(QFile::exists(folder_ + "Deleted.db"));
  EXPECT_TRUE(form->FDeletedDb && form->FDeletedDb->IsOpen());
  EXPECT_EQ(services_.screen->pauses, std::vector<int>{0});
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  EXPECT_TRUE(services_.boxes->shown.empty());

  // The box emptied before close is written as 0, and the box itself reads "0" afterwards.
  ui.txtSeuil->clear();  // emptied box: written as 0
  EXPECT_TRUE(form->close());
  TIniFile ini(folder_ + "Twinex.ini");
  EXPECT_EQ(ini.ReadInteger("Options", "Minimum Match Value", -1), 0);
  EXPECT_EQ(ui.txtSeuil->text(), "0");
  // The number of keys written in each section, so that a key added or lost at close shows here.
  EXPECT_EQ(ini.ReadSection("Options").size(), 18);
  EXPECT_EQ(ini.ReadSection("Attributes").size(), 13);
  EXPECT_EQ(ini.ReadSection("PathOption").size(), 8);
}

// Target Language=12 lies beyond the eight items of the box, so the box falls back to its default
// index of 1, as checked below.
TEST_F(ToolsPageTest, OptionsFromTheFileAndGuessLanguages) {
  WriteIni("[Options]\r\nGuess Languages=1\r\nSource Language=4\r\nTarget Language=12\r\nMinimum Match Value=40\r\n"
           "[Attributes]\r\nSubject=Law\r\n");
  auto form = Start();
  auto& ui = form->ui;
  EXPECT_TRUE(ui.chkGuessLang->isChecked());
  EXPECT_FALSE(ui.cmbSrceLang->isEnabled());  // the click handler ran
  EXPECT_FALSE(ui.cmbTrgtLang->isEnabled());
  EXPECT_EQ(ui.cmbSrceLang->currentIndex(), 4);
  EXPECT_EQ(ui.cmbTrgtLang->currentIndex(), 1);  // out of range: the default
  EXPECT_EQ(form->FSourceLang, 4);
  EXPECT_EQ(form->FMinMatch, 40);
  EXPECT_EQ(ui.txtAttSubject->text(), "Law");
  EXPECT_EQ(ui.txtMaxContext->text(), "1");
  ui.chkGuessLang->setChecked(false);
  EXPECT_TRUE(ui.cmbSrceLang->isEnabled());
  // Typing a value updates FMinMatch at once, without waiting for the box to be left.
  ui.txtSeuil->setText("70");
  EXPECT_EQ(form->FMinMatch, 70);
  ui.txtSeuil->clear();
  EXPECT_EQ(form->FMinMatch, 70);  // an emptied box leaves it
}

// The max-match box accepts only digits, and at most two of them.
TEST_F(ToolsPageTest, KeyFilterAndPaste) {
  auto form = Start();
  Focus(*form, form->ui.txtMaxMatch);
  QLineEdit* box = form->ui.txtMaxMatch;
  box->clear();
  // Typed one key at a time, 'a', 'b' and 'c' are dropped, '1' and '2' are kept, and '3' is
  // refused because the box already holds two digits.
  QTest::keyClicks(box, "a1b2c3");
  EXPECT_EQ(box->text(), "12");  // letters discarded, at most two digits
  box->clear();
  // A paste of "1a" is refused whole rather than filtered down to "1"; the box stays empty.
  QApplication::clipboard()->setText("1a");
  box->paste();
  EXPECT_EQ(box->text(), "");
  QApplication::clipboard()->setText("7");
  box->paste();
  EXPECT_EQ(box->text(), "7");
  // Text set by the program is not cut to the box's length.
  form->ui.txtSeuil->setText("1000");
  EXPECT_EQ(form->ui.txtSeuil->text(), "1000");
}

// Leaving a box clamps its value to its range: 150 becomes 100 (and FMinMatch with it), and 0 in
// the max-match box becomes 1.
TEST_F(ToolsPageTest, LeavingABoxCorrectsIt) {
  auto form = Start();
  auto& ui = form->ui;
  Focus(*form, ui.txtSeuil);
  ui.txtSeuil->setText("150");
  QTest::keyClick(ui.txtSeuil, Qt::Key_Tab);
  EXPECT_FALSE(ui.txtSeuil->hasFocus());
  EXPECT_EQ(ui.txtSeuil->text(), "100");
  EXPECT_EQ(form->FMinMatch, 100);
  Focus(*form, ui.txtMaxMatch);
  ui.txtMaxMatch->setText("0");
  // A mouse click that moves the focus counts as leaving the box, the same as Tab.
  ui.txtMinOcc->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(ui.txtMaxMatch->text(), "1");
  // Focus leaving for another window or a popup is no exit.
  Focus(*form, ui.txtMaxContext);
  ui.txtMaxContext->setText("0");
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(ui.txtMaxContext, &popup);
  EXPECT_EQ(ui.txtMaxContext->text(), "0");
  QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(ui.txtMaxContext, &tab);
  EXPECT_EQ(ui.txtMaxContext->text(), "1");
}

// A min-words value above max words is emptied on leaving the box, and one warning is queued. The
// focus then comes back to the box.
TEST_F(ToolsPageTest, MinimumAboveMaximumIsRefusedOnce) {
  auto form = Start();
  auto& ui = form->ui;
  ui.txtMaxWord->setText("3");
  Focus(*form, ui.txtMinWord);
  ui.txtMinWord->setText("5");
  QTest::keyClick(ui.txtMinWord, Qt::Key_Tab);  // to txtMaxWord
  EXPECT_EQ(ui.txtMinWord->text(), "");
  QTest::qWait(20);  // the queued message and refocus
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Warning);
  EXPECT_EQ(services_.boxes->shown[0].text,
            "The minimum number of words cannot be greater than the maximum number of words.");
  EXPECT_TRUE(ui.txtMinWord->hasFocus());
  EXPECT_EQ(ui.txtMaxWord->text(), "3");  // leaving txtMaxWord again for the refocus gave no second message
  QTest::qWait(20);
  EXPECT_EQ(services_.boxes->shown.size(), 1u);

  Focus(*form, ui.txtMaxWord);  // leaving the emptied minimum box corrects it to 1: no message
  EXPECT_EQ(ui.txtMinWord->text(), "1");
  // This case runs the other way: max words is set below min words, and leaving the max box
  // empties it and shows the second message.
  ui.txtMinWord->setText("5");
  ui.txtMaxWord->setText("3");
  ui.txtSeuil->setFocus(Qt::MouseFocusReason);
  QTest::qWait(20);
  ASSERT_EQ(services_.boxes->shown.size(), 2u);
  EXPECT_EQ(services_.boxes->shown[1].text,
            "The maximum number of words cannot be smaller than the minimum number of words.");
  EXPECT_EQ(ui.txtMaxWord->text(), "");
  EXPECT_TRUE(ui.txtMaxWord->hasFocus());
}

// Whether the batch button is enabled is decided each time the Tools page is shown, from the rows
// of the source list.
TEST_F(ToolsPageTest, ToolsPageShowAndHide) {
  auto form = Start();
  auto& ui = form->ui;
  ui.pcTwinexMain->setCurrentWidget(ui.tsTools);
  EXPECT_FALSE(ui.btnOkBatch->isEnabled());  // no source candidates
  ui.lstSrceCullaModel->appendRow(new QStandardItem("term"));
  ui.pcTwinexMain->setCurrentWidget(ui.tsDocuments);
  ui.pcTwinexMain->setCurrentWidget(ui.tsTools);
  EXPECT_TRUE(ui.btnOkBatch->isEnabled());
  EXPECT_TRUE(ui.txtSeuilBatch->isEnabled());
  for (QLineEdit* b : {ui.txtSeuil, ui.txtMaxContext, ui.txtMinWord, ui.txtMaxWord, ui.txtMinOcc, ui.txtSeuilBatch})
    b->clear();
  // Leaving the Tools page fills the emptied boxes: 0 for the match value and for context, 2 for
  // min words, 6 for max words and 2 for min occurrences. The batch threshold stays empty.
  ui.pcTwinexMain->setCurrentWidget(ui.tsDocuments);
  EXPECT_EQ(ui.txtSeuil->text(), "0");
  EXPECT_EQ(ui.txtMaxContext->text(), "0");
  EXPECT_EQ(ui.txtMinWord->text(), "2");
  EXPECT_EQ(ui.txtMaxWord->text(), "6");
  EXPECT_EQ(ui.txtMinOcc->text(), "2");
  EXPECT_EQ(ui.txtSeuilBatch->text(), "");
}

// With Localize.ini removed, the eight designed items stay in the box, so Source Language=7 still
// selects "Russian".
TEST_F(ToolsPageTest, WithoutLocalizeIniTheLanguageBoxesKeepTheirItems) {
  QFile::remove(folder_ + "Localize.ini");
  WriteIni("[Options]\r\nSource Language=7\r\nTarget Language=6\r\n");
  auto form = Start();
  EXPECT_EQ(form->ui.cmbSrceLang->count(), 8);
  EXPECT_EQ(form->ui.cmbSrceLang->currentText(), "Russian");
  EXPECT_EQ(form->FSourceLang, 7);
  EXPECT_EQ(form->FTargetLang, 6);
  EXPECT_EQ(form->ui.pcTwinexMain->tabText(0), "&Documents");  // designed captions
}

// The Italian list given in message 76 names only two languages. The box keeps all eight items and
// replaces only the first ones, so index 7 stays selectable.
TEST_F(ToolsPageTest, ShortLanguageListKeepsEveryLanguageSelectable) {
  std::string ini;
  common::ReadFileBytes((folder_ + "Localize.ini").toStdString(), ini);
  ini += "\r\n[Italian frmTwinex Messages]\r\n76=Inglese\\nFrancese\r\n";
  common::WriteFileBytes((folder_ + "Localize.ini").toStdString(), ini);
  WriteIni("[Options]\r\nLanguage=3\r\nSource Language=7\r\n");
  auto form = Start();
  EXPECT_EQ(form->ui.cmbSrceLang->count(), 8);
  EXPECT_EQ(form->ui.cmbSrceLang->itemText(0), "Inglese");
  EXPECT_EQ(form->ui.cmbSrceLang->currentText(), "Russian");
  EXPECT_EQ(form->FSourceLang, 7);
  EXPECT_EQ(form->LanguageName(7), "");  // the name itself stays empty beyond the message's lines
}

// Help looks for the guide beside the program, that is in the temporary folder here.
TEST_F(ToolsPageTest, HelpOpensTheGuideBesideTheProgramOnlyWhenItIsThere) {
  auto form = Start();
  form->ui.Help1->trigger();  // no guide: nothing opens and nothing is said
  EXPECT_TRUE(services_.shell->opened.isEmpty());
  common::WriteFileBytes((folder_ + "Twinlex User Guide.pdf").toStdString(), "%PDF-1.4\n");
  form->ui.Help1->trigger();
  EXPECT_EQ(services_.shell->opened, QStringList{folder_ + "Twinlex User Guide.pdf"});
  EXPECT_TRUE(services_.boxes->shown.empty());
}

// The term base is created by the first EnsureTermBase call and kept until close, where it is
// released. The first insert returns id 0.
TEST_F(ToolsPageTest, TheTermBaseIsMadeOnFirstUseAndReleasedAtClose) {
  auto form = Start();
  EXPECT_EQ(form->FTermBase, nullptr);
  TTermRecord r(0, 1);
  r.SrceTerm = "a";
  EXPECT_EQ(form->EnsureTermBase().InsertTerm(r), 0);
  EXPECT_EQ(&form->EnsureTermBase(), form->FTermBase.get());
  EXPECT_EQ(form->FTermBase->EntryCount(), 1);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(form->FTermBase, nullptr);
}

// A 1024x700 screen gives one plain message, and start-up then goes on to show the window.
TEST_F(ToolsPageTest, SmallScreenWarnsOnceAndStartsNormally) {
  services_.screen->size = QSize(1024, 700);
  auto form = Start();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Plain);
  EXPECT_TRUE(services_.boxes->shown[0].text.startsWith("Twinlex needs a screen"));
  EXPECT_TRUE(form->isVisible());
}

// A file named "int" stands where the folder must be made, so creating the folder fails and
// FormCreate returns false.
TEST_F(ToolsPageTest, AFailedStartUpDoesNotOverwriteTheOptions) {
  WriteIni("[Options]\r\nMinimum Match Value=40\r\n");
  common::WriteFileBytes((folder_ + "int").toStdString(), "a file where the folder should be");
  auto form = std::make_unique<TfrmTwinex>(services_.Options(folder_));
  EXPECT_FALSE(form->FormCreate());  // fatal: the program ends
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(services_.boxes->shown[0].text, "Cannot create the folder " + folder_ + "int.");
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  EXPECT_FALSE(form->isVisible());
  // No window of any kind is left visible after the failed start.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // Destroying the form after a failed start leaves Twinex.ini byte for byte as it was written
  // before the start.
  form.reset();
  std::string bytes;
  common::ReadFileBytes((folder_ + "Twinex.ini").toStdString(), bytes);
  EXPECT_EQ(bytes, "[Options]\r\nMinimum Match Value=40\r\n");
}

// 2048 bytes of 'z' are no database: the store fails to open, the one message reports it, and
// close still succeeds.
TEST_F(ToolsPageTest, ADeletedDbThatIsNoDatabaseIsReported) {
  common::WriteFileBytes((folder_ + "Deleted.db").toStdString(), std::string(2048, 'z'));
  auto form = Start();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].text, "error 1");
  EXPECT_FALSE(form->FDeletedDb->IsOpen());
  EXPECT_TRUE(form->close());
}

// While FBatchRunning is set, close is refused and no options are written. Once the flag is
// cleared, close succeeds.
TEST_F(ToolsPageTest, CloseIsRefusedWhileTheBatchRuns) {
  auto form = Start();
  form->FBatchRunning = true;
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(QFile::exists(folder_ + "Twinex.ini"));
  form->FBatchRunning = false;
  EXPECT_TRUE(form->close());
}

}  // namespace
}  // namespace twinlex
