// The Extraction page's wiring through Qt (offscreen) over a small aligned pair made here: the colours of the
// lists, the keys and their silence during the batch, the context pane's widget (rendering, selections routed by
// colour, the cut at a line's end), the Documents toolbar, the key preview around a dialog's Esc, and an Extract
// whose engine fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>
#include <stdexcept>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/text_case.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/gui/base/variant_popup.h"
#include "workbench/gui/context/context_pane_view.h"
#include "workbench/gui/extraction/candidate_delegate.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/extraction_page_fake.h"
#include "workbench/tests/support/fake_scanner.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex {
namespace {

using testing::AddCandidate;
using testing::SetAlignedPair;

// The delegate's view of a row, as it paints it.
struct TDelegateProbe : TCandidateDelegate {
  using TCandidateDelegate::initStyleOption;
};

class ExtractionPageTest : public testing::WindowTest {
 protected:
  void Start() {
    form_ = NewForm();
    ASSERT_TRUE(form_->FormCreate());
    ui_ = &form_->Pages();
    page_ = ui_->tsAligner;
  }
  // Started with two scripted engine objects in engines_ (source, then target) in place of the real engine.
  void StartWithFakeEngines() {
    services_.scannerFactory = [this] {
      engines_.push_back(testing::FakeScanner::Create(engineLog_, engines_.empty() ? "src" : "trg"));
      return comlite::ComPtr<cullaro::IScanner>(engines_.back().Get());
    };
    Start();
  }
  // Six aligned lines a side and their candidates, shown as an extraction shows them (not selected yet).
  void Populate() {
    TWorkspace& ws = form_->Workspace();
    SetAlignedPair(ws,
                   {"The data base stores every record.", "A backup of the data base runs at night.",
                    "The server sends each record to the backup.", "Restart the server after the backup.",
                    "The data base system was restored from the backup.", "Every record has a key."},
                   {QString::fromUtf8("La base de données conserve chaque enregistrement."),
                    QString::fromUtf8("Une sauvegarde de la base de données a lieu la nuit."),
                    QString::fromUtf8("Le serveur envoie chaque enregistrement à la sauvegarde."),
                    QString::fromUtf8("Redémarrez le serveur après la sauvegarde."),
                    QString::fromUtf8("Le système de base de données a été restauré depuis la sauvegarde."),
                    QString::fromUtf8("Chaque enregistrement a une clé.")});
    for (const char* term : {"backup", "record", "data base", "server", "data base system"})
      AddCandidate(ws.candidates.FSourceCandidates, ws.documents.SourceText, term);
    for (const char* term : {"sauvegarde", "enregistrement", "base de données", "serveur"})
      AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, QString::fromUtf8(term));
    ui_->tsDocuments->ShowText(TSide::Source, ws.documents.SourceText);
    ui_->tsDocuments->ShowText(TSide::Target, ws.documents.TargetText);
    std::vector<int> rows;
    for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i) rows.push_back(i);
    page_->lstSrceCullaModel->SetRows(rows);
    ws.project.FProjectOpen = true;
    ui_->pcTwinexMain->setTabEnabled(1, true);
    form_->ShowPage(page_);
  }
  // The populated page in the active window, with "Automatically Show Multiple Forms" checked.
  void StartShowingForms() {
    Start();
    ui_->tsTools->chkShowForms->setChecked(true);
    Populate();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  void ClickSourceRow(int row) {
    QTreeView* list = page_->lstSrceCulla;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(page_->lstSrceCullaModel->index(row, 0)).center());
  }
  // The centre of a model position's caret in the pane's viewport.
  QPoint PanePoint(int modelPos) const {
    QTextCursor cursor(page_->stContext->document());
    cursor.setPosition(form_->Context().ContextPane().WidgetPosition(modelPos));
    return page_->stContext->cursorRect(cursor).center();
  }
  void DragInPane(int from, int to) {
    QWidget* viewport = page_->stContext->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, PanePoint(from));
    QMouseEvent move(QEvent::MouseMove, PanePoint(to), viewport->mapToGlobal(PanePoint(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, PanePoint(to));
  }

  std::unique_ptr<TfrmTwinex> form_;
  TWindowUi* ui_ = nullptr;
  TExtractionPage* page_ = nullptr;
  std::shared_ptr<std::vector<std::string>> engineLog_ = std::make_shared<std::vector<std::string>>();
  std::vector<comlite::ComPtr<testing::FakeScanner>> engines_;
};

