// The Extraction area: Extract, reading the engines' results, the candidate lists and the pairs.
//
// Invariants a maintainer must keep:
// - The list views show the workspace through TSourceListModel / TTargetListModel, whose rows are indexes into
//   FSourceCandidates and FPairs. Both views are emptied before either list is replaced (LoadEngineResults and
//   RankTargets do it through ClearCandidateViews and SelectSourceCandidate), so no row names a released entry.
// - SelectSourceCandidate runs once at a time (FSelecting, restored on every path); the batch creation calls it
//   too, and the list commands (keys, clicks, sorting) do nothing while the batch runs, since the batch walks the
//   rows by index.
// - While Extract runs the progress handlers pump window messages: the menus Files, Project, Terminology and
//   Edit are frozen meanwhile (Files stays disabled after a successful extraction) and the window refuses to
#include "workbench/gui/extraction/extraction_controller.h"

//   close (FLoading).
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <optional>

#include "workbench/core/context/selection_boxes.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/extraction/extraction.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/core/settings/main_layout.h"
#include "workbench/gui/base/command_support.h"
#include "workbench/gui/base/variant_popup.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/extraction/page_extraction.h"

namespace twinlex {

namespace {

// The window's part in Extract.
class TExtractionUi : public IExtractionUi {
 public:
  TExtractionUi(TRoom& room, TExtractionController& extraction, TExtractionPage& page, IDocumentPanes& documents,
                IOptionsLink& optionsLink)
      : room_(room),
        extraction_(extraction),
        page_(page),
        documents_(documents),
        optionsLink_(optionsLink),
        ui_(room.ui),
        options_(room.options) {}

  void ExtractionStarting() override {
    documents_.SetExtractButtonVisible(false);
    freeze_.emplace(std::vector<QMenu*>{ui_.mnuFichiers, ui_.mnuProjets, ui_.mnuTerminology, ui_.mnuEdit});
    options_.screen->SetCursor(TCursor::AppStart);
  }
  bool AlignDocuments() override { return documents_.AlignDocuments(); }
  void ShowScanWait(TSide side, bool visible) override {
    documents_.ShowScanWait(side, visible, room_.localizer->LocalizedMessage(msgSourceWait));
    room_.window.repaint();
  }
  void ScanProgress(TSide side, int meter, int max) override {
    if (side == TSide::Source)
      extraction_.scSrceProgressEvent(meter, max);
    else
      extraction_.scTrgtProgressEvent(meter, max);
  }
  void AppendToDocLabel(TSide side, const QString& suffix) override { documents_.AppendToDocumentLabel(side, suffix); }
  void ClearCandidateViews() override {
    page_.lstSrceCullaModel->Clear();
    page_.lstTrgtCullaModel->Clear();
  }
  void ShowSourceRows(std::vector<int> rows) override { page_.lstSrceCullaModel->SetRows(std::move(rows)); }
  void ShowExtractionPage() override {
    ui_.pcTwinexMain->setTabEnabled(ui_.pcTwinexMain->indexOf(&page_), true);
    room_.showPage(&page_);
    if (page_.SourceRowCount() > 0) {
      page_.lstSrceCulla->setCurrentIndex(page_.lstSrceCullaModel->index(0, 0));
      extraction_.lstSrceCullaClick();
    }
    page_.lstSrceCulla->setFocus();
  }
  void ExtractionFinished() override {
    // The extraction options stay frozen while the project is open; the menu Files until it is closed.
    optionsLink_.EnableExtractionGroup(false);
    options_.screen->SetCursor(TCursor::Default);
    documents_.SetProjectToolsVisible(true);
    page_.btnFindText->setEnabled(true);
    page_.btnMoveNext->setEnabled(true);
    page_.btnMovePrevious->setEnabled(true);
    if (freeze_) {
      freeze_->Keep(ui_.mnuFichiers);
      freeze_.reset();
    }
  }
  void ExtractionFailed() override {
    options_.screen->SetCursor(TCursor::Default);
    documents_.HideScanWaits();
    freeze_.reset();
    documents_.PanesChanged();
  }

