#pragma once
// Project sessions: a project file (".pst", its bytes in project_codec.h) loaded into the working state of a
// document pair and saved from it, and the project commands' state changes without widgets.
//
// Loading is all or nothing: the file is read and checked completely (counts and indexes against the values
// present, units against the segment tables, segments and candidate positions against the text lengths)
// before anything of the workspace changes. A file that fails leaves the workspace exactly as it was (and the
// warehouse: the texts the load copied or converted are removed); since a project is only loaded into a closed
// workspace, that is the empty state of Close.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/core/documents/documents.h"
#include "workbench/core/project/project_codec.h"
#include "workbench/core/project/project_texts.h"

namespace twinlex {

class TWorkspace;
class TFoldersPart;
class TProjectPart;

// The folder of converted texts: FAppDir + "Documents_Warehouse".
QString WarehouseFolder(const TFoldersPart& folders);

// Writes the project to path atomically (temporary file beside it, then renamed over it): a failure keeps the
// previous file and throws std::runtime_error.
void SaveProject(const TWorkspace& ws, const QString& path);

struct TProjectLoadResult {
  TProjectStatus Status = TProjectStatus::Failed;
  QString Error;                      // Failed: the error text to show
  TLoadMessage Message;               // Failed: when Number is not 0, the localised message to show in its place
  std::vector<TLoadMessage> Notices;  // Loaded: texts that could not be used and were made again
  bool Reconverted = false;           // a converted text was missing: documents converted again or texts copied in
  std::vector<int> SourceRows;        // source candidates that get a row in the candidate list (Occurrences > 0)
  std::vector<TTextRun> SourceBold, TargetBold;  // the bold runs of the texts (the halves of a Trados memory)
  int Code() const { return Status == TProjectStatus::Loaded ? 0 : -1; }
};

// Loads the project at path into ws. On success: documents and converted texts of both sides (TProjectTexts: every
// text that exists is read, from the warehouse as it is, from elsewhere copied into the warehouse once and named
// by its copy; a missing text is converted again from its document through converter, once a side however often
// the side names the document, and, when the project has units, aligned again as Extract aligned it
// (TProjectTexts::AlignAgain); FProjectSaved is cleared
// when a text was copied or converted), SourceText/TargetText as the warehouse texts read (WarehousePane: an RTF
// half as its plain lines), FSourceLength/FTargetLength (text length + 1) and FLengthRatio, FTermListStale set,
// and when the file has a "Fiches=" value: a new term base with the block's entries, units, segments and
// candidates (with their term states, and Merged as the extraction's merge left it); without one the term base
// stays and the units, segments and candidates are emptied (they belonged to the texts replaced). The segments of
// a side whose text was converted again must fall on its lines. On any failure ws is left unchanged and the
// files the load made in the warehouse are removed. Never throws for a malformed or unreadable file.
TProjectLoadResult LoadProject(TWorkspace& ws, const QString& path, IDocumentConverter& converter,
                               const TProjectLoadLimits& limits = {});

// What opening a project does to the state besides loading it. Menu: Project > Open, whose project counts as
// changed when a text was converted again; CommandLine: a project named at start, always saved afterwards.
enum class TProjectOpenKind { Menu, CommandLine };
// LoadProject, then on success: FProjectPath := path (the file read), FLastOpenProPath := its folder,
// FProjectOpen set, FProjectSaved as the kind says. On failure nothing changes.
TProjectLoadResult OpenProject(TWorkspace& ws, const QString& path, IDocumentConverter& converter,
                               TProjectOpenKind kind, const TProjectLoadLimits& limits = {});
// The message the window shows when opening failed (0: none, or the error text of Failed): message 8 for a
// file without source line; for a file without byte-order mark also message 8 from the Open command (the
// command line stays silent).
int OpenFailureMessage(const TProjectLoadResult& result, TProjectOpenKind kind);

// A project named on the command line is opened when the argument names an existing file and contains
// ".pst" (letter case counts: "a.PST" gives message 11).
bool IsCommandLineProject(const QString& argument);

// After a successful save through the Save command, which writes to the chosen path without blanks around it:
// FProjectPath := that trimmed path (so the next Save writes the same file), FProjectSaved and FProjectOpen
// set, FLastSavePath := its folder.
void ProjectSavedAs(TWorkspace& ws, const QString& path);
// Save of a never-saved project whose dialog was cancelled: the changes stay unsaved. An open project stays open;
// none is opened when the save was of a changed term base without a project (asked when the window closes).
void ProjectSaveCancelled(TProjectPart& project);

// The project part of Close: texts, tables, term base, candidates and pairs, documents and texts emptied,
// FProjectPath emptied, FProjectSaved set, FProjectOpen cleared, FTermListStale set. FBitexts and FMemories
// stay.
void ResetProjectState(TWorkspace& ws);

// The Close command's first decision.
enum class TCloseStep {
  Ignore,   // the batch creation runs: nothing happens
  AskSave,  // unsaved changes: ask message 21 (Yes, No, Cancel)
  Reset,    // close now
};
TCloseStep CloseFirstStep(const TProjectPart& project);

// Enabling of the Project menu's items when it opens.
struct TProjectMenuState {
  bool Open = false;      // mnuOuvrirProjet: no project open
  bool Close = false;     // mnuFermerProjet: a project open
  bool Language = false;  // mnuLanguage: no project open
  bool Save = false;      // mnuSaveProject: a project open with unsaved changes
};
TProjectMenuState ProjectMenuState(bool projectOpen, bool projectSaved);

// Window caption: "Twinlex 2009 - <file name>" with a project path, "Twinlex 2009" without.
QString ProjectCaption(const QString& projectPath);
// Status bar panel 0 (the file name) and panel 1 ("<source language> -> <target language>"); both empty
// without a project path.
QStringList ProjectStatusPanels(const QString& projectPath, const QString& sourceLanguage,
                                const QString& targetLanguage);
// The argument of messages 6 and 7: "- " and the file names of the documents joined by "; ".
QString DocumentLabelArgument(const QStringList& documents);

}  // namespace twinlex