TEST_F(ExtractionPageTest, BothListsDrawTheTermBaseStates) {
  Start();
  Populate();
  TWorkspace& ws = form_->Workspace();
  ClickSourceRow(2);  // data base: its pairs fill the target list
  ASSERT_GT(page_->lstTrgtCullaModel->rowCount(), 0);
  TDelegateProbe probe;
  struct Case {
    int state;
    QColor colour;  // invalid: the designed colour
    bool italic;
  };
  const Case cases[] = {{0, QColor(), false}, {1, QColor(0, 128, 0), true}, {2, QColor(128, 0, 128), true}};
  for (const Case& c : cases) {
    ws.candidates.FSourceCandidates.Unit(2).TermState = c.state;
    ws.candidates.FPairs.Unit(page_->lstTrgtCullaModel->PairAt(0)).TargetState = c.state;
    for (QTreeView* list : {page_->lstSrceCulla, page_->lstTrgtCulla}) {
      const QModelIndex index = list->model()->index(list == page_->lstSrceCulla ? 2 : 0, 0);
      QStyleOptionViewItem option;
      option.initFrom(list);
      probe.initStyleOption(&option, index);
      const QColor designed = list->palette().color(QPalette::Text);
      EXPECT_EQ(option.palette.color(QPalette::Text), c.colour.isValid() ? c.colour : designed)
          << list->objectName().toStdString() << " state " << c.state;
      EXPECT_EQ(option.font.italic(), c.italic) << list->objectName().toStdString() << " state " << c.state;
    }
  }
  EXPECT_EQ(page_->lstSrceCulla->itemDelegate()->metaObject()->className(), std::string("twinlex::TCandidateDelegate"));
  EXPECT_EQ(page_->lstTrgtCulla->itemDelegate()->metaObject()->className(), std::string("twinlex::TCandidateDelegate"));
}

TEST_F(ExtractionPageTest, ListKeysStepOnceAndTheBatchSilencesTheLists) {
  Start();
  Populate();
  QTreeView* list = page_->lstSrceCulla;
  ClickSourceRow(3);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(page_->SelectedSourceRow(), 4);
  EXPECT_EQ(page_->txtSrce->currentText(), "data base system");

  form_->Workspace().project.busy.BeginBatch();
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Delete, Qt::Key_Home, Qt::Key_PageUp}) {
    QTest::keyClick(list, key);
    EXPECT_EQ(page_->SelectedSourceRow(), 4) << key;
  }
  EXPECT_EQ(page_->SourceRowCount(), 5);
  ClickSourceRow(0);
  EXPECT_EQ(page_->SelectedSourceRow(), 4);
  form_->Extraction().lstSrceCullaColumnClick(0);
  EXPECT_EQ(page_->lstSrceCullaModel->Caption(0), "backup");  // not sorted
  page_->txtTrgt->setText("sauvegarde");
  QTest::keyClicks(page_->txtTrgt, "xyz");
  QTest::keyClicks(page_->txtSrce->lineEdit(), "xyz");
  EXPECT_EQ(page_->txtTrgt->text(), "sauvegarde");
  EXPECT_EQ(page_->txtSrce->currentText(), "data base system");
  // Accept (Enter), Find and a pick among the variants would take or move the row under the batch.
  page_->btnAccepter->setEnabled(true);
  page_->btnAccepter->click();
  EXPECT_FALSE(form_->Workspace().project.FTermBase && form_->Workspace().project.FTermBase->EntryCount() > 0);
  form_->Context().SetSourceBoxText("backup");
  form_->Extraction().btnFindTextClick();
  form_->Extraction().txtSrceClick(0);
  EXPECT_EQ(page_->SelectedSourceRow(), 4);
  form_->Workspace().project.busy.EndBatch();
  QTest::keyClicks(page_->txtTrgt, "s");
  EXPECT_EQ(page_->txtTrgt->text(), "sauvegardes");
}

