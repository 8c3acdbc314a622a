#pragma once
// TfrmTwinex: the main window of the workbench. It builds the widgets under their component names (objectName,
// localisation tag in the property "tag"), holds the working state under the field names and calls the logic
// of workbench/core. Its code is split by concern: frmTwinex.cpp (start-up and close), frmTwinex_Build.cpp
// (the widget tree), frmTwinex_Options.cpp (the Tools page, options and interface language),
// frmTwinex_Commands.cpp (window-level commands, key preview, proportional layout, and the handlers whose
// commands come with the candidate lists and the project file).
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

#include "workbench/core/deleted_terms.h"
#include "workbench/core/ini_file.h"
#include "workbench/core/localize.h"
#include "workbench/core/options.h"
#include "workbench/core/scanner.h"
#include "workbench/core/term_base.h"
#include "workbench/gui/frmNewEntry.h"
#include "workbench/gui/guard.h"
#include "workbench/gui/services.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QShortcut;
class QSplitter;
class QTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QTreeView;
class QWidget;

namespace twinlex {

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

  // Project commands used by the start-up and the close; the project file handling fills them.
  virtual void OpenCommandLineProject(const QString& path);
  virtual void mnuFermerProjetClick();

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
  // Selecting a row of the source list (the candidate lists fill it).
  virtual void lstSrceCullaClick();
  // DroppedDown of txtSrce: the program opens the variants list without taking the focus from where it is.
  void SetSrceDroppedDown(bool dropped);
  bool SrceDroppedDown() const;
  // The Enter key on the Extraction page: the default button when it is enabled and the drop-down is closed.
  void DefaultButtonKey();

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
  // The term base exists from its first use: creates it (":memory:", tables made) when there is none.
  TSQLTerm& EnsureTermBase();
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

  const TStartupOptions& Options() const { return options_; }

  // The components, under their names.
  struct Ui {
    QTabWidget* pcTwinexMain = nullptr;
    QWidget *tsDocuments = nullptr, *tsAligner = nullptr, *tsScanFiche = nullptr, *tsTools = nullptr;
    // Documents
    QLabel *Label10 = nullptr, *lblSrceDoc = nullptr, *lblTrgtDoc = nullptr, *Label11 = nullptr;
    QPlainTextEdit *strSrceText = nullptr, *strTrgtText = nullptr;
    QProgressBar *prSrce = nullptr, *prTrgt = nullptr;
    QWidget* ToolBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QPushButton *btnAddContext = nullptr, *btnNextContext = nullptr, *btnSlopeSync = nullptr,
                *cmdAddContext = nullptr, *btnTwinlex = nullptr;
    // Extraction
    QLabel *lblSrceCulla = nullptr, *Label5 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *lblNumUnits = nullptr,
           *lblBatchProgress = nullptr;
    QPushButton *btnAccepter = nullptr, *btnRemoveFound = nullptr, *btnFullText = nullptr, *btnFlagContext = nullptr,
                *btnOnflagContext = nullptr, *btnFindText = nullptr, *btnChCase = nullptr,
                *btnMovePrevious = nullptr, *btnMoveNext = nullptr;
    QProgressBar* prBatchFunction = nullptr;
    QLineEdit* txtTrgt = nullptr;
    QComboBox* txtSrce = nullptr;
    class TVariantPopup* txtSrceVariants = nullptr;  // the drop-down as the program opens it
    QTextEdit* stContext = nullptr;
    QShortcut *enterKey = nullptr, *returnKey = nullptr;
    QTreeView *lstSrceCulla = nullptr, *lstTrgtCulla = nullptr;
    QStandardItemModel *lstSrceCullaModel = nullptr, *lstTrgtCullaModel = nullptr;
    // TermBase
    QLabel *lblb = nullptr, *lblEntries = nullptr, *lblSource = nullptr, *lblTarget = nullptr;
    QListWidget* lstAllFiche = nullptr;
    QLineEdit* txtGoTo = nullptr;
    QGroupBox* fraFiche = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QPushButton *btnPrev = nullptr, *btnNext = nullptr, *btnLookInContext = nullptr, *btnSuppriFiche = nullptr;
    QLineEdit *txtChSource = nullptr, *txtChTarget = nullptr;
    QPlainTextEdit *txtSC0 = nullptr, *txtTC0 = nullptr;
    // Tools
    QLabel* imgLogo = nullptr;
    QPlainTextEdit* mmoAdresse = nullptr;
    QGroupBox *grpCullaOptions = nullptr, *GroupBox4 = nullptr, *GroupBox5 = nullptr, *grpFuncOptions = nullptr,
              *grpAttributes = nullptr, *GroupBox1 = nullptr;
    QLineEdit *txtMinWord = nullptr, *txtMaxWord = nullptr, *txtMinOcc = nullptr, *txtSeuilBatch = nullptr,
              *txtMinOccBatch = nullptr, *txtSeuil = nullptr, *txtMaxMatch = nullptr, *txtMaxContext = nullptr;
    QCheckBox *chkDeltaExtraction = nullptr, *chkGuessLang = nullptr, *chkDeleteAdd = nullptr,
              *chkGotoFirst = nullptr, *chkKeepLower = nullptr, *chkKeepDocName = nullptr, *chkAddContext = nullptr,
              *chkAskAttrib = nullptr, *chkShowForms = nullptr;
    QComboBox *cmbSrceLang = nullptr, *cmbTrgtLang = nullptr;
    QPushButton* btnOkBatch = nullptr;
    QLineEdit *txtAttSubject = nullptr, *txtAttDomain = nullptr, *txtAttDesc = nullptr, *txtAttSource = nullptr,
              *txtAttTranslator = nullptr, *txtAttNote = nullptr, *txtAttClient = nullptr, *txtAttPOS = nullptr,
              *txtAttGender = nullptr, *txtAttProject = nullptr, *txtAttDpt = nullptr;
    // Menu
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
  // The engine wrapper components.
  TScanner scSrce, scTrgt;

