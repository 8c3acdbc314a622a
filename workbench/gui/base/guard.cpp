// Running Qt entry points guarded, so that an exception is shown in a message box, and TApplication::notify as
// the last resort for one that gets past them.
#include "workbench/gui/base/guard.h"

#include <cstdio>

namespace twinlex {

namespace {
std::shared_ptr<IMessageBoxes>& ErrorSink() {
  static std::shared_ptr<IMessageBoxes> sink;
  return sink;
}
QString TextOf(const std::exception& e) { return QString::fromUtf8(e.what()); }
}  // namespace

bool RunGuarded(IMessageBoxes& boxes, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    boxes.Error(TextOf(e));
  } catch (...) {
    boxes.Error(QStringLiteral("Unknown error"));
  }
  return false;
}

void TApplication::SetErrorSink(std::shared_ptr<IMessageBoxes> boxes) { ErrorSink() = std::move(boxes); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
  QString error;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    error = TextOf(e);
  } catch (...) {
    error = QStringLiteral("Unknown error");
  }
  if (ErrorSink()) {
    try {
      ErrorSink()->Error(error);
    } catch (...) {
    }
  } else {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
  }
  return false;
}

}  // namespace twinlex