TEST_F(ExtractionPageTest, VariantsDropDownWithoutTakingTheFocus) {
  StartShowingForms();
  if (HasFatalFailure()) return;
  QTreeView* list = page_->lstSrceCulla;
  ClickSourceRow(1);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);  // data base: data base system holds it
  EXPECT_EQ(page_->txtSrce->count(), 2);
  EXPECT_EQ(page_->txtSrce->itemText(1), "data base system");
  EXPECT_TRUE(page_->txtSrceVariants->DroppedDown());
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_TRUE(page_->Label7->font().bold());
  EXPECT_EQ(page_->Label7->text(), TLocalizeClass(0, folder_, "frmTwinex").LocalizedMessage(msgVariants, {"2"}));
  // Picking the variant shows its row.
  QTest::mouseClick(page_->txtSrceVariants->viewport(), Qt::LeftButton, {},
                    page_->txtSrceVariants->visualItemRect(page_->txtSrceVariants->item(1)).center());
  EXPECT_EQ(page_->SelectedSourceRow(), 4);
  QTest::keyClick(list, Qt::Key_Up);  // server: no variant
  EXPECT_FALSE(page_->txtSrceVariants->DroppedDown());
  EXPECT_FALSE(page_->Label7->font().bold());
}

TEST_F(ExtractionPageTest, FindSelectsTheRowAndUpdatesThePositionLabel) {
  Start();
  Populate();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  const TLocalizeClass messages(0, folder_, "frmTwinex");
  ClickSourceRow(0);
  ASSERT_EQ(page_->lblSrceCulla->text(), messages.LocalizedMessage(msgSourcePosition, {"1/5"}));
  // The user types the beginning of a term into the source box and presses Ctrl+L.
  QLineEdit* box = page_->txtSrce->lineEdit();
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "SERV");
  ASSERT_TRUE(page_->btnFindText->isEnabled());
  QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(page_->SelectedSourceRow(), 3);
  EXPECT_EQ(page_->txtSrce->currentText(), "server");
  EXPECT_EQ(page_->lblSrceCulla->text(), messages.LocalizedMessage(msgSourcePosition, {"4/5"}));
  EXPECT_TRUE(page_->lstSrceCulla->hasFocus());
}

