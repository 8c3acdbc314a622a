#pragma once
// TWorkspace: the working state of the workbench, without any widget. The main window owns one and shows it;
// the features read and change it through their own core classes, and tests build one without a window. It is
// made of parts (documents, alignment, candidates, project, folders) that keep the names the rest of the
// workbench uses for their fields (FSourceDocs, FUnits, FTermBase, ...); a function that needs one part takes
// that part.
//
// Invariants a maintainer must keep:
// - SourceText/TargetText are the canonical texts of the two document views, line breaks as CR LF; every
//   position (segments, candidate positions, FSourceLength) counts UTF-16 code units of these texts from 1.
//   Widgets only show them; positions are never read back from a widget.
// - The alignment's counts are the sizes of its tables (FUnitCount 0: the documents are not aligned yet); its
//   tables change only through SetAlignment and ClearAlignment.
// - The candidate lists own their SemeUnits and the pair lists their TransUnits; models and views refer to them
//   by index only, and are reset whenever a list is replaced.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/folders.h"
#include "engine/server/iscanner.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/workspace/alignment.h"
#include "workbench/core/workspace/busy_flags.h"
#include "workbench/core/workspace/candidates.h"
#include "workbench/core/workspace/deleted_terms.h"
#include "workbench/core/workspace/scanner.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// The documents of both sides: their paths, converted text files (in Documents_Warehouse), the chosen bitexts
// and translation memories (entries "path|type"), the canonical texts of the two document views (CR LF line
// breaks), and their languages and lengths at the last extraction or project load.
class TDocumentsPart {
 public:
  QStringList FSourceDocs, FTargetDocs, FSourceTexts, FTargetTexts, FMemories, FBitexts;
  QString SourceText, TargetText;

  // Languages (0-7) of the two documents and their localised names at the last extraction.
  int FSourceLang = 0;
  int FTargetLang = 1;
  QString FSourceLangName, FTargetLangName;
  // Text lengths at the last extraction or project load, and their ratio.
  int FSourceLength = 0;
  int FTargetLength = 0;
  double FLengthRatio = 0.0;

  // Document paths, the whole document and text lists of both sides (bitexts and memories stay).
  void ClearDocuments();
};

// The segment tables of the two texts and the aligned units. SetAlignment and ClearAlignment are the only
// writers; the counts are the sizes of the tables, FUnitCount 0 meaning the documents are not aligned yet.
class TAlignmentPart {
 public:
  const TSegmentTable& FSourceSegments() const { return sourceSegments_; }
  const TSegmentTable& FTargetSegments() const { return targetSegments_; }
  const TUnitTable& FUnits() const { return units_; }
  int FSourceSegCount() const { return static_cast<int>(sourceSegments_.size()); }
  int FTargetSegCount() const { return static_cast<int>(targetSegments_.size()); }
  int FUnitCount() const { return static_cast<int>(units_.size()); }

  // Replaces the segment tables and the units.
  void SetAlignment(TSegmentTable source, TSegmentTable target, TUnitTable units);
  // Empties the segment tables and the units (the documents are no longer aligned).
  void ClearAlignment() { SetAlignment({}, {}, {}); }

 private:
  TSegmentTable sourceSegments_, targetSegments_;
  TUnitTable units_;
};

// Candidates of the last extraction or project load, the pairs of the selected source candidate, and the state
// of the two candidate lists (sort column, Minimum Match Value, the one removal Undo can bring back).
class TCandidatesPart {
 public:
  TCandidateList FSourceCandidates, FTargetCandidates;
  TPairLists FPairs;  // FPairsBySource / FPairsByTarget
  int FPairCount = 0;
  int FSortColumn = 0;
  int FMinMatch = 25;
  int FUndoOccurrences = -1;
  int FUndoIndex = -1;

  // Empties both candidate lists and the pairs.
  void ClearCandidates();
};

// The project and the commands' state: the project file, the term base of the run (created on first use), the
// removed-terms store, the state flags of the project, and the busy flags the commands share (busy: FLoading,
// FBatchRunning, FSelecting, FCommitting, set and cleared only through its operations and guards).
class TProjectPart {
 public:
  QString FProjectPath;
  bool FProjectOpen = false;
  bool FProjectSaved = true;
  bool FTermListStale = true;
  bool FHistoryStamped = false;
  TBusyFlags busy;
  int FRecordIndex = 0;

  std::unique_ptr<TSQLTerm> FTermBase;
  std::unique_ptr<TDelTermStore> FDeletedDb;

  // Every change that the project file keeps (entries of the term base, candidates, documents) goes through
  // here: the project has unsaved changes, so Save is offered and closing asks. The term base lives in memory
  // only, so its changes count also while no project is open.
  void MarkChanged() { FProjectSaved = false; }
  // What closing would lose: the changes of an open project or, with none open, a changed term base that holds
  // entries (they reach a file only through a project).
  bool HasUnsavedChanges() const;

  // The term base exists from its first use: creates it (":memory:", tables made) when there is none.
  TSQLTerm& EnsureTermBase();
  // Releases the term base (project closed, term base emptied, program end).
  void ReleaseTermBase() { FTermBase.reset(); }
};

// Folders: the program folder (trailing '/'), the converter's folder and work folder (no trailing '/'), the
// user's data folder and documents folder, and the folders the file dialogs remember.
class TFoldersPart {
 public:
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
};

class TWorkspace {
 public:
  TWorkspace() = default;
  ~TWorkspace();
  TWorkspace(const TWorkspace&) = delete;
  TWorkspace& operator=(const TWorkspace&) = delete;

  TDocumentsPart documents;
  TAlignmentPart alignment;
  TCandidatesPart candidates;
  TProjectPart project;
  TFoldersPart folders;

  // The two engine objects and their wrapper components.
  TScanner scSrce, scTrgt;
  comlite::ComPtr<cullaro::IScanner> FSourceEngine, FTargetEngine;
  QString FSourceDbName, FTargetDbName;
  // The result databases of the extraction: held while they are read, removed when the extraction ends
  // (nothing reads them any more).
  common::TRunFiles FResultFiles;

  // Connects the two engine objects to their wrappers; releases them in the right order on destruction.
  void ConnectEngines(comlite::ComPtr<cullaro::IScanner> source, comlite::ComPtr<cullaro::IScanner> target);
  void ReleaseEngines();
};

}  // namespace twinlex
