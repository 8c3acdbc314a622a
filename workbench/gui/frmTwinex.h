#pragma once
// TfrmTwinex: the main window of the workbench. It builds the widgets under their component names (objectName,
// localisation tag in the property "tag"), holds the working state under the field names and calls the logic
// of workbench/core. Its code is split by concern: frmTwinex.cpp (start-up and close), frmTwinex_Build.cpp
// (the widget tree), frmTwinex_Options.cpp (the Tools page, options and interface language).
#include <QMainWindow>
#include <memory>

#include "workbench/core/deleted_terms.h"
#include "workbench/core/ini_file.h"
#include "workbench/core/localize.h"
#include "workbench/core/options.h"
#include "workbench/core/term_base.h"
#include "workbench/gui/guard.h"
#include "workbench/gui/services.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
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

  // The start-up: options file, localisation, folders, options, screen check, pause, removed-terms store.
  // An error that ends the start-up early is shown and the rest is skipped.
  void FormCreate();
  // The shutdown steps; returns false when the close is refused (the batch creation runs).
  bool FormClose();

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
    QTreeView *lstSrceCulla = nullptr, *lstTrgtCulla = nullptr;
    QStandardItemModel *lstSrceCullaModel = nullptr, *lstTrgtCullaModel = nullptr;
    // Tools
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

  // The working state (fields of the main form).
  std::unique_ptr<TSQLTerm> FTermBase;
  int FUiLanguage = 0;
  std::unique_ptr<TLocalizeClass> FLocalizer;
  std::unique_ptr<TIniFile> FIniFile;
  bool FBatchRunning = false;
  bool FLoading = false;
  bool FSelecting = false;
  bool FTermListStale = true;
  int FMinMatch = 25;
  int FSourceLang = 0;
  int FTargetLang = 1;
  QString FProjectPath;
  bool FProjectOpen = false;
  bool FProjectSaved = true;
  int FUndoOccurrences = -1;
  int FUndoIndex = -1;
  QString FLastOpenSPath, FLastOpenTPath, FLastSavePath, FLastOpenProPath, FLastExportPath, FLastTextImportPath,
      FLastTerminoImportPath, FLastBitextPath;
  QString FAppDir;
  QString FVornexPath, FMonvornPath;
  int FUnitCount = 0;
  int FSourceSegCount = 0;
  int FTargetSegCount = 0;
  std::unique_ptr<TDelTermStore> FDeletedDb;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  void BuildMenu();
  void BuildDocumentsPage();
  void BuildAlignerPage();
  void BuildToolsPage();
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
  int currentPage_ = 0;
};

}  // namespace twinlex
