#pragma once
// TfrmTwinex: the main window of the workbench. It composes the four pages (each a view class that owns its
// widgets) and one controller per area (documents, extraction, context, term base, exchange, project, the
// Tools page), which own the area's handlers and connect its controls. The window owns the menu, the
// window-level actions and keys, the status bar, the working state (TWorkspace), the interface language and
// the start-up and close. Its code: frmTwinex.cpp (start-up and close), frmTwinex_Build.cpp (pages, menu,
// status bar, the controllers), frmTwinex_Commands.cpp (window-level commands, key preview, the interface
// language and the proportional layout of the Extraction page).
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

#include "workbench/core/context/accept_entry.h"
#include "workbench/core/context/context_pane.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/exchange/exchange_commands.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/termbase/card_edit.h"
#include "workbench/core/workspace/deleted_terms.h"
#include "workbench/core/workspace/scanner.h"
#include "workbench/core/workspace/term_base.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/gui/base/guard.h"
#include "workbench/gui/base/qt_translations.h"
#include "workbench/gui/base/room.h"
#include "workbench/gui/base/services.h"
#include "workbench/gui/context/context_controller.h"
#include "workbench/gui/documents/documents_controller.h"
#include "workbench/gui/documents/page_documents.h"
#include "workbench/gui/exchange/exchange_controller.h"
#include "workbench/gui/exchange/frmExportProject.h"
#include "workbench/gui/extraction/extraction_controller.h"
#include "workbench/gui/extraction/page_extraction.h"
#include "workbench/gui/project/project_controller.h"
#include "workbench/gui/settings/page_tools.h"
#include "workbench/gui/settings/settings_controller.h"
#include "workbench/gui/termbase/frmNewEntry.h"
#include "workbench/gui/termbase/page_termbase.h"
#include "workbench/gui/termbase/termbase_controller.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace twinlex {

// The window's whole interface: what the controllers share (TSharedUi) and the four pages, each owning its
// widgets. Each controller is handed its own page only.
struct TWindowUi : TSharedUi {
  TDocumentsPage* tsDocuments = nullptr;
  TExtractionPage* tsAligner = nullptr;
  TTermBasePage* tsScanFiche = nullptr;
  TToolsPage* tsTools = nullptr;
};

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
  void actMoveNextExecute();
  void actMovePreviousExecute();
  void actFindTextExecute();
  void actChCaseExecute();
  void actFullTextExecute();

  // Switches the interface language (TInterfaceLanguage): writes "Language" at once, checks the menu item,
  // localises the window again and shows the Documents page. The same code does nothing.
  void SwitchUiLanguage(int code);
  void mnuEnglishClick() { SwitchUiLanguage(ilEnglish); }
  void mnuFrenchClick() { SwitchUiLanguage(ilFrench); }
  void mnuGermanClick() { SwitchUiLanguage(ilGerman); }

  // Localised name of a language code (message 76), empty outside its lines.
  QString LanguageName(int code) const;
  // The private temporary folder, with a trailing '/'; throws when it cannot be made safe.
  static QString GetTempFolder();
  // The tag of a language in contexts: "[EN]" ... "[RU]"; "[EN]" for any other code.
  static QString LanguageTag(int code);
  void Help1Click();

  // Shows a page as the program does (no OnChange), firing the pages' hide and show handlers.
  void ShowPage(QWidget* page);
  void pcTwinexMainChange();

  // The window's own uses of the project commands: the start-up opens the project named on the command line,
  // the close closes the open project.
  virtual void OpenCommandLineProject(const QString& path);
  virtual void mnuFermerProjetClick();

  const TStartupOptions& Options() const { return options_; }
  // The working state: documents, texts, alignment, candidates, term base, engines, project flags and folders.
  TWorkspace& Workspace() { return ws; }
  const TWorkspace& Workspace() const { return ws; }
  // The page control, the pages, the menu, the actions and the status bar.
  TWindowUi& Pages() { return ui; }
  const TWindowUi& Pages() const { return ui; }
  // The interface language, its localiser (null before the start-up) and the window's open dialog.
  int UiLanguage() const { return FUiLanguage; }
  TLocalizeClass* Localizer() const { return FLocalizer.get(); }
  const TFileDialogRequest& OpenDialogRequest() const { return OpenTextFile; }
  // The new-entry dialog (created at start-up, kept for the whole run).
  INewEntryDialog& NewEntryDialog() { return *options_.newEntryDialog; }

  // The areas' controllers.
  TDocumentsController& Documents() { return *documents_; }
  TExtractionController& Extraction() { return *extraction_; }
  TContextController& Context() { return *context_; }
  TTermBaseController& TermBase() { return *termBase_; }
  const TTermBaseController& TermBase() const { return *termBase_; }
  TExchangeController& Exchange() { return *exchange_; }
  TProjectController& Project() { return *project_; }
  TSettingsController& Settings() { return *settings_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void BuildMenu();
  void BuildControllers();
  void CreateEngines();
  void ConnectHandlers();
  void SetLanguageMenuChecks();
  // Qt's own texts and the message boxes' titles in the interface language (after the localiser is made).
  void LocaliseQtTexts();
  // The steps of FormCreate, in the order it runs them.
  TFolderProblem StartOptionsAndLanguage();
  void ShowSplash();
  void PrepareWorkFolders(const TFolderProblem& folderProblem);
  void ReadStartupOptions();
  void WarnSmallScreenAndPause();
  void CloseSplash();
  void ShowMainWindow();
  void OpenDeletedTermStore();
  template <typename F>
  void Guarded(F&& f) {
    RunGuarded(*options_.boxes, std::forward<F>(f));
  }

  TStartupOptions options_;
  TWindowUi ui;
  // The two file dialogs: title, filter and folder are set from messages before each use.
  TFileDialogRequest OpenTextFile;  // default extension "txt"
  TFileDialogRequest sdExport;      // asks before overwriting
  TWorkspace ws;
  // The interface language, its localiser and the options file, open for the whole run.
  int FUiLanguage = 0;
  std::unique_ptr<TLocalizeClass> FLocalizer;
  std::unique_ptr<TIniFile> FIniFile;
  TQtTranslations qtTranslations_;  // Qt's translation of the interface language, on the application
  std::unique_ptr<TRoom> room_;
  // The controllers, released before the working state they use (and explicitly in the destructor).
  std::unique_ptr<TSettingsController> settings_;
  std::unique_ptr<TDocumentsController> documents_;
  std::unique_ptr<TTermBaseController> termBase_;
  std::unique_ptr<TExtractionController> extraction_;
  std::unique_ptr<TContextController> context_;
  std::unique_ptr<TExchangeController> exchange_;
  std::unique_ptr<TProjectController> project_;
  bool optionsRead_ = false;  // the options came from the file: only then are they written back at close
  bool pageChangeByProgram_ = false;
  bool destroying_ = false;
  bool engineHandler_ = false;
  std::unique_ptr<class TfrmSplash> splash_;
  int currentPage_ = 0;
  bool escapePressedHere_ = false;  // the Esc key went down in this window (its release may stop the batch)
};

}  // namespace twinlex
