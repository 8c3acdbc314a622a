// The context pane, accepting entries and the batch creation.
//
// Invariants a maintainer must keep:
// - The pane's truth is FContextPane; stContext only shows it. Every command changes the model and then calls
//   RenderContextPane, which rebuilds the widget when the model changed; the user's selections in the widget go
//   to the model at once (TContextPaneView). Nothing reads text or positions back from the widget's document.
// - Document selections are read and set in canonical positions (IDocumentPanes::Selection / SelectRange) over
//   the canonical texts of the workspace.
// - Accept and the batch run the core (TEntryAcceptor, RunBatchCreation) through TExtractionHost, which is the
//   Extraction page as they see it: the controls of TContextControls and the candidate lists (ICandidateLists).
//   During the batch the four menus are frozen and restored as they were.
#include "workbench/gui/context/context_controller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <optional>
#include <utility>

#include "workbench/core/context/batch_creation.h"
#include "workbench/core/context/context_show.h"
#include "workbench/core/context/selection_boxes.h"
#include "workbench/core/documents/document_commands.h"
#include "workbench/gui/base/command_support.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/context/context_pane_view.h"

namespace twinlex {

namespace {

// How often the batch creation lets the window process its events (milliseconds).
constexpr int kBatchPumpMs = 25;

// The Extraction page as Accept and the batch creation read and change it.
class TExtractionHost : public IBatchHost {
 public:
  TExtractionHost(TRoom& room, const TContextControls& controls, ICandidateLists& lists, IOptionsLink& optionsLink,
                  ITermList& termList, TContextController& context)
      : room_(room),
        c_(controls),
        lists_(lists),
        optionsLink_(optionsLink),
        termList_(termList),
        context_(context),
        options_(room.options) {}

  QString SourceBoxText() const override { return c_.txtSrce->currentText(); }
  QString TargetBoxText() const override { return c_.txtTrgt->text(); }
  void ClearSelectionBoxes() override {
    context_.SetSourceBoxText(QString());
    c_.txtTrgt->clear();
  }
  int SourceRowCount() const override { return lists_.SourceRowCount(); }
  int SelectedSourceRow() const override { return lists_.SelectedSourceRow(); }
  QString SourceRowTerm(int row) const override { return lists_.SourceRowTerm(row); }
  void DeleteSourceRow(int row) override { lists_.DeleteSourceRow(row); }
  void SelectSourceRow(int row) override { lists_.SelectSourceRow(row); }
  void SourceRowClicked() override { lists_.SourceRowClicked(); }
  std::vector<int> TargetRowPairs() const override { return lists_.TargetRowPairs(); }
  void ClearTermList() override {
    // The TermBase page refills its list from the term base when it is shown stale.
    room_.ws.project.FTermListStale = true;
  }
  bool ExecNewEntryDialog(TNewEntryData& data) override { return termList_.ExecNewEntryDialog(data); }

  bool AskBatchStart() override {
    return options_.boxes->Warning(room_.localizer->LocalizedMessage(msgBatchStart), TMsgButtons::YesNo) ==
           TModalResult::Yes;
  }
  void SortSourceRowsByOccurrences() override { lists_.SortSourceRowsByOccurrences(); }
  int SourceRowOccurrences(int row) const override { return lists_.SourceRowOccurrences(row); }
  QString OptionBox(TOptionBox box) const override { return optionsLink_.OptionText(box); }
  void SetOptionBox(TOptionBox box, const QString& text) override { optionsLink_.SetOptionText(box, text); }
  void ShowBatchProgress(bool visible) override { lists_.ShowBatchProgress(visible); }
  void SetBatchProgress(int position, int maximum) override {
    // A shown bar repaints the window at once on every change it can show, which costs more than a row of the
    // batch: while it runs, the bar moves when the window processes its events.
    progress_ = {position, maximum};
    if (lists_.BatchProgressHidden() || position >= maximum) ShowProgress();
  }
  void SelectSourceCandidate() override { lists_.SelectSourceCandidate(); }
  std::optional<TPairLevels> SourceRowPairLevels() override {
    // As SelectSourceCandidate ranks the row's candidate.
    const int row = lists_.SelectedSourceRow();
    if (row < 0) return std::nullopt;
    TPairLevels levels;
    levels.Source = room_.ws.candidates.FSourceCandidates.IndexOf(lists_.SourceRowTerm(row));
    if (levels.Source >= 0) levels.Targets = PairLevels(room_.ws, levels.Source, optionsLink_.RankSettings());
    return levels;
  }
  void ProcessMessages() override {
    // Esc is seen within a few hundredths of a second and the page repaints at a steady rate; pumping after
    // every row would spend most of the batch repainting the page.
    if (!options_.screen->PumpDue(kBatchPumpMs)) return;
    ShowProgress();
    lists_.UpdateSourceList();
    options_.screen->ProcessMessages();
  }

 private:
  void ShowProgress() {
    if (progress_) lists_.SetBatchProgress(progress_->first, progress_->second);
    progress_.reset();
  }