// Delete on the last source row leaves the page as an empty list shows it (as Close leaves it): no position, no
// variants, targets or contexts, Remove and the move buttons off, the page still there; Undo brings the row back
// and shows it as a click does.
TEST_F(ExtractionPageTest, RemovingTheLastRowEmptiesThePageAndUndoShowsItAgain) {
  Start();
  Populate();
  const TLocalizeClass messages(0, folder_, "frmTwinex");
  // "data base" alone in the list: it has a variant, targets and contexts.
  page_->lstSrceCullaModel->SetRows({form_->Workspace().candidates.FSourceCandidates.IndexOf("data base")});
  auto expectShown = [&] {
    EXPECT_EQ(page_->SourceRowCount(), 1);
    EXPECT_EQ(page_->SelectedSourceRow(), 0);
    EXPECT_EQ(page_->lblSrceCulla->text(), messages.LocalizedMessage(msgSourcePosition, {"1/1"}));
    EXPECT_EQ(page_->txtSrce->currentText(), "data base");
    EXPECT_EQ(page_->txtSrce->count(), 2);
    EXPECT_GT(page_->lstTrgtCullaModel->rowCount(), 0);
    EXPECT_FALSE(page_->txtTrgt->text().isEmpty());
    EXPECT_FALSE(form_->Context().ContextPane().Text().isEmpty());
    EXPECT_TRUE(page_->btnRemoveFound->isEnabled());
  };
  ClickSourceRow(0);
  expectShown();

  page_->lstSrceCulla->setFocus();
  QTest::keyClick(page_->lstSrceCulla, Qt::Key_Delete);
  EXPECT_EQ(page_->SourceRowCount(), 0);
  EXPECT_EQ(page_->lblSrceCulla->text(), messages.LocalizedMessage(msgResetSourceList));
  EXPECT_EQ(page_->Label7->text(), messages.LocalizedMessage(msgResetSourceSelection));
  EXPECT_EQ(page_->Label8->text(), messages.LocalizedMessage(msgResetTargetSelection));
  EXPECT_EQ(page_->txtSrce->count(), 0);
  EXPECT_TRUE(page_->txtSrce->currentText().isEmpty());
  EXPECT_TRUE(page_->txtTrgt->text().isEmpty());
  EXPECT_EQ(page_->lstTrgtCullaModel->rowCount(), 0);
  EXPECT_TRUE(form_->Context().ContextPane().Text().isEmpty());
  EXPECT_TRUE(page_->stContext->toPlainText().isEmpty());
  for (QPushButton* b : {page_->btnRemoveFound, page_->btnMoveNext, page_->btnMovePrevious, page_->btnAccepter})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(ui_->pcTwinexMain->isTabEnabled(1));
  EXPECT_FALSE(form_->Workspace().project.FProjectSaved);

  emit ui_->mnuEdit->aboutToShow();
  ASSERT_TRUE(ui_->mnuEditUndo->isEnabled());
  ui_->mnuEditUndo->trigger();
  expectShown();
}

// The variants list opens by itself on every selection of a row with variants (click, keys, the program's own
// selection of a row), never with the focus; Enter accepts the pair whether it is open or not, Esc closes it.
TEST_F(ExtractionPageTest, EnterAcceptsAndEscClosesTheOpenVariantsList) {
  StartShowingForms();
  if (HasFatalFailure()) return;
  TWorkspace& ws = form_->Workspace();
  QTreeView* list = page_->lstSrceCulla;
  TVariantPopup* variants = page_->txtSrceVariants;
  auto entries = [&] { return ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : 0; };

  // Esc closes the list wherever the focus is in the window; nothing else happens.
  ClickSourceRow(2);  // data base, with data base system
  ASSERT_TRUE(variants->DroppedDown());
  EXPECT_EQ(QApplication::focusWidget(), list);
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(variants->DroppedDown());
  EXPECT_EQ(page_->SelectedSourceRow(), 2);
  EXPECT_TRUE(services_.boxes->shown.empty());
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Down);  // the keys open it again
  ASSERT_TRUE(variants->DroppedDown());
  page_->txtTrgt->setFocus();
  QTest::keyClick(page_->txtTrgt, Qt::Key_Escape);
  EXPECT_FALSE(variants->DroppedDown());

  // A row selected as the list's click handler selects it: the list opens; Enter stores the pair. The accepted
  // row stays selected and is shown again, with its list open.
  ui_->tsTools->chkDeleteAdd->setChecked(false);
  ui_->tsTools->chkGotoFirst->setChecked(false);
  list->setCurrentIndex(page_->lstSrceCullaModel->index(2, 0));
  form_->Extraction().lstSrceCullaClick();
  ASSERT_TRUE(variants->DroppedDown());
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_EQ(entries(), 1);
  EXPECT_EQ(LowerSimple(ws.project.FTermBase->SelectTerm(0)->SrceTerm), "data base");
  EXPECT_EQ(LowerSimple(ws.project.FTermBase->SelectTerm(0)->TrgtTerm), QString::fromUtf8("base de données"));
  EXPECT_EQ(page_->SelectedSourceRow(), 2);
  EXPECT_TRUE(variants->DroppedDown());
  // With the focus in the target box, Enter (of the keypad) accepts too.
  page_->txtTrgt->setFocus();
  QTest::keyClick(page_->txtTrgt, Qt::Key_Enter);
  EXPECT_EQ(entries(), 2);
}

