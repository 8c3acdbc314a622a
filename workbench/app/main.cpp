// Twinlex: the terminology workbench.
#include <QStringList>

#include "common/folders.h"
#include "common/process.h"
#include "workbench/gui/base/guard.h"
#include "workbench/gui/shell/frmTwinex.h"

int main(int argc, char** argv) {
  common::ReuseFreedMemory();
  twinlex::TApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  twinlex::TStartupOptions options =
      twinlex::MakeQtServices(QString::fromStdString(common::ProgramFolder()), arguments);
  twinlex::TApplication::SetErrorSink(options.boxes);
  twinlex::TfrmTwinex form(options);
  // A start-up that failed (work folders, engine) has shown its error: the program ends without writing.
  if (!form.FormCreate()) return 1;
  return app.exec();
}