 private:
  TRoom& room_;
  TExtractionController& extraction_;
  TExtractionPage& page_;
  IDocumentPanes& documents_;
  IOptionsLink& optionsLink_;
  TSharedUi& ui_;
  const TStartupOptions& options_;
  std::optional<TMenuFreeze> freeze_;
};

// Label7's caption in its font; the label grows to show the whole caption (message 14 in bold is longer than
// the designed label).
void SetSelectionLabel(QLabel* label, const QString& caption, int points, bool bold) {
  QFont font = label->font();
  font.setPointSize(points);
  font.setBold(bold);
  label->setFont(font);
  SetVclCaption(label, caption);
  label->adjustSize();
}

// The items of txtSrce, the first one selected (none: no item and no text), set without change events.
void SetSourceItems(QComboBox* box, const QStringList& items) {
  const QSignalBlocker block(box);
  if (box->count() == items.size()) {
    for (int k = 0; k < items.size(); ++k) box->setItemText(k, items[k]);
  } else {
    box->clear();
    box->addItems(items);
  }
  box->setCurrentIndex(items.isEmpty() ? -1 : 0);
  box->setEditText(items.isEmpty() ? QString() : items.front());
}

}  // namespace

TExtractionController::TExtractionController(TRoom& room, TExtractionPage& page, IDocumentPanes& documents,
                                             IOptionsLink& options)
    : TRoomController(room), page_(page), documents_(documents), optionsLink_(options) {}

void TExtractionController::Connect() {
  TExtractionPage& page = page_;
  page.UseCandidateModels(ws);
  connect(page.btnMoveNext, &QPushButton::clicked, this, Slot([this] { btnMoveNextClick(); }));
  connect(page.btnMovePrevious, &QPushButton::clicked, this, Slot([this] { btnMovePreviousClick(); }));
  connect(page.btnFindText, &QPushButton::clicked, this, Slot([this] { btnFindTextClick(); }));
  connect(page.txtSrce, &QComboBox::activated, this, Slot([this](int item) { txtSrceClick(item); }));
  ws.scSrce.OnProgressEvent = [this](int meter, int max) { scSrceProgressEvent(meter, max); };
  ws.scTrgt.OnProgressEvent = [this](int meter, int max) { scTrgtProgressEvent(meter, max); };

  // Every row the user chooses is selected as a click selects it: a click, a key of the list's own (Page Up,
  // Page Down, Home, End, type-ahead; Up and Down are the list's commands below), a drag of the mouse.
  connect(page.lstSrceCulla, &TCandidateListView::rowChosen, this, Slot([this] { lstSrceCullaClick(); }));
  connect(page.lstTrgtCulla, &TCandidateListView::rowChosen, this, Slot([this] { lstTrgtCullaClick(); }));
  connect(page.lstSrceCulla->header(), &QHeaderView::sectionClicked, this,
          Slot([this](int column) { lstSrceCullaColumnClick(column); }));
  connect(page.btnRemoveFound, &QPushButton::clicked, this, Slot([this] { btnRemoveFoundClick(); }));
  connect(ui.mnuEdit, &QMenu::aboutToShow, this, Slot([this] { mnuEditClick(); }));
  // A shortcut reaches Undo without the menu being opened: the command itself checks that there is something
  // to undo, so the item is enabled again whenever the menu closes.
  connect(ui.mnuEdit, &QMenu::aboutToHide, this, [this] { ui.mnuEditUndo->setEnabled(true); });
  connect(ui.mnuEditUndo, &QAction::triggered, this, Slot([this] { mnuEditUndoClick(); }));
  new TExitFilter(page.lstSrceCulla, [this] { Guarded([&] { lstSrceCullatExit(); }); });

  // The list's keys are its commands; while the batch runs the user cannot move the list at all.
  new TEventHook(page.lstSrceCulla, [this](QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    bool consumed = false;
    Guarded([&] { consumed = lstSrceCullaBakKeyDown(key); });
    return consumed || (ws.project.busy.IsBatchRunning() && key != Qt::Key_Escape);
  });
  for (QTreeView* list : {page.lstSrceCulla, page.lstTrgtCulla}) {
    new TEventHook(list->viewport(), [this](QEvent* event) {
      // The type first: the hook also sees the events of the window's destruction, when ws is gone.
      const QEvent::Type type = event->type();
      return (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
              type == QEvent::MouseButtonDblClick) &&
             ws.project.busy.IsBatchRunning();
    });
  }
  // Characters typed into the selection boxes are discarded while the batch runs.
  for (QWidget* box : std::initializer_list<QWidget*>{page.txtSrce->lineEdit(), page.txtTrgt}) {
    new TEventHook(box, [this](QEvent* event) {
      return event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty() &&
             ws.project.busy.IsBatchRunning();
    });
  }
}

void TExtractionController::btnTwinlexClick() {
  TExtractionUi extractionUi(room_, *this, page_, documents_, optionsLink_);
  const TExtractSettings settings =
      TExtractSettings::FromControls(optionsLink_.OptionControls(), LanguageNames(*FLocalizer));
  try {
    twinlex::btnTwinlexClick(ws, settings, extractionUi);
  } catch (const EResultGone& e) {
    // Said in the interface language; the core's own English text only when the message is missing.
    throw std::runtime_error(
        FLocalizer->LocalizedMessageOr(msgResultGone, {e.FileName}, QString::fromUtf8(e.what())).toStdString());
  }
}

void TExtractionController::scSrceProgressEvent(int meter, int max) {
  documents_.ScanProgress(TSide::Source, meter, max);
  options_.screen->ProcessMessages();
}

void TExtractionController::scTrgtProgressEvent(int meter, int max) {
  documents_.ScanProgress(TSide::Target, meter, max);
  options_.screen->ProcessMessages();
}

void TExtractionController::SelectSourceCandidate() {
  TExtractionPage& page = page_;
  context_->ClearPane();
  const QString selectionCaption = FLocalizer->LocalizedMessage(msgSourceSelection);
  SetSelectionLabel(page.Label7, selectionCaption, 9, false);
  if (ws.project.busy.IsSelecting()) {
    context_->RenderPane();
    return;
  }
  const auto selecting = ws.project.busy.Selecting();
  // txtSrce is emptied here and given its items below; nothing reads it in between, so its rows are replaced
  // in place (the batch shows one item a row, thousands of times).
  page.lstTrgtCullaModel->Clear();
  // The target box goes with the target list: a row without targets shows none, and Accept cannot take the
  // previous row's target for it.
  page.txtTrgt->clear();
  const int row = page.SelectedSourceRow();
  if (row < 0) {
    SetSourceItems(page.txtSrce, {});
    context_->RenderPane();
    return;
  }

  // The term and its variants: longer terms that hold it, and terms of the same forms.
  const QString term = page.lstSrceCullaModel->Caption(row);
  const int i = ws.candidates.FSourceCandidates.IndexOf(term);
  SetSourceItems(page.txtSrce, SourceVariants(ws.candidates.FSourceCandidates, term, ws.project.busy.IsBatchRunning()));

  if (i >= 0) {
    if (std::optional<std::vector<int>> rows = RankTargets(ws, i, optionsLink_.RankSettings()))
      page.lstTrgtCullaModel->SetRows(std::move(*rows));
  }
  if (page.lstTrgtCullaModel->rowCount() > 0) {
    page.lstTrgtCulla->setCurrentIndex(page.lstTrgtCullaModel->index(0, 0));
    context_->ShowPairContexts();
  }

  // The selection takes the capitalisation of its first context.
  if (!optionsLink_.KeepLower()) {
    if (const std::optional<QString> form =
            CapitalisationFromContext(context_->PaneText(), page.txtSrce->currentText())) {
      const QSignalBlocker block(page.txtSrce);
      page.txtSrce->setItemText(0, *form);
      page.txtSrce->setCurrentIndex(0);
    }
  }

  const int n = page.txtSrce->count();
  if (n >= 2) {
    SetSelectionLabel(page.Label7, FLocalizer->LocalizedMessage(msgVariants, {QString::number(n)}), 10, true);
    if (optionsLink_.ShowForms() && ui.pcTwinexMain->currentWidget() == &page) {
      page.txtSrce->setMaxVisibleItems(std::min(n, 5));
      page.SetSrceDroppedDown(true);
    }
  } else {
    SetSelectionLabel(page.Label7, selectionCaption, 9, false);
    page.SetSrceDroppedDown(false);
  }
  context_->SourceBoxChanged();
  // The searches leave the pane's selection on the last term found; the pane shows only the caret there, as a
  // rich edit that hides its selection while it has no focus.
  context_->CollapsePaneSelection();
  context_->RenderPane();
}

void TExtractionController::lstSrceCullaClick() {
  emit sourceRowClicked();
  TExtractionPage& page = page_;
  if (ws.project.busy.IsBatchRunning() || page.SelectedSourceRow() < 0) return;
  page.btnRemoveFound->setEnabled(true);
  page.btnMovePrevious->setEnabled(true);
  page.btnMoveNext->setEnabled(true);
  SelectSourceCandidate();
  ShowSourcePosition();
  const int row = page.SelectedSourceRow();
  if (row >= 0) page.lstSrceCulla->scrollTo(page.lstSrceCullaModel->index(row, 0));
}

void TExtractionController::ShowSourcePosition() {
  TExtractionPage& page = page_;
  page.lblSrceCulla->setTextFormat(Qt::PlainText);
  page.lblSrceCulla->setText(FLocalizer->LocalizedMessage(
      msgSourcePosition, {SourcePositionText(page.SelectedSourceRow(), page.SourceRowCount())}));
}

void TExtractionController::lstTrgtCullaClick() {
  TExtractionPage& page = page_;
  if (ws.project.busy.IsBatchRunning() || !page.lstTrgtCulla->currentIndex().isValid()) return;
  context_->ClearPane();
  context_->ShowPairContexts();
}

void TExtractionController::btnRemoveFoundClick() {
  TExtractionPage& page = page_;
  const std::optional<int> next = page.lstSrceCullaModel->RemoveRow(page.SelectedSourceRow());
  if (!next) return;
  if (*next < 0) {
    // The last row went: nothing of it stays on the page (Undo brings it back and shows it).
    page.lstSrceCulla->setCurrentIndex(QModelIndex());
    ShowEmptySourceList();
    return;
  }
  page.lstSrceCulla->setCurrentIndex(page.lstSrceCullaModel->index(*next, 0));
  context_->SetSourceText(QString());
  page.txtTrgt->clear();
  lstSrceCullaClick();
}

void TExtractionController::mnuEditClick() { ui.mnuEditUndo->setEnabled(page_.lstSrceCullaModel->CanUndo()); }

void TExtractionController::mnuEditUndoClick() {
  TExtractionPage& page = page_;
  const std::optional<int> row = page.lstSrceCullaModel->Undo();
  if (!row) return;
  page.lstSrceCulla->setCurrentIndex(page.lstSrceCullaModel->index(*row, 0));
  lstSrceCullaClick();
}

void TExtractionController::lstSrceCullatExit() { page_.btnRemoveFound->setEnabled(page_.SelectedSourceRow() >= 0); }

void TExtractionController::lstSrceCullaColumnClick(int column) {
  if (ws.project.busy.IsBatchRunning()) return;  // the batch walks the rows in their order
  TExtractionPage& page = page_;
  page.lstSrceCullaModel->SortByColumn(column);
  if (page.lstSrceCulla->currentIndex().isValid()) page.lstSrceCulla->scrollTo(page.lstSrceCulla->currentIndex());
}

bool TExtractionController::lstSrceCullaBakKeyDown(int key) {
  if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_Delete) return false;
  if (ws.project.busy.IsBatchRunning()) return true;
  if (key == Qt::Key_Down)
    btnMoveNextClick();
  else if (key == Qt::Key_Up)
    btnMovePreviousClick();
  else
    btnRemoveFoundClick();
  return true;
}