// The list belongs to the box on the Extraction page: it follows the window and goes with the page.
TEST_F(ExtractionPageTest, TheVariantsListFollowsTheWindowAndClosesWithThePage) {
  StartShowingForms();
  if (HasFatalFailure()) return;
  TVariantPopup* variants = page_->txtSrceVariants;
  auto below = [&] { return page_->txtSrce->mapToGlobal(QPoint(0, page_->txtSrce->height())); };
  ClickSourceRow(2);
  ASSERT_TRUE(variants->DroppedDown());
  EXPECT_EQ(variants->pos(), below());
  form_->move(form_->pos() + QPoint(40, 30));
  EXPECT_TRUE(QTest::qWaitFor([&] { return variants->pos() == below(); })) << variants->pos().x() << "," << below().x();
  form_->resize(form_->width() + 200, form_->height() + 100);  // the page lays the box out anew
  EXPECT_TRUE(QTest::qWaitFor([&] { return variants->pos() == below(); })) << variants->pos().x() << "," << below().x();
  EXPECT_TRUE(variants->DroppedDown());

  form_->ShowPage(ui_->tsTools);
  EXPECT_FALSE(variants->DroppedDown());
  form_->ShowPage(page_);
  ClickSourceRow(2);
  ASSERT_TRUE(variants->DroppedDown());
  form_->showMinimized();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !variants->DroppedDown(); }));
}

// Showing the variants pumps the window's messages in the middle of a selection: what runs then may select
// again, or fail.
TEST_F(ExtractionPageTest, ASelectionInsideASelectionOnlyResetsThePaneAndAFailedOneLeavesTheNextWorking) {
  Start();
  ui_->tsTools->chkShowForms->setChecked(true);
  Populate();
  TWorkspace& ws = form_->Workspace();
  const QString designed = TLocalizeClass(0, folder_, "frmTwinex").LocalizedMessage(msgSourceSelection);

  int nested = 0;
  services_.screen->onProcessMessages = [&] {
    if (!ws.project.busy.IsSelecting() || nested++ > 0) return;
    const int targets = page_->lstTrgtCullaModel->rowCount();
    ASSERT_GT(targets, 0);
    form_->Extraction().SelectSourceCandidate();
    EXPECT_TRUE(ws.project.busy.IsSelecting());
    EXPECT_EQ(form_->Context().ContextPane().Length(), 0);
    EXPECT_EQ(page_->Label7->text(), designed);
    EXPECT_FALSE(page_->Label7->font().bold());
    EXPECT_EQ(page_->lstTrgtCullaModel->rowCount(), targets);  // nothing ranked again
    EXPECT_EQ(page_->txtSrce->count(), 2);
  };
  ClickSourceRow(2);  // data base, with data base system as its variant
  EXPECT_EQ(nested, 1);
  EXPECT_FALSE(ws.project.busy.IsSelecting());
  EXPECT_EQ(page_->txtSrce->currentText(), "data base");

  services_.screen->onProcessMessages = [&] {
    if (ws.project.busy.IsSelecting()) throw std::runtime_error("pumping failed");
  };
  ClickSourceRow(3);
  ClickSourceRow(2);
  ASSERT_FALSE(services_.boxes->shown.empty());
  EXPECT_EQ(services_.boxes->shown.back().text, "pumping failed");
  EXPECT_FALSE(ws.project.busy.IsSelecting());

  services_.screen->onProcessMessages = nullptr;
  ClickSourceRow(3);  // server: selected and ranked as ever
  EXPECT_EQ(page_->txtSrce->currentText(), "server");
  ASSERT_GT(page_->lstTrgtCullaModel->rowCount(), 0);
  EXPECT_EQ(ws.candidates.FPairs.TargetTerm(page_->lstTrgtCullaModel->PairAt(0)), "serveur");
}

