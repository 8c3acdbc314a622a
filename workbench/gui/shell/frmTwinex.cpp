// The main window's start-up and close.
//
// Invariants a maintainer must keep:
// - The start-up runs in a fixed order: options file and language first (they localise everything shown
//   after), then the splash, the work folders and the engine objects. A failure up to the engines ends the
//   program: the error is shown, the splash closed, the cursor restored, and nothing is written (the options
//   are written at close only when the start-up read them).
// - The window is shown before the splash closes, so the program never has no visible window; the command-line
//   project opens only once the window is up, and the removed-terms store comes last because its errors must
//   not stop the program.
// - No handler may run on a half-destroyed window: the destructor blocks every child's signals and removes the
//   key-preview filter before anything is released; the engine objects go last, connections first.
#include "workbench/gui/shell/frmTwinex.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "common/folders.h"
#include "common/textfile.h"

#include "workbench/gui/base/guard.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/pictures.h"
#include "workbench/gui/base/splash.h"
#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

namespace {
// The engine's messages go to the main window's message boxes (the form is the context).
void EngineMessage(const char16_t* text, void* context) {
  auto* boxes = static_cast<IMessageBoxes*>(context);
  if (boxes != nullptr && text != nullptr) boxes->Plain(QString::fromUtf16(text));
}
}  // namespace

TfrmTwinex::TfrmTwinex(TStartupOptions options) : options_(std::move(options)) {
  options_.folders = options_.folders.WithTrailingDelimiters();
  if (!options_.scannerFactory) options_.scannerFactory = RegistryScannerFactory();
  BuildForm();
  BuildControllers();
  ConnectHandlers();
  currentPage_ = ui.pcTwinexMain->currentIndex();
}

TfrmTwinex::~TfrmTwinex() {
  // Widgets emit focus, selection and page signals while they are destroyed: no handler may run on a
  // half-destroyed window.
  destroying_ = true;
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
  splash_.reset();
  // The controllers go before the working state they use, their connections with them.
  project_.reset();
  exchange_.reset();
  if (extraction_) extraction_->SetContextLink(nullptr);
  context_.reset();
  extraction_.reset();
  termBase_.reset();
  documents_.reset();
  settings_.reset();
  if (engineHandler_) cullaro::SetEngineMessageHandler(nullptr, nullptr);
  // The engine objects are released with the window: first the connections, then the objects.
  ws.ReleaseEngines();
}

void TfrmTwinex::ConnectHandlers() {
  auto slot = [this](auto f) { return GuardedSlot(options_.boxes, f); };
  connect(ui.mnuEnglish, &QAction::triggered, this, slot([this] { mnuEnglishClick(); }));
  connect(ui.mnuFrench, &QAction::triggered, this, slot([this] { mnuFrenchClick(); }));
  connect(ui.mnuGerman, &QAction::triggered, this, slot([this] { mnuGermanClick(); }));
  connect(ui.Help1, &QAction::triggered, this, slot([this] { Help1Click(); }));
  connect(ui.mnuFermerProjet, &QAction::triggered, this, slot([this] { mnuFermerProjetClick(); }));
  settings_->Connect();
  connect(ui.pcTwinexMain, &QTabWidget::currentChanged, this, slot([this](int index) {
            if (destroying_) return;
            // Hide the page that was shown, then show the new one; OnChange only for the user's changes.
            QWidget* previous = ui.pcTwinexMain->widget(currentPage_);
            currentPage_ = index;
            if (previous == ui.tsTools) settings_->tsToolsHide();
            if (ui.pcTwinexMain->widget(index) == ui.tsTools) settings_->tsToolsShow();
            if (!pageChangeByProgram_) pcTwinexMainChange();
          }));
  connect(ui.tsDocuments->Splitter1, &QSplitter::splitterMoved, this, slot([this] { Splitter1Moved(); }));
  connect(ui.actMoveNext, &QAction::triggered, this, slot([this] { actMoveNextExecute(); }));
  connect(ui.actMovePrevious, &QAction::triggered, this, slot([this] { actMovePreviousExecute(); }));
  connect(ui.actFindText, &QAction::triggered, this, slot([this] { actFindTextExecute(); }));
  connect(ui.actChCase, &QAction::triggered, this, slot([this] { actChCaseExecute(); }));
  connect(ui.actFullText, &QAction::triggered, this, slot([this] { actFullTextExecute(); }));
  connect(ui.tsAligner, &TExtractionPage::enterPressed, this, slot([this] { ui.tsAligner->DefaultButtonKey(); }));
  documents_->Connect();
  // Extract is the Documents page's button and the extraction area's command.
  connect(ui.tsDocuments->btnTwinlex, &QPushButton::clicked, extraction_.get(),
          slot([this] { extraction_->btnTwinlexClick(); }));
  extraction_->Connect();
  context_->Connect();
  project_->Connect();
  termBase_->Connect();
  exchange_->Connect();
  qApp->installEventFilter(this);  // key preview
}

