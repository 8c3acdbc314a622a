// TCandidateDelegate: draws a candidate row in italic and in its term-base state's colour, read at each paint.
#include "workbench/gui/extraction/candidate_delegate.h"

#include "workbench/core/extraction/candidate_models.h"

namespace twinlex {

QColor TermStateColour(int state) {
  switch (state) {
    case 1: return QColor(0x00, 0x80, 0x00);
    case 2: return QColor(0x80, 0x00, 0x80);
    default: return {};
  }
}

void TCandidateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QColor colour = TermStateColour(index.data(TermStateRole).toInt());
  if (!colour.isValid()) return;
  option->font.setItalic(true);
  // A selected row keeps the highlight's own text colour (readable on the highlight); the italic still shows.
  option->palette.setColor(QPalette::Text, colour);
}

}  // namespace twinlex