  TRoom& room_;
  const TContextControls& c_;
  ICandidateLists& lists_;
  IOptionsLink& optionsLink_;
  ITermList& termList_;
  TContextController& context_;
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

TSelectionTexts Boxes(const TContextControls& c) { return {c.txtSrce->currentText(), c.txtTrgt->text()}; }

TDocumentSelection SelectionOf(const IDocumentPanes& documents, TSide side) {
  const auto [start, length] = documents.Selection(side);
  return {start, length};
}

}  // namespace

TContextController::TContextController(TRoom& room, TContextControls controls, ICandidateLists& lists,
                                       IDocumentPanes& documents, IOptionsLink& options, ITermList& termList)
    : TRoomController(room),
      c_(std::move(controls)),
      lists_(lists),
      documents_(documents),
      optionsLink_(options),
      termList_(termList),
      link_(std::make_unique<TContextLink>(*this)) {
  if (options_.today) FAcceptor = TEntryAcceptor(options_.today);  // Accept stamps with the card's clock
}

TContextController::~TContextController() = default;

void TContextController::Connect() {
  const TContextControls& page = c_;
  const TContextControls& docs = c_;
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
  connect(c_.btnOkBatch, &QPushButton::clicked, this, Slot([this] { btnOkBatchClick(); }));
  for (QLineEdit* box : c_.attributeBoxes)
    connect(box, &QLineEdit::textChanged, this, Slot([this] { txtAttSubjectChange(); }));
  new TEventHook(c_.page, [this](QEvent* event) {
    if (event->type() == QEvent::Show) Guarded([&] { tsAlignerShow(); });
    return false;
  });
}

void TContextController::RenderContextPane() {
  if (stContextView != nullptr) stContextView->Render();
}

void TContextController::SetSourceBoxText(const QString& text) {
  const QSignalBlocker block(c_.txtSrce);
  c_.txtSrce->setEditText(text);
}

void TContextController::SelectTargetCandidate() {
  const TContextControls& page = c_;
  const QString sourceTerm = lists_.SourceRowTerm(lists_.SelectedSourceRow());
  const int pair = lists_.SelectedTargetPair();
  const QString targetTerm = pair >= 0 ? ws.candidates.FPairs.TargetTerm(pair) : QString();
  const TTargetChoice choice =
      twinlex::SelectTargetCandidate(FContextPane, ws, sourceTerm, targetTerm, page.txtSrce->currentText(),
                                     MaxContexts(optionsLink_.MaxContextText()), optionsLink_.KeepLower());
  page.txtTrgt->setText(choice.TargetBox);
  SetVclCaption(page.Label8,
                FLocalizer->LocalizedMessage(msgTargetOccurrences, {QString::number(choice.TargetOccurrences)}));
  page.Label8->adjustSize();                                // the whole caption, whatever the language
  if (!ws.project.busy.IsSelecting()) RenderContextPane();  // SelectSourceCandidate shows the pane once, at its end
}

void TContextController::btnFlagContextClick() {
  ShowPage(c_.page);
  FContextPane.Flag(LanguageTag(ws.documents.FSourceLang), LanguageTag(ws.documents.FTargetLang));
  RenderContextPane();
  c_.stContext->setFocus();
}

void TContextController::btnOnflagContextClick() {
  ShowPage(c_.page);
  FContextPane.Unflag(LanguageTag(ws.documents.FSourceLang), LanguageTag(ws.documents.FTargetLang));
  RenderContextPane();
  c_.stContext->setFocus();
}

void TContextController::stContextMouseUp() {
  const TPaneRoute route = FContextPane.SelectionRoute();
  if (route.Box == TPaneBox::Target) c_.txtTrgt->setText(route.Text);
  if (route.Box == TPaneBox::Source) SetSourceBoxText(route.Text);
  txtSrceChange();
}

void TContextController::cmdAddContextClick() {
  const QString source = SelectedText(ws.documents.SourceText, SelectionOf(documents_, TSide::Source));
  const QString target = SelectedText(ws.documents.TargetText, SelectionOf(documents_, TSide::Target));
  if (!AddContextBlock(FContextPane, source, target, LanguageTag(ws.documents.FSourceLang),
                       LanguageTag(ws.documents.FTargetLang)))
    return;
  RenderContextPane();
  ShowPage(c_.page);
}

void TContextController::btnAddContextClick() {
  const std::optional<TSelectionTexts> entry =
      EntryFromSelections(SelectedText(ws.documents.SourceText, SelectionOf(documents_, TSide::Source)),
                          SelectedText(ws.documents.TargetText, SelectionOf(documents_, TSide::Target)));
  if (!entry) return;
  SetSourceBoxText(entry->Source);
  c_.txtTrgt->setText(entry->Target);
  ShowPage(c_.page);
}

void TContextController::btnNextContextClick() {
  for (TSide side : {TSide::Target, TSide::Source}) {
    const bool source = side == TSide::Source;
    const std::optional<TDocumentSelection> next =
        NextContext(source ? ws.documents.SourceText : ws.documents.TargetText, SelectionOf(documents_, side),
                    source ? ws.documents.FSourceLength : ws.documents.FTargetLength);
    if (!next) continue;
    documents_.FocusPane(side);
    documents_.SelectRange(side, next->Start, next->Length);
  }
}

void TContextController::btnSlopeSyncClick() {
  const std::optional<TSlopeSync> sync = SlopeSync(ws.alignment, SelectionOf(documents_, TSide::Source));
  if (!sync) return;
  documents_.SelectRange(TSide::Target, sync->Target.Start, sync->Target.Length);
  if (sync->Source) documents_.SelectRange(TSide::Source, sync->Source->Start, sync->Source->Length);
}

void TContextController::btnFullTextClick() {
  const std::optional<TFullText> shown =
      FullText(ws.documents.SourceText, ws.documents.TargetText, Boxes(c_), ws.project.busy.IsBatchRunning());
  if (!shown) return;
  documents_.ShowPanesPage();
  if (shown->Source) documents_.SelectRange(TSide::Source, shown->Source->Start, shown->Source->Length);
  if (shown->Target) documents_.SelectRange(TSide::Target, shown->Target->Start, shown->Target->Length);
}

void TContextController::btnChCaseClick() {
  const std::optional<TSelectionTexts> next =
      CycleCapitalisation(FContextPane, Boxes(c_), ws.project.busy.IsBatchRunning());
  if (!next) return;
  SetSourceBoxText(next->Source);
  c_.txtTrgt->setText(next->Target);
}

void TContextController::txtSrceChange() {
  const TContextControls& page = c_;
  const TSourceChange change = SourceBoxChanged(Boxes(page), page.txtSrce->count(), optionsLink_.ShowForms(),
                                                ui.pcTwinexMain->currentWidget() == page.page);
  page.btnChCase->setEnabled(change.Buttons.btnChCase);
  page.btnFindText->setEnabled(change.Buttons.btnFindText);
  page.btnAccepter->setEnabled(change.Buttons.btnAccepter);
  page.btnFullText->setEnabled(change.Buttons.btnFullText);
  if (!change.DropDown) return;
  // The variants are offered at once, without taking the focus from where the user works.
  page.setSrceDroppedDown(false);
  page.txtSrce->setMaxVisibleItems(change.DropDownCount);
  page.page->repaint();
  options_.screen->ProcessMessages();
  page.setSrceDroppedDown(true);
}

void TContextController::txtTrgtChange() {
  const TContextControls& page = c_;
  const TSelectionButtons buttons = TargetBoxChanged(Boxes(page));
  page.btnAccepter->setEnabled(buttons.btnAccepter);
  page.btnFullText->setEnabled(buttons.btnFullText);
}

void TContextController::tsAlignerShow() {
  // Contexts are flagged by hand only when Accept does not take them itself.
  const bool byHand = !optionsLink_.AddContextOnAccept();
  c_.btnFlagContext->setEnabled(byHand);
  c_.btnOnflagContext->setEnabled(byHand);
}

void TContextController::btnAccepterClick() {
  // The batch accepts through the core itself; Enter meanwhile would accept the row under it a second time.
  if (ws.project.busy.IsBatchRunning()) return;
  TExtractionHost host(room_, c_, lists_, optionsLink_, termList_, *this);
  const TAcceptResult result = FAcceptor.Accept(ws, FContextPane, optionsLink_.OptionControls(), host);
  RenderContextPane();
  lists_.RefreshSourceRows();
  lists_.RefreshTargetRows();
  if (result.Outcome == TAcceptResult::TOutcome::TooLong)
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgValueTooLong, {result.Overlong}));
}