void TExtractionController::ShowSourceCandidates(const std::vector<int>& rows) {
  page_.lstSrceCullaModel->SetRows(rows);
}

void TExtractionController::ClearTargetCandidates() { page_.lstTrgtCullaModel->Clear(); }

void TExtractionController::MoveSourceRow(int row) {
  if (row < 0) return;
  QTreeView* list = page_.lstSrceCulla;
  const QModelIndex index = list->model()->index(row, 0);
  list->setCurrentIndex(index);
  lstSrceCullaClick();
  list->scrollTo(index);
  list->setFocus();
}

void TExtractionController::btnMoveNextClick() {
  MoveSourceRow(NextRowIndex(page_.SelectedSourceRow(), page_.SourceRowCount(), ws.project.busy.IsBatchRunning()));
}

void TExtractionController::btnMovePreviousClick() {
  MoveSourceRow(PreviousRowIndex(page_.SelectedSourceRow(), page_.SourceRowCount(), ws.project.busy.IsBatchRunning()));
}

void TExtractionController::btnFindTextClick() {
  if (ws.project.busy.IsBatchRunning()) return;  // the batch owns the selected row
  TExtractionPage& page = page_;
  const int row = FindSourceRow(
      page.SourceRowCount(), [&](int r) { return page.lstSrceCullaModel->Caption(r); }, page.txtSrce->currentText());
  if (row < 0) return;
  const QModelIndex index = page.lstSrceCullaModel->index(row, 0);
  page.lstSrceCulla->setCurrentIndex(index);
  page.lstSrceCulla->scrollTo(index);
  SelectSourceCandidate();
  ShowSourcePosition();  // the label follows every selection of a row
  page.lstSrceCulla->setFocus();
}

