#pragma once
// The TermBase page's controller: the entry list, navigation, the record card and its in-place editing.
#include <memory>

#include "workbench/core/termbase/card_edit.h"
#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

class TRecordCardModel;
class TRecordCardView;
class TTermBasePage;

// The controller lends the other areas the entry list (ITermList); it reaches the documents' panes and the
// translator option through their areas' interfaces.
class TTermBaseController : public TRoomController, public ITermList {
 public:
  TTermBaseController(TRoom& room, TTermBasePage& page, IDocumentPanes& documents, const IOptionsLink& options);
  ~TTermBaseController() override;

  void Connect();
  // The page is shown: the entry list is rebuilt when FTermListStale is set.
  void tsScanFicheShow();
  // The focus leaves the page: FRecordIndex remembers the selected row.
  void tsScanFicheExit();
  // A row of the entry list is selected: its entry is shown on the card.
  void lstAllFicheClick();
  // Prefix search as the search box changes.
  void txtGoToChange();
  void btnPrevClick();
  void btnNextClick();
  // Deletes the shown entry after message 30.
  void btnSuppriFicheClick();
  // Shows the entry's two terms in the documents.
  void btnLookInContextClick();
  // Empties the entry list (the term base was released or emptied).
  void ClearEntryList() override;
  // The mouse moved over the card (field -1: its background or the list): labels back to rest unless a load
  // runs, and the row under the mouse lights up.
  void CardMouseMove(int field);
  // A click on a field's label opens its editor; Enter stores, Esc drops; leaving the editor drops.
  void CardLabelClick(TCardField field);
  void CardEditorKey(TCardField field, TEditorKeyAction action);
  void CardEditorExit(TCardField field);
  // Puts the card model's state on the page: labels, visibility, enabling, the selected row, lblEntries.
  void ShowCard();

  // The entry list and the card's texts; the card's widgets and its event filter.
  TRecordCardModel& CardModel() const { return *cardModel; }
  TRecordCardView& CardView() const { return *cardView; }

  // ITermList
  void ShowTermBasePage() override;
  void RefreshTermList() override { tsScanFicheShow(); }
  void ShowEntriesRead(int count) override;
  bool ExecNewEntryDialog(TNewEntryData& data) override;

 private:
  TTermBasePage& page_;
  IDocumentPanes& documents_;
  const IOptionsLink& optionsLink_;
  TRecordCardModel* cardModel = nullptr;  // child of this controller
  TRecordCardView* cardView = nullptr;    // child of this controller
  std::shared_ptr<TCardEditModel> cardEdit;
};

}  // namespace twinlex