void TfrmTwinex::CreateEngines() {
  if (ws.FSourceEngine) return;
  // The engine's own message boxes go through ours (possible only once the engine's library is found).
  engineHandler_ = cullaro::SetEngineMessageHandler(&EngineMessage, options_.boxes.get());
  comlite::ComPtr<cullaro::IScanner> source, target;
  try {
    source = options_.scannerFactory();
    target = options_.scannerFactory();
  } catch (const comlite::ComError& e) {
    throw EOleException(e.what());
  }
  if (!source || !target) throw EOleException("The extraction engine could not be created");
  ws.ConnectEngines(std::move(source), std::move(target));
}

TFolderProblem TfrmTwinex::StartOptionsAndLanguage() {
  // Deactivation reaches the window; the options file gives the interface language, which localises the
  // window and checks its menu item.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationInactive && !destroying_) Guarded([&] { FormDeactivate(); });
  });
  // The user's folders are made first; an options file of an earlier version beside the program is taken over.
  TFolderProblem folderProblem = PrepareUserFolders(options_.folders);
  FIniFile = std::make_unique<TIniFile>(options_.folders.OptionsFile());
  FUiLanguage = ReadUiLanguage(*FIniFile);
  FLocalizer = CreateLocalizer(FUiLanguage, options_.folders.program, this);
  LocaliseQtTexts();
  ws.project.FTermListStale = true;
  SetLanguageMenuChecks();
  return folderProblem;
}

void TfrmTwinex::ShowSplash() {
  // The splash stands in for the hidden window while the rest starts.
  splash_ = std::make_unique<TfrmSplash>();
  splash_->ShowCentred();
  splash_->SetMessage(FLocalizer->LocalizedMessage(msgSplash));
  hide();
}

