// The context pane, accepting entries and the batch creation.
//
// Invariants a maintainer must keep:
// - The pane's truth is FContextPane; stContext only shows it. Every command changes the model and then calls
//   RenderContextPane, which rebuilds the widget when the model changed; the user's selections in the widget go
//   to the model at once (TContextPaneView). Nothing reads text or positions back from the widget's document.
// - Document selections are read and set in canonical positions (TDocumentsPage::Selection / SelectRange) over
//   the canonical texts of the workspace.
// - Accept and the batch run the core (TEntryAcceptor, RunBatchCreation) through TExtractionHost, which is the
//   Extraction page as they see it. During the batch the four menus are frozen and restored as they were.
#include "workbench/gui/context/context_controller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <optional>
#include <utility>

#include "workbench/core/context/batch_creation.h"
#include "workbench/core/context/context_show.h"
#include "workbench/core/context/selection_boxes.h"
#include "workbench/core/documents/document_commands.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/gui/base/variant_popup.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/context/context_pane_view.h"
#include "workbench/gui/documents/page_documents.h"
#include "workbench/gui/extraction/extraction_controller.h"
#include "workbench/gui/extraction/extraction_support.h"
#include "workbench/gui/extraction/page_extraction.h"
#include "workbench/gui/settings/page_tools.h"
#include "workbench/gui/termbase/frmNewEntry.h"
#include "workbench/gui/termbase/page_termbase.h"

namespace twinlex {

namespace {

// How often the batch creation lets the window process its events (milliseconds).
constexpr int kBatchPumpMs = 25;

// The Extraction page as Accept and the batch creation read and change it.
class TExtractionHost : public IBatchHost {
 public:
  TExtractionHost(TRoom& room, TExtractionController& extraction, TContextController& context)
      : room_(room),
        extraction_(extraction),
        context_(context),
        page_(*room.ui.tsAligner),
        tools_(*room.ui.tsTools),
        options_(room.options) {}

  QString SourceBoxText() const override { return page_.txtSrce->currentText(); }
  QString TargetBoxText() const override { return page_.txtTrgt->text(); }
  void ClearSelectionBoxes() override {
    context_.SetSourceBoxText(QString());
    page_.txtTrgt->clear();
  }
  int SourceRowCount() const override { return page_.SourceRowCount(); }
  int SelectedSourceRow() const override { return page_.SelectedSourceRow(); }
  QString SourceRowTerm(int row) const override { return page_.lstSrceCullaModel->Caption(row); }
  void DeleteSourceRow(int row) override { page_.lstSrceCullaModel->DeleteRow(row); }
  void SelectSourceRow(int row) override {
    if (row < 0 || row >= SourceRowCount()) {
      page_.lstSrceCulla->setCurrentIndex(QModelIndex());
      return;
    }
    const QModelIndex index = page_.lstSrceCullaModel->index(row, 0);
    page_.lstSrceCulla->setCurrentIndex(index);
    page_.lstSrceCulla->scrollTo(index);
  }
  void SourceRowClicked() override { extraction_.lstSrceCullaClick(); }
  std::vector<int> TargetRowPairs() const override { return page_.lstTrgtCullaModel->Rows(); }
  void ClearTermList() override {
    // The TermBase page refills its list from the term base when it is shown stale.
    room_.ws.project.FTermListStale = true;
    if (auto* list = qobject_cast<QListWidget*>(static_cast<QWidget*>(room_.ui.tsScanFiche->lstAllFiche)))
      list->clear();
  }
  bool ExecNewEntryDialog(TNewEntryData& data) override { return room_.options.newEntryDialog->Exec(data); }