TEST_F(ExtractionPageTest, APaneSelectionGoesToTheBoxOfItsColourAndStopsAtTheLineEnd) {
  Start();
  Populate();
  ClickSourceRow(1);  // record: three units pair it with enregistrement
  const TContextPane& pane = form_->Context().ContextPane();
  ASSERT_EQ(pane.Lines().size(), 9);
  // The widget shows the model's lines, block for line.
  QTextDocument* document = page_->stContext->document();
  for (int i = 0; i < pane.Lines().size(); ++i) EXPECT_EQ(document->findBlockByNumber(i).text(), pane.Lines()[i]);

  // Some navy words of the top block go to the target box, exactly and trimmed.
  const int chaque = static_cast<int>(pane.Text().indexOf("chaque enregistrement"));
  DragInPane(chaque - 1, chaque + 6);
  EXPECT_EQ(pane.SelText(), " chaque");
  EXPECT_EQ(page_->txtTrgt->text(), "chaque");
  EXPECT_EQ(page_->stContext->textCursor().selectedText(), " chaque");
  // Maroon words go to the source box.
  const int sends = static_cast<int>(pane.Text().indexOf("sends each"));
  DragInPane(sends, sends + 10);
  EXPECT_EQ(page_->txtSrce->currentText(), "sends each");
  EXPECT_TRUE(page_->btnChCase->isEnabled());  // txtSrceChange ran
  // A drag over the line break ends right after it: the box takes the line's end only.
  const int restart = static_cast<int>(pane.Text().indexOf("backup.", sends));
  DragInPane(restart, restart + 20);
  EXPECT_TRUE(pane.SelText().startsWith("backup.") && !pane.SelText().contains(u'\n')) << pane.SelText().toStdString();
  EXPECT_EQ(page_->txtSrce->currentText(), "backup.");
  EXPECT_EQ(page_->stContext->textCursor().selectedText(), "backup.");
  // The caret after a break maps to the model position after its CR LF.
  QTest::mouseClick(page_->stContext->viewport(), Qt::LeftButton, {}, PanePoint(pane.Lines()[0].size() + 2));
  EXPECT_EQ(pane.SelStart(), pane.Lines()[0].size() + 2);
  EXPECT_EQ(pane.SelLength(), 0);
}

TEST_F(ExtractionPageTest, TheDocumentsToolbarWorksInCanonicalPositions) {
  Start();
  Populate();
  TWorkspace& ws = form_->Workspace();
  TDocumentsPage& docs = *ui_->tsDocuments;
  // Slope sync: the caret in the source's third line selects that unit's target segment.
  const int server = static_cast<int>(ws.documents.SourceText.indexOf("server sends"));
  docs.SelectRange(TSide::Source, server, 0);
  docs.btnSlopeSync->click();
  const TSegment& target = ws.alignment.FTargetSegments()[2];
  EXPECT_EQ(docs.Selection(TSide::Target), std::make_pair(target.StartPos - 1, target.Length));
  EXPECT_EQ(docs.strTrgtText->textCursor().selectedText(),
            ws.documents.TargetText.mid(target.StartPos - 1, target.Length));
  EXPECT_EQ(docs.Selection(TSide::Source).second, ws.alignment.FSourceSegments()[2].Length);

  // A block of the user's own from the two selections, flagged from the start.
  docs.SelectRange(TSide::Source, server, 6);  // "server"
  docs.SelectRange(TSide::Target, static_cast<int>(ws.documents.TargetText.indexOf("serveur envoie")), 7);
  docs.cmdAddContext->click();
  EXPECT_EQ(ui_->pcTwinexMain->currentWidget(), page_);
  const QStringList lines = form_->Context().ContextPane().Lines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[1], QStringLiteral("+[EN]\u00A0server"));
  EXPECT_EQ(lines[2], QStringLiteral("+[FR]\u00A0serveur"));
  EXPECT_EQ(page_->stContext->document()->findBlockByNumber(1).text(), lines[1]);

  // Show the entry in the documents: the first occurrence of each box's text, whatever its case.
  form_->Context().SetSourceBoxText("SERVER");
  page_->txtTrgt->setText("Serveur");
  ASSERT_TRUE(page_->btnFullText->isEnabled());
  page_->btnFullText->click();
  EXPECT_EQ(ui_->pcTwinexMain->currentWidget(), ui_->tsDocuments);
  EXPECT_EQ(docs.strSrceText->textCursor().selectedText(), "server");
  EXPECT_EQ(docs.Selection(TSide::Source).first, server);
  EXPECT_EQ(docs.strTrgtText->textCursor().selectedText(), "serveur");
  // The next occurrence in both documents, as a whole word.
  docs.btnNextContext->click();
  EXPECT_EQ(docs.Selection(TSide::Source).first, static_cast<int>(ws.documents.SourceText.indexOf("server after")));
  EXPECT_EQ(docs.Selection(TSide::Target).first, static_cast<int>(ws.documents.TargetText.indexOf("serveur après")));
}

