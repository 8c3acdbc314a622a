#pragma once
// The splash window shown while the main window starts: a picture, one line of progress text and the title.
#include <QWidget>

class QLabel;

namespace twinlex {

class TfrmSplash : public QWidget {
  Q_OBJECT
 public:
  TfrmSplash();

  QString Message() const;
  // Sets the progress text and shows it at once: repaints the label, takes the focus and pumps messages.
  void SetMessage(const QString& text);
  // Shows the window centred on the desktop.
  void ShowCentred();

  QLabel* imgTavelin = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* Label1 = nullptr;
};

}  // namespace twinlex
