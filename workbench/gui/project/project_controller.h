#pragma once
// The Project menu's controller (Open, Save, Close and the window's reset), the project named on the command
// line, the showing of a loaded project, and the Terminology menu's enabling with Import Twinlex.
#include <QString>
#include <vector>

#include "workbench/core/project/project_file.h"
#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

// The project has no page of its own: it reaches the pages through the areas' interfaces.
class TProjectController : public TRoomController {
 public:
  TProjectController(TRoom& room, IDocumentPanes& documents, ICandidateLists& extraction, ITermList& termList,
                     IOptionsLink& options);

  void Connect();
  // Opens the project named on the command line (an existing file whose name holds ".pst"); message 11
  // otherwise.
  void OpenCommandLineProject(const QString& path);
  // The Project menu opens: Open and Language while no project is open, Close while one is, Save while the open
  // one has unsaved changes.
  void mnuProjetsClick();
  // Open: with no project open, asks first about a term base with changed entries (AskToSaveChanges; Cancel or a
  // cancelled save opens nothing), then opens the project chosen in the open dialog.
  void mnuOuvrirProjetClick();
  void mnuSaveProjectClick();
  // Close: asks to save unsaved changes (Yes, No, Cancel), then resets the window and the working state. Does
  // nothing while the batch creation runs or when no project is open.
  void mnuFermerProjetClick();
  // Close's question (message 21, Yes, No and Cancel) when closing would lose changes: Yes runs Save, No goes on
  // without saving, Cancel stops. True when the caller may go on (after Yes, only when the save succeeded).
  // Without a project it is asked about a changed term base that holds entries, which Save writes as a project.
  bool AskToSaveChanges();
  // The Terminology menu opens: Export Bitext while a project is open, Empty TermBase and Export while a term
  // base exists.
  void mnuTerminologyClick();
  // Terminology > Import Twinlex: adds the term records of another project file.
  void mnuImpTwinexClick();
  // Loads the project at path into the working state and shows it in the panes, labels and lists (the first
  // source row selected); a file that fails leaves everything as it was and shows why. kind: the Open command
  // or the command line.
  TProjectLoadResult LoadProject(const QString& path, TProjectOpenKind kind);
  // Close's reset of the window and the working state (also after a load that failed part-way).
  void ResetProject();
  // Caption and status panels from FProjectPath and the language boxes.
  void ShowProjectCaption();

 private:
  // The pages and commands of an open project, after the Open command or the command line loaded it.
  void ShowOpenedProject();

  IDocumentPanes& documents_;
  ICandidateLists& extraction_;
  ITermList& termList_;
  IOptionsLink& optionsLink_;
};

}  // namespace twinlex
