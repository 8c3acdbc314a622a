#pragma once
// The Extraction area's controller: Extract, the engines' progress, the candidate lists and the selection of a
// source row (its variants, its ranked targets), moving through the list, removing and restoring rows.
#include <QString>
#include <vector>

#include "workbench/gui/base/room.h"

namespace twinlex {

class TDocumentsController;

// What a source row's selection needs of the context pane (its controller implements it).
class IContextLink {
 public:
  virtual ~IContextLink() = default;
  // The pane's model is emptied, or shown again in its widget.
  virtual void ClearPane() = 0;
  virtual void RenderPane() = 0;
  // The contexts of the selected pair, with txtTrgt and Label8.
  virtual void ShowPairContexts() = 0;
  // The pane's text, and its selection collapsed to its start.
  virtual QString PaneText() const = 0;
  virtual void CollapsePaneSelection() = 0;
  // txtSrce's change handler, and its text set without a change event.
  virtual void SourceBoxChanged() = 0;
  virtual void SetSourceText(const QString& text) = 0;
};

class TExtractionController : public TRoomController {
  Q_OBJECT
 public:
  TExtractionController(TRoom& room, TDocumentsController& documents);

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
  void SelectSourceCandidate();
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
  void ShowSourceCandidates(const std::vector<int>& rows);
  void ClearTargetCandidates();

 signals:
  // A row of the source list is being selected as a click selects it (the selected row is already current).
  void sourceRowClicked();

 private:
  void MoveSourceRow(int row);

  TDocumentsController& documents_;
  IContextLink* context_ = nullptr;
};

}  // namespace twinlex
