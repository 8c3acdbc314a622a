#pragma once
// The splash window shown while the main window starts: a picture, one line of progress text and the title.
#include <QWidget>

class QEventLoop;
class QLabel;

namespace twinlex {

class TfrmSplash : public QWidget {
  Q_OBJECT
 public:
  TfrmSplash();

  QString Message() const;
  // Sets the progress text and shows it at once: repaints the label, takes the focus and pumps messages.
  void SetMessage(const QString& text);
  // Shows the window centred on the desktop and lets events run until the window system has exposed it and it
  // is painted, at most boundMs: the start-up that follows pumps no messages, so a splash not painted now would
  // stay an empty frame until it closes.
  void ShowCentred(int boundMs = kPaintBoundMs);
  // Whether the window has been painted since ShowCentred showed it.
  bool Painted() const { return painted_; }

  static constexpr int kPaintBoundMs = 1000;

  QLabel* imgTavelin = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool painted_ = false;
  QEventLoop* waiting_ = nullptr;  // the loop of ShowCentred while it waits for the first paint
};

}  // namespace twinlex
