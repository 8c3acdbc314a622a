// Projects: the Project menu (Open, Save, Close and the window's reset), the project named on the command line,
// the showing of a loaded project, and the Terminology menu's enabling with Import Twinlex.
//
// Loading is all or nothing (core/project/project_file.h): a file that fails leaves the working state as it was, so the
// window changes its panes, lists and pages only after a successful load.
#include "workbench/gui/project/project_controller.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/project/project_converter.h"

namespace twinlex {

namespace {

// Switches a menu with its items, only when it is not so already: SetMenuEnabled remembers the items' own
// states when it switches a menu off, and a second switch-off would remember them as off. The menu's state is
// that of its action, which the menu bar shows: Extract's menu freeze leaves Files off through its action
// alone (the QMenu widget stays enabled).
void SwitchMenu(QMenu* menu, bool on) {
  if (menu->menuAction()->isEnabled() != on) SetMenuEnabled(menu, on);
}

}  // namespace

TProjectController::TProjectController(TRoom& room, IDocumentPanes& documents, ICandidateLists& extraction,
                                       ITermList& termList, IOptionsLink& options)
    : TRoomController(room),
      documents_(documents),
      extraction_(extraction),
      termList_(termList),
      optionsLink_(options) {}

void TProjectController::Connect() {
  connect(ui.mnuProjets, &QMenu::aboutToShow, this, Slot([this] { mnuProjetsClick(); }));
  // An item's shortcut runs it only when the menu, opened at that moment, would offer it. Between two showings
  // the items stay enabled (unless the whole menu is off), so that their shortcuts reach these checks.
  connect(ui.mnuProjets, &QMenu::aboutToHide, this, Slot([this] {
            if (!ui.mnuProjets->isEnabled()) return;
            for (QAction* item : {ui.mnuOuvrirProjet, ui.mnuSaveProject, ui.mnuFermerProjet}) item->setEnabled(true);
          }));
  connect(ui.mnuOuvrirProjet, &QAction::triggered, this, Slot([this] {
            if (ProjectMenuState(ws.project.FProjectOpen, ws.project.FProjectSaved).Open) mnuOuvrirProjetClick();
          }));
  connect(ui.mnuSaveProject, &QAction::triggered, this, Slot([this] {
            if (ProjectMenuState(ws.project.FProjectOpen, ws.project.FProjectSaved).Save) mnuSaveProjectClick();
          }));
  // Close is connected with the window's commands; it does nothing while no project is open.
  connect(ui.mnuTerminology, &QMenu::aboutToShow, this, Slot([this] { mnuTerminologyClick(); }));
  connect(ui.mnuTerminoImport, &QAction::triggered, this, Slot([this] { mnuImpTwinexClick(); }));
}

void TProjectController::mnuProjetsClick() {
  const TProjectMenuState state = ProjectMenuState(ws.project.FProjectOpen, ws.project.FProjectSaved);
  ui.mnuOuvrirProjet->setEnabled(state.Open);
  ui.mnuFermerProjet->setEnabled(state.Close);
  ui.mnuLanguage->menuAction()->setEnabled(state.Language);
  ui.mnuSaveProject->setEnabled(state.Save);
}

void TProjectController::ShowProjectCaption() {
  Window().setWindowTitle(ProjectCaption(ws.project.FProjectPath));
  const QStringList panels = ProjectStatusPanels(ws.project.FProjectPath, optionsLink_.SourceLanguageText(),
                                                 optionsLink_.TargetLanguageText());
  // The project's name, whole where the bar has room; elided, its tooltip is the project's path.
  ui.StatusPanels[0]->SetPanelText(panels.value(0), ws.project.FProjectPath);
  ui.StatusPanels[1]->SetPanelText(panels.value(1));
}

TProjectLoadResult TProjectController::LoadProject(const QString& path, TProjectOpenKind kind) {
  TProjectDocumentConverter converter(ws, documents_.DocumentsContext().runProgram, [this](const QString& refused) {
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgRefusedPath, {refused}));
  });
  const TProjectLoadResult result = OpenProject(ws, path, converter, kind);
  if (result.Status != TProjectStatus::Loaded) {
    if (result.Status == TProjectStatus::Failed) {
      options_.boxes->Error(result.Message.Number != 0
                                ? FLocalizer->LocalizedMessage(result.Message.Number, result.Message.Args)
                                : result.Error);
    } else if (const int message = OpenFailureMessage(result, kind); message != 0) {
      options_.boxes->Plain(FLocalizer->LocalizedMessage(message));
    }
    return result;
  }
  // The panes in the project colours (source maroon, target navy) with the bold lines of a memory's halves, caret
  // at the start; the labels name the documents.
  documents_.ShowPaneText(TSide::Source, ws.documents.SourceText, result.SourceBold, true);
  documents_.SetDocumentLabelText(
      TSide::Source,
      FLocalizer->LocalizedMessage(msgSourceDocLabel, {DocumentLabelArgument(ws.documents.FSourceDocs)}));
  documents_.ShowPaneText(TSide::Target, ws.documents.TargetText, result.TargetBold, true);
  documents_.SetDocumentLabelText(
      TSide::Target,
      FLocalizer->LocalizedMessage(msgTargetDocLabel, {DocumentLabelArgument(ws.documents.FTargetDocs)}));
  // The candidates that have a row, the first one selected as a click selects it.
  extraction_.ClearTargetCandidates();
  extraction_.ShowSourceCandidates(result.SourceRows);
  extraction_.SelectFirstSourceRow();
  for (const TLoadMessage& notice : result.Notices)
    options_.boxes->Plain(FLocalizer->LocalizedMessage(notice.Number, notice.Args));
  return result;
}

