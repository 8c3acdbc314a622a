/*
 * Prepares the process for GUI tests and scripts the dialogs they meet. The engine library is
 * registered once into a per-run registry file and one QApplication on the offscreen platform is
 * created. Message boxes, file dialogs and the new-entry dialog return queued answers while
 * recording what they were asked. TFakeServices::Options gathers these services into the startup
 * options the program is started with.
 */
#include "workbench/tests/support/fake_services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <stdexcept>

#include "engine/server/iscanner.h"
#include "workbench/gui/base/guard.h"

namespace twinlex::testing {

QString EngineRegistryFile() {
  // The lambda runs once; the temporary folder, and so the file, lasts until the program exits.
  static const QString path = [] {
    static QTemporaryDir dir;  // removed at the end of the test program
    return dir.path() + QStringLiteral("/classes.ini");
  }();
  return path;
}

void EnsureEngineRegistered() {
  static bool done = false;
  if (done) return;
  // done is set before registering, so a failure that throws is not retried by later calls.
  done = true;
  ::setenv("COMLITE_REGISTRY", EngineRegistryFile().toLocal8Bit().constData(), 1);
  QProcess regsvr;
  regsvr.setStandardOutputFile(QProcess::nullDevice());
  regsvr.start(QStringLiteral(COMLITE_REGSVR), {QStringLiteral(CULLARO_LIBRARY)});
  // Waits up to 60 seconds; a timeout, crash or nonzero exit code throws.
  if (!regsvr.waitForFinished(60000) || regsvr.exitStatus() != QProcess::NormalExit || regsvr.exitCode() != 0)
    throw std::runtime_error("comlite-regsvr failed to register the engine");
  // The engine's data files (stop lists) are in the program folder, not beside the test program.
  const char* bin = std::getenv("TWINLEX_BIN_DIR");
  // TWINLEX_BIN_DIR wins; otherwise the library's own folder is used.
  cullaro::SetEngineHostFolder(bin != nullptr ? bin : QFileInfo(QStringLiteral(CULLARO_LIBRARY)).path().toStdString());
}

void EnsureApplication() {
  EnsureEngineRegistered();
  if (QApplication::instance() != nullptr) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps references to argc and argv, so they are static, and the application is
  // never deleted.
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
  // With no answer queued, yes/no boxes answer Yes and the rest OK.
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

QStringList TScriptedFileDialogs::OpenFilesWithFilter(const TFileDialogRequest& request, int& filterIndex) {
  requests.push_back(request);
  // The filter index is 1 when none is queued.
  filterIndex = 1;
  if (!filterIndexes.empty()) {
    filterIndex = filterIndexes.front();
    filterIndexes.pop_front();
  }
  return Next(answers);
}

QString TScriptedFileDialogs::ChooseFolder(const QString& title) {
  TFileDialogRequest request;
  request.title = title;
  requests.push_back(request);
  const QStringList r = Next(answers);
  return r.isEmpty() ? QString() : r.front();
}

TStartupOptions TFakeServices::Options(const QString& programFolder) const {
  TStartupOptions o;
  o.folders = programFolder;
  o.splashPauseMs = 0;
  o.boxes = boxes;
  o.screen = screen;
  o.dialogs = dialogs;
  o.shell = shell;
  o.arguments = arguments;
  o.scannerFactory = scannerFactory;
  o.newEntryDialog = newEntry;
  o.today = today;
  return o;
}

TfrmNewEntry& TScriptedNewEntryDialog::Dialog() {
  Create();
  return *dialog_;
}

void TScriptedNewEntryDialog::Create() {
  // Built once and reused by later Exec calls.
  if (!dialog_) dialog_ = std::make_unique<TfrmNewEntry>(QString());
}

bool TScriptedNewEntryDialog::Exec(TNewEntryData& data) {
  ++executed;
  // shown records the data before the dialog is filled; the edit acts on the dialog, ReadInto
  // copies it back into data, and the queued answer is returned, true when none is left.
  shown.push_back(data);
  Dialog().Fill(data);
  if (edit) edit(*dialog_);
  dialog_->ReadInto(data);
  if (answers.empty()) return true;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace twinlex::testing
