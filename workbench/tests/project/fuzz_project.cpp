// Fuzz target: any bytes read as a project file either fail with a clear error and leave the workspace as it
// was, or load; a loaded project saves, and that file loads and saves again to the same bytes. The same bytes
// imported as another project's term records never crash.
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "common/textfile.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/core/workspace/workspace.h"

namespace {

// No document converts: a missing text leaves its side empty.
class NoConverter : public twinlex::IDocumentConverter {
 public:
  TResult ConvertDocument(const QString&, int64_t, QString&) override { return TResult::Skipped; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString app = dir.path() + QStringLiteral("/");
  QDir().mkpath(app + QStringLiteral("Documents_Warehouse"));
  const QString path = app + QStringLiteral("fuzz.pst");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  common::WriteFileBytes(path.toStdString(), bytes);
  NoConverter converter;

  twinlex::TWorkspace ws;
  ws.folders.FAppDir = app;
  ws.documents.FSourceDocs = {QStringLiteral("before")};
  const twinlex::TProjectLoadResult r = twinlex::LoadProject(ws, path, converter);
  if (r.Status != twinlex::TProjectStatus::Loaded) {
    if (ws.documents.FSourceDocs != QStringList{QStringLiteral("before")} || ws.project.FTermBase) std::abort();
  } else {
    std::string saved;
    try {
      saved = twinlex::EncodeProject(ws);
    } catch (const std::runtime_error&) {
      saved.clear();  // a path the format cannot carry: refused, nothing written
    }
    if (!saved.empty()) {
      common::WriteFileBytes(path.toStdString(), saved);
      twinlex::TWorkspace again;
      again.folders.FAppDir = app;
      const twinlex::TProjectLoadResult r2 = twinlex::LoadProject(again, path, converter);
      if (r2.Status != twinlex::TProjectStatus::Loaded) std::abort();
      if (twinlex::EncodeProject(again) != saved) std::abort();
    }
  }

  common::WriteFileBytes(path.toStdString(), bytes);
  twinlex::TWorkspace imported;
  try {
    twinlex::ImportProjectTerms(path, imported);
  } catch (const twinlex::TProjectFormatError&) {
  }
  return 0;
}