void TfrmTwinex::PrepareWorkFolders(const TFolderProblem& folderProblem) {
  const QString unmade = folderProblem.unmade;
  ws.folders.FAppDir = options_.folders.program;
  ws.folders.FDataDir = options_.folders.data;
  ws.folders.FDocumentsDir = options_.folders.documents;
  ws.alignment.ClearAlignment();
  ws.project.busy.EndBatch();
  if (!folderProblem.unsafe.isEmpty()) {
    // The class registry and the user's stores are not taken from a folder that someone else may change.
    const QString text = FLocalizer->LocalizedMessageOr(
        msgUnsafeFolder, {folderProblem.unsafe},
        QStringLiteral("The folder %1 is not used: %2.").arg(folderProblem.unsafe, folderProblem.reason));
    throw std::runtime_error(text.toStdString());
  }
  for (const QString& folder : {unmade, ws.folders.DataDir() + QStringLiteral("Documents_Warehouse"),
                                options_.folders.work + QStringLiteral("int")}) {
    if (folder.isEmpty()) continue;
    if (QFileInfo(folder).isDir()) continue;
    const int err = QDir().mkdir(folder) ? 0 : errno;
    if (QFileInfo(folder).isDir()) continue;
    // The localised text as it stands, with or without the path; our own English text only when the
    // message is missing or cannot be formatted (never an empty box).
    const QString text = FLocalizer->LocalizedMessageOr(
        msgCannotCreateFolder, {folder},
        QStringLiteral("Cannot create the folder %1: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(err != 0 ? err : EEXIST))));
    throw std::runtime_error(text.toStdString());
  }
}

void TfrmTwinex::ReadStartupOptions() {
  // No project is open yet; the options file fills the Tools page, the fields and the language boxes.
  ws.project.FProjectOpen = false;
  ws.project.FProjectSaved = true;
  if (!options_.newEntryDialog) options_.newEntryDialog = std::make_shared<TNewEntryDialog>(options_.folders);
  NewEntryDialog().Create();
  TOptionControls controls = ui.tsTools->GatherOptionControls();
  ReadOptionControls(*FIniFile, controls);
  ui.tsTools->cmbSrceLang->setCurrentIndex(0);
  ui.tsTools->cmbTrgtLang->setCurrentIndex(1);
  settings_->RefreshLanguageBoxes();
  ui.tsTools->ApplyOptionControls(controls);
  ws.candidates.FMinMatch = BoxInt(ui.tsTools->txtSeuil->text(), ws.candidates.FMinMatch);
  ws.folders.SetPathOptions(
      ReadPathOptions(*FIniFile, ws.folders.FAppDir, ws.folders.FDocumentsDir, options_.folders.work));
  // What runs that are over (killed ones too) left in the work folders goes; other windows' runs stay.
  RemoveOverRuns(options_.folders.work, ws.folders.FMonvornPath);
  optionsRead_ = true;
  ws.documents.FSourceLang = ui.tsTools->cmbSrceLang->currentIndex();
  ws.documents.FTargetLang = ui.tsTools->cmbTrgtLang->currentIndex();
}

void TfrmTwinex::WarnSmallScreenAndPause() {
  // A small screen is only a warning; the splash stays for its pause (no messages are processed).
  const QSize screen = options_.screen->ScreenSize();
  if (screen.height() < 768 || screen.width() < 1024)
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgSmallScreen));
  options_.screen->Pause(options_.splashPauseMs);
}

void TfrmTwinex::CloseSplash() {
  if (splash_) splash_->close();
  splash_.reset();
  options_.screen->SetCursor(TCursor::Default);
}

void TfrmTwinex::ShowMainWindow() {
  // The window is shown first (so that closing the splash never leaves no visible window), centred.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  show();
  CloseSplash();
  repaint();
}

void TfrmTwinex::OpenDeletedTermStore() {
  // SQLite and the removed-terms store come last: their errors are shown and the program goes on.
  Guarded([&] {
    ws.project.FDeletedDb =
        std::make_unique<TDelTermStore>([this](const QString& text) { options_.boxes->Plain(text); },
                                        [this](int messageNo, const QStringList& args) {
                                          options_.boxes->Plain(FLocalizer->LocalizedMessage(messageNo, args));
                                        });
    if (ws.project.FDeletedDb->BindSqlite()) ws.project.FDeletedDb->OpenDelTermStore(ws.folders.DataDir());
  });
}

bool TfrmTwinex::FormCreate() {
  bool started = false;
  bool failed = !RunGuarded(*options_.boxes, [&] {
    const TFolderProblem folderProblem = StartOptionsAndLanguage();
    ShowSplash();
    TCursorGuard cursor(*options_.screen, TCursor::HourGlass);  // the rest starts under the hourglass

    // The work folders in the user's folders, the Documents page and the engine objects. A failure here ends
    // the program before anything is written.
    PrepareWorkFolders(folderProblem);
    ws.candidates.FUndoIndex = -1;
    ws.candidates.FUndoOccurrences = -1;
    ShowPage(ui.tsDocuments);
    ws.project.busy.EndLoading();
    ws.project.FProjectPath.clear();
    CreateEngines();

    ReadStartupOptions();
    WarnSmallScreenAndPause();
    started = true;
  });
  if (failed || !started) {
    // The error was shown; nothing else runs and nothing is written.
    CloseSplash();
    return false;
  }

  ShowMainWindow();

  // A project named on the command line.
  // An empty first argument is an argument too: it names no project, and the opening says so.
  if (!options_.arguments.isEmpty()) Guarded([&] { OpenCommandLineProject(options_.arguments.first()); });

  OpenDeletedTermStore();
  return true;
}

