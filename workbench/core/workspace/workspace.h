#pragma once
// TWorkspace: the working state of the workbench, without any widget. The main window owns one and shows it;
// the features read and change it through their own core classes, and tests build one without a window.
// Field names follow the names the rest of the workbench uses for them (FSourceDocs, FUnits, FTermBase, ...).
//
// Invariants a maintainer must keep:
// - SourceText/TargetText are the canonical texts of the two document views, line breaks as CR LF; every
//   position (segments, candidate positions, FSourceLength) counts UTF-16 code units of these texts from 1.
//   Widgets only show them; positions are never read back from a widget.
// - FSourceSegments.size() == FSourceSegCount, FTargetSegments.size() == FTargetSegCount and
//   FUnits.size() == FUnitCount; FUnitCount 0 means the documents are not aligned yet.
// - The candidate lists own their SemeUnits and the pair lists their TransUnits; models and views refer to them
//   by index only, and are reset whenever a list is replaced.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "engine/server/iscanner.h"
#include "workbench/core/workspace/alignment.h"
#include "workbench/core/workspace/candidates.h"
#include "workbench/core/workspace/deleted_terms.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/workspace/scanner.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

class TWorkspace {
 public:
  TWorkspace() = default;
  ~TWorkspace();
  TWorkspace(const TWorkspace&) = delete;
  TWorkspace& operator=(const TWorkspace&) = delete;

  // Documents of each side, their converted text files (in Documents_Warehouse) and the chosen bitexts and
  // translation memories (entries "path|type").
  QStringList FSourceDocs, FTargetDocs, FSourceTexts, FTargetTexts, FMemories, FBitexts;
  // The canonical texts of the two document views (CR LF line breaks).
  QString SourceText, TargetText;

  // Segment tables and aligned units.
  TSegmentTable FSourceSegments, FTargetSegments;
  int FSourceSegCount = 0;
  int FTargetSegCount = 0;
  TUnitTable FUnits;
  int FUnitCount = 0;

  // Candidates of the last extraction or project load, and the pairs of the selected source candidate.
  TCandidateList FSourceCandidates, FTargetCandidates;
  TPairLists FPairs;  // FPairsBySource / FPairsByTarget
  int FPairCount = 0;

  // The term base of the run (created on first use) and the removed-terms store.
  std::unique_ptr<TSQLTerm> FTermBase;
  std::unique_ptr<TDelTermStore> FDeletedDb;

  // The two engine objects and their wrapper components.
  TScanner scSrce, scTrgt;
  comlite::ComPtr<cullaro::IScanner> FSourceEngine, FTargetEngine;
  QString FSourceDbName, FTargetDbName;

  // Languages (0-7) of the two documents and their localised names at the last extraction.
  int FSourceLang = 0;
  int FTargetLang = 1;
  QString FSourceLangName, FTargetLangName;
  // Text lengths at the last extraction or project load, and their ratio.
  int FSourceLength = 0;
  int FTargetLength = 0;
  double FLengthRatio = 0.0;

  // Project and command state.
  QString FProjectPath;
  bool FProjectOpen = false;
  bool FProjectSaved = true;
  bool FLoading = false;
  bool FBatchRunning = false;
  bool FSelecting = false;
  bool FTermListStale = true;
  bool FHistoryStamped = false;
  bool FCommitting = false;
  int FUndoOccurrences = -1;
  int FUndoIndex = -1;
  int FSortColumn = 0;
  int FMinMatch = 25;
  int FRecordIndex = 0;

  // Folders: the program folder (trailing '/'), the converter's folder and work folder (no trailing '/'), and
  // the folders the file dialogs remember.
  QString FAppDir, FVornexPath, FMonvornPath;
  // The user's data folder (Deleted.db, Documents_Warehouse/) and the folder the file dialogs start in when they
  // remember none, each with a trailing '/'. Either one left empty is the program folder (tests).
  QString FDataDir, FDocumentsDir;
  QString DataDir() const { return FDataDir.isEmpty() ? FAppDir : FDataDir; }
  // The remembered folder, or the documents folder when there is none.
  QString StartDir(const QString& remembered) const {
    if (!remembered.isEmpty()) return remembered;
    return FDocumentsDir.isEmpty() ? FAppDir : FDocumentsDir;
  }
  QString FLastOpenSPath, FLastOpenTPath, FLastSavePath, FLastOpenProPath, FLastExportPath, FLastTextImportPath,
      FLastTerminoImportPath, FLastBitextPath;

  // The folders of section PathOption, to and from the options logic.
  void SetPathOptions(const TPathOptions& paths);
  TPathOptions PathOptions() const;

  // The term base exists from its first use: creates it (":memory:", tables made) when there is none.
  TSQLTerm& EnsureTermBase();
  // Releases the term base (project closed, term base emptied, program end).
  void ReleaseTermBase() { FTermBase.reset(); }

  // Replaces the segment tables and the units, keeping the counts in step.
  void SetAlignment(TSegmentTable source, TSegmentTable target, TUnitTable units);
  // Empties the segment tables and the units (the documents are no longer aligned).
  void ClearAlignment();
  // Empties both candidate lists and the pairs.
  void ClearCandidates();
  // Document paths, the whole document and text lists of both sides (bitexts and memories stay).
  void ClearDocuments();

  // Connects the two engine objects to their wrappers; releases them in the right order on destruction.
  void ConnectEngines(comlite::ComPtr<cullaro::IScanner> source, comlite::ComPtr<cullaro::IScanner> target);
  void ReleaseEngines();
};

}  // namespace twinlex
