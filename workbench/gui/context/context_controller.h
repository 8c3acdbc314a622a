#pragma once
// The context pane's controller, with Accept and the batch creation: the contexts of the selected pair, flags,
// blocks added from the documents, the selection boxes, the searches in the documents, accepting entries.
#include <QString>
#include <memory>

#include "workbench/core/context/accept_entry.h"
#include "workbench/core/context/context_pane.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

class IContextLink;
class TContextPaneView;
class TExtractionController;

class TContextController : public TRoomController {
 public:
  TContextController(TRoom& room, TExtractionController& extraction);
  ~TContextController() override;

  void Connect();
  // The contexts of the selected pair, with txtTrgt and Label8.
  void SelectTargetCandidate();
  void btnFlagContextClick();
  void btnOnflagContextClick();
  // stContextKeyUp and stContextMouseUp: the pane's selection goes to the selection box of its colour.
  void stContextMouseUp();
  void cmdAddContextClick();
  void btnAddContextClick();
  void btnNextContextClick();
  void btnSlopeSyncClick();
  void btnFullTextClick();
  void btnChCaseClick();
  void txtSrceChange();
  void txtTrgtChange();
  void tsAlignerShow();
  // Accept (btnAccepter, Enter) and the batch creation (btnOkBatch); the attribute defaults' change handler.
  void btnAccepterClick();
  void btnOkBatchClick();
  void txtAttSubjectChange();
  // The widget shows the model after every change.
  void RenderContextPane();
  // Sets txtSrce's text as the program does (no change event).
  void SetSourceBoxText(const QString& text);

  // The context pane's model and its widget.
  TContextPane& ContextPane() { return FContextPane; }
  TContextPaneView* ContextView() const { return stContextView; }
  // Accepting entries: the new-entry dialog's state for the whole run.
  TEntryAcceptor& Acceptor() { return FAcceptor; }

 private:
  TExtractionController& extraction_;
  TContextPane FContextPane;
  TContextPaneView* stContextView = nullptr;  // child of the pane's widget
  TEntryAcceptor FAcceptor;
  std::unique_ptr<IContextLink> link_;
};

}  // namespace twinlex