void TProjectController::OpenCommandLineProject(const QString& path) {
  if (!IsCommandLineProject(path)) {
    options_.boxes->Warning(FLocalizer->LocalizedMessage(msgFileMissing, {path}), TMsgButtons::OK);
    return;
  }
  TCursorGuard cursor(*options_.screen, TCursor::HourGlass);
  const auto loading = ws.project.busy.Loading();
  if (LoadProject(path, TProjectOpenKind::CommandLine).Code() != 0) return;
  ShowOpenedProject();
  repaint();
}

void TProjectController::mnuOuvrirProjetClick() {
  if (!ws.project.FProjectOpen) {
    // Entries changed without a project live nowhere else, and the project opened takes the term base's place:
    // asked first, as closing the window asks. Yes saves them as a project of their own, which is then closed
    // as Close closes a saved project.
    if (!AskToSaveChanges()) return;
    if (ws.project.FProjectOpen) ResetProject();
  }
  documents_.ShowPanesPage();
  OpenTextFile.title = FLocalizer->LocalizedMessage(msgOpenProjectTitle);
  OpenTextFile.filter = FLocalizer->LocalizedMessage(msgProjectFilter);
  OpenTextFile.fileName = ws.project.FProjectPath.isEmpty() ? QString() : FileNameOf(ws.project.FProjectPath);
  OpenTextFile.initialDir = ws.folders.FLastOpenProPath;
  const QString path = options_.dialogs->OpenFile(OpenTextFile);
  // Whatever happens next: the default cursor, the Project and Edit menus on.
  const auto end = qScopeGuard([this] {
    options_.screen->SetCursor(TCursor::Default);
    SwitchMenu(ui.mnuProjets, true);
    SwitchMenu(ui.mnuEdit, true);
  });
  if (path.isEmpty()) return;
  if (!ValidateStorablePath(path)) {
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgRefusedPath, {path}));
    return;
  }
  const auto loading = ws.project.busy.Loading();
  options_.screen->SetCursor(TCursor::HourGlass);
  repaint();
  options_.screen->ProcessMessages();
  for (QMenu* menu : {ui.mnuProjets, ui.mnuFichiers, ui.mnuEdit}) SwitchMenu(menu, false);
  if (!QFileInfo::exists(path)) {
    options_.boxes->Warning(FLocalizer->LocalizedMessage(msgFileMissing, {path}), TMsgButtons::OK);
    SwitchMenu(ui.mnuFichiers, true);
    return;
  }
  // A file that is not a project (or cannot be read) changes nothing: the menus come back as they were.
  if (LoadProject(path, TProjectOpenKind::Menu).Code() != 0) {
    SwitchMenu(ui.mnuFichiers, true);
    return;
  }
  ShowOpenedProject();
  if (extraction_.SourceRowCount() > 0) extraction_.EnableMoveButtons();
}

void TProjectController::mnuSaveProjectClick() {
  if (!ws.project.FProjectPath.isEmpty()) {
    SaveProject(ws, ws.project.FProjectPath);  // a failed write keeps the previous file and the project unsaved
    ws.project.FProjectSaved = true;
    ws.project.FProjectOpen = true;
    return;
  }
  sdExport.title = FLocalizer->LocalizedMessage(msgSaveProjectTitle);
  sdExport.filter = FLocalizer->LocalizedMessage(msgProjectFilter);
  sdExport.fileName = QStringLiteral("Project1");
  sdExport.defaultExt = QStringLiteral("pst");
  sdExport.initialDir = ws.folders.FLastSavePath;
  const QString path = options_.dialogs->SaveFile(sdExport);
  if (path.isEmpty()) {
    ProjectSaveCancelled(ws.project);
    ShowProjectCaption();
    return;
  }
  // A path the project's line formats cannot carry is refused like a refused overwrite: nothing is written and
  // the project keeps no path.
  if (!ValidateStorablePath(path)) {
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgRefusedPath, {path}));
    ws.project.FProjectPath.clear();
    return;
  }
  if (QFileInfo::exists(path) && options_.boxes->Warning(FLocalizer->LocalizedMessage(msgOverwrite, {path}),
                                                         TMsgButtons::YesNo) != TModalResult::Yes) {
    ws.project.FProjectPath.clear();
    return;
  }
  // The path is kept only once the file is written, so a failed first save asks again next time.
  SaveProject(ws, TrimCtl(path));
  ProjectSavedAs(ws, path);
  ShowProjectCaption();
}

