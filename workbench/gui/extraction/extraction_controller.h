#pragma once
// The Extraction area's controller: Extract, the engines' progress, the candidate lists and the selection of a
// source row (its variants, its ranked targets), moving through the list, removing and restoring rows.
#include <QString>
#include <vector>

#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

class TExtractionPage;

// The controller lends the context pane, Accept, the batch and the projects the candidate lists
// (ICandidateLists); it reaches the documents and the options through their areas' interfaces.
class TExtractionController : public TRoomController, public ICandidateLists {
  Q_OBJECT
 public:
  TExtractionController(TRoom& room, TExtractionPage& page, IDocumentPanes& documents, IOptionsLink& options);

  void Connect();
  // The context pane, lent by its controller (made after this one).
  void SetContextLink(IContextLink* link) { context_ = link; }

  // Extract (btnTwinlex): aligns the documents when they are not aligned yet, scans both texts, reads the
  // results into the candidate lists and opens the project on the Extraction page.
  void btnTwinlexClick();
  // The engines' progress: the side's bar takes the maximum, then the position; window messages are pumped.
  void scSrceProgressEvent(int meter, int max);
  void scTrgtProgressEvent(int meter, int max);
  // Shows the selected source candidate: its variants in txtSrce, its ranked targets, the best target's
  // contexts. A call made while one runs only empties the context pane.
  void SelectSourceCandidate() override;
  // lstSrceCullatClick: selecting a row of the source list (buttons, SelectSourceCandidate, position label).
  void lstSrceCullaClick();
  void lstSrceCullatClick() { lstSrceCullaClick(); }
  // The position label lblSrceCulla: the selected row's number from 1, "/", the number of rows (message 15).
  void ShowSourcePosition();
  void lstTrgtCullaClick();
  // Next and Previous: the next or previous row of the source list, selected as a click selects it.
  void btnMoveNextClick();
  void btnMovePreviousClick();
  // Removes the selected source candidate (Delete, the Remove button); Edit > Undo restores the last one.
  void btnRemoveFoundClick();
  void mnuEditClick();
  void mnuEditUndoClick();
  void lstSrceCullatExit();
  void lstSrceCullaColumnClick(int column);
  // Down, Up and Delete in the source list, as the list's commands; true when the key is one of them (the list
  // does not see it then, also while the batch creation runs).
  bool lstSrceCullaBakKeyDown(int key);
  // Find: selects the first source row that holds txtSrce's text.
  void btnFindTextClick();
  // An item of txtSrce chosen: the source row of that variant is selected.
  void txtSrceClick(int item);
  // The source list shows the source candidates at these indexes of FSourceCandidates, in this order (a
  // project's lists); the target list is emptied.
  void ShowSourceCandidates(const std::vector<int>& rows) override;
  void ClearTargetCandidates() override;

  // ICandidateLists
  int SourceRowCount() const override;
  int SelectedSourceRow() const override;
  QString SourceRowTerm(int row) const override;
  int SourceRowOccurrences(int row) const override;
  void DeleteSourceRow(int row) override;
  void SelectSourceRow(int row) override;
  void SortSourceRowsByOccurrences() override;
  int SelectedTargetPair() const override;
  std::vector<int> TargetRowPairs() const override;
  void SourceRowClicked() override { lstSrceCullaClick(); }
  void RefreshSourceRows() override;
  void RefreshTargetRows() override;
  void ShowBatchProgress(bool visible) override;
  bool BatchProgressHidden() const override;
  void SetBatchProgress(int position, int maximum) override;
  void UpdateSourceList() override;
  void SelectFirstSourceRow() override;
  void EnableMoveButtons() override;
  void ClearCandidatePage() override;
  void ResetSelection() override;
  void ShowProjectPage() override;

 signals:
  // A row of the source list is being selected as a click selects it (the selected row is already current).
  void sourceRowClicked();

 private:
  void MoveSourceRow(int row);
  // The page of a source list without rows (after Close, or once its last row was removed): no target rows, no
  // contexts, both selection boxes empty, the captions without position or variants, Remove and the move
  // buttons off.
  void ShowEmptySourceList();

  TExtractionPage& page_;
  IDocumentPanes& documents_;
  IOptionsLink& optionsLink_;
  IContextLink* context_ = nullptr;
};

}  // namespace twinlex
