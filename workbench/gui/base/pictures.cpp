// The workbench's mark drawn with QPainter, and from it the window icon, the splash picture and the About logo.
#include "workbench/gui/base/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace twinlex {

namespace {

// Two overlapping speech-bubble pages: the source and the target side of a term pair.
void DrawMark(QPainter& p, const QRectF& box) {
  // The hint stays set on the painter the caller passed in, and so it applies to whatever the
  // caller draws afterwards.
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = box.width(), h = box.height();
  // Each page is 62% of the box. The left page spans 0 to 62% across and 8 to 70% down; the right
  // page spans 38 to 100% across and 30 to 92% down. The two overlap on a band 24% of the width by
  // 40% of the height, and the right page is drawn last, over the left.
  const QRectF left(box.left(), box.top() + h * 0.08, w * 0.62, h * 0.62);
  const QRectF right(box.left() + w * 0.38, box.top() + h * 0.30, w * 0.62, h * 0.62);
  auto page = [&](const QRectF& r, const QColor& fill) {
    QPainterPath path;
    path.addRoundedRect(r, r.width() * 0.16, r.width() * 0.16);
    // The outline is w/40 thick but never under one pixel: on a 16-pixel icon, 0.4 becomes 1.
    p.setPen(QPen(fill.darker(140), qMax<qreal>(1.0, w / 40)));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 220), qMax<qreal>(1.0, w / 28), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
      // The three text lines lie at 32%, 50% and 68% of the page's height; the last line ends 40%
      // short of the right edge instead of 20%.
      const qreal y = r.top() + r.height() * (0.32 + 0.18 * i);
      p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * (i == 2 ? 0.4 : 0.2), y));
    }
  };
  page(left, QColor(0x80, 0x1f, 0x1f));   // maroon: the source side
  page(right, QColor(0x1f, 0x2f, 0x80));  // navy: the target side
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  // Four pixmap sizes let QIcon pick the nearest one for each place the icon is shown.
  for (int size : {16, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    // A new QPixmap's content is undefined, so it is filled before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawMark(p, QRectF(0, 0, size, size));
    // Painting is ended before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPixmap SplashPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient band(0, size * 0.62, 0, size);
  band.setColorAt(0, QColor(0xf4, 0xf1, 0xe6));
  band.setColorAt(1, QColor(0xdd, 0xd6, 0xbc));
  p.fillRect(QRectF(0, size * 0.62, size, size * 0.38), band);
  p.setPen(QPen(QColor(0x80, 0x80, 0x00), 3));
  p.drawLine(QPointF(size * 0.06, size * 0.62), QPointF(size * 0.94, size * 0.62));
  // The mark is 34% of the picture, centred across (0.33 + 0.17 = 0.5), and its bottom at 60% sits
  // just above the line at 62%.
  DrawMark(p, QRectF(size * 0.33, size * 0.26, size * 0.34, size * 0.34));
  return pixmap;
}

QPixmap LogoPicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // The mark is a square on the shorter side, centred: a 200x100 logo gets a 100-pixel mark
  // starting at x 50.
  const int side = qMin(width, height);
  DrawMark(p, QRectF((width - side) / 2.0, (height - side) / 2.0, side, side));
  return pixmap;
}

}  // namespace twinlex