void TExtractionController::txtSrceClick(int item) {
  if (ws.project.busy.IsBatchRunning()) return;  // the batch owns the selected row
  TExtractionPage& page = page_;
  QStringList items;
  for (int i = 0; i < page.txtSrce->count(); ++i) items.append(page.txtSrce->itemText(i));
  const TSourceClick click = SourceBoxClicked(ui.pcTwinexMain->currentWidget() == &page, page.SrceDroppedDown(), items,
                                              item, ws.candidates.FSourceCandidates, page.SourceRowCount(),
                                              [&](int r) { return page.lstSrceCullaModel->Caption(r); });
  if (click.DropDownCount >= 0) page.txtSrce->setMaxVisibleItems(click.DropDownCount);
  if (click.Row < 0) return;
  const QModelIndex index = page.lstSrceCullaModel->index(click.Row, 0);
  page.lstSrceCulla->setCurrentIndex(index);
  page.lstSrceCulla->scrollTo(index);
  lstSrceCullaClick();
}

void TExtractionController::SelectFirstSourceRow() {
  if (page_.SourceRowCount() == 0) return;
  QTreeView* list = page_.lstSrceCulla;
  list->setCurrentIndex(list->model()->index(0, 0));
  lstSrceCullaClick();
}

void TExtractionController::EnableMoveButtons() {
  page_.btnMovePrevious->setEnabled(true);
  page_.btnMoveNext->setEnabled(true);
}

