#pragma once
// The view of a candidate list (lstSrceCulla, lstTrgtCulla): a tree view that tells when the user has chosen a
// row, whichever way the user moved the current row (a click, the arrow and page keys, Home, End, type-ahead, a
// drag of the mouse). The program's own changes of the current row are not told: the program runs the row's
// selection itself where it moves the row.
#include <QTreeView>

namespace twinlex {

class TCandidateListView : public QTreeView {
  Q_OBJECT
 public:
  explicit TCandidateListView(QWidget* parent = nullptr);

 signals:
  // Once per user action that chose a row: after a key moved the current row to another row, and at the release
  // of the mouse button after a click on a row or a press or drag that moved the current row.
  void rowChosen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // Runs the view's own handling of one of the user's events; true when the current row moved meanwhile.
  template <typename F>
  bool MovedBy(F&& handle);

  int input_ = 0;            // > 0 while the view handles one of the user's events
  bool moved_ = false;       // the current row moved while it did
  bool pressMoved_ = false;  // the current row moved since the mouse button went down
  bool clicked_ = false;     // the release being handled is a click on a row
};

}  // namespace twinlex
