// TWrapLabel: laying a label's plain text out in lines of the label's width, breaking at blanks or, in a word
// longer than the line, anywhere; its size hints and its painting.
#include "workbench/gui/termbase/wrap_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace twinlex {

namespace {

// The widest a label asks to be (its size hint), and the narrowest it can be, in average characters.
constexpr int kHintColumns = 60;
constexpr int kMinimumColumns = 4;

QTextOption WrapOption(Qt::Alignment alignment) {
  QTextOption option(alignment & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Lays the whole text out in lines of the given width, one below the other; returns the height of the lines and
// the widest line's natural width.
std::pair<qreal, qreal> LayOut(QTextLayout& layout, qreal width) {
  qreal height = 0, widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return {height, widest};
}

}  // namespace

TWrapLabel::TWrapLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TWrapLabel::HorizontalMargins() const {
  const QMargins m = contentsMargins();
  return m.left() + m.right() + 2 * margin();
}

int TWrapLabel::VerticalMargins() const {
  const QMargins m = contentsMargins();
  return m.top() + m.bottom() + 2 * margin();
}

QString TWrapLabel::LaidOutText() const {
  QString shown = text();
  if (shown.contains(u'\r') || shown.contains(u'\n')) {
    shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    shown.replace(u'\r', QChar::LineSeparator);
    shown.replace(u'\n', QChar::LineSeparator);
  }
  return shown;
}

int TWrapLabel::TextHeight(int textWidth) const {
  textWidth = std::max(textWidth, 1);
  if (textWidth == cachedWidth_ && cachedText_ == text()) return cachedHeight_;
  QTextLayout layout(LaidOutText(), font());
  layout.setTextOption(WrapOption(alignment()));
  cachedHeight_ = static_cast<int>(std::ceil(LayOut(layout, textWidth).first));
  cachedWidth_ = textWidth;
  cachedText_ = text();
  return cachedHeight_;
}

int TWrapLabel::heightForWidth(int width) const { return TextHeight(width - HorizontalMargins()) + VerticalMargins(); }

QSize TWrapLabel::sizeHint() const {
  const int widest = fontMetrics().averageCharWidth() * kHintColumns;
  QTextLayout layout(LaidOutText(), font());
  layout.setTextOption(WrapOption(alignment()));
  const int natural = static_cast<int>(std::ceil(LayOut(layout, widest).second));
  const int width = std::clamp(natural, 1, widest) + HorizontalMargins();
  return {width, heightForWidth(width)};
}

QSize TWrapLabel::minimumSizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.averageCharWidth() * kMinimumColumns + HorizontalMargins(), metrics.height() + VerticalMargins()};
}

void TWrapLabel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  const int m = margin();
  const QRect area = contentsRect().adjusted(m, m, -m, -m);
  QTextLayout layout(LaidOutText(), font());
  layout.setTextOption(WrapOption(alignment()));
  const qreal height = LayOut(layout, std::max(area.width(), 1)).first;
  qreal top = area.top();
  if (alignment() & Qt::AlignVCenter)
    top += (area.height() - height) / 2;
  else if (alignment() & Qt::AlignBottom)
    top += area.height() - height;
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  layout.draw(&painter, QPointF(area.left(), std::max<qreal>(top, area.top())));
}

void TWrapLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    cachedWidth_ = -1;
    updateGeometry();
  }
  QLabel::changeEvent(event);
}

}  // namespace twinlex
