// The window-level keys and commands through Qt (offscreen): Esc during the batch, Ctrl+N and Ctrl+P, Ctrl+Z, the
// actions of the Extraction page's buttons, Enter on that page, the page kept during the batch, the Language menu
// picked twice and the variants drop-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/shell/main_form_fixture.h"

namespace twinlex {
namespace {

using testing::MainFormTest;

// Esc with no batch shows nothing. During a batch it ends the batch and shows one plain box whose
// text is msgBatchStopped, localised from the fixture's folder.
TEST_F(MainFormTest, EscStopsOnlyARunningBatch) {
  auto form = Start();
  form->activateWindow();
  // The key clicks here go through the active window, so the test waits for activation and stops
  // if it never comes.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->Pages().tsDocuments->strSrceText->setFocus();
  QTest::keyClick(form->Pages().tsDocuments->strSrceText, Qt::Key_Escape);
  EXPECT_TRUE(services_.boxes->shown.empty());
  // BeginBatch only marks the busy state; no work is running behind it.
  form->Workspace().project.busy.BeginBatch();
  QTest::keyClick(form->Pages().tsDocuments->strSrceText, Qt::Key_Escape);
  EXPECT_FALSE(form->Workspace().project.busy.IsBatchRunning());
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Plain);
  // The expected text comes from a fresh localiser on folder_, so the test does not repeat the
  // wording.
  EXPECT_EQ(services_.boxes->shown[0].text, TLocalizeClass(0, folder_, "frmTwinex").LocalizedMessage(msgBatchStopped));
}

// A source list of three rows on the Extraction page, with Next and Previous enabled.
void FillSourceList(TfrmTwinex& form) {
  // Three candidates, each with two occurrences and one form equal to its own term.
  for (const char* term : {"alpha", "beta", "gamma"}) {
    SemeUnit unit;
    unit.Occurrences = 2;
    unit.Forms = {term};
    form.Workspace().candidates.FSourceCandidates.Add(term, unit);
  }
  // Rows 0, 1 and 2 show the three candidates in the order they were added.
  form.Pages().tsAligner->lstSrceCullaModel->SetRows({0, 1, 2});
  // Tab 1 holds tsAligner. The actions follow their buttons' enabled state, so the buttons are
  // enabled here.
  form.Pages().pcTwinexMain->setTabEnabled(1, true);
  form.Pages().tsAligner->btnMoveNext->setEnabled(true);
  form.Pages().tsAligner->btnMovePrevious->setEnabled(true);
}

// Ctrl+N and Ctrl+P move the current row by one and count one sourceRowClicked each; at the last
// or first row nothing moves and nothing is counted.
TEST_F(MainFormTest, CtrlNAndCtrlPStopAtTheEndsOfTheList) {
  auto form = Start();
  FillSourceList(*form);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTreeView* list = form->Pages().tsAligner->lstSrceCulla;
  list->setCurrentIndex(list->model()->index(2, 0));
  // The keys go to the form, not the list, because they are window-level commands.
  QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);  // last row: nothing
  EXPECT_EQ(list->currentIndex().row(), 2);
  // rowClicks is counted by TTestForm from the Extraction controller's sourceRowClicked signal.
  EXPECT_EQ(form->rowClicks, 0);
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(list->currentIndex().row(), 1);
  EXPECT_EQ(form->rowClicks, 1);
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsAligner);  // the action shows the page
  // After a move the list also holds the focus.
  EXPECT_TRUE(list->hasFocus());
  list->setCurrentIndex(list->model()->index(0, 0));
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);  // first row: nothing
  EXPECT_EQ(list->currentIndex().row(), 0);
  EXPECT_EQ(form->rowClicks, 1);
  // A disabled button disables its action's command; so does the batch.
  form->Pages().tsAligner->btnMoveNext->setEnabled(false);
  // With Next disabled, Ctrl+N leaves the row at 0 where a move would have gone to 1.
  QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(list->currentIndex().row(), 0);
  form->Pages().tsAligner->btnMoveNext->setEnabled(true);
  form->Workspace().project.busy.BeginBatch();
  // btnMoveNextClick is called directly and still does nothing, so the batch check lies in the
  // controller itself and not only in the action.
  form->Extraction().btnMoveNextClick();
  EXPECT_EQ(list->currentIndex().row(), 0);
  // Ends the batch begun above so the form is destroyed out of batch.
  form->Workspace().project.busy.EndBatch();
}

