// The main window's frame: the page control with the four pages, the menu, the window-level actions and the
// status bar, each component under its name and with its localisation tag and designed text; the areas'
// controllers.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/pictures.h"
#include "workbench/gui/base/widget_factory.h"
#include "workbench/gui/shell/frmTwinex.h"

namespace twinlex {

// Runs first in the constructor, before BuildControllers and ConnectHandlers, because both take
// the pages, menu items and actions it creates from the ui members.
void TfrmTwinex::BuildForm() {
  setObjectName(QStringLiteral("frmTwinex"));
  setWindowTitle(ApplicationTitle());
  setWindowIcon(AppIcon());
  // The flags list no maximise button, so the title bar offers only the system menu, minimise and
  // close.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // A minimum of 1024 by 730 and a start size of 1024 by 766 fit the 1024 by 768 screen below
  // which the start-up warns of a small screen.
  setMinimumSize(1024, 730);
  resize(1024, 766);

  ui.pcTwinexMain = Named(new QTabWidget(this), "pcTwinexMain", 0);
  ui.pcTwinexMain->setProperty(kTagProperty, QVariant());  // the page control itself has no caption
  setCentralWidget(ui.pcTwinexMain);
  // The pages are made without a parent; addTab reparents each to the tab widget, which then owns
  // and destroys them.
  ui.tsDocuments = new TDocumentsPage;
  ui.tsAligner = new TExtractionPage;
  ui.tsScanFiche = new TTermBasePage;
  ui.tsTools = new TToolsPage;
  ui.pcTwinexMain->addTab(ui.tsDocuments, QStringLiteral("&Documents"));
  ui.pcTwinexMain->addTab(ui.tsAligner, QStringLiteral("Ext&raction"));
  // The Extraction tab starts disabled, so the user cannot switch to it until other code enables
  // it.
  ui.pcTwinexMain->setTabEnabled(ui.pcTwinexMain->indexOf(ui.tsAligner), false);
  ui.pcTwinexMain->addTab(ui.tsScanFiche, QStringLiteral("Term&Base"));
  // The doubled ampersand shows one literal '&' in the caption, while the single one before 'o'
  // marks the mnemonic.
  ui.pcTwinexMain->addTab(ui.tsTools, QStringLiteral("T&ools && Config."));
  BuildMenu();

  ui.StatusBar1 = new QStatusBar(this);
  ui.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  // Three panels of 100, 200 and 50 pixels; the test i < 2 centres the first two and aligns the
  // third to the left.
  const int widths[3] = {100, 200, 50};
  for (int i = 0; i < 3; ++i) {
    ui.StatusPanels[i] = new TStatusPanel(widths[i], i < 2 ? Qt::AlignHCenter : Qt::AlignLeft, ui.StatusBar1);
    ui.StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    ui.StatusBar1->addWidget(ui.StatusPanels[i]);
  }
  setStatusBar(ui.StatusBar1);

  OpenTextFile.defaultExt = QStringLiteral("txt");
}

void TfrmTwinex::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mnuPrincipal"));
  // A null parent adds a top-level menu to the bar; any other parent gets a submenu.
  auto menu = [&](QMenu* parent, const char* name, int tag, const QString& caption) {
    QMenu* m = parent != nullptr ? parent->addMenu(caption) : bar->addMenu(caption);
    Named(m, name, tag);
    return m;
  };
  // The shortcut defaults to an empty sequence, and then the item gets none.
  auto item = [&](QMenu* parent, const char* name, int tag, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* a = parent->addAction(caption);
    Named(a, name, tag);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
  };
  ui.mnuFichiers = menu(nullptr, "mnuFichiers", 177, QStringLiteral("&Files"));
  ui.mnuImportFiles = item(ui.mnuFichiers, "mnuImportFiles", 217, QStringLiteral("&Import Files to Extract..."),
                           QKeySequence(Qt::CTRL | Qt::Key_I));
  ui.mnuEdit = menu(nullptr, "mnuEdit", 184, QStringLiteral("&Edit"));
  ui.mnuEditUndo = item(ui.mnuEdit, "mnuEditUndo", 185, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  ui.mnuProjets = menu(nullptr, "mnuProjets", 186, QStringLiteral("&Project"));
  ui.mnuOuvrirProjet =
      item(ui.mnuProjets, "mnuOuvrirProjet", 187, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
  ui.mnuSaveProject =
      item(ui.mnuProjets, "mnuSaveProject", 188, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  ui.mnuFermerProjet =
      item(ui.mnuProjets, "mnuFermerProjet", 189, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4));
  // The separator keeps its name and tag, but its tag property is cleared like the page control's,
  // since it has no caption.
  Named(ui.mnuProjets->addSeparator(), "N1", 212)->setProperty(kTagProperty, QVariant());
  ui.mnuLanguage = menu(ui.mnuProjets, "mnuLanguage", 213, QStringLiteral("Language"));
  ui.mnuEnglish = item(ui.mnuLanguage, "mnuEnglish", 214, QStringLiteral("English"));
  ui.mnuFrench = item(ui.mnuLanguage, "mnuFrench", 215, QStringLiteral("French"));
  ui.mnuGerman = item(ui.mnuLanguage, "mnuGerman", 216, QStringLiteral("German"));
  // The three language items are checkable, with English checked as the designed state;
  // StartOptionsAndLanguage sets the checks again from the options file.
  for (QAction* a : {ui.mnuEnglish, ui.mnuFrench, ui.mnuGerman}) a->setCheckable(true);
  ui.mnuEnglish->setChecked(true);
  ui.mnuTerminology = menu(nullptr, "mnuTerminology", 190, QStringLiteral("&Terminology"));
  ui.mnuTerminoImport = item(ui.mnuTerminology, "mnuTerminoImport", 191, QStringLiteral("Import &Twinlex"));
  ui.mnuTerminoExport = menu(ui.mnuTerminology, "mnuTerminoExport", 192, QStringLiteral("Export"));
  ui.mnuExpMultiTerm = item(ui.mnuTerminoExport, "mnuExpMultiTerm", 193, QStringLiteral("Trados MultiTerm"));
  ui.mnuExpVornex = item(ui.mnuTerminoExport, "mnuExpVornex", 194, QStringLiteral("Veltrane Vornex"));
  ui.mnuExpHTML = item(ui.mnuTerminoExport, "mnuExpHTML", 195, QStringLiteral("HTML"));
  ui.mnuExpPromt = item(ui.mnuTerminoExport, "mnuExpPromt", 196, QStringLiteral("PROMT"));
  // The four export formats are hidden, and the submenu's own action is both hidden and disabled,
  // so neither the menu nor its shortcuts can reach them.
  for (QAction* a : {ui.mnuExpMultiTerm, ui.mnuExpVornex, ui.mnuExpHTML, ui.mnuExpPromt}) a->setVisible(false);
  ui.mnuTerminoExport->menuAction()->setVisible(false);
  ui.mnuTerminoExport->menuAction()->setEnabled(false);
  ui.mnuTerminoDefineExport = item(ui.mnuTerminology, "mnuTerminoDefineExport", 197, QStringLiteral("&Define Export"));
  ui.mnuTerminoDefineImport = item(ui.mnuTerminology, "mnuTerminoDefineImport", 198, QStringLiteral("Define I&mport"));
  ui.mnuTerminoDefineExport->setVisible(false);
  ui.mnuTerminoDefineImport->setVisible(false);
  ui.mnuTerminoExportAll = item(ui.mnuTerminology, "mnuTerminoExportAll", 199, QStringLiteral("&Export"));
  ui.mnuTerminoImportAll = item(ui.mnuTerminology, "mnuTerminoImportAll", 200, QStringLiteral("&Import"));
  ui.mnuClearTermino = item(ui.mnuTerminology, "mnuClearTermino", 201, QStringLiteral("Empty &TermBase"));
  ui.mnuExportBitext = item(ui.mnuTerminology, "mnuExportBitext", 202, QStringLiteral("Export &Bitext"));
  // Help is an action placed directly on the menu bar rather than a menu; ConnectHandlers ties its
  // triggered signal to Help1Click.
  ui.Help1 = bar->addAction(QStringLiteral("&Help"));
  Named(ui.Help1, "Help1", 218);

  // These actions belong to the window with a window-wide shortcut context, so their keys work
  // from any control in the window; the name doubles as the never-shown text.
  auto action = [&](const char* name, int tag, QKeySequence key) {
    auto* a = new QAction(QString::fromLatin1(name), this);
    Named(a, name, tag);
    a->setProperty(kTagProperty, QVariant());  // their captions are never shown
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
  };
  ui.actMoveNext = action("actMoveNext", 207, QKeySequence(Qt::CTRL | Qt::Key_N));
  ui.actMovePrevious = action("actMovePrevious", 208, QKeySequence(Qt::CTRL | Qt::Key_P));
  ui.actFindText = action("actFindText", 209, QKeySequence(Qt::CTRL | Qt::Key_L));
  ui.actChCase = action("actChCase", 210, QKeySequence(Qt::CTRL | Qt::Key_T));
  ui.actFullText = action("actFullText", 211, QKeySequence(Qt::CTRL | Qt::Key_R));
}

// Runs in the constructor, before FormCreate makes the localiser and the options file, so both are
// still null here and no controller may use them while it is constructed.
void TfrmTwinex::BuildControllers() {
  room_ = std::make_unique<TRoom>(TRoom{*this, ui, ws, options_, FLocalizer, FIniFile, OpenTextFile, sdExport,
                                        [this](QWidget* page) { ShowPage(page); }});
  // Each controller gets its own page; what it needs of another area goes through that area's interface.
  settings_ =
      std::make_unique<TSettingsController>(*room_, *ui.tsTools, [this] { return ui.tsAligner->SourceRowCount(); });
  documents_ = std::make_unique<TDocumentsController>(*room_, *ui.tsDocuments);
  // The construction order follows the dependencies: settings and documents come first because the
  // term base, extraction, context and project controllers take references to them.
  termBase_ = std::make_unique<TTermBaseController>(*room_, *ui.tsScanFiche, *documents_, *settings_);
  extraction_ = std::make_unique<TExtractionController>(*room_, *ui.tsAligner, *documents_, *settings_);
  TExtractionPage& aligner = *ui.tsAligner;
  // The context controller is the one that needs widgets from three pages, so it gets single
  // controls from the Extraction, Documents and Tools pages instead of a whole page.
  TContextControls controls;
  controls.page = &aligner;
  controls.stContext = aligner.stContext;
  controls.btnFlagContext = aligner.btnFlagContext;
  controls.btnOnflagContext = aligner.btnOnflagContext;
  controls.btnFullText = aligner.btnFullText;
  controls.btnChCase = aligner.btnChCase;
  controls.btnFindText = aligner.btnFindText;
  controls.btnAccepter = aligner.btnAccepter;
  controls.txtSrce = aligner.txtSrce;
  controls.txtTrgt = aligner.txtTrgt;
  controls.Label8 = aligner.Label8;
  // The lambda refers to the Extraction page object itself, which outlives this function because
  // the tab widget owns it.
  controls.setSrceDroppedDown = [&aligner](bool dropped) { aligner.SetSrceDroppedDown(dropped); };
  const TDocumentsPage& docs = *ui.tsDocuments;
  controls.cmdAddContext = docs.cmdAddContext;
  controls.btnAddContext = docs.btnAddContext;
  controls.btnNextContext = docs.btnNextContext;
  controls.btnSlopeSync = docs.btnSlopeSync;
  const TToolsPage& tools = *ui.tsTools;
  controls.btnOkBatch = tools.btnOkBatch;
  // Eleven attribute boxes from the Tools page, in this fixed order.
  controls.attributeBoxes = {tools.txtAttSubject,    tools.txtAttDomain,  tools.txtAttDesc,   tools.txtAttSource,
                             tools.txtAttTranslator, tools.txtAttNote,    tools.txtAttClient, tools.txtAttPOS,
                             tools.txtAttGender,     tools.txtAttProject, tools.txtAttDpt};
  context_ = std::make_unique<TContextController>(*room_, std::move(controls), *extraction_, *documents_, *settings_,
                                                  *termBase_);
  // Extraction is built before context, so its link to the context is set afterwards; the
  // destructor clears the link before releasing context_.
  extraction_->SetContextLink(&context_->Link());
  exchange_ = std::make_unique<TExchangeController>(*room_, *termBase_);
  // The project controller comes last because it takes the documents, extraction, term base and
  // settings controllers.
  project_ = std::make_unique<TProjectController>(*room_, *documents_, *extraction_, *termBase_, *settings_);
}

}  // namespace twinlex
