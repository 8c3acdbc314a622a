// TStatusPanel: a status bar panel that shows its text whole, or elided in the middle with a tooltip when the
// bar cannot give it the room.
#include "workbench/gui/base/status_panel.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace twinlex {

namespace {
// Room beside the text, each side, so that a centred text does not touch the bar's separators.
constexpr int kPadding = 3;
}  // namespace

TStatusPanel::TStatusPanel(int designedWidth, Qt::Alignment alignment, QWidget* parent)
    : QLabel(parent), designed_(designedWidth) {
  setTextFormat(Qt::PlainText);
  setAlignment(alignment | Qt::AlignVCenter);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TStatusPanel::SetPanelText(const QString& text, const QString& whole) {
  text_ = text;
  whole_ = whole.isEmpty() ? text : whole;
  updateGeometry();
  ShowFitting();
}

int TStatusPanel::TextWidth() const {
  // The eliding measures in fractions of a pixel: the whole text needs its width rounded up.
  const QMargins m = contentsMargins();
  const int text = static_cast<int>(std::ceil(QFontMetricsF(font(), this).horizontalAdvance(text_)));
  return text + 2 * (margin() + kPadding) + m.left() + m.right();
}

QSize TStatusPanel::sizeHint() const {
  return {std::max(designed_, text_.isEmpty() ? 0 : TextWidth()), QLabel::sizeHint().height()};
}

QSize TStatusPanel::minimumSizeHint() const { return {designed_, QLabel::minimumSizeHint().height()}; }

void TStatusPanel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowFitting();
}

void TStatusPanel::ShowFitting() {
  const int room = contentsRect().width() - 2 * (margin() + kPadding);
  const QString shown = QFontMetricsF(font(), this).elidedText(text_, Qt::ElideMiddle, std::max(room, 0));
  setText(shown);
  setToolTip(shown == text_ ? QString() : whole_);
}

}  // namespace twinlex