// Ctrl+Z triggers mnuEditUndo once and leaves the text at abc, so the window takes the key before
// QLineEdit's own undo. Ctrl+A is not a menu key, so the box keeps it and selects everything.
TEST_F(MainFormTest, CtrlZIsTheMenuUndoEvenInAnEditBox) {
  auto form = Start();
  int undos = 0;
  QObject::connect(form->Pages().mnuEditUndo, &QAction::triggered, [&] { ++undos; });
  form->Pages().pcTwinexMain->setTabEnabled(1, true);
  form->ShowPage(form->Pages().tsAligner);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->Pages().tsAligner->txtTrgt->setFocus();
  // Typing gives the box an undo history of its own; had the box handled Ctrl+Z, the text would
  // have changed.
  QTest::keyClicks(form->Pages().tsAligner->txtTrgt, "abc");
  QTest::keyClick(form->Pages().tsAligner->txtTrgt, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(form->Pages().tsAligner->txtTrgt->text(), "abc");  // the box's own undo did not run
  QTest::keyClick(form->Pages().tsAligner->txtTrgt, Qt::Key_A,
                  Qt::ControlModifier);  // not a menu key: the box keeps it
  EXPECT_EQ(form->Pages().tsAligner->txtTrgt->selectedText(), "abc");
}

// Triggering actChCase while its button is disabled clicks nothing and keeps the Documents page.
// Once the tab and the button are enabled, it clicks the button once and shows the Extraction
// page.
TEST_F(MainFormTest, ActionsRunOnlyWhenTheirButtonIsEnabled) {
  auto form = Start();
  int clicks = 0;
  QObject::connect(form->Pages().tsAligner->btnChCase, &QPushButton::clicked, [&] { ++clicks; });
  form->Pages().actChCase->trigger();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsDocuments);
  form->Pages().pcTwinexMain->setTabEnabled(1, true);
  form->Pages().tsAligner->btnChCase->setEnabled(true);
  form->Pages().actChCase->trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsAligner);
}

// Return in txtTrgt and keypad Enter in the list both click btnAccepter, but only while it is
// enabled. Keypad Enter is a separate key code from Return, hence the two checks.
TEST_F(MainFormTest, EnterClicksTheDefaultButtonOnTheExtractionPage) {
  auto form = Start();
  FillSourceList(*form);
  int accepted = 0;
  QObject::connect(form->Pages().tsAligner->btnAccepter, &QPushButton::clicked, [&] { ++accepted; });
  form->ShowPage(form->Pages().tsAligner);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->Pages().tsAligner->txtTrgt->setFocus();
  QTest::keyClick(form->Pages().tsAligner->txtTrgt, Qt::Key_Return);
  EXPECT_EQ(accepted, 0);  // disabled
  form->Pages().tsAligner->btnAccepter->setEnabled(true);
  QTest::keyClick(form->Pages().tsAligner->txtTrgt, Qt::Key_Return);
  EXPECT_EQ(accepted, 1);
  form->Pages().tsAligner->lstSrceCulla->setFocus();
  QTest::keyClick(form->Pages().tsAligner->lstSrceCulla, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(accepted, 2);
}

// During a batch a click on tab 2 is refused and the page stays on tsAligner; after EndBatch the
// same click shows tsScanFiche.
TEST_F(MainFormTest, ThePageStaysOnExtractionDuringTheBatch) {
  auto form = Start();
  form->Pages().pcTwinexMain->setTabEnabled(1, true);
  form->ShowPage(form->Pages().tsAligner);
  form->Workspace().project.busy.BeginBatch();
  QTabBar* bar = form->Pages().pcTwinexMain->tabBar();
  // The click lands at the centre of tab 2's rectangle on the tab bar, where a user would click.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsAligner);
  form->Workspace().project.busy.EndBatch();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsScanFiche);
}

// The first pick writes Language as ilGerman. After the file is removed, a second pick of the same
// language writes nothing, so the file stays absent and German stays checked.
TEST_F(MainFormTest, GermanPickedTwiceWritesTheOptionsFileOnce) {
  auto form = Start();
  form->Pages().mnuGerman->trigger();
  // The default of -1 makes a missing key fail the comparison.
  TIniFile ini(folder_ + "Twinex.ini");
  EXPECT_EQ(ini.ReadInteger("Options", "Language", -1), ilGerman);
  EXPECT_TRUE(form->Pages().mnuGerman->isChecked());
  EXPECT_FALSE(form->Pages().mnuEnglish->isChecked());
  // With the file gone, any second write would show as the file coming back.
  QFile::remove(folder_ + "Twinex.ini");
  form->Pages().mnuGerman->trigger();
  EXPECT_FALSE(IniExists());
  EXPECT_TRUE(form->Pages().mnuGerman->isChecked());
}

