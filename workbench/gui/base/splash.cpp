// TfrmSplash: the frameless start-up window with its picture, title and progress line, shown centred.
#include "workbench/gui/base/splash.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "workbench/gui/base/pictures.h"

namespace twinlex {

namespace {
QFont PixelFont(int pixels, bool bold, bool italic) {
  QFont font(QStringLiteral("Arial"));  // fontconfig substitutes a metric-compatible face
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
}  // namespace

TfrmSplash::TfrmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(490, 474);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  imgTavelin = new QLabel(this);
  imgTavelin->setObjectName(QStringLiteral("imgTavelin"));
  imgTavelin->setGeometry(-5, -5, 500, 500);
  imgTavelin->setScaledContents(true);
  imgTavelin->setPixmap(SplashPicture(500));

  Label1 = new QLabel(QStringLiteral("Twinlex 2009"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->setFont(PixelFont(27, true, true));
  QPalette olive = Label1->palette();
  olive.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x00));
  Label1->setPalette(olive);
  Label1->move(140, 72);
  Label1->adjustSize();

  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setTextFormat(Qt::PlainText);
  lblMessage->setFont(PixelFont(15, true, true));
  lblMessage->setGeometry(9, 449, 472, 20);
}

QString TfrmSplash::Message() const { return lblMessage->text(); }

void TfrmSplash::SetMessage(const QString& text) {
  lblMessage->setText(text);
  lblMessage->repaint();
  activateWindow();
  QCoreApplication::processEvents();
}

void TfrmSplash::ShowCentred(int boundMs) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  painted_ = false;
  show();
  if (painted_ || boundMs <= 0) return;
  // The window is painted once the window system has mapped and exposed it, which takes a round trip or more;
  // the backing store reaches the screen when the paint event that ends the wait has been handled.
  QEventLoop loop;
  QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
  waiting_ = &loop;
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  waiting_ = nullptr;
}

void TfrmSplash::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  painted_ = true;
  if (waiting_ != nullptr) waiting_->quit();
}

}  // namespace twinlex
