#pragma once
// The built engine for core tests: registered in a class registry of the test's own, with the shipped data files
// of the program folder, its result files in a temporary folder of the test's own. Objects are created by class
// identifier, as the workbench creates them.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <stdexcept>

#include "engine/server/iscanner.h"

namespace twinlex::testing {

class TRealEngine {
 public:
  TRealEngine() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    ::setenv("COMLITE_REGISTRY", (dir_.path() + QStringLiteral("/classes.ini")).toLocal8Bit().constData(), 1);
    ::setenv("TMPDIR", (dir_.path() + QStringLiteral("/tmp")).toLocal8Bit().constData(), 1);
    QProcess regsvr;
    regsvr.setStandardOutputFile(QProcess::nullDevice());
    regsvr.start(QStringLiteral(COMLITE_REGSVR), {QStringLiteral(CULLARO_LIBRARY)});
    if (!regsvr.waitForFinished(60000) || regsvr.exitStatus() != QProcess::NormalExit || regsvr.exitCode() != 0)
      throw std::runtime_error("comlite-regsvr failed to register the engine");
    cullaro::SetEngineHostFolder(ProgramFolder().toStdString());
  }
  ~TRealEngine() { cullaro::SetEngineHostFolder(""); }
  TRealEngine(const TRealEngine&) = delete;
  TRealEngine& operator=(const TRealEngine&) = delete;

  // The program folder, with its data files (StopList.txt, stemming rules), ending with '/'.
  static QString ProgramFolder() {
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    return (bin != nullptr ? QString::fromLocal8Bit(bin) : QFileInfo(QStringLiteral(CULLARO_LIBRARY)).path()) + u'/';
  }
  QString Folder() const { return dir_.path() + u'/'; }
  comlite::ComPtr<cullaro::IScanner> Create() const { return cullaro::CreateScanner(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace twinlex::testing
