#include "workbench/tests/support/fake_services.h"

#include <QApplication>
#include <cstdlib>

#include "workbench/gui/guard.h"

namespace twinlex::testing {

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "workbench_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new TApplication(argc, argv);
  (void)app;
}

TModalResult TScriptedMessageBoxes::Show(TMsgKind kind, const QString& text, TMsgButtons buttons) {
  shown.push_back({kind, text, buttons});
  if (!answers.empty()) {
    const TModalResult r = answers.front();
    answers.pop_front();
    return r;
  }
  return buttons == TMsgButtons::YesNo || buttons == TMsgButtons::YesNoCancel ? TModalResult::Yes : TModalResult::OK;
}

namespace {
QStringList Next(std::deque<QStringList>& answers) {
  if (answers.empty()) return {};
  QStringList r = answers.front();
  answers.pop_front();
  return r;
}
}  // namespace

QString TScriptedFileDialogs::OpenFile(const TFileDialogRequest& request) {
  requests.push_back(request);
  const QStringList r = Next(answers);
  return r.isEmpty() ? QString() : r.front();
}

QStringList TScriptedFileDialogs::OpenFiles(const TFileDialogRequest& request) {
  requests.push_back(request);
  return Next(answers);
}

QString TScriptedFileDialogs::SaveFile(const TFileDialogRequest& request) {
  requests.push_back(request);
  const QStringList r = Next(answers);
  return r.isEmpty() ? QString() : r.front();
}

TStartupOptions TFakeServices::Options(const QString& programFolder) const {
  TStartupOptions o;
  o.programFolder = programFolder;
  o.splashPauseMs = 0;
  o.boxes = boxes;
  o.screen = screen;
  o.dialogs = dialogs;
  o.shell = shell;
  return o;
}

}  // namespace twinlex::testing
