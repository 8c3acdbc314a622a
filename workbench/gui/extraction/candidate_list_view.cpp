// The candidate list view: the user's events that move the current row end in one rowChosen.
#include "workbench/gui/extraction/candidate_list_view.h"

#include <QMouseEvent>

namespace twinlex {

TCandidateListView::TCandidateListView(QWidget* parent) : QTreeView(parent) {
  connect(this, &QAbstractItemView::clicked, this, [this] { clicked_ = true; });
}

template <typename F>
bool TCandidateListView::MovedBy(F&& handle) {
  const bool outerMoved = moved_;
  moved_ = false;
  ++input_;
  handle();
  --input_;
  const bool moved = moved_;
  moved_ = outerMoved || moved;
  return moved;
}

void TCandidateListView::keyPressEvent(QKeyEvent* event) {
  if (MovedBy([&] { QTreeView::keyPressEvent(event); })) emit rowChosen();
}

void TCandidateListView::mousePressEvent(QMouseEvent* event) {
  // The row is chosen when the button is released, as a click chooses it: once, whether the press moved the
  // current row or not.
  if (MovedBy([&] { QTreeView::mousePressEvent(event); })) pressMoved_ = true;
}

void TCandidateListView::mouseMoveEvent(QMouseEvent* event) {
  if (!MovedBy([&] { QTreeView::mouseMoveEvent(event); })) return;
  if (event->buttons() == Qt::NoButton)
    emit rowChosen();
  else
    pressMoved_ = true;
}

void TCandidateListView::mouseReleaseEvent(QMouseEvent* event) {
  clicked_ = false;
  const bool moved = MovedBy([&] { QTreeView::mouseReleaseEvent(event); });
  const bool chosen = moved || pressMoved_ || clicked_;
  pressMoved_ = false;
  clicked_ = false;
  if (chosen) emit rowChosen();
}

void TCandidateListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // A move to another column of the same row chooses nothing new.
  if (input_ > 0 && current.isValid() && current.row() != previous.row()) moved_ = true;
}

}  // namespace twinlex
