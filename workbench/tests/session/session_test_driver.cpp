// twinlex_session_test_driver: the workbench's window run as a session without a user, for the test of an
// installed program folder. Built only with the tests, never installed; the shipped Twinlex has no such mode.
//   twinlex_session_test_driver <program folder> <session folder>
// The program folder is the one under test (Localize.ini, the engine's data files, plainoru and vornUC7 are taken
// from it; the engine is found through the class registry as the program finds it, or COMLITE_REGISTRY). With
// source.txt and target.txt in the session folder, the window converts both, runs Extract, saves the project as
// session.pst and exports the bitext as session.htm into that folder, then closes as the user closes it. Message
// boxes go to standard error and take their first button; file dialogs answer with names in that folder.
// Exit code 0 when every step left its file; 1 when a step did not; 2 when an error ended the session (its text
// on standard error).
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "engine/server/iscanner.h"
#include "workbench/core/documents/documents.h"
#include "workbench/gui/base/guard.h"
#include "workbench/gui/shell/frmTwinex.h"

namespace twinlex {
namespace {

class TSessionBoxes : public IMessageBoxes {
 public:
  TModalResult Show(TMsgKind kind, const QString& text, TMsgButtons buttons) override {
    (void)kind;
    std::fprintf(stderr, "Twinlex: %s\n", text.toUtf8().constData());
    return buttons == TMsgButtons::YesNo || buttons == TMsgButtons::YesNoCancel ? TModalResult::Yes : TModalResult::OK;
  }
};

class TSessionDialogs : public IFileDialogs {
 public:
  explicit TSessionDialogs(QString folder) : folder_(std::move(folder)) {}
  QString OpenFile(const TFileDialogRequest&) override { return {}; }
  QStringList OpenFiles(const TFileDialogRequest&) override { return {}; }
  QString SaveFile(const TFileDialogRequest& request) override {
    return folder_ + QStringLiteral("/session.") + request.defaultExt;
  }
  QStringList OpenFilesWithFilter(const TFileDialogRequest&, int&) override { return {}; }
  QString ChooseFolder(const QString&) override { return {}; }

 private:
  QString folder_;
};

int RunSession(TfrmTwinex& form, const QString& folder) {
  TWorkspace& ws = form.Workspace();
  ws.documents.FSourceDocs = {folder + QStringLiteral("/source.txt")};
  ws.documents.FTargetDocs = {folder + QStringLiteral("/target.txt")};
  LoadDocuments(ws, form.Documents().DocumentsContext());
  form.Extraction().btnTwinlexClick();
  std::fprintf(stderr, "Twinlex: %d aligned units, %d source candidates\n", ws.alignment.FUnitCount(),
               ws.candidates.FSourceCandidates.Count());
  form.Project().mnuSaveProjectClick();
  form.Documents().mnuCreateBitextClick();
  const bool closed = form.FormClose();
  const bool written = QFileInfo(folder + QStringLiteral("/session.pst")).isFile() &&
                       QFileInfo(folder + QStringLiteral("/session.htm")).isFile();
  return closed && written && ws.alignment.FUnitCount() > 0 && ws.candidates.FSourceCandidates.Count() > 0 ? 0 : 1;
}

int Run(int argc, char** argv) {
  TApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: twinlex_session_test_driver <program folder> <session folder>\n");
    return 2;
  }
  QString programFolder = arguments[1];
  if (!programFolder.endsWith(u'/')) programFolder += u'/';
  const QString folder = arguments[2];
  // The engine reads its data files from the program folder under test, not from this program's folder.
  cullaro::SetEngineHostFolder(programFolder.toStdString());
  TStartupOptions options = MakeQtServices(programFolder, {});
  options.boxes = std::make_shared<TSessionBoxes>();
  options.dialogs = std::make_shared<TSessionDialogs>(folder);
  options.splashPauseMs = 0;
  TApplication::SetErrorSink(options.boxes);
  TfrmTwinex form(options);
  if (!form.FormCreate()) return 1;
  return RunSession(form, folder);
}

}  // namespace
}  // namespace twinlex

int main(int argc, char** argv) {
  // The commands are called as the window's handlers call them, without their guards: whatever they throw ends
  // the session here with its text, never through std::terminate.
  try {
    return twinlex::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "twinlex_session_test_driver: the session ended with an error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "twinlex_session_test_driver: the session ended with an unknown error\n");
  }
  return 2;
}