  bool AskBatchStart() override {
    return options_.boxes->Warning(room_.localizer->LocalizedMessage(msgBatchStart), TMsgButtons::YesNo) ==
           TModalResult::Yes;
  }
  void SortSourceRowsByOccurrences() override { page_.lstSrceCullaModel->SortByColumn(1); }
  int SourceRowOccurrences(int row) const override { return page_.lstSrceCullaModel->Occurrences(row); }
  QString OptionBox(TOptionBox box) const override { return tools_.OptionBox(box)->text(); }
  void SetOptionBox(TOptionBox box, const QString& text) override { tools_.OptionBox(box)->setText(text); }
  void ShowBatchProgress(bool visible) override {
    // The label's caption comes from the interface language: the bar makes room for all of it.
    if (visible) page_.FitBatchProgress();
    page_.prBatchFunction->setVisible(visible);
    page_.lblBatchProgress->setVisible(visible);
    if (visible) room_.showPage(&page_);
  }
  void SetBatchProgress(int position, int maximum) override {
    // A shown bar repaints the window at once on every change it can show, which costs more than a row of the
    // batch: while it runs, the bar moves when the window processes its events.
    progress_ = {position, maximum};
    if (page_.prBatchFunction->isHidden() || position >= maximum) ShowProgress();
  }
  void SelectSourceCandidate() override { extraction_.SelectSourceCandidate(); }
  std::optional<TPairLevels> SourceRowPairLevels() override {
    // As SelectSourceCandidate ranks the row's candidate.
    const int row = page_.SelectedSourceRow();
    if (row < 0) return std::nullopt;
    TPairLevels levels;
    levels.Source = room_.ws.candidates.FSourceCandidates.IndexOf(page_.lstSrceCullaModel->Caption(row));
    if (levels.Source >= 0) levels.Targets = PairLevels(room_.ws, levels.Source, RankSettingsOf(tools_));
    return levels;
  }
  void ProcessMessages() override {
    // Esc is seen within a few hundredths of a second and the page repaints at a steady rate; pumping after
    // every row would spend most of the batch repainting the page.
    if (!options_.screen->PumpDue(kBatchPumpMs)) return;
    ShowProgress();
    page_.lstSrceCulla->viewport()->update();
    options_.screen->ProcessMessages();
  }

 private:
  void ShowProgress() {
    if (progress_) SetClampedProgress(page_.prBatchFunction, progress_->first, progress_->second);
    progress_.reset();
  }

  TRoom& room_;
  TExtractionController& extraction_;
  TContextController& context_;
  TExtractionPage& page_;
  TToolsPage& tools_;
  const TStartupOptions& options_;
  std::optional<std::pair<int, int>> progress_;  // (position, maximum) not shown yet
};

// The context pane as a source row's selection uses it.
class TContextLink : public IContextLink {
 public:
  explicit TContextLink(TContextController& context) : context_(context) {}
  void ClearPane() override { context_.ContextPane().Clear(); }
  void RenderPane() override { context_.RenderContextPane(); }
  void ShowPairContexts() override { context_.SelectTargetCandidate(); }
  QString PaneText() const override { return context_.ContextPane().Text(); }
  void CollapsePaneSelection() override {
    TContextPane& pane = context_.ContextPane();
    pane.SetSelection(pane.SelStart());
  }
  void SourceBoxChanged() override { context_.txtSrceChange(); }
  void SetSourceText(const QString& text) override { context_.SetSourceBoxText(text); }