TEST_F(ExtractionPageTest, AnEscThatClosesADialogDoesNotStopTheBatch) {
  Start();
  Populate();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  page_->lstSrceCulla->setFocus();
  QDialog dialog;  // another window, as the new-entry dialog is
  QLineEdit* edit = new QLineEdit(&dialog);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  edit->setFocus();
  form_->Workspace().project.busy.BeginBatch();
  // Esc goes down in the dialog, which closes, and comes up in the main window.
  QTest::keyPress(edit, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  ASSERT_EQ(QApplication::focusWidget(), page_->lstSrceCulla);
  QTest::keyRelease(page_->lstSrceCulla, Qt::Key_Escape);
  EXPECT_TRUE(form_->Workspace().project.busy.IsBatchRunning());
  EXPECT_TRUE(services_.boxes->shown.empty());
  // Pressed and released in the main window, it stops the batch.
  page_->lstSrceCulla->setFocus();
  QTest::keyClick(page_->lstSrceCulla, Qt::Key_Escape);
  EXPECT_FALSE(form_->Workspace().project.busy.IsBatchRunning());
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
}

TEST_F(ExtractionPageTest, AnExtractThatFailsPutsTheWindowBack) {
  StartWithFakeEngines();
  ASSERT_EQ(engines_.size(), 2u);
  TWorkspace& ws = form_->Workspace();
  SetAlignedPair(ws, {"The solar panel.", "The solar panel again."}, {"Le panneau solaire.", "Encore."});
  ui_->tsDocuments->ShowText(TSide::Source, ws.documents.SourceText);
  ui_->tsDocuments->ShowText(TSide::Target, ws.documents.TargetText);
  ASSERT_FALSE(ui_->tsDocuments->btnTwinlex->isHidden());
  // While the source text is scanned, its wait label and bar show and the menus are frozen.
  bool scanning = false, barShown = false, menusFrozen = true;
  engines_[0]->progress = {{0, 0}, {5, 10}};
  engines_[0]->duringScan = [&] {
    scanning = true;
    barShown = !ui_->tsDocuments->prSrce->isHidden() && !ui_->tsDocuments->Label10->isHidden();
    for (QMenu* menu : {ui_->mnuFichiers, ui_->mnuProjets, ui_->mnuTerminology, ui_->mnuEdit})
      menusFrozen = menusFrozen && !menu->menuAction()->isEnabled();
    menusFrozen = menusFrozen && !ui_->mnuOuvrirProjet->isEnabled() && !ui_->mnuEnglish->isEnabled();
  };
  engines_[1]->failures["LoadStopList"] = "Cannot open file fr_stemrules.txt";
  ui_->tsDocuments->btnTwinlex->click();
  EXPECT_TRUE(scanning);
  EXPECT_TRUE(barShown);
  EXPECT_TRUE(menusFrozen);
  EXPECT_EQ(ui_->tsDocuments->prSrce->maximum(), 10);
  EXPECT_EQ(ui_->tsDocuments->prSrce->value(), 5);
  // The engine's text is shown; the window is as before the command, ready for another try.
  ASSERT_FALSE(services_.boxes->shown.empty());
  EXPECT_EQ(services_.boxes->shown.back().kind, TMsgKind::Error);
  EXPECT_EQ(services_.boxes->shown.back().text, "Cannot open file fr_stemrules.txt");
  EXPECT_FALSE(ws.project.busy.IsLoading());
  EXPECT_FALSE(ws.project.FProjectOpen);
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->tsDocuments->Label10, ui_->tsDocuments->Label11,
                                                    ui_->tsDocuments->prSrce, ui_->tsDocuments->prTrgt})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  for (QMenu* menu : {ui_->mnuFichiers, ui_->mnuProjets, ui_->mnuTerminology, ui_->mnuEdit})
    EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
  EXPECT_TRUE(ui_->mnuImportFiles->isEnabled());
  EXPECT_FALSE(ui_->tsDocuments->btnTwinlex->isHidden());
  EXPECT_EQ(page_->SourceRowCount(), 0);
  EXPECT_TRUE(ui_->tsTools->grpCullaOptions->isEnabled());
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);  // the alignment stays
}

