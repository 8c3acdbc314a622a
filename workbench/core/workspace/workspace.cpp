// TWorkspace and its parts: the term base made on demand, what closing would lose, the path options, the
// alignment tables, clearing the candidates and documents, and connecting and releasing the engines.
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// ReleaseEngines runs here so the event connections are undone before the workspace's references
// to the engine objects go.
TWorkspace::~TWorkspace() { ReleaseEngines(); }

TSQLTerm& TProjectPart::EnsureTermBase() {
  if (!FTermBase) {
    // The store lives only in this connection: ReleaseTermBase discards every entry, and the next
    // call creates an empty store again.
    FTermBase = std::make_unique<TSQLTerm>(QStringLiteral(":memory:"), true);
    FTermBase->CreateTables();
  }
  return *FTermBase;
}

bool TProjectPart::HasUnsavedChanges() const {
  // A save clears everything; otherwise, with no project open, a term base whose inserts minus
  // deletions come to 0 gives false.
  if (FProjectSaved) return false;
  return FProjectOpen || (FTermBase && FTermBase->EntryCount() > 0);
}

// Copies the folders field by field, so a field added to TPathOptions is carried only if it is
// also added here and in PathOptions.
void TFoldersPart::SetPathOptions(const TPathOptions& paths) {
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

TPathOptions TFoldersPart::PathOptions() const {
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

void TAlignmentPart::SetAlignment(TSegmentTable source, TSegmentTable target, TUnitTable units) {
  sourceSegments_ = std::move(source);
  targetSegments_ = std::move(target);
  units_ = std::move(units);
}

void TCandidatesPart::ClearCandidates() {
  FSourceCandidates.Clear();
  FTargetCandidates.Clear();
  FPairs.Clear();
  // Only the lists and the pair count are cleared; the sort column, Minimum Match Value and undo
  // state stay.
  FPairCount = 0;
}

void TDocumentsPart::ClearDocuments() {
  FSourceDocs.clear();
  FTargetDocs.clear();
  FSourceTexts.clear();
  // SourceText, TargetText, languages and lengths are left as they are.
  FTargetTexts.clear();
}

void TWorkspace::ConnectEngines(comlite::ComPtr<cullaro::IScanner> source, comlite::ComPtr<cullaro::IScanner> target) {
  // If this Connect throws, neither engine is kept; if the target's throws, scSrce stays connected
  // while FSourceEngine stays empty.
  scSrce.Connect(source);
  scTrgt.Connect(target);
  FSourceEngine = std::move(source);
  FTargetEngine = std::move(target);
}

void TWorkspace::ReleaseEngines() {
  // First the event connections, then the objects.
  scSrce.Disconnect();
  scTrgt.Disconnect();
  // On a wrapper never connected, Disconnect has nothing to undo, so a second release does
  // nothing.
  FSourceEngine.Reset();
  FTargetEngine.Reset();
}

}  // namespace twinlex