void TfrmTwinex::Help1Click() {
  // A missing guide opens nothing and says nothing; a guide that no desktop program opens is named to the user,
  // who may open it another way. The opener is not waited for: its failure is told when it ends.
  const QString guide = ws.folders.FAppDir + QStringLiteral("Twinlex User Guide.pdf");
  if (!QFileInfo(guide).isFile()) return;
  options_.shell->OpenDocument(
      guide, this, GuardedSlot(options_.boxes, [this, guide] {
        if (destroying_) return;
        options_.boxes->Plain(FLocalizer->LocalizedMessage(msgNoPdfViewer, {QDir::toNativeSeparators(guide)}));
      }));
}

void TfrmTwinex::OpenCommandLineProject(const QString& path) { project_->OpenCommandLineProject(path); }

void TfrmTwinex::mnuFermerProjetClick() { project_->mnuFermerProjetClick(); }

QString TfrmTwinex::GetTempFolder() { return QString::fromStdString(common::PrivateTempFolder()); }

QString TfrmTwinex::LanguageTag(int code) { return twinlex::LanguageTag(code); }

bool TfrmTwinex::FormClose() {
  // Refused while the batch creation runs, and while an extraction, a project load or an import pumps messages
  // (closing then would free the stores under the running command).
  if (ws.project.busy.IsBatchRunning() || ws.project.busy.IsLoading()) return false;
  if (ws.project.FProjectOpen && !ws.project.FProjectSaved) {
    mnuFermerProjetClick();
    if (ws.project.FProjectOpen && !ws.project.FProjectSaved) return false;
  } else if (!ws.project.FProjectOpen && !project_->AskToSaveChanges()) {
    return false;  // without a project, the question is about a changed term base that holds entries
  }
  // The options are written only when the start-up read them: a start-up that failed early must not replace
  // the user's options with the designed values. A failed write is shown once and the close goes on.
  if (optionsRead_) {
    Guarded([&] {
      TOptionControls controls = ui.tsTools->GatherOptionControls();
      const TPathOptions paths = ws.folders.PathOptions();
      // The fallbacks are put into the boxes as they are written.
      struct Restore {
        TfrmTwinex* self;
        TOptionControls* c;
        ~Restore() { self->ui.tsTools->ApplyOptionControls(*c); }
      } restore{this, &controls};
      try {
        WriteOptions(*FIniFile, controls, FUiLanguage, paths);
      } catch (const common::TFileWriteError& e) {
        // The old file stays whole; the user is told why the new one could not be written.
        const QString path = QString::fromStdString(e.Path().string());
        const QString reason = QString::fromLocal8Bit(std::strerror(e.Error()));
        const QString text = FLocalizer->LocalizedMessageOr(
            msgOptionsNotWritten, {path, reason}, QStringLiteral("%1: %2").arg(QString::fromUtf8(e.what()), reason));
        throw std::runtime_error(text.toStdString());
      }
    });
  }
  if (ws.project.FDeletedDb) Guarded([&] { ws.project.FDeletedDb->Close(); });  // closes only an open store
  ws.project.FTermBase.reset();
  return true;
}

void TfrmTwinex::closeEvent(QCloseEvent* event) {
  bool close = true;  // an error inside the close is shown and the window still closes
  Guarded([&] { close = FormClose(); });
  if (close)
    event->accept();
  else
    event->ignore();
}

}  // namespace twinlex
