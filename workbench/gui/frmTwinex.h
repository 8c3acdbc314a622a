#pragma once
// TfrmTwinex: the main window of the workbench. It composes the four pages (each a view class that owns its
// widgets), owns the menu, the window-level actions and keys and the status bar, holds the working state in a
// TWorkspace and connects the pages' controls to the commands. Its code is split by concern: frmTwinex.cpp
// (start-up and close), frmTwinex_Build.cpp (pages, menu, status bar), frmTwinex_Options.cpp (the Tools page's
// handlers and the interface language), frmTwinex_Commands.cpp (window-level commands, key preview and the
// proportional layout of the Extraction page), and one file per feature area (frmTwinex_Documents.cpp,
// _Extraction, _Context, _Projects, _Card, _Exchange), each with its own Connect function.
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

#include "workbench/core/context/accept_entry.h"
#include "workbench/core/context/context_pane.h"
#include "workbench/core/termbase/card_edit.h"
#include "workbench/core/workspace/deleted_terms.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/exchange/exchange_commands.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/workspace/scanner.h"
#include "workbench/core/workspace/term_base.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/gui/frmExportProject.h"
#include "workbench/gui/frmNewEntry.h"
#include "workbench/gui/guard.h"
#include "workbench/gui/page_documents.h"
#include "workbench/gui/page_extraction.h"
#include "workbench/gui/page_termbase.h"
#include "workbench/gui/page_tools.h"
#include "workbench/gui/services.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace twinlex {

class TContextPaneView;
class TRecordCardModel;
class TRecordCardView;

