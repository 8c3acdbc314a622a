#pragma once
// TWrapLabel: a plain-text label that wraps at whatever width its layout gives it, at blanks where it can and
// anywhere inside a word longer than the line, so that no value (a long document path, a name without a blank)
// makes the record card wider than its room. Its text stays the value as set: nothing is inserted to wrap it.
#include <QLabel>
#include <QString>

namespace twinlex {

class TWrapLabel : public QLabel {
 public:
  explicit TWrapLabel(QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // The width of the text in one line (at most a line of a few dozen characters), and the height at that width.
  QSize sizeHint() const override;
  // A few characters wide: the label never asks for the width of its text.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The height of the text laid out in lines of the given width (pixels of the text, margins excluded).
  int TextHeight(int textWidth) const;
  // The text as laid out: line breaks of any kind become line separators.
  QString LaidOutText() const;
  int HorizontalMargins() const;
  int VerticalMargins() const;

  // The last height computed, for the text, font and width it was computed for.
  mutable QString cachedText_;
  mutable int cachedWidth_ = -1;
  mutable int cachedHeight_ = 0;
};

}  // namespace twinlex
