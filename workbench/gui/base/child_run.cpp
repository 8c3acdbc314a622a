// Running an outside program while the window paints and the user's input is held off.
#include "workbench/gui/base/child_run.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "common/process.h"
#include "workbench/gui/base/services.h"

namespace twinlex {

namespace {

int blocks = 0;

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod: return true;
    default: return false;
  }
}

class TInputFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsUserInput(event->type())) {
      event->accept();  // taken here: no parent widget gets it either
      return true;
    }
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
      // A window asked to close stays open: its owner runs a command.
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

TUserInputBlock::TUserInputBlock() : filter_(new TInputFilter) {
  ++blocks;
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(filter_);
}

TUserInputBlock::~TUserInputBlock() {
  --blocks;
  delete filter_;  // removes itself from the application's filters
}

bool TUserInputBlock::Active() { return blocks > 0; }

int RunChildWhilePainting(IScreen& screen, const std::string& path, const std::vector<std::string>& args,
                          const std::string& workingFolder) {
  common::Program program;
  if (!program.Start(path, args, workingFolder)) return -1;
  const TUserInputBlock block;
  return program.Wait([&screen] { screen.ProcessMessages(); });
}

}  // namespace twinlex