// A result database that someone removed before the window read it is said in the interface language, instead
// of an Extraction page without a candidate.
TEST_F(ExtractionPageTest, AResultRemovedBeforeItIsReadIsSaid) {
  StartWithFakeEngines();
  ASSERT_EQ(engines_.size(), 2u);
  TWorkspace& ws = form_->Workspace();
  SetAlignedPair(ws, {"The solar panel."}, {"Le panneau solaire."});
  ui_->tsDocuments->ShowText(TSide::Source, ws.documents.SourceText);
  ui_->tsDocuments->ShowText(TSide::Target, ws.documents.TargetText);
  const QString file = dir_.path() + QStringLiteral("/FAMW0.DB");
  QFile(file).open(QIODevice::WriteOnly);
  engines_[0]->dbName = engines_[1]->dbName = ToU16(file);
  engines_[0]->onCall = [&](const std::string& member) {
    if (member == "Clear") QFile::remove(file);
  };
  ui_->tsDocuments->btnTwinlex->click();
  ASSERT_FALSE(services_.boxes->shown.empty());
  EXPECT_EQ(services_.boxes->shown.back().kind, TMsgKind::Error);
  EXPECT_EQ(services_.boxes->shown.back().text,
            TLocalizeClass(0, folder_, "frmTwinex").LocalizedMessage(msgResultGone, {file}));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_FALSE(ws.project.FProjectOpen);
  EXPECT_FALSE(ui_->tsDocuments->btnTwinlex->isHidden());
  engines_[0]->onCall = nullptr;
}

TEST_F(ExtractionPageTest, TheWindowRefusesToCloseWhileExtractRuns) {
  StartWithFakeEngines();
  TWorkspace& ws = form_->Workspace();
  SetAlignedPair(ws, {"The solar panel."}, {"Le panneau solaire."});
  ui_->tsDocuments->ShowText(TSide::Source, ws.documents.SourceText);
  ui_->tsDocuments->ShowText(TSide::Target, ws.documents.TargetText);
  bool refused = false;
  engines_[0]->duringScan = [&] { refused = !form_->close(); };
  engines_[1]->failures["ScanText"] = "stop here";
  ui_->tsDocuments->btnTwinlex->click();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(form_->isVisible());
}

// A message box over the window (Close's save question, an error) must not lie under the dropped list.
TEST_F(ExtractionPageTest, TheVariantsListClosesWhenAModalWindowOpens) {
  StartShowingForms();
  if (HasFatalFailure()) return;
  TVariantPopup* variants = page_->txtSrceVariants;
  ClickSourceRow(2);
  ASSERT_TRUE(variants->DroppedDown());
  QDialog question(form_.get());
  question.setWindowModality(Qt::ApplicationModal);
  question.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !variants->DroppedDown(); }));
  question.hide();
  ClickSourceRow(3);
  ClickSourceRow(2);
  EXPECT_TRUE(variants->DroppedDown());
}

}  // namespace
}  // namespace twinlex
