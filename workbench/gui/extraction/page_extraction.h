#pragma once
// The Extraction page (tsAligner): the source and target candidate lists, the source and target selections
// with the variants drop-down, the context pane and the command buttons. Its controls are placed by hand, in
// proportion to the window (Relayout), as the page was designed for 1024 x 768.
#include <QWidget>

#include "workbench/gui/extraction/candidate_list_view.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTextEdit;

namespace twinlex {

class TSourceListModel;
class TTargetListModel;
class TVariantPopup;
class TWorkspace;

class TExtractionPage : public QWidget {
  Q_OBJECT
 public:
  explicit TExtractionPage(QWidget* parent = nullptr);

  QLabel *lblSrceCulla = nullptr, *Label5 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *lblNumUnits = nullptr,
         *lblBatchProgress = nullptr;
  QPushButton *btnAccepter = nullptr, *btnRemoveFound = nullptr, *btnFullText = nullptr, *btnFlagContext = nullptr,
              *btnOnflagContext = nullptr, *btnFindText = nullptr, *btnChCase = nullptr, *btnMovePrevious = nullptr,
              *btnMoveNext = nullptr;
  QProgressBar* prBatchFunction = nullptr;
  QLineEdit* txtTrgt = nullptr;
  QComboBox* txtSrce = nullptr;
  TVariantPopup* txtSrceVariants = nullptr;  // the drop-down as the program opens it
  QTextEdit* stContext = nullptr;
  QShortcut *enterKey = nullptr, *returnKey = nullptr;
  // The lists tell every row the user chooses (TCandidateListView::rowChosen).
  TCandidateListView *lstSrceCulla = nullptr, *lstTrgtCulla = nullptr;
  // The two lists' models, over the workspace's candidates and pairs (set by UseCandidateModels).
  TSourceListModel* lstSrceCullaModel = nullptr;
  TTargetListModel* lstTrgtCullaModel = nullptr;

  // Puts the candidate lists' models over ws in place of the designed empty lists (heads kept), with the
  // colours of candidates the term base holds; the views' own sorting stays off, a click on a head of the
  // source list sorts through the model.
  void UseCandidateModels(TWorkspace& ws);

  // Lays the page out for a window whose outer size is width x height.
  void Relayout(int width, int height);
  // The batch label as wide as its caption, and the batch bar beside it: the bar keeps its right end and starts
  // after the label when the caption reaches past the bar's left end.
  void FitBatchProgress();
  // DroppedDown of txtSrce: the program opens the variants list without taking the focus from where it is.
  void SetSrceDroppedDown(bool dropped);
  bool SrceDroppedDown() const;
  // The Enter key on the page: the default button when it is enabled, whether the variants list is open or not
  // (the list closes first).
  void DefaultButtonKey();
  // The selected row of the source list, or -1.
  int SelectedSourceRow() const;
  int SourceRowCount() const;

 signals:
  // Enter or Return pressed on the page (the window runs DefaultButtonKey inside its error guard).
  void enterPressed();

 private:
  // Where the batch bar starts and ends by the page's proportions, before FitBatchProgress moves its start.
  int barLeft_ = -1, barRight_ = -1;
};

}  // namespace twinlex
