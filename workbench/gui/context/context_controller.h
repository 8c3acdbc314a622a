#pragma once
// The context pane's controller, with Accept and the batch creation: the contexts of the selected pair, flags,
// blocks added from the documents, the selection boxes, the searches in the documents, accepting entries.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "workbench/core/context/accept_entry.h"
#include "workbench/core/context/context_pane.h"
#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace twinlex {

class TContextPaneView;

// The controls the context area drives; the window hands them over from the pages that show them.
struct TContextControls {
  // The Extraction page, which shows the pane, the selection boxes and their buttons.
  QWidget* page = nullptr;
  QTextEdit* stContext = nullptr;
  QPushButton *btnFlagContext = nullptr, *btnOnflagContext = nullptr, *btnFullText = nullptr, *btnChCase = nullptr,
              *btnFindText = nullptr, *btnAccepter = nullptr;
  QComboBox* txtSrce = nullptr;
  QLineEdit* txtTrgt = nullptr;
  QLabel* Label8 = nullptr;
  // DroppedDown of txtSrce: the variants list opened without taking the focus from where it is.
  std::function<void(bool)> setSrceDroppedDown;
  // The context commands of the Documents page.
  QPushButton *cmdAddContext = nullptr, *btnAddContext = nullptr, *btnNextContext = nullptr, *btnSlopeSync = nullptr;
  // The batch button and the default attributes of new entries on the Tools page.
  QPushButton* btnOkBatch = nullptr;
  std::vector<QLineEdit*> attributeBoxes;
};

// The other areas are reached through their interfaces: the candidate lists, the documents' panes, the options
// and the TermBase page.
class TContextController : public TRoomController {
 public:
  TContextController(TRoom& room, TContextControls controls, ICandidateLists& lists, IDocumentPanes& documents,
                     IOptionsLink& options, ITermList& termList);
  ~TContextController() override;

  // What a source row's selection needs of the pane (the window lends it to the extraction controller).
  IContextLink& Link() { return *link_; }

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
  TContextControls c_;
  ICandidateLists& lists_;
  IDocumentPanes& documents_;
  IOptionsLink& optionsLink_;
  ITermList& termList_;
  TContextPane FContextPane;
  TContextPaneView* stContextView = nullptr;  // child of the pane's widget
  TEntryAcceptor FAcceptor;
  std::unique_ptr<IContextLink> link_;
};

}  // namespace twinlex