  // The working state (fields of the main form), each with its start value.
  std::unique_ptr<TSQLTerm> FTermBase;
  int FUiLanguage = 0;
  std::unique_ptr<TLocalizeClass> FLocalizer;
  std::unique_ptr<TIniFile> FIniFile;
  bool FBatchRunning = false;
  bool FLoading = false;
  bool FSelecting = false;
  bool FTermListStale = true;
  int FSortColumn = 0;
  int FMinMatch = 25;
  int FPairCount = 0;
  comlite::ComPtr<cullaro::IScanner> FSourceEngine, FTargetEngine;
  int FSourceLang = 0;
  int FTargetLang = 1;
  // Lists that always exist; "released" means cleared.
  QStringList FSourceDocs, FTargetDocs, FSourceTexts, FTargetTexts, FMemories, FBitexts;
  QString FSourceLangName, FTargetLangName;
  QString FProjectPath;
  bool FProjectOpen = false;
  bool FProjectSaved = true;
  bool FHistoryStamped = false;
  bool FCommitting = false;
  int FUndoOccurrences = -1;
  int FUndoIndex = -1;
  QString FLastOpenSPath, FLastOpenTPath, FLastSavePath, FLastOpenProPath, FLastExportPath, FLastTextImportPath,
      FLastTerminoImportPath, FLastBitextPath;
  QString FAppDir;
  QString FVornexPath, FMonvornPath;
  int FRecordIndex = 0;
  int FSourceSegCount = 0;
  int FTargetSegCount = 0;
  int FSourceLength = 0;
  int FTargetLength = 0;
  double FLengthRatio = 0.0;
  int FUnitCount = 0;
  std::unique_ptr<TDelTermStore> FDeletedDb;
  std::vector<int> FPositionCache;
  int FPositionCacheId = -1;
  QString FSourceDbName, FTargetDbName;

  // The new-entry dialog (created at start-up, kept for the whole run).
  INewEntryDialog& NewEntryDialog() { return *options_.newEntryDialog; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void BuildMenu();
  void BuildDocumentsPage();
  void BuildAlignerPage();
  void BuildToolsPage();
  void BuildTermBasePage();
  void PlaceDocumentsPanel();
  void CreateEngines();
  void MoveSourceRow(int row);
  void ConnectHandlers();
  QLineEdit* OptionBox(TOptionBox box) const;
  // Copies between the Tools-page controls and the options logic.
  TOptionControls GatherOptionControls() const;
  void ApplyOptionControls(const TOptionControls& controls);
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
  int currentPage_ = 0;
};

}  // namespace twinlex