void TExtractionController::ClearCandidatePage() {
  ShowSourceCandidates({});
  ShowEmptySourceList();
}

void TExtractionController::ShowEmptySourceList() {
  TExtractionPage& page = page_;
  ClearTargetCandidates();
  for (QPushButton* b : {page.btnRemoveFound, page.btnMovePrevious, page.btnMoveNext}) b->setEnabled(false);
  context_->ClearPane();
  context_->RenderPane();
  {
    // The source box is emptied without its change event; the target box's change sets the buttons.
    const QSignalBlocker quiet(page.txtSrce);
    page.txtSrce->clear();
    page.txtSrce->clearEditText();
  }
  page.txtTrgt->clear();
  QFont font = page.Label7->font();
  font.setPointSize(9);
  page.Label7->setFont(font);
  SetVclCaption(page.Label7, FLocalizer->LocalizedMessage(msgResetSourceSelection));
  SetVclCaption(page.Label8, FLocalizer->LocalizedMessage(msgResetTargetSelection));
  SetVclCaption(page.lblSrceCulla, FLocalizer->LocalizedMessage(msgResetSourceList));
}

void TExtractionController::ResetSelection() {
  page_.btnFindText->setEnabled(false);
  page_.btnChCase->setEnabled(false);
  ui.pcTwinexMain->setTabEnabled(ui.pcTwinexMain->indexOf(&page_), false);
}

