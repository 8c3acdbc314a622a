// The main window's start-up and close.
#include "workbench/gui/frmTwinex.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <stdexcept>

#include "common/folders.h"

#include "workbench/gui/guard.h"
#include "workbench/gui/localize_window.h"
#include "workbench/gui/vcl_widgets.h"

namespace twinlex {

TfrmTwinex::TfrmTwinex(TStartupOptions options) : options_(std::move(options)) {
  // The trailing '/' lets later code append file and folder names directly, as in programFolder +
  // "Twinex.ini".
  if (!options_.programFolder.endsWith(u'/')) options_.programFolder += u'/';
  BuildForm();
  ConnectHandlers();
  // The starting tab is recorded so that the first currentChanged knows which page was shown
  // before.
  currentPage_ = ui.pcTwinexMain->currentIndex();
}

TfrmTwinex::~TfrmTwinex() = default;

void TfrmTwinex::ConnectHandlers() {
  // Every connected handler runs through GuardedSlot with the startup options' message boxes.
  auto slot = [this](auto f) { return GuardedSlot(options_.boxes, f); };
  connect(ui.mnuEnglish, &QAction::triggered, this, slot([this] { mnuEnglishClick(); }));
  connect(ui.mnuFrench, &QAction::triggered, this, slot([this] { mnuFrenchClick(); }));
  connect(ui.mnuGerman, &QAction::triggered, this, slot([this] { mnuGermanClick(); }));
  connect(ui.Help1, &QAction::triggered, this, slot([this] { Help1Click(); }));
  connect(ui.txtSeuil, &QLineEdit::textChanged, this, slot([this] { txtSeuilChange(); }));
  connect(ui.chkGuessLang, &QCheckBox::toggled, this, slot([this] { chkGuessLangClick(); }));
  connect(ui.cmbSrceLang, &QComboBox::activated, this, slot([this] { cmbSrceLangChange(); }));
  connect(ui.cmbTrgtLang, &QComboBox::activated, this, slot([this] { cmbTrgtLangChange(); }));
  for (const auto& info : OptionBoxes()) {
    // The box is copied by value into the lambda, because info lives only for one pass of the
    // loop.
    const TOptionBox box = info.box;
    new TExitFilter(OptionBox(box), [this, box] { Guarded([&] { OptionBoxExit(box); }); });
  }
  connect(ui.pcTwinexMain, &QTabWidget::currentChanged, this, slot([this](int index) {
            // Hide the page that was shown, then show the new one; OnChange only for the user's changes.
            QWidget* previous = ui.pcTwinexMain->widget(currentPage_);
            currentPage_ = index;
            if (previous == ui.tsTools) tsToolsHide();
            if (ui.pcTwinexMain->widget(index) == ui.tsTools) tsToolsShow();
            if (!pageChangeByProgram_) pcTwinexMainChange();
          }));
}

void TfrmTwinex::FormCreate() {
  Guarded([&] {
    // The options file and the interface language.
    FIniFile = std::make_unique<TIniFile>(options_.programFolder + QStringLiteral("Twinex.ini"));
    FUiLanguage = ReadUiLanguage(*FIniFile);
    FLocalizer = CreateLocalizer(FUiLanguage, options_.programFolder, this);
    // This flag makes the TermBase page rebuild its entry list the first time it is shown.
    FTermListStale = true;
    SetLanguageMenuChecks();

    hide();
    // The hourglass lasts until the end of this guarded block, including when an exception leaves
    // it.
    TCursorGuard cursor(*options_.screen, TCursor::HourGlass);
    FAppDir = options_.programFolder;
    FUnitCount = 0;
    FSourceSegCount = 0;
    FTargetSegCount = 0;
    FBatchRunning = false;
    // A work folder that cannot be made throws. Guarded catches it, and optionsRead_ stays false.
    for (const QString& name : {QStringLiteral("Documents_Warehouse"), QStringLiteral("int")}) {
      const QString folder = FAppDir + name;
      if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw std::runtime_error(FLocalizer->LocalizedMessage(msgCannotCreateFolder, {folder}).toStdString());
    }
    // An index of -1 means there is nothing to undo yet.
    FUndoIndex = -1;
    FUndoOccurrences = -1;
    ShowPage(ui.tsDocuments);
    FLoading = false;
    FProjectPath.clear();
    FProjectOpen = false;
    FProjectSaved = true;

    // The options into the controls and fields.
    TOptionControls controls = GatherOptionControls();
    ReadOptionControls(*FIniFile, controls);
    // The default language pair, source 0 and target 1, is set before RefreshLanguageBoxes and
    // ApplyOptionControls run.
    ui.cmbSrceLang->setCurrentIndex(0);
    ui.cmbTrgtLang->setCurrentIndex(1);
    RefreshLanguageBoxes();
    ApplyOptionControls(controls);
    // The current FMinMatch is passed to BoxInt as its fallback value.
    FMinMatch = BoxInt(ui.txtSeuil->text(), FMinMatch);
    const TPathOptions paths = ReadPathOptions(*FIniFile, FAppDir);
    FLastOpenSPath = paths.FLastOpenSPath;
    FLastOpenTPath = paths.FLastOpenTPath;
    FLastSavePath = paths.FLastSavePath;
    FLastOpenProPath = paths.FLastOpenProPath;
    FLastExportPath = paths.FLastExportPath;
    FLastTextImportPath = paths.FLastTextImportPath;
    FLastTerminoImportPath = paths.FLastTerminoImportPath;
    FLastBitextPath = paths.FLastBitextPath;
    FVornexPath = paths.FVornexPath;
    FMonvornPath = paths.FMonvornPath;
    // Only from here on does close write the options back, and the removed-terms store is opened.
    optionsRead_ = true;
    FSourceLang = ui.cmbSrceLang->currentIndex();
    FTargetLang = ui.cmbTrgtLang->currentIndex();

    const QSize screen = options_.screen->ScreenSize();
    // Either dimension being too small is enough for the warning. For example, 1280 x 720 warns
    // because 720 < 768.
    if (screen.height() < 768 || screen.width() < 1024)
      options_.boxes->Plain(FLocalizer->LocalizedMessage(msgSmallScreen));
    options_.screen->Pause(options_.splashPauseMs);
  });
  // However the start-up ended, the window is shown, centred on the desktop, with the default cursor.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  show();
  repaint();
  if (!optionsRead_) return;
  Guarded([&] {
    FDeletedDb = std::make_unique<TDelTermStore>([this](const QString& text) { options_.boxes->Plain(text); });
    // The store's messages go to plain message boxes. The store is opened only when BindSqlite
    // succeeds.
    if (FDeletedDb->BindSqlite()) FDeletedDb->OpenDelTermStore(FAppDir);
  });
}

void TfrmTwinex::Help1Click() { options_.shell->OpenDocument(FAppDir + QStringLiteral("Twinlex User Guide.pdf")); }

QString TfrmTwinex::GetTempFolder() { return QString::fromStdString(common::PrivateTempFolder()); }

TSQLTerm& TfrmTwinex::EnsureTermBase() {
  // The term base is an in-memory SQLite base, created with its tables on the first call. Later
  // calls return that same object.
  if (!FTermBase) {
    FTermBase = std::make_unique<TSQLTerm>(QStringLiteral(":memory:"), true);
    FTermBase->CreateTables();
  }
  return *FTermBase;
}

bool TfrmTwinex::FormClose() {
  // Returning false makes closeEvent ignore the close.
  if (FBatchRunning) return false;
  // The options are written only when the start-up read them: a start-up that failed early must not replace
  // the user's options with the designed values.
  if (optionsRead_) {
    Guarded([&] {
      TOptionControls controls = GatherOptionControls();
      TPathOptions paths;
      paths.FLastOpenSPath = FLastOpenSPath;
      paths.FLastOpenTPath = FLastOpenTPath;
      paths.FLastSavePath = FLastSavePath;
      paths.FLastOpenProPath = FLastOpenProPath;
      paths.FLastExportPath = FLastExportPath;
      paths.FLastTextImportPath = FLastTextImportPath;
      paths.FLastTerminoImportPath = FLastTerminoImportPath;
      paths.FLastBitextPath = FLastBitextPath;
      // The fallbacks are put into the boxes as they are written.
      struct Restore {
        TfrmTwinex* self;
        TOptionControls* c;
        // The restore runs from a destructor, so the boxes are refilled even when WriteOptions
        // throws.
        ~Restore() { self->ApplyOptionControls(*c); }
      } restore{this, &controls};
      WriteOptions(*FIniFile, controls, FUiLanguage, paths);
    });
  }
  // The store is closed and the term base released whether or not writing the options succeeded.
  if (FDeletedDb) FDeletedDb->Close();
  FTermBase.reset();
  return true;
}

void TfrmTwinex::closeEvent(QCloseEvent* event) {
  bool close = true;
  // If FormClose throws, Guarded catches it and close stays true, so the window still closes.
  Guarded([&] { close = FormClose(); });
  if (close)
    event->accept();
  else
    event->ignore();
}

}  // namespace twinlex
