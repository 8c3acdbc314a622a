// TVariantPopup: the source box's drop-down list that never takes the focus, kept below the box and closed when
// its window is hidden or a modal window opens.
#include "workbench/gui/base/variant_popup.h"

#include <QComboBox>
#include <QEvent>

namespace twinlex {

TVariantPopup::TVariantPopup(QComboBox* box) : QListWidget(box), box_(box) {
  setObjectName(box->objectName() + QStringLiteral("Variants"));
  // A tool-tip kind of window is never activated, on any platform.
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::Box);
  box_->installEventFilter(this);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int index = row(item);
    hide();
    box_->setCurrentIndex(index);
    emit box_->activated(index);  // a pick by the user, as from the box's own drop-down
  });
}

void TVariantPopup::SetDroppedDown(bool dropped) {
  if (!dropped) {
    hide();
    return;
  }
  // The box's window is known once the page sits in it; its moves move the list too.
  if (window_ != box_->window()) {
    if (window_ != nullptr) window_->removeEventFilter(this);
    window_ = box_->window();
    window_->installEventFilter(this);
  }
  clear();
  for (int i = 0; i < box_->count(); ++i) addItem(box_->itemText(i));
  if (box_->currentIndex() >= 0) setCurrentRow(box_->currentIndex());
  const int rows = qMax(1, qMin(box_->count(), box_->maxVisibleItems()));
  const int rowHeight = qMax(sizeHintForRow(0), fontMetrics().height());
  resize(box_->width(), rows * rowHeight + 2 * frameWidth());
  PlaceBelowBox();
  show();
}

void TVariantPopup::PlaceBelowBox() { move(box_->mapToGlobal(QPoint(0, box_->height()))); }

bool TVariantPopup::eventFilter(QObject* watched, QEvent* event) {
  if (isVisible() && (watched == box_ || watched == window_)) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize: PlaceBelowBox(); break;
      case QEvent::Hide:
      case QEvent::WindowBlocked:  // a message box or dialog opened over the window: it must not lie beneath
        hide();
        break;
      case QEvent::WindowStateChange:
        if (window_ != nullptr && window_->isMinimized()) hide();
        break;
      default: break;
    }
  }
  return QListWidget::eventFilter(watched, event);
}

}  // namespace twinlex