 private:
  TContextController& context_;
};

TSelectionTexts Boxes(const TExtractionPage& page) { return {page.txtSrce->currentText(), page.txtTrgt->text()}; }

TDocumentSelection SelectionOf(const TDocumentsPage& page, TSide side) {
  const auto [start, length] = page.Selection(side);
  return {start, length};
}

}  // namespace

TContextController::TContextController(TRoom& room, TExtractionController& extraction)
    : TRoomController(room), extraction_(extraction), link_(std::make_unique<TContextLink>(*this)) {
  if (options_.today) FAcceptor = TEntryAcceptor(options_.today);  // Accept stamps with the card's clock
  extraction_.SetContextLink(link_.get());
}

TContextController::~TContextController() { extraction_.SetContextLink(nullptr); }

void TContextController::Connect() {
  TExtractionPage& page = *ui.tsAligner;
  TDocumentsPage& docs = *ui.tsDocuments;
  stContextView = new TContextPaneView(page.stContext, FContextPane);
  stContextView->SelectionDone = [this] { Guarded([&] { stContextMouseUp(); }); };
  connect(page.btnFlagContext, &QPushButton::clicked, this, Slot([this] { btnFlagContextClick(); }));
  connect(page.btnOnflagContext, &QPushButton::clicked, this, Slot([this] { btnOnflagContextClick(); }));
  connect(docs.cmdAddContext, &QPushButton::clicked, this, Slot([this] { cmdAddContextClick(); }));
  connect(docs.btnAddContext, &QPushButton::clicked, this, Slot([this] { btnAddContextClick(); }));
  connect(docs.btnNextContext, &QPushButton::clicked, this, Slot([this] { btnNextContextClick(); }));
  connect(docs.btnSlopeSync, &QPushButton::clicked, this, Slot([this] { btnSlopeSyncClick(); }));
  connect(page.btnFullText, &QPushButton::clicked, this, Slot([this] { btnFullTextClick(); }));
  connect(page.btnChCase, &QPushButton::clicked, this, Slot([this] { btnChCaseClick(); }));
  connect(page.txtSrce, &QComboBox::editTextChanged, this, Slot([this] { txtSrceChange(); }));
  connect(page.txtTrgt, &QLineEdit::textChanged, this, Slot([this] { txtTrgtChange(); }));
  connect(page.btnAccepter, &QPushButton::clicked, this, Slot([this] { btnAccepterClick(); }));
  connect(ui.tsTools->btnOkBatch, &QPushButton::clicked, this, Slot([this] { btnOkBatchClick(); }));
  for (QLineEdit* box :
       {ui.tsTools->txtAttSubject, ui.tsTools->txtAttDomain, ui.tsTools->txtAttDesc, ui.tsTools->txtAttSource,
        ui.tsTools->txtAttTranslator, ui.tsTools->txtAttNote, ui.tsTools->txtAttClient, ui.tsTools->txtAttPOS,
        ui.tsTools->txtAttGender, ui.tsTools->txtAttProject, ui.tsTools->txtAttDpt})
    connect(box, &QLineEdit::textChanged, this, Slot([this] { txtAttSubjectChange(); }));
  new TEventHook(&page, [this](QEvent* event) {
    if (event->type() == QEvent::Show) Guarded([&] { tsAlignerShow(); });
    return false;
  });
}

void TContextController::RenderContextPane() {
  if (stContextView != nullptr) stContextView->Render();
}

void TContextController::SetSourceBoxText(const QString& text) {
  const QSignalBlocker block(ui.tsAligner->txtSrce);
  ui.tsAligner->txtSrce->setEditText(text);
}

void TContextController::SelectTargetCandidate() {
  TExtractionPage& page = *ui.tsAligner;
  const QString sourceTerm = page.lstSrceCullaModel->Caption(page.SelectedSourceRow());
  const int pair = page.lstTrgtCullaModel->PairAt(page.lstTrgtCulla->currentIndex().row());
  const QString targetTerm = pair >= 0 ? ws.candidates.FPairs.TargetTerm(pair) : QString();
  const TTargetChoice choice = twinlex::SelectTargetCandidate(
      FContextPane, ws, sourceTerm, targetTerm, page.txtSrce->currentText(),
      MaxContexts(ui.tsTools->txtMaxContext->text()), ui.tsTools->chkKeepLower->isChecked());
  page.txtTrgt->setText(choice.TargetBox);
  SetVclCaption(page.Label8,
                FLocalizer->LocalizedMessage(msgTargetOccurrences, {QString::number(choice.TargetOccurrences)}));
  page.Label8->adjustSize();                                // the whole caption, whatever the language
  if (!ws.project.busy.IsSelecting()) RenderContextPane();  // SelectSourceCandidate shows the pane once, at its end
}

void TContextController::btnFlagContextClick() {
  ShowPage(ui.tsAligner);
  FContextPane.Flag(LanguageTag(ws.documents.FSourceLang), LanguageTag(ws.documents.FTargetLang));
  RenderContextPane();
  ui.tsAligner->stContext->setFocus();
}

void TContextController::btnOnflagContextClick() {
  ShowPage(ui.tsAligner);
  FContextPane.Unflag(LanguageTag(ws.documents.FSourceLang), LanguageTag(ws.documents.FTargetLang));
  RenderContextPane();
  ui.tsAligner->stContext->setFocus();
}

void TContextController::stContextMouseUp() {
  const TPaneRoute route = FContextPane.SelectionRoute();
  if (route.Box == TPaneBox::Target) ui.tsAligner->txtTrgt->setText(route.Text);
  if (route.Box == TPaneBox::Source) SetSourceBoxText(route.Text);
  txtSrceChange();
}

void TContextController::cmdAddContextClick() {
  const TDocumentsPage& docs = *ui.tsDocuments;
  const QString source = SelectedText(ws.documents.SourceText, SelectionOf(docs, TSide::Source));
  const QString target = SelectedText(ws.documents.TargetText, SelectionOf(docs, TSide::Target));
  if (!AddContextBlock(FContextPane, source, target, LanguageTag(ws.documents.FSourceLang),
                       LanguageTag(ws.documents.FTargetLang)))
    return;
  RenderContextPane();
  ShowPage(ui.tsAligner);
}

void TContextController::btnAddContextClick() {
  const TDocumentsPage& docs = *ui.tsDocuments;
  const std::optional<TSelectionTexts> entry =
      EntryFromSelections(SelectedText(ws.documents.SourceText, SelectionOf(docs, TSide::Source)),
                          SelectedText(ws.documents.TargetText, SelectionOf(docs, TSide::Target)));
  if (!entry) return;
  SetSourceBoxText(entry->Source);
  ui.tsAligner->txtTrgt->setText(entry->Target);
  ShowPage(ui.tsAligner);
}

void TContextController::btnNextContextClick() {
  TDocumentsPage& docs = *ui.tsDocuments;
  for (TSide side : {TSide::Target, TSide::Source}) {
    const bool source = side == TSide::Source;
    const std::optional<TDocumentSelection> next =
        NextContext(source ? ws.documents.SourceText : ws.documents.TargetText, SelectionOf(docs, side),
                    source ? ws.documents.FSourceLength : ws.documents.FTargetLength);
    if (!next) continue;
    docs.View(side)->setFocus();
    docs.SelectRange(side, next->Start, next->Length);
  }
}

void TContextController::btnSlopeSyncClick() {
  TDocumentsPage& docs = *ui.tsDocuments;
  const std::optional<TSlopeSync> sync = SlopeSync(ws.alignment, SelectionOf(docs, TSide::Source));
  if (!sync) return;
  docs.SelectRange(TSide::Target, sync->Target.Start, sync->Target.Length);
  if (sync->Source) docs.SelectRange(TSide::Source, sync->Source->Start, sync->Source->Length);
}

void TContextController::btnFullTextClick() {
  const std::optional<TFullText> shown = FullText(ws.documents.SourceText, ws.documents.TargetText,
                                                  Boxes(*ui.tsAligner), ws.project.busy.IsBatchRunning());
  if (!shown) return;
  ShowPage(ui.tsDocuments);
  if (shown->Source) ui.tsDocuments->SelectRange(TSide::Source, shown->Source->Start, shown->Source->Length);
  if (shown->Target) ui.tsDocuments->SelectRange(TSide::Target, shown->Target->Start, shown->Target->Length);
}

void TContextController::btnChCaseClick() {
  const std::optional<TSelectionTexts> next =
      CycleCapitalisation(FContextPane, Boxes(*ui.tsAligner), ws.project.busy.IsBatchRunning());
  if (!next) return;
  SetSourceBoxText(next->Source);
  ui.tsAligner->txtTrgt->setText(next->Target);
}

void TContextController::txtSrceChange() {
  TExtractionPage& page = *ui.tsAligner;
  const TSourceChange change =
      SourceBoxChanged(Boxes(page), page.txtSrce->count(), ui.tsTools->chkShowForms->isChecked(),
                       ui.pcTwinexMain->currentWidget() == &page);
  page.btnChCase->setEnabled(change.Buttons.btnChCase);
  page.btnFindText->setEnabled(change.Buttons.btnFindText);
  page.btnAccepter->setEnabled(change.Buttons.btnAccepter);
  page.btnFullText->setEnabled(change.Buttons.btnFullText);
  if (!change.DropDown) return;
  // The variants are offered at once, without taking the focus from where the user works.
  page.SetSrceDroppedDown(false);
  page.txtSrce->setMaxVisibleItems(change.DropDownCount);
  page.repaint();
  options_.screen->ProcessMessages();
  page.SetSrceDroppedDown(true);
}

void TContextController::txtTrgtChange() {
  TExtractionPage& page = *ui.tsAligner;
  const TSelectionButtons buttons = TargetBoxChanged(Boxes(page));
  page.btnAccepter->setEnabled(buttons.btnAccepter);
  page.btnFullText->setEnabled(buttons.btnFullText);
}

void TContextController::tsAlignerShow() {
  // Contexts are flagged by hand only when Accept does not take them itself.
  const bool byHand = !ui.tsTools->chkAddContext->isChecked();
  ui.tsAligner->btnFlagContext->setEnabled(byHand);
  ui.tsAligner->btnOnflagContext->setEnabled(byHand);
}

void TContextController::btnAccepterClick() {
  // The batch accepts through the core itself; Enter meanwhile would accept the row under it a second time.
  if (ws.project.busy.IsBatchRunning()) return;
  TExtractionHost host(room_, extraction_, *this);
  const TAcceptResult result = FAcceptor.Accept(ws, FContextPane, ui.tsTools->GatherOptionControls(), host);
  RenderContextPane();
  ui.tsAligner->lstSrceCullaModel->Refresh();
  ui.tsAligner->lstTrgtCullaModel->Refresh();
  if (result.Outcome == TAcceptResult::TOutcome::TooLong)
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgValueTooLong, {result.Overlong}));
}

