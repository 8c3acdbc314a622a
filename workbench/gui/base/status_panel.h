#pragma once
// TStatusPanel: a panel of the main window's status bar. It has a designed width and widens to show its whole
// text where the bar has room; where the bar has not, it shows the text elided in the middle, with the whole
// text (or the path it stands for) as its tooltip.
#include <QLabel>

namespace twinlex {

class TStatusPanel : public QLabel {
  Q_OBJECT
 public:
  TStatusPanel(int designedWidth, Qt::Alignment alignment, QWidget* parent = nullptr);

  // Shows text; whole is what the tooltip says while the text is elided (the text itself when empty).
  void SetPanelText(const QString& text, const QString& whole = {});
  // The text the panel stands for, whole (text() gives what is shown, elided or not).
  const QString& PanelText() const { return text_; }

  // The designed width, or the width the whole text needs when that is more.
  QSize sizeHint() const override;
  // The designed width: a long text never makes the window wider.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The width the whole text needs beside the panel's margins.
  int TextWidth() const;
  void ShowFitting();

  int designed_;
  QString text_;
  QString whole_;
};

}  // namespace twinlex
