// The record card of the TermBase page: the entry list, navigation, display and in-place editing.
//
// The card model (core/termbase/record_card.h) holds the list, the selection and the labels' texts; the edit model
// (core/termbase/card_edit.h) decides and stores edits. The handlers here run them and put their state on the page
// (ShowCard). The card's widgets and its one event filter are TRecordCardView.
#include "workbench/gui/termbase/termbase_controller.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include "workbench/core/termbase/record_card.h"
#include "workbench/gui/termbase/frmNewEntry.h"
#include "workbench/gui/termbase/page_termbase.h"
#include "workbench/gui/termbase/record_card_view.h"

namespace twinlex {

TTermBaseController::TTermBaseController(TRoom& room, TTermBasePage& page, IDocumentPanes& documents,
                                         const IOptionsLink& options)
    : TRoomController(room), page_(page), documents_(documents), optionsLink_(options) {}
TTermBaseController::~TTermBaseController() = default;

void TTermBaseController::Connect() {
  TTermBasePage& page = page_;
  cardModel = new TRecordCardModel(
      ws,
      [this](int number, const QStringList& args) {
        return FLocalizer ? FLocalizer->LocalizedMessage(number, args) : QString();
      },
      this);
  page.lstAllFiche->setModel(cardModel);
  cardView = new TRecordCardView(&page, this);
  cardView->WatchDocumentLabel(documents_.DocumentLabel(TSide::Source));
  cardView->WatchDocumentLabel(documents_.DocumentLabel(TSide::Target));
  std::function<QDate()> today = options_.today ? options_.today : [] { return QDate::currentDate(); };
  cardEdit = std::make_shared<TCardEditModel>(ws, *cardModel, std::move(today));

  // The page's show event, run when the page becomes the current one (by the user or the program).
  connect(ui.pcTwinexMain, &QTabWidget::currentChanged, this, Slot([this] {
            if (ui.pcTwinexMain->currentWidget() == &page_) tsScanFicheShow();
          }));
  // The page's exit event: the focus goes from a control of the page to one outside it.
  connect(qApp, &QApplication::focusChanged, this, Slot([this](QWidget* old, QWidget* now) {
            if (old != nullptr && now != nullptr && page_.isAncestorOf(old) && !page_.isAncestorOf(now))
              tsScanFicheExit();
          }));
  // A row selected by the user; the program's own selections (the model's row) are not clicks.
  connect(page.lstAllFiche->selectionModel(), &QItemSelectionModel::currentChanged, this,
          Slot([this](const QModelIndex& current, const QModelIndex&) {
            if (current.isValid() && current.row() != cardModel->Selected()) lstAllFicheClick();
          }));
  connect(page.txtGoTo, &QLineEdit::textChanged, this, Slot([this] { txtGoToChange(); }));
  connect(page.btnPrev, &QPushButton::clicked, this, Slot([this] { btnPrevClick(); }));
  connect(page.btnNext, &QPushButton::clicked, this, Slot([this] { btnNextClick(); }));
  connect(page.btnSuppriFiche, &QPushButton::clicked, this, Slot([this] { btnSuppriFicheClick(); }));
  connect(page.btnLookInContext, &QPushButton::clicked, this, Slot([this] { btnLookInContextClick(); }));
  connect(cardView, &TRecordCardView::hovered, this, Slot([this](int field) { CardMouseMove(field); }));
  connect(cardView, &TRecordCardView::labelClicked, this,
          Slot([this](int field) { CardLabelClick(static_cast<TCardField>(field)); }));
  connect(cardView, &TRecordCardView::editorKey, this, Slot([this](int field, int action) {
            CardEditorKey(static_cast<TCardField>(field), static_cast<TEditorKeyAction>(action));
          }));
  connect(cardView, &TRecordCardView::editorLeft, this,
          Slot([this](int field) { CardEditorExit(static_cast<TCardField>(field)); }));
}

void TTermBaseController::ShowCard() {
  TTermBasePage& page = page_;
  const TRecordCardModel& card = *cardModel;
  cardView->ShowDisplay(card.Display());
  const bool visible = card.CardVisible();
  for (QWidget* w : {static_cast<QWidget*>(page.ScrollBox1), static_cast<QWidget*>(page.btnSuppriFiche),
                     static_cast<QWidget*>(page.btnNext), static_cast<QWidget*>(page.btnPrev),
                     static_cast<QWidget*>(page.btnLookInContext)})
    w->setVisible(visible);
  page.lblSource->setVisible(visible && page.txtChSource->isHidden());
  page.txtGoTo->setEnabled(card.ListEnabled());
  page.lstAllFiche->setEnabled(card.ListEnabled());
  page.btnPrev->setEnabled(card.PrevEnabled());
  page.btnNext->setEnabled(card.NextEnabled());
  page.btnLookInContext->setEnabled(card.LookInContextEnabled());
  page.lblEntries->setText(card.EntriesText());
  // The list shows the model's selection (not a click: the row equals the model's). A row the list made current
  // itself (a click, a key) is left where it stands: scrolling it into full view here, while the list still
  // handles the mouse press, would put the next row under the mouse, and the list would select that one.
  QItemSelectionModel* selection = page.lstAllFiche->selectionModel();
  if (card.Selected() >= 0) {
    const QModelIndex index = cardModel->index(card.Selected());
    if (selection->currentIndex() != index) {
      selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
      page.lstAllFiche->scrollTo(index);
    } else if (!selection->isSelected(index)) {
      selection->select(index, QItemSelectionModel::ClearAndSelect);
    }
  } else {
    selection->clear();
  }
}

void TTermBaseController::tsScanFicheShow() {
  const bool rebuilt = cardModel->Rebuild();
  if (rebuilt) {
    const QSignalBlocker quiet(page_.txtGoTo);  // emptied without a search
    page_.txtGoTo->clear();
  }
  ShowCard();
  if (rebuilt && cardModel->rowCount() > 0) page_.lstAllFiche->setFocus();
}

void TTermBaseController::tsScanFicheExit() { cardModel->LeavePage(); }

void TTermBaseController::lstAllFicheClick() {
  const QModelIndex current = page_.lstAllFiche->currentIndex();
  cardModel->Select(current.isValid() ? current.row() : -1);
  ShowCard();
}

void TTermBaseController::txtGoToChange() {
  if (cardModel->Search(page_.txtGoTo->text()) >= 0) ShowCard();
}

void TTermBaseController::btnPrevClick() {
  cardModel->Previous();
  ShowCard();
  page_.lstAllFiche->setFocus();
}

void TTermBaseController::btnNextClick() {
  cardModel->Next();
  ShowCard();
  page_.lstAllFiche->setFocus();
}

void TTermBaseController::btnSuppriFicheClick() {
  const bool deleted = cardModel->DeleteSelected([this](const QString& question) {
    return options_.boxes->Confirm(question, TMsgButtons::YesNo) == TModalResult::Yes;
  });
  if (!deleted) return;
  if (cardModel->CardVisible()) {
    // The list was read again, as the page's show does: the search box emptied without a search.
    const QSignalBlocker quiet(page_.txtGoTo);
    page_.txtGoTo->clear();
  }
  ShowCard();
  if (cardModel->CardVisible()) page_.lstAllFiche->setFocus();
}

void TTermBaseController::btnLookInContextClick() {
  documents_.ShowPanesPage();
  // Target first, then the source, which keeps the focus. The caret goes past the match first, so that the
  // view scrolls beyond it; a term that does not occur leaves its document as it is.
  for (const auto& [side, match] : {std::pair{TSide::Target, cardModel->TargetInDocument()},
                                    std::pair{TSide::Source, cardModel->SourceInDocument()}}) {
    if (!match) continue;
    documents_.FocusPane(side);
    documents_.SelectRange(side, match->Caret, match->CaretLength);
    documents_.SelectRange(side, match->Start, match->Length);
  }
}

void TTermBaseController::ClearEntryList() { cardModel->ClearList(); }

void TTermBaseController::CardMouseMove(int field) {
  if (!ws.project.busy.IsLoading()) cardView->RestingColours();
  if (field >= 0) cardView->Light(static_cast<TCardField>(field));
}

void TTermBaseController::CardLabelClick(TCardField field) {
  if (!cardModel->CardVisible() || cardModel->Selected() < 0) return;
  const TCardDisplay& display = cardModel->Display();
  cardView->OpenEditor(field, OpenEditor(field, display.Text(field), display.Text(TCardField::SrceTerm),
                                         display.Text(TCardField::TrgtTerm)));
}

void TTermBaseController::CardEditorKey(TCardField field, TEditorKeyAction action) {
  if (action == TEditorKeyAction::Commit) {
    const TCardEditModel::TResult result =
        cardEdit->Enter(field, cardView->EditorText(field), optionsLink_.TranslatorText());
    if (!result.Refused.isEmpty()) {
      // The editor stays open with the text, for the user to shorten it.
      options_.boxes->Plain(FLocalizer ? FLocalizer->LocalizedMessage(msgValueTooLong, {result.Refused}) : QString());
      return;
    }
    if (result.Reselected) {
      // The entry was found again at its new place; the search box is left empty, without a search.
      const QSignalBlocker quiet(page_.txtGoTo);
      page_.txtGoTo->clear();
    }
    ShowCard();
    if (result.Reselected) page_.lstAllFiche->setFocus();
  }
  cardView->CloseEditor(field);
}

void TTermBaseController::CardEditorExit(TCardField field) { cardView->CloseEditor(field); }

void TTermBaseController::ShowTermBasePage() { ShowPage(&page_); }

bool TTermBaseController::ExecNewEntryDialog(TNewEntryData& data) { return options_.newEntryDialog->Exec(data); }

void TTermBaseController::ShowEntriesRead(int count) {
  page_.lblEntries->setText(QString::number(count));
  Window().repaint();
}

}  // namespace twinlex
