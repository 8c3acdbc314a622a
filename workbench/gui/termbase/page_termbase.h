#pragma once
// The TermBase page (tsScanFiche): the search box and the entry list on the left, the record card with its
// value labels, their hidden in-place editors and the card's buttons on the right.
#include <QWidget>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace twinlex {

class TContextMemo;

class TTermBasePage : public QWidget {
  Q_OBJECT
 public:
  explicit TTermBasePage(QWidget* parent = nullptr);

  QLabel *lblb = nullptr, *lblEntries = nullptr, *lblSource = nullptr, *lblTarget = nullptr;
  // One row per current entry of the term base; the window sets its model (the record card's list model).
  QListView* lstAllFiche = nullptr;
  QLineEdit* txtGoTo = nullptr;
  QGroupBox* fraFiche = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QPushButton *btnPrev = nullptr, *btnNext = nullptr, *btnLookInContext = nullptr, *btnSuppriFiche = nullptr;
  QLineEdit *txtChSource = nullptr, *txtChTarget = nullptr;
  TContextMemo *txtSC0 = nullptr, *txtTC0 = nullptr;  // the context editors

 private:
  // The constructor's steps: the left column (search box, entry list, count), the record card and its rows, the
  // two context rows (from row on; returns the row after them) and the card's buttons.
  QVBoxLayout* BuildEntryList();
  QGroupBox* BuildRecordCard();
  QWidget* BuildCardRows();
  int AddContextRows(QWidget* rows, QGridLayout* g, int row);
  QHBoxLayout* BuildCardButtons();
};

}  // namespace twinlex
