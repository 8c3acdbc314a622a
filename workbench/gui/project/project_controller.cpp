// Projects: the Project menu (Open, Save, Close and the window's reset), the project named on the command line,
// the showing of a loaded project, and the Terminology menu's enabling with Import Twinlex.
//
// Loading is all or nothing (core/project/project_file.h): a file that fails leaves the working state as it was, so the
// window changes its panes, lists and pages only after a successful load.
#include "workbench/gui/project/project_controller.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/documents/documents_controller.h"
#include "workbench/gui/documents/page_documents.h"
#include "workbench/gui/extraction/extraction_controller.h"
#include "workbench/gui/extraction/page_extraction.h"
#include "workbench/gui/project/project_converter.h"
#include "workbench/gui/settings/page_tools.h"
#include "workbench/gui/termbase/page_termbase.h"
#include "workbench/gui/termbase/termbase_controller.h"

namespace twinlex {

namespace {

// Switches a menu with its items, only when it is not so already: SetMenuEnabled remembers the items' own
// states when it switches a menu off, and a second switch-off would remember them as off. The menu's state is
// that of its action, which the menu bar shows: Extract's menu freeze leaves Files off through its action
// alone (the QMenu widget stays enabled).
void SwitchMenu(QMenu* menu, bool on) {
  if (menu->menuAction()->isEnabled() != on) SetMenuEnabled(menu, on);
}

void SetFontSize(QWidget* w, int points) {
  QFont font = w->font();
  font.setPointSize(points);
  w->setFont(font);
}

// The extraction options cannot change while a project is open: the group is disabled and its caption takes
// the colour of inactive captions; enabled again, it takes the window-text colour.
void SetExtractionOptionsEnabled(QGroupBox* group, bool on) {
  group->setEnabled(on);
  QPalette palette = group->palette();
  palette.setColor(QPalette::WindowText,
                   QApplication::palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  group->setPalette(palette);
}

}  // namespace

TProjectController::TProjectController(TRoom& room, TDocumentsController& documents, TExtractionController& extraction,
                                       TTermBaseController& termBase)
    : TRoomController(room), documents_(documents), extraction_(extraction), termBase_(termBase) {}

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
  const QStringList panels = ProjectStatusPanels(ws.project.FProjectPath, ui.tsTools->cmbSrceLang->currentText(),
                                                 ui.tsTools->cmbTrgtLang->currentText());
  ui.StatusPanels[0]->setText(panels.value(0));
  ui.StatusPanels[1]->setText(panels.value(1));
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
  TDocumentsPage& docs = *ui.tsDocuments;
  docs.ShowPane(TSide::Source, ws.documents.SourceText, result.SourceBold, true);
  docs.lblSrceDoc->setText(
      FLocalizer->LocalizedMessage(msgSourceDocLabel, {DocumentLabelArgument(ws.documents.FSourceDocs)}));
  docs.ShowPane(TSide::Target, ws.documents.TargetText, result.TargetBold, true);
  docs.lblTrgtDoc->setText(
      FLocalizer->LocalizedMessage(msgTargetDocLabel, {DocumentLabelArgument(ws.documents.FTargetDocs)}));
  // The candidates that have a row, the first one selected as a click selects it.
  extraction_.ClearTargetCandidates();
  extraction_.ShowSourceCandidates(result.SourceRows);
  if (ui.tsAligner->SourceRowCount() > 0) {
    QTreeView* list = ui.tsAligner->lstSrceCulla;
    list->setCurrentIndex(list->model()->index(0, 0));
    extraction_.lstSrceCullaClick();
  }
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
  ShowPage(ui.tsDocuments);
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
  if (ui.tsAligner->SourceRowCount() > 0) {
    ui.tsAligner->btnMovePrevious->setEnabled(true);
    ui.tsAligner->btnMoveNext->setEnabled(true);
  }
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
  switch (CloseFirstStep(ws.project)) {
    case TCloseStep::Ignore: return;
    case TCloseStep::AskSave: {
      const TModalResult answer = options_.boxes->Confirm(
          FLocalizer->LocalizedMessage(msgSaveChanges, {ws.project.FProjectPath}), TMsgButtons::YesNoCancel);
      if (answer == TModalResult::Yes) {
        mnuSaveProjectClick();
        if (!ws.project.FProjectSaved) return;  // the save dialog was cancelled or the overwrite refused
      } else if (answer != TModalResult::No) {
        return;
      }
      break;
    }
    case TCloseStep::Reset: break;
  }
  ResetProject();
}

void TProjectController::ResetProject() {
  TDocumentsPage& docs = *ui.tsDocuments;
  TExtractionPage& extraction = *ui.tsAligner;
  docs.ShowText(TSide::Source, QString());
  docs.ShowText(TSide::Target, QString());
  extraction_.ShowSourceCandidates({});
  extraction_.ClearTargetCandidates();
  for (QPushButton* b : {extraction.btnRemoveFound, extraction.btnMovePrevious, extraction.btnMoveNext})
    b->setEnabled(false);
  termBase_.ClearEntryList();
  extraction.stContext->clear();
  // Texts, tables, term base, candidates, pairs, documents and the project path; bitexts and memories stay.
  ResetProjectState(ws);
  SetExtractionOptionsEnabled(ui.tsTools->grpCullaOptions, true);
  SwitchMenu(ui.mnuFichiers, true);
  extraction.btnFindText->setEnabled(false);
  extraction.btnChCase->setEnabled(false);
  ui.pcTwinexMain->setTabEnabled(ui.pcTwinexMain->indexOf(ui.tsAligner), false);
  docs.lblSrceDoc->setText(FLocalizer->LocalizedMessage(msgResetSourceDoc));
  docs.lblTrgtDoc->setText(FLocalizer->LocalizedMessage(msgResetTargetDoc));
  ShowProjectCaption();
  {
    // The source box is emptied without its change event; the target box's change sets the buttons.
    const QSignalBlocker quiet(extraction.txtSrce);
    extraction.txtSrce->clear();
    extraction.txtSrce->clearEditText();
  }
  extraction.txtTrgt->clear();
  ShowPage(ui.tsDocuments);
  SetFontSize(extraction.Label7, 9);
  SetVclCaption(extraction.Label7, FLocalizer->LocalizedMessage(msgResetSourceSelection));
  SetVclCaption(extraction.Label8, FLocalizer->LocalizedMessage(msgResetTargetSelection));
  SetVclCaption(extraction.lblSrceCulla, FLocalizer->LocalizedMessage(msgResetSourceList));
  for (QWidget* w :
       {static_cast<QWidget*>(docs.btnNextContext), static_cast<QWidget*>(docs.btnAddContext),
        static_cast<QWidget*>(docs.btnSlopeSync), static_cast<QWidget*>(docs.cmdAddContext), docs.ToolBar1})
    w->hide();
  docs.btnTwinlex->hide();  // no document is left to extract from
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
  ShowPage(ui.tsDocuments);
  QLabel* wait = ui.tsDocuments->Label10;
  wait->setText(FLocalizer->LocalizedMessage(msgImportTwinlexWait));
  wait->show();
  const auto hideWait = qScopeGuard([wait] { wait->hide(); });
  repaint();
  ws.folders.FLastTerminoImportPath = FolderOf(path);
  if (ImportProjectTerms(path, ws) == TImportProjectResult::NotProject)
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgNoSourceEquals));
  ShowPage(ui.tsScanFiche);
  termBase_.tsScanFicheShow();
}

void TProjectController::ShowOpenedProject() {
  ShowProjectCaption();
  SetExtractionOptionsEnabled(ui.tsTools->grpCullaOptions, false);
  SwitchMenu(ui.mnuFichiers, false);
  TDocumentsPage& docs = *ui.tsDocuments;
  for (QWidget* w :
       {static_cast<QWidget*>(docs.btnNextContext), static_cast<QWidget*>(docs.btnAddContext),
        static_cast<QWidget*>(docs.btnSlopeSync), static_cast<QWidget*>(docs.cmdAddContext), docs.ToolBar1})
    w->show();
  docs.btnTwinlex->hide();
  docs.strSrceText->setReadOnly(true);
  docs.strTrgtText->setReadOnly(true);
  ui.pcTwinexMain->setTabEnabled(ui.pcTwinexMain->indexOf(ui.tsAligner), true);
  ShowPage(ui.tsAligner);
  SetFontSize(ui.tsAligner->Label7, 9);
  ui.tsAligner->lstSrceCulla->setFocus();
}
}  // namespace twinlex