void TProjectController::mnuFermerProjetClick() {
  if (!ws.project.FProjectOpen) return;  // the menu item is off then; its shortcut ends here
  if (CloseFirstStep(ws.project) == TCloseStep::Ignore || !AskToSaveChanges()) return;
  ResetProject();
}

bool TProjectController::AskToSaveChanges() {
  if (!ws.project.HasUnsavedChanges()) return true;
  const TModalResult answer = options_.boxes->Confirm(
      FLocalizer->LocalizedMessage(msgSaveChanges, {ws.project.FProjectPath}), TMsgButtons::YesNoCancel);
  if (answer == TModalResult::Yes) {
    mnuSaveProjectClick();
    return ws.project.FProjectSaved;  // false: the save dialog was cancelled or the overwrite refused
  }
  return answer == TModalResult::No;
}

void TProjectController::ResetProject() {
  documents_.ClearPane(TSide::Source);
  documents_.ClearPane(TSide::Target);
  extraction_.ClearCandidatePage();
  termList_.ClearEntryList();
  // Texts, tables, term base, candidates, pairs, documents and the project path; bitexts and memories stay.
  ResetProjectState(ws);
  optionsLink_.SetExtractionOptionsEnabled(true);
  SwitchMenu(ui.mnuFichiers, true);
  documents_.SetDocumentLabelText(TSide::Source, FLocalizer->LocalizedMessage(msgResetSourceDoc));
  documents_.SetDocumentLabelText(TSide::Target, FLocalizer->LocalizedMessage(msgResetTargetDoc));
  ShowProjectCaption();
  // The Extraction page's tab off (its lists, boxes and captions were emptied with the lists).
  extraction_.ResetSelection();
  documents_.ShowPanesPage();
  documents_.SetProjectToolsVisible(false);
  documents_.SetExtractButtonVisible(false);  // no document is left to extract from
}

void TProjectController::mnuTerminologyClick() {
  const TTerminologyMenuState state = TerminologyMenuState(ws.project.FProjectOpen, ws.project.FTermBase != nullptr);
  ui.mnuExportBitext->setEnabled(state.ExportBitext);
  ui.mnuClearTermino->setEnabled(state.ClearTermino);
  ui.mnuTerminoExportAll->setEnabled(state.ExportAll);
}

void TProjectController::mnuImpTwinexClick() {
  OpenTextFile.title = FLocalizer->LocalizedMessage(msgImportTwinlexTitle);
  OpenTextFile.filter = FLocalizer->LocalizedMessage(msgProjectFilter);
  OpenTextFile.initialDir = ws.folders.FLastTerminoImportPath;
  OpenTextFile.fileName.clear();
  const QString path = options_.dialogs->OpenFile(OpenTextFile);
  if (path.isEmpty()) return;
  if (!ValidateStorablePath(path)) {
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgRefusedPath, {path}));
    return;
  }
  const auto loading = ws.project.busy.Loading();
  TCursorGuard cursor(*options_.screen, TCursor::HourGlass);
  repaint();
  options_.screen->ProcessMessages();
  if (!QFileInfo::exists(path)) {
    options_.boxes->Warning(FLocalizer->LocalizedMessage(msgFileMissing, {path}), TMsgButtons::OK);
    return;
  }
  documents_.ShowPanesPage();
  documents_.ShowWait(FLocalizer->LocalizedMessage(msgImportTwinlexWait));
  const auto hideWait = qScopeGuard([this] { documents_.HideWait(); });
  repaint();
  ws.folders.FLastTerminoImportPath = FolderOf(path);
  if (ImportProjectTerms(path, ws) == TImportProjectResult::NotProject)
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgNoSourceEquals));
  termList_.ShowTermBasePage();
  termList_.RefreshTermList();
}

void TProjectController::ShowOpenedProject() {
  ShowProjectCaption();
  optionsLink_.SetExtractionOptionsEnabled(false);
  SwitchMenu(ui.mnuFichiers, false);
  documents_.SetProjectToolsVisible(true);
  documents_.SetExtractButtonVisible(false);
  documents_.SetPanesReadOnly(true);
  extraction_.ShowProjectPage();
}
}  // namespace twinlex
