#pragma once
// How the rows of the two candidate lists are drawn: a candidate the term base already holds is italic, green
// (0, 128, 0) for a current entry and purple (128, 0, 128) for an imported one. The state is read from the
// model's TermStateRole at each paint, so an accepted pair shows its new colour without touching the rows.
#include <QColor>
#include <QStyledItemDelegate>

namespace twinlex {

// The text colour of a row in a term-base state; invalid (the designed colour) for state 0 and any other value.
QColor TermStateColour(int state);

class TCandidateDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace twinlex