void TContextController::btnOkBatchClick() {
  ShowPage(ui.tsScanFiche);
  int added = 0;
  const int refusedBefore = FAcceptor.Refused();
  {
    const TMenuFreeze freeze({ui.mnuFichiers, ui.mnuEdit, ui.mnuProjets, ui.mnuTerminology});
    TExtractionHost host(room_, extraction_, *this);
    added = OkBatch(ws, FContextPane, FAcceptor, ui.tsTools->GatherOptionControls(), host);
  }
  // A batch that accepted every row leaves no row to show: the pairs and contexts of the last one go too, as a
  // project opened with an empty list shows none.
  if (ui.tsAligner->SourceRowCount() == 0) extraction_.SelectSourceCandidate();
  RenderContextPane();
  ui.tsAligner->lstSrceCullaModel->Refresh();
  ShowPage(ui.tsScanFiche);
  options_.boxes->Info(FLocalizer->LocalizedMessage(msgBatchDone, {QString::number(added)}), TMsgButtons::OK);
  if (const int leftOut = FAcceptor.Refused() - refusedBefore; leftOut > 0)
    options_.boxes->Plain(
        FLocalizer->LocalizedMessage(msgBatchLeftOut, {QString::number(leftOut), FAcceptor.LastRefusal()}));
}

void TContextController::txtAttSubjectChange() {
  FAcceptor.AttributeDefaultsChanged(ui.tsTools->GatherOptionControls());
}

}  // namespace twinlex