// FormDeactivate hides the combo box's own popup. processEvents lets the hiding take effect before
// the view's visibility is read.
TEST_F(MainFormTest, DeactivationClosesTheVariantsDropDown) {
  auto form = Start();
  form->Pages().pcTwinexMain->setTabEnabled(1, true);
  form->ShowPage(form->Pages().tsAligner);
  form->Pages().tsAligner->txtSrce->addItems({"term", "terms"});
  form->Pages().tsAligner->txtSrce->showPopup();  // the user's own drop-down
  ASSERT_TRUE(form->Pages().tsAligner->SrceDroppedDown());
  form->FormDeactivate();
  QApplication::processEvents();
  EXPECT_FALSE(form->Pages().tsAligner->txtSrce->view()->isVisible());
}

// SetSrceDroppedDown(true) shows a separate list widget named txtSrceVariants, with no combo
// popup, and the focus stays on the source list. That widget is at most five rows high, and Down
// still moves the list's current row.
TEST_F(MainFormTest, TheProgramOpensTheVariantsWithoutTakingTheFocus) {
  auto form = Start();
  FillSourceList(*form);
  form->ShowPage(form->Pages().tsAligner);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Seven items, more than the five rows shown, so the height bound below is tested with a list
  // that must scroll.
  form->Pages().tsAligner->txtSrce->addItems({"term", "terms", "Term", "TERM", "termes", "terme", "termed"});
  QTreeView* list = form->Pages().tsAligner->lstSrceCulla;
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  form->Pages().tsAligner->SetSrceDroppedDown(true);
  QApplication::processEvents();
  EXPECT_TRUE(form->Pages().tsAligner->SrceDroppedDown());
  EXPECT_TRUE(list->hasFocus());
  auto* variants = form->findChild<QListWidget*>("txtSrceVariants");
  ASSERT_NE(variants, nullptr);
  EXPECT_EQ(variants->count(), 7);
  // Five row heights plus the top and bottom frame is the upper bound for five visible rows.
  EXPECT_LE(variants->height(), 5 * variants->sizeHintForRow(0) + 2 * variants->frameWidth());  // five rows shown
  QTest::keyClick(list, Qt::Key_Down);  // the keys still go to the list
  EXPECT_EQ(list->currentIndex().row(), 1);
  // The row's selection gave the box that row's variants: the seven come back for the rest.
  form->Pages().tsAligner->txtSrce->clear();
  form->Pages().tsAligner->txtSrce->addItems({"term", "terms", "Term", "TERM", "termes", "terme", "termed"});
  // Enter accepts while the list is open (the list closes first); a click picks the item as the user's choice.
  form->Pages().tsAligner->btnAccepter->setEnabled(true);
  // picked starts at -1 so an activation that never comes fails the later comparison.
  int accepted = 0, picked = -1;
  QObject::connect(form->Pages().tsAligner->btnAccepter, &QPushButton::clicked, [&] {
    ++accepted;
    // Checked inside the handler, so it proves the variants list was closed before the click ran.
    EXPECT_FALSE(form->Pages().tsAligner->SrceDroppedDown());
  });
  QObject::connect(form->Pages().tsAligner->txtSrce, &QComboBox::activated, [&](int i) { picked = i; });
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(accepted, 1);
  form->Pages().tsAligner->SetSrceDroppedDown(true);
  QListWidgetItem* second = variants->item(1);
  // A click at the centre of item 1 activates index 1, sets the combo text to terms and closes the
  // list.
  QTest::mouseClick(variants->viewport(), Qt::LeftButton, {}, variants->visualItemRect(second).center());
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(form->Pages().tsAligner->txtSrce->currentText(), "terms");
  EXPECT_FALSE(form->Pages().tsAligner->SrceDroppedDown());
  form->Pages().tsAligner->SetSrceDroppedDown(true);
  // Here the check follows FormDeactivate with no processEvents, so the program-opened list closes
  // at once.
  form->FormDeactivate();
  EXPECT_FALSE(form->Pages().tsAligner->SrceDroppedDown());
}

}  // namespace
}  // namespace twinlex