void TExtractionController::ShowProjectPage() {
  ui.pcTwinexMain->setTabEnabled(ui.pcTwinexMain->indexOf(&page_), true);
  ShowPage(&page_);
  QFont font = page_.Label7->font();
  font.setPointSize(9);
  page_.Label7->setFont(font);
  page_.lstSrceCulla->setFocus();
}

int TExtractionController::SourceRowCount() const { return page_.SourceRowCount(); }
int TExtractionController::SelectedSourceRow() const { return page_.SelectedSourceRow(); }
QString TExtractionController::SourceRowTerm(int row) const { return page_.lstSrceCullaModel->Caption(row); }
int TExtractionController::SourceRowOccurrences(int row) const { return page_.lstSrceCullaModel->Occurrences(row); }
void TExtractionController::DeleteSourceRow(int row) { page_.lstSrceCullaModel->DeleteRow(row); }

void TExtractionController::SelectSourceRow(int row) {
  if (row < 0 || row >= SourceRowCount()) {
    page_.lstSrceCulla->setCurrentIndex(QModelIndex());
    return;
  }
  const QModelIndex index = page_.lstSrceCullaModel->index(row, 0);
  page_.lstSrceCulla->setCurrentIndex(index);
  page_.lstSrceCulla->scrollTo(index);
}

void TExtractionController::SortSourceRowsByOccurrences() { page_.lstSrceCullaModel->SortByColumn(1); }
int TExtractionController::SelectedTargetPair() const {
  return page_.lstTrgtCullaModel->PairAt(page_.lstTrgtCulla->currentIndex().row());
}
std::vector<int> TExtractionController::TargetRowPairs() const { return page_.lstTrgtCullaModel->Rows(); }
void TExtractionController::RefreshSourceRows() { page_.lstSrceCullaModel->Refresh(); }
void TExtractionController::RefreshTargetRows() { page_.lstTrgtCullaModel->Refresh(); }

void TExtractionController::ShowBatchProgress(bool visible) {
  // The label's caption comes from the interface language: the bar makes room for all of it.
  if (visible) page_.FitBatchProgress();
  page_.prBatchFunction->setVisible(visible);
  page_.lblBatchProgress->setVisible(visible);
  if (visible) ShowPage(&page_);
}

bool TExtractionController::BatchProgressHidden() const { return page_.prBatchFunction->isHidden(); }
void TExtractionController::SetBatchProgress(int position, int maximum) {
  SetClampedProgress(page_.prBatchFunction, position, maximum);
}
void TExtractionController::UpdateSourceList() { page_.lstSrceCulla->viewport()->update(); }

}  // namespace twinlex