class TfrmTwinex : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmTwinex(TStartupOptions options);
  ~TfrmTwinex() override;

  // The start-up: options file, localisation, splash, folders, engine objects, options, screen check, pause,
  // command-line project, removed-terms store. Returns false when the start-up failed (work folders or engine):
  // the error was shown, the splash closed, the cursor restored, and the program must end without writing.
  bool FormCreate();
  // The shutdown steps; returns false when the close is refused (batch creation or loading running, or the
  // unsaved project was kept).
  bool FormClose();


  // Window-level commands.
  void FormKeyUp(int key);
  void FormResize();
  void FormDeactivate();
  void Splitter1Moved() {}
  void btnMoveNextClick();
  void btnMovePreviousClick();
  void actMoveNextExecute();
  void actMovePreviousExecute();
  void actFindTextExecute();
  void actChCaseExecute();
  void actFullTextExecute();

  // Switches the interface language (English 0, French 1, German 5): writes "Language" at once, checks the
  // menu item, localises the window again and shows the Documents page. The same code does nothing.
  void SwitchUiLanguage(int code);
  void mnuEnglishClick() { SwitchUiLanguage(0); }
  void mnuFrenchClick() { SwitchUiLanguage(1); }
  void mnuGermanClick() { SwitchUiLanguage(5); }

  // Localised name of a language code (message 76), empty outside its lines.
  QString LanguageName(int code) const;
  // The private temporary folder, with a trailing '/'; throws when it cannot be made safe.
  static QString GetTempFolder();
  // The tag of a language in contexts: "[EN]" ... "[RU]"; "[EN]" for any other code.
  static QString LanguageTag(int code);
  void Help1Click();

  // Tools page and option boxes.
  void txtSeuilChange();
  void OptionBoxExit(TOptionBox box);
  void tsToolsShow();
  void tsToolsHide();
  void chkGuessLangClick();
  void cmbSrceLangChange();
  void cmbTrgtLangChange();
  // Shows a page as the program does (no OnChange), firing the pages' hide and show handlers.
  void ShowPage(QWidget* page);
  void pcTwinexMainChange();

  // ---- Documents: the import-files dialog, conversion, alignment, bitexts and memories
  //      (frmTwinex_Documents.cpp).
  // What the documents operations need from the window: its UI part, the localiser and the program runner.
  TDocumentsContext DocumentsContext();
  // Aligns the converted documents (Extract's first step when they are not aligned yet); false when no pair
  // survived.
  bool AlignDocuments();
  // Files > Import Files to Extract (Ctrl+I): the import-files dialog, then the documents, the bitexts and the
  // memories it lists, in this order.
  void mnuImportFilesClick();
  // Shows the Documents page and the import-files dialog filled from the four file lists; true when it was
  // confirmed (the lists then hold its rows).
  bool EditImportFiles();
  // The import-files dialog: created on first use, kept (hidden) for the rest of the run.
  class TfrmImportFiles* frmImportFiles = nullptr;
  // The panes' change handlers: unless a load runs or a project is open, the Extract button is visible exactly
  // when both panes hold text.
  void strSrceTextbkChange();
  void strTrgtTextChange();
  // Terminology > Export Bitext: the aligned units as a two-column page.
  void mnuCreateBitextClick();

  // ---- Extraction: Extract, the engines' results, the candidate lists and the pairs (frmTwinex_Extraction.cpp).
  // Extract (btnTwinlex): aligns the documents when they are not aligned yet, scans both texts, reads the
  // results into the candidate lists and opens the project on the Extraction page.
  void btnTwinlexClick();
  // The engines' progress: the side's bar takes the maximum, then the position; window messages are pumped.
  void scSrceProgressEvent(int meter, int max);
  void scTrgtProgressEvent(int meter, int max);
  // Shows the selected source candidate: its variants in txtSrce, its ranked targets, the best target's
  // contexts. A call made while one runs only empties the context pane.
  void SelectSourceCandidate();
  // lstSrceCullatClick: selecting a row of the source list (buttons, SelectSourceCandidate, position label).
  virtual void lstSrceCullaClick();
  void lstSrceCullatClick() { lstSrceCullaClick(); }
  // The position label lblSrceCulla: the selected row's number from 1, "/", the number of rows (message 15).
  void ShowSourcePosition();
  void lstTrgtCullaClick();
  // Removes the selected source candidate (Delete, the Remove button); Edit > Undo restores the last one.
  void btnRemoveFoundClick();
  void mnuEditClick();
  void mnuEditUndoClick();
  void lstSrceCullatExit();
  void lstSrceCullaColumnClick(int column);
  // Down, Up and Delete in the source list, as the list's commands; true when the key is one of them (the list
  // does not see it then, also while the batch creation runs).
  bool lstSrceCullaBakKeyDown(int key);
  // The source list shows the source candidates at these indexes of FSourceCandidates, in this order (a
  // project's lists); the target list is emptied.
  void ShowSourceCandidates(const std::vector<int>& rows);
  void ClearTargetCandidates();

  // ---- Context pane, accepting entries and the batch creation (frmTwinex_Context.cpp).
  // The contexts of the selected pair, with txtTrgt and Label8.
  void SelectTargetCandidate();
  void btnFlagContextClick();
  void btnOnflagContextClick();
  // stContextKeyUp and stContextMouseUp: the pane's selection goes to the selection box of its colour.
  void stContextMouseUp();
  void cmdAddContextClick();
  void btnAddContextClick();
  void btnNextContextClick();
  void btnSlopeSyncClick();
  void btnFullTextClick();
  void btnChCaseClick();
  void btnFindTextClick();
  void txtSrceChange();
  void txtTrgtChange();
  void txtSrceClick(int item);
  void tsAlignerShow();
  // Accept (btnAccepter, Enter) and the batch creation (btnOkBatch); the attribute defaults' change handler.
  void btnAccepterClick();
  void btnOkBatchClick();
  void txtAttSubjectChange();
  // The context pane's model and its widget; the widget shows the model after every change (RenderContext).
  TContextPane FContextPane;
  TContextPaneView* stContextView = nullptr;
  void RenderContextPane();
  // Sets txtSrce's text as the program does (no change event).
  void SetSourceBoxText(const QString& text);
  // Accepting entries: the new-entry dialog's state for the whole run.
  TEntryAcceptor FAcceptor;

  // ---- Projects and the tagged record block (frmTwinex_Projects.cpp).
  // Opens the project named on the command line (an existing file whose name holds ".pst"); message 11
  // otherwise.
  virtual void OpenCommandLineProject(const QString& path);
  // The Project menu opens: Open and Language while no project is open, Close while one is, Save while the open
  // one has unsaved changes.
  void mnuProjetsClick();
  void mnuOuvrirProjetClick();
  void mnuSaveProjectClick();
  // Close: asks to save unsaved changes (Yes, No, Cancel), then resets the window and the working state. Does
  // nothing while the batch creation runs or when no project is open.
  virtual void mnuFermerProjetClick();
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

  // ---- Record card of the TermBase page (frmTwinex_Card.cpp).
  // The page is shown: the entry list is rebuilt when FTermListStale is set.
  void tsScanFicheShow();
  // The focus leaves the page: FRecordIndex remembers the selected row.
  void tsScanFicheExit();
  // A row of the entry list is selected: its entry is shown on the card.
  void lstAllFicheClick();
  // Prefix search as the search box changes.
  void txtGoToChange();
  void btnPrevClick();
  void btnNextClick();
  // Deletes the shown entry after message 30.
  void btnSuppriFicheClick();
  // Shows the entry's two terms in the documents.
  void btnLookInContextClick();
  // Empties the entry list (the term base was released or emptied).
  void ClearEntryList();
  // The mouse moved over the card (field -1: its background or the list): labels back to rest unless a load
  // runs, and the row under the mouse lights up.
  void CardMouseMove(int field);
  // A click on a field's label opens its editor; Enter stores, Esc drops; leaving the editor drops.
  void CardLabelClick(TCardField field);
  void CardEditorKey(TCardField field, TEditorKeyAction action);
  void CardEditorExit(TCardField field);
  // Puts the card model's state on the page: labels, visibility, enabling, the selected row, lblEntries.
  void ShowCard();
  TRecordCardModel* cardModel = nullptr;  // the entry list and the card's texts (child of the window)
  TRecordCardView* cardView = nullptr;    // the card's widgets and its event filter (child of the window)
  std::shared_ptr<TCardEditModel> cardEdit;

  // ---- Term base exchange: definitions, exports and imports (frmTwinex_Exchange.cpp).
  // Terminology > Export: the definition dialog, the save dialog, the file in the chosen format, message 39.
  void mnuTerminoExportAllClick();
  // Terminology > Import: the definition dialog, the open dialog, the reader of the format, message 73.
  void mnuTerminoImportAllClick();
  // Terminology > Empty TermBase (asks first while a project is open).
  void mnuClearTerminoClick();
  // The definition dialog (TfrmExportProject) that Export and Import show; made at its first use. Its Driver
  // lets a test act on the dialog while it is up.
  TExportDefinitionDialog& ExportDefinitionDialog();
  // Where the exchange commands find the private temporary folder, the office producers and the converter.
  TExchangeEnvironment ExchangeEnvironment();

 private:
  std::unique_ptr<TExportDefinitionDialog> exportDefinitionDialog_;
  std::unique_ptr<IExchangeWindow> exchangeWindow_;
  IExchangeWindow& ExchangeWindow();

 public:

  const TStartupOptions& Options() const { return options_; }

  // The page control, the four pages (each owns its widgets), the menu, the actions and the status bar.
  struct Ui {
    QTabWidget* pcTwinexMain = nullptr;
    TDocumentsPage* tsDocuments = nullptr;
    TExtractionPage* tsAligner = nullptr;
    TTermBasePage* tsScanFiche = nullptr;
    TToolsPage* tsTools = nullptr;
    QMenu *mnuFichiers = nullptr, *mnuEdit = nullptr, *mnuProjets = nullptr, *mnuLanguage = nullptr,
          *mnuTerminology = nullptr, *mnuTerminoExport = nullptr;
    QAction *mnuImportFiles = nullptr, *mnuEditUndo = nullptr, *mnuOuvrirProjet = nullptr, *mnuSaveProject = nullptr,
            *mnuFermerProjet = nullptr, *mnuEnglish = nullptr, *mnuFrench = nullptr, *mnuGerman = nullptr,
            *mnuTerminoImport = nullptr, *mnuExpMultiTerm = nullptr, *mnuExpVornex = nullptr, *mnuExpHTML = nullptr,
            *mnuExpPromt = nullptr, *mnuTerminoDefineExport = nullptr, *mnuTerminoDefineImport = nullptr,
            *mnuTerminoExportAll = nullptr, *mnuTerminoImportAll = nullptr, *mnuClearTermino = nullptr,
            *mnuExportBitext = nullptr, *Help1 = nullptr;
    QAction *actMoveNext = nullptr, *actMovePrevious = nullptr, *actFindText = nullptr, *actChCase = nullptr,
            *actFullText = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};
  } ui;

  // The two file dialogs: title, filter and folder are set from messages before each use.
  TFileDialogRequest OpenTextFile;  // default extension "txt"
  TFileDialogRequest sdExport;      // asks before overwriting

  // The working state: documents, texts, alignment, candidates, term base, engines, project flags and folders.
  TWorkspace ws;
  // The interface language, its localiser and the options file, open for the whole run.
  int FUiLanguage = 0;
  std::unique_ptr<TLocalizeClass> FLocalizer;
  std::unique_ptr<TIniFile> FIniFile;

  // The new-entry dialog (created at start-up, kept for the whole run).
  INewEntryDialog& NewEntryDialog() { return *options_.newEntryDialog; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void BuildMenu();
  void CreateEngines();
  void MoveSourceRow(int row);
  void ConnectHandlers();
  // Each area connects its own controls.
  void ConnectDocuments();
  void ConnectExtraction();
  void ConnectContext();
  void ConnectProjects();
  void ConnectCard();
  void ConnectExchange();
  void SetLanguageMenuChecks();
  void RefreshLanguageBoxes();
  template <typename F>
  void Guarded(F&& f) {
    RunGuarded(*options_.boxes, std::forward<F>(f));
  }

  TStartupOptions options_;
  bool optionsRead_ = false;       // the options came from the file: only then are they written back at close
  bool pageChangeByProgram_ = false;
  bool destroying_ = false;
  bool engineHandler_ = false;
  std::unique_ptr<class TfrmSplash> splash_;
  std::unique_ptr<IDocumentsUi> documentsUi_;
  int currentPage_ = 0;
  bool escapePressedHere_ = false;  // the Esc key went down in this window (its release may stop the batch)
};

}  // namespace twinlex
