#pragma once
// The drop-down of the source selection box as the program opens it: a list of the box's items below the box
// that never takes the keyboard focus, so that the source list keeps it (Up and Down still move in the list).
// A click on an item picks it as the box's item and closes the list, as the box's own drop-down would. The list
// stays below the box when the box or its window moves, and closes when the window is minimised or hidden or
// a modal window opens over it.
#include <QListWidget>

class QComboBox;

namespace twinlex {

class TVariantPopup : public QListWidget {
  Q_OBJECT
 public:
  explicit TVariantPopup(QComboBox* box);
  // Shows the box's items (at most its number of visible rows) below the box, or hides the list.
  void SetDroppedDown(bool dropped);
  bool DroppedDown() const { return isVisible(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceBelowBox();
  QComboBox* box_;
  QWidget* window_ = nullptr;  // the box's window, watched once the list is first shown
};

}  // namespace twinlex
