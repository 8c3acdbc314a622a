/*
 * Builds the services that let the program run with no user, then drives a started window through
 * loading both documents, Extract, saving the project and exporting the bitext, and judges the run
 * by the files it leaves. UseTestSessionServices puts the message boxes and file dialogs into the
 * start-up options the window takes, so every prompt is answered at once. RunTestSession then
 * works on that window's workspace.
 */
#include "workbench/app/test_session.h"

#include <QFileInfo>
#include <cstdio>

#include "workbench/core/documents/documents.h"
#include "workbench/gui/shell/frmTwinex.h"

namespace twinlex {

namespace {

class TSessionBoxes : public IMessageBoxes {
 public:
  TModalResult Show(TMsgKind kind, const QString& text, TMsgButtons buttons) override {
    (void)kind;
    std::fprintf(stderr, "Twinlex: %s\n", text.toUtf8().constData());
    // Question boxes answer Yes and all other boxes answer OK, so a prompt such as one shown while
    // closing goes on as if the user agreed.
    return buttons == TMsgButtons::YesNo || buttons == TMsgButtons::YesNoCancel ? TModalResult::Yes : TModalResult::OK;
  }
};

class TSessionDialogs : public IFileDialogs {
 public:
  explicit TSessionDialogs(QString folder) : folder_(std::move(folder)) {}
  QString OpenFile(const TFileDialogRequest&) override { return {}; }
  QStringList OpenFiles(const TFileDialogRequest&) override { return {}; }
  // Every save dialog answers session.<default extension> in the session folder. That is how the
  // project and the bitext end up as session.pst and session.htm, the names RunTestSession checks.
  QString SaveFile(const TFileDialogRequest& request) override {
    return folder_ + QStringLiteral("/session.") + request.defaultExt;
  }
  QStringList OpenFilesWithFilter(const TFileDialogRequest&, int&) override { return {}; }
  QString ChooseFolder(const QString&) override { return {}; }

 private:
  QString folder_;
};

}  // namespace

QString TestSessionFolder() { return qEnvironmentVariable("TWINLEX_TEST_SESSION"); }

void UseTestSessionServices(TStartupOptions& options, const QString& folder) {
  options.boxes = std::make_shared<TSessionBoxes>();
  options.dialogs = std::make_shared<TSessionDialogs>(folder);
  options.splashPauseMs = 0;
}

int RunTestSession(TfrmTwinex& form, const QString& folder) {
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
  // Exits with 0 only when four things hold: the window closed, both files exist, the alignment
  // gave at least one unit, and Extract gave at least one source candidate.
  return closed && written && ws.alignment.FUnitCount() > 0 && ws.candidates.FSourceCandidates.Count() > 0 ? 0 : 1;
}

}  // namespace twinlex