void TContextController::btnOkBatchClick() {
  termList_.ShowTermBasePage();
  int added = 0;
  const int refusedBefore = FAcceptor.Refused();
  {
    const TMenuFreeze freeze({ui.mnuFichiers, ui.mnuEdit, ui.mnuProjets, ui.mnuTerminology});
    TExtractionHost host(room_, c_, lists_, optionsLink_, termList_, *this);
    added = OkBatch(ws, FContextPane, FAcceptor, optionsLink_.OptionControls(), host);
  }
  // A batch that accepted every row leaves no row to show: the pairs and contexts of the last one go too, as a
  // project opened with an empty list shows none.
  if (lists_.SourceRowCount() == 0) lists_.SelectSourceCandidate();
  RenderContextPane();
  lists_.RefreshSourceRows();
  termList_.ShowTermBasePage();
  options_.boxes->Info(FLocalizer->LocalizedMessage(msgBatchDone, {QString::number(added)}), TMsgButtons::OK);
  if (const int leftOut = FAcceptor.Refused() - refusedBefore; leftOut > 0)
    options_.boxes->Plain(
        FLocalizer->LocalizedMessage(msgBatchLeftOut, {QString::number(leftOut), FAcceptor.LastRefusal()}));
}

void TContextController::txtAttSubjectChange() { FAcceptor.AttributeDefaultsChanged(optionsLink_.OptionControls()); }

}  // namespace twinlex
