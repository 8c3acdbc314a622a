#include "workbench/core/workspace/workspace.h"

namespace twinlex {

TWorkspace::~TWorkspace() { ReleaseEngines(); }

TSQLTerm& TWorkspace::EnsureTermBase() {
  if (!FTermBase) {
    FTermBase = std::make_unique<TSQLTerm>(QStringLiteral(":memory:"), true);
    FTermBase->CreateTables();
  }
  return *FTermBase;
}

void TWorkspace::SetPathOptions(const TPathOptions& paths) {
  FLastOpenSPath = paths.FLastOpenSPath;
  FLastOpenTPath = paths.FLastOpenTPath;
  FLastSavePath = paths.FLastSavePath;
  FLastOpenProPath = paths.FLastOpenProPath;
  FLastExportPath = paths.FLastExportPath;
  FLastTextImportPath = paths.FLastTextImportPath;
  FLastTerminoImportPath = paths.FLastTerminoImportPath;
  FLastBitextPath = paths.FLastBitextPath;
  FVornexPath = paths.FVornexPath;
  FMonvornPath = paths.FMonvornPath;
}

TPathOptions TWorkspace::PathOptions() const {
  TPathOptions paths;
  paths.FLastOpenSPath = FLastOpenSPath;
  paths.FLastOpenTPath = FLastOpenTPath;
  paths.FLastSavePath = FLastSavePath;
  paths.FLastOpenProPath = FLastOpenProPath;
  paths.FLastExportPath = FLastExportPath;
  paths.FLastTextImportPath = FLastTextImportPath;
  paths.FLastTerminoImportPath = FLastTerminoImportPath;
  paths.FLastBitextPath = FLastBitextPath;
  paths.FVornexPath = FVornexPath;
  paths.FMonvornPath = FMonvornPath;
  return paths;
}

void TWorkspace::SetAlignment(TSegmentTable source, TSegmentTable target, TUnitTable units) {
  FSourceSegments = std::move(source);
  FTargetSegments = std::move(target);
  FUnits = std::move(units);
  FSourceSegCount = static_cast<int>(FSourceSegments.size());
  FTargetSegCount = static_cast<int>(FTargetSegments.size());
  FUnitCount = static_cast<int>(FUnits.size());
}

void TWorkspace::ClearAlignment() { SetAlignment({}, {}, {}); }

void TWorkspace::ClearCandidates() {
  FSourceCandidates.Clear();
  FTargetCandidates.Clear();
  FPairs.Clear();
  FPairCount = 0;
}

void TWorkspace::ClearDocuments() {
  FSourceDocs.clear();
  FTargetDocs.clear();
  FSourceTexts.clear();
  FTargetTexts.clear();
}

void TWorkspace::ConnectEngines(comlite::ComPtr<cullaro::IScanner> source, comlite::ComPtr<cullaro::IScanner> target) {
  scSrce.Connect(source);
  scTrgt.Connect(target);
  FSourceEngine = std::move(source);
  FTargetEngine = std::move(target);
}

void TWorkspace::ReleaseEngines() {
  // First the event connections, then the objects.
  scSrce.Disconnect();
  scTrgt.Disconnect();
  FSourceEngine.Reset();
  FTargetEngine.Reset();
}

}  // namespace twinlex
