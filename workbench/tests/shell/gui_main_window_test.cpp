// The main window through Qt (offscreen): the component inventory, the start-up with the real engine (and its
// failures), the close, the proportional layout, the splash and the new-entry dialog. The window-level keys are in
// gui_window_keys_test.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>

#include "common/textfile.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/splash.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/gui/termbase/frmNewEntry.h"
#include "workbench/tests/shell/main_form_fixture.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex {
namespace {

using testing::MainFormTest;
using testing::TTestForm;

// Strips every '&' so mnemonic markers do not affect a comparison: "E&xtract" becomes "Extract",
// and "T&ools && Config." becomes "Tools  Config." with two spaces. Both sides are stripped, so
// the doubled ampersand still matches.
QString NoAmp(QString s) { return s.remove(u'&'); }

// The form is built from the fixture's options but never started, so each component must still
// carry its designed tag and caption, not a localised one.
TEST_F(MainFormTest, EveryComponentHasItsNameTagAndDesignedText) {
  TfrmTwinex form(services_.Options(folder_));  // not started: the designed texts
  struct Item {
    const char* name;
    int tag;
    const char* text;  // empty: a picture or no caption
  };
  // Each row pairs an object name with its localisation tag and its designed caption. Rows with an
  // empty caption check only that the object exists and that its tag matches.
  const Item items[] = {
      {"tsDocuments", 1, "&Documents"},
      {"lblSrceDoc", 2, "Source Document"},
      {"lblTrgtDoc", 3, "Target Document"},
      {"Label10", 4, "Source Extraction, Please Wait..."},
      {"Label11", 5, "Target Extraction, Please Wait..."},
      {"btnTwinlex", 6, "E&xtract"},
      {"prSrce", 9, ""},
      {"prTrgt", 10, ""},
      {"btnNextContext", 11, ">>"},
      {"btnAddContext", 12, ""},
      {"btnSlopeSync", 13, "!\u00A1"},
      {"cmdAddContext", 14, "+"},
      {"strSrceText", 15, ""},
      {"strTrgtText", 16, ""},
      {"tsAligner", 19, "Ext&raction"},
      {"lblSrceCulla", 20, "Source Extraction"},
      {"Label5", 21, "Target Extraction"},
      {"Label7", 22, "&Source Selection"},
      {"Label8", 23, "T&arget Selection"},
      {"lblNumUnits", 24, "Translation Units"},
      {"lblBatchProgress", 25, "Batch Function in Progress"},
      {"btnAccepter", 26, ""},
      {"btnRemoveFound", 27, ""},
      {"btnFullText", 28, ""},
      {"btnFlagContext", 29, "+"},
      {"btnOnflagContext", 30, "-"},
      {"prBatchFunction", 31, ""},
      {"btnFindText", 32, ""},
      {"txtSrce", 35, ""},
      {"txtTrgt", 36, ""},
      {"stContext", 37, ""},
      {"btnChCase", 38, ""},
      {"btnMovePrevious", 39, ""},
      {"btnMoveNext", 40, ""},
      {"tsScanFiche", 41, "Term&Base"},
      {"lblb", 42, "Search:"},
      {"lblEntries", 43, "Number of entries: 0"},
      {"lstAllFiche", 44, ""},
      {"txtGoTo", 45, ""},
      {"fraFiche", 46, ""},
      {"lblSource", 47, "Source Item"},
      {"ScrollBox1", 48, ""},
      {"lblTarget", 68, ""},
      {"lblSSY", 83, "Source Syn.:"},
      {"lblGEN", 59, "Gender:"},
      {"lblTrgtContext", 49, "Target Context:"},
      {"txtChAGender", 86, ""},
      {"txtTC0", 101, ""},
      {"btnPrev", 102, ""},
      {"btnSuppriFiche", 105, ""},
      {"txtChSource", 106, ""},
      {"tsTools", 107, "T&ools && Config."},
      {"grpCullaOptions", 108, "Extraction Options"},
      {"txtMinWord", 114, "2"},
      {"txtMaxWord", 115, "8"},
      {"txtMinOcc", 116, "2"},
      {"chkDeltaExtraction", 117, "Use Delta Extraction"},
      {"chkGuessLang", 118, "Guess Languages"},
      {"cmbSrceLang", 119, ""},
      {"cmbTrgtLang", 120, ""},
      {"GroupBox4", 121, "About Twinlex 2009"},
      {"lbl1", 122, "Twinlex - Version 2009, Build 3"},
      {"mmoAdresse", 126, ""},
      {"GroupBox5", 129, "Batch Function"},
      {"txtSeuilBatch", 133, "90"},
      {"btnOkBatch", 134, "GO"},
      {"txtMinOccBatch", 135, "2"},
      {"grpFuncOptions", 136, "Terminology Creation Options"},
      {"chkDeleteAdd", 137, "Delete After Add"},
      {"chkAskAttrib", 142, "Ask for Attributes on Add"},
      {"grpAttributes", 143, "Terminology Record Attributes"},
      {"txtAttSubject", 155, ""},
      {"txtAttDpt", 165, ""},
      {"GroupBox1", 166, "Information Display Options"},
      {"txtSeuil", 171, "25"},
      {"txtMaxMatch", 172, "5"},
      {"txtMaxContext", 173, "5"},
      {"chkShowForms", 174, "Automatically Show Multiple Forms"},
      {"mnuFichiers", 177, "&Files"},
      {"mnuEdit", 184, "&Edit"},
      {"mnuEditUndo", 185, "&Undo"},
      {"mnuProjets", 186, "&Project"},
      {"mnuOuvrirProjet", 187, "&Open"},
      {"mnuSaveProject", 188, "&Save"},
      {"mnuFermerProjet", 189, "&Close"},
      {"mnuTerminology", 190, "&Terminology"},
      {"mnuTerminoImport", 191, "Import &Twinlex"},
      {"mnuTerminoExport", 192, "Export"},
      {"mnuTerminoExportAll", 199, "&Export"},
      {"mnuTerminoImportAll", 200, "&Import"},
      {"mnuClearTermino", 201, "Empty &TermBase"},
      {"mnuExportBitext", 202, "Export &Bitext"},
      {"mnuLanguage", 213, "Language"},
      {"mnuEnglish", 214, "English"},
      {"mnuFrench", 215, "French"},
      {"mnuGerman", 216, "German"},
      {"mnuImportFiles", 217, "&Import Files to Extract..."},
      {"Help1", 218, "&Help"},
      {"lstSrceCulla", 219, ""},
      {"lstTrgtCulla", 220, ""},
  };
  // Any name missing from the form stops the test at once.
  for (const Item& item : items) {
    // findChild searches all descendants by object name, so nested widgets, menus and actions
    // parented to the form are all found.
    QObject* o = form.findChild<QObject*>(QString::fromLatin1(item.name));
    ASSERT_NE(o, nullptr) << item.name;
    // The tag is a dynamic property. A component without it reads as 0, which no row expects, so a
    // missing tag fails here.
    EXPECT_EQ(o->property(kTagProperty).toInt(), item.tag) << item.name;
    const QString designed = QString::fromUtf8(item.text);
    // Rows without a designed caption only need the tag check above.
    if (designed.isEmpty()) continue;
    QString text;
    // The order of the casts matters. QMenu is itself a QWidget, and check boxes are buttons, so
    // the specific kinds must be tried before the QWidget fallback. That fallback reads a tab
    // page's caption from the tab bar. For a widget that is not a page, indexOf gives -1, tabText
    // gives an empty string, and the comparison fails.
    if (auto* l = qobject_cast<QLabel*>(o))
      text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
      text = b->text();
    else if (auto* e = qobject_cast<QLineEdit*>(o))
      text = e->text();
    else if (auto* g = qobject_cast<QGroupBox*>(o))
      text = g->title();
    else if (auto* m = qobject_cast<QMenu*>(o))
      text = m->title();
    else if (auto* a = qobject_cast<QAction*>(o))
      text = a->text();
    else if (auto* w = qobject_cast<QWidget*>(o))
      text = form.Pages().pcTwinexMain->tabText(form.Pages().pcTwinexMain->indexOf(w));
    // Both sides are stripped of ampersands, so only the visible text is compared, not where the
    // mnemonic sits.
    EXPECT_EQ(NoAmp(text), NoAmp(designed)) << item.name;
  }
  // The actions' captions are never shown: they carry no localisation tag.
  for (const char* name : {"actMoveNext", "actMovePrevious", "actFindText", "actChCase", "actFullText"})
    EXPECT_NE(form.findChild<QAction*>(name), nullptr) << name;
  // Kinds and states the other commands rely on.
  EXPECT_FALSE(form.Pages().tsAligner->btnAccepter->isEnabled());
  // Before any start-up the second tab of the main tab widget cannot be selected.
  EXPECT_FALSE(form.Pages().pcTwinexMain->isTabEnabled(1));
  // txtSrce is an editable combo box that shows at most five entries in its drop-down.
  EXPECT_TRUE(form.Pages().tsAligner->txtSrce->isEditable());
  EXPECT_EQ(form.Pages().tsAligner->txtSrce->maxVisibleItems(), 5);
  EXPECT_TRUE(form.Pages().tsAligner->stContext->isReadOnly());
  // The Export submenu exists, as the table shows, but its entry stays hidden in the Terminology
  // menu.
  EXPECT_FALSE(form.Pages().mnuTerminoExport->menuAction()->isVisible());
  EXPECT_FALSE(form.Pages().mnuTerminoDefineExport->isVisible());
  EXPECT_EQ(form.Pages().mnuFermerProjet->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
  EXPECT_EQ(form.Pages().actChCase->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  EXPECT_EQ(form.minimumSize(), QSize(1024, 730));
  EXPECT_EQ(form.OpenDialogRequest().defaultExt, "txt");
  EXPECT_FALSE(form.windowIcon().isNull());
  EXPECT_EQ(form.Pages().pcTwinexMain->indexOf(form.Pages().tsScanFiche), 2);
}

// Start() runs the whole start-up with the real engine. Afterwards the window must be shown on the
// Documents page, and both engines must be distinct and connected.
TEST_F(MainFormTest, AFirstStartConnectsTheEnginesAndShowsTheDocumentsPage) {
  auto form = Start();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsDocuments);
  // The splash is looked up by object name among the top-level widgets. None may remain once
  // start-up is over.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "frmSplash");  // gone
  EXPECT_TRUE(form->Workspace().scSrce.Connected());
  EXPECT_TRUE(form->Workspace().scTrgt.Connected());
  EXPECT_TRUE(form->Workspace().FSourceEngine && form->Workspace().FTargetEngine);
  // Source and target must each have their own scanner instance, not one shared object.
  EXPECT_NE(form->Workspace().FSourceEngine.Get(), form->Workspace().FTargetEngine.Get());
  EXPECT_FALSE(form->Workspace().project.FProjectOpen);
  EXPECT_TRUE(form->Workspace().project.FProjectSaved);
  EXPECT_EQ(form->Workspace().alignment.FUnitCount(), 0);
  EXPECT_EQ(form->Workspace().candidates.FUndoIndex, -1);
  EXPECT_TRUE(form->Workspace().project.FTermListStale);
  EXPECT_TRUE(form->Workspace().project.FDeletedDb->IsOpen());
  EXPECT_TRUE(form->opened.isEmpty());
  // The cursor history starts with the hour-glass set during start-up. The last cursor must be
  // back to the default.
  EXPECT_EQ(services_.screen->cursors.front(), TCursor::HourGlass);
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  EXPECT_TRUE(services_.boxes->shown.empty());
  // No project is open, so the close is not refused. The options file is written by closing.
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(IniExists());
}

// Scans run through the source engine's wrapper. They must raise progress events while a sink is
// connected and none after Disconnect.
TEST_F(MainFormTest, TheEngineReportsProgressThroughTheWrapper) {
  auto form = Start();
  // Each scan leaves a result database in the private folder: the test removes what its scans made.
  cullaro::IScanner* engine = form->Workspace().FSourceEngine.Get();
  std::vector<std::u16string> results;
  // The guard runs on every way out of the test body, including a failed assertion. It clears the
  // engine first, then deletes each result database recorded by keepResult.
  const auto removeResults = qScopeGuard([&] {
    engine->Clear();
    for (const std::u16string& db : results) QFile::remove(QString::fromStdU16String(db));
  });
  // Records the database the engine names after each scan, so the guard can delete it.
  const auto keepResult = [&] {
    std::u16string db;
    TScanner::Check(engine->get_GetDBName(&db));
    results.push_back(db);
  };
  int events = 0, lastMax = 0;
  // The comma operator both counts the event and keeps the latest maximum, which must end above
  // zero.
  form->Workspace().scSrce.OnProgressEvent = [&](int, int max) { ++events, lastMax = max; };
  TScanner::Check(form->Workspace().FSourceEngine->put_ScanFlags(cullaro::BUILD_ALL_LISTS));
  TScanner::Check(form->Workspace().FSourceEngine->ScanText(u"The term base holds the term. The term base grows.\r\n"));
  keepResult();
  EXPECT_GT(events, 0);
  EXPECT_GT(lastMax, 0);
  form->Workspace().scSrce.Disconnect();  // no sink left: a later scan reports to nobody
  events = 0;
  TScanner::Check(form->Workspace().FSourceEngine->ScanText(u"Another text.\r\n"));
  keepResult();
  EXPECT_EQ(events, 0);
}

// The first command-line argument is handed to the project opening, which the test form records in
// opened once start-up has shown the window.
TEST_F(MainFormTest, ACommandLineProjectIsOpenedAfterTheWindowIsShown) {
  services_.arguments = {folder_ + "a.pst"};
  auto form = Start();
  EXPECT_EQ(form->opened, QStringList{folder_ + "a.pst"});
}

// An empty argument is not filtered out: the opening still runs, with an empty path.
TEST_F(MainFormTest, AnEmptyCommandLineArgumentStillReachesTheProjectOpening) {
  services_.arguments = {QString()};
  auto form = Start();
  EXPECT_EQ(form->opened, QStringList{QString()});
}

TEST_F(MainFormTest, AnUnregisteredEngineEndsTheStartUpCleanly) {
  // COMLITE_REGISTRY is pointed at an empty registry file so the engine cannot be found. The
  // previous value is put back right after Start, before any assertion can end the test.
  const QByteArray saved = qgetenv("COMLITE_REGISTRY");
  common::WriteFileBytes((folder_ + "empty.ini").toStdString(), "");
  qputenv("COMLITE_REGISTRY", (folder_ + "empty.ini").toLocal8Bit());
  auto form = Start(false);
  qputenv("COMLITE_REGISTRY", saved);
  // Exactly one message box is shown, an error whose text says the engine is not registered.
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_TRUE(services_.boxes->shown[0].text.contains("not registered"))
      << services_.boxes->shown[0].text.toStdString();
  EXPECT_FALSE(form->isVisible());
  // Every top-level window, the splash included, must be hidden after the failed start-up.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  // Destroying the form after a failed start must write no options file and leave no
  // deleted-entries database.
  form.reset();
  EXPECT_FALSE(IniExists());
  EXPECT_FALSE(QFile::exists(folder_ + "Deleted.db"));
}

TEST_F(MainFormTest, AFactoryThatThrowsIsFatalToo) {
  // An exception from the factory ends start-up like a missing engine. Its what() text is shown as
  // the single error message.
  services_.scannerFactory = []() -> comlite::ComPtr<cullaro::IScanner> { throw std::runtime_error("no engine"); };
  auto form = Start(false);
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].text, "no engine");
}

// The close is tried for each combination of busy state, project state and answer to the save
// prompt. While a batch or a load runs, the close is refused without any close command. With an
// unsaved project, exactly one close command runs whatever the answer, and only Cancel keeps the
// window. When the window closes, the options file is written, the deleted-entries store is closed
// and the term base is released.
TEST_F(MainFormTest, ShutdownTable) {
  struct Case {
    const char* what;
    bool batch, loading, open, saved;
    TModalResult answer;
    bool closes;
    int closeCommands;
  } cases[] = {
      {"batch running", true, false, false, true, TModalResult::Cancel, false, 0},
      {"loading", false, true, false, true, TModalResult::Cancel, false, 0},
      {"unsaved, Cancel", false, false, true, false, TModalResult::Cancel, false, 1},
      {"unsaved, No", false, false, true, false, TModalResult::No, true, 1},
      {"unsaved, Yes", false, false, true, false, TModalResult::Yes, true, 1},
      {"saved project", false, false, true, true, TModalResult::Cancel, true, 0},
      {"no project", false, false, false, true, TModalResult::Cancel, true, 0},
  };
  for (const Case& c : cases) {
    // Removing the options file first makes IniExists report only what this case's close did.
    QFile::remove(folder_ + "Twinex.ini");
    auto form = Start();
    if (c.batch) form->Workspace().project.busy.BeginBatch();
    if (c.loading) form->Workspace().project.busy.BeginLoading();
    form->Workspace().project.FProjectOpen = c.open;
    form->Workspace().project.FProjectSaved = c.saved;
    form->closeAnswer = c.answer;
    // A term base is created so that its release on close can be observed.
    form->Workspace().project.EnsureTermBase();
    EXPECT_EQ(form->close(), c.closes) << c.what;
    EXPECT_EQ(form->isVisible(), !c.closes) << c.what;
    EXPECT_EQ(form->closeCommands, c.closeCommands) << c.what;
    EXPECT_EQ(IniExists(), c.closes) << c.what;
    EXPECT_EQ(form->Workspace().project.FDeletedDb->IsOpen(), !c.closes) << c.what;
    EXPECT_EQ(form->Workspace().project.FTermBase == nullptr, c.closes) << c.what;
    // The busy states are cleared and the project is marked saved, so a window that refused to
    // close carries none of this case's state when it is destroyed at the end of the iteration.
    form->Workspace().project.busy.EndBatch();
    form->Workspace().project.busy.EndLoading();
    form->Workspace().project.FProjectSaved = true;
  }
}

TEST_F(MainFormTest, ClosingWithAStoreThatWasNeverOpened) {
  // A file of 2048 'z' bytes sits where the deleted-entries store is kept. Start-up leaves the
  // store closed, and closing the window must still succeed.
  common::WriteFileBytes((folder_ + "Deleted.db").toStdString(), std::string(2048, 'z'));
  auto form = Start();
  EXPECT_FALSE(form->Workspace().project.FDeletedDb->IsOpen());
  EXPECT_TRUE(form->close());
}

TEST_F(MainFormTest, ResizingLaysTheExtractionPageOutInProportion) {
  auto form = Start();
  // The layout follows the outer size (with the frame).
  const QSize frame = form->frameGeometry().size() - form->size();
  form->resize(QSize(1280, 960) - frame);
  // The relayout happens in event handling, so events are processed before any geometry is read.
  QApplication::processEvents();
  ASSERT_EQ(form->frameGeometry().size(), QSize(1280, 960));
  EXPECT_EQ(form->Pages().tsAligner->btnAccepter->pos(), QPoint(578, 314));
  EXPECT_EQ(form->Pages().tsAligner->stContext->size(), QSize(1244, 352));
  EXPECT_EQ(form->Pages().tsAligner->txtTrgt->geometry(),
            QRect(639, 368, 612, form->Pages().tsAligner->txtTrgt->height()));
  form->resize(QSize(1100, 800) - frame);
  QApplication::processEvents();
  EXPECT_EQ(form->Pages().tsAligner->btnAccepter->pos(), QPoint(496, 261));  // 496.29, 261.46
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  // Counts each paint event. It returns the base result, which is false, so the widget still
  // receives every event it is watching.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

// The window system exposes a new window some time after it is mapped, and the start-up that follows the splash
// pumps no messages: showing the splash lets events run until it is painted. Here the first paint can come only
// 100 ms after the show, as a late exposure brings it.
TEST(Splash, ShowingItWaitsUntilItIsPainted) {
  // Creates the QApplication if none exists, so widgets can be built outside the main-window
  // fixture.
  testing::EnsureApplication();
  TfrmSplash splash;
  TPaintCounter counter;
  splash.installEventFilter(&counter);
  // With updates disabled the splash cannot paint. The timer turns them back on after 100 ms,
  // which can only happen if ShowCentred keeps processing events that long.
  splash.setUpdatesEnabled(false);
  QTimer::singleShot(100, &splash, [&splash] { splash.setUpdatesEnabled(true); });
  splash.ShowCentred();
  EXPECT_GT(counter.paints, 0);
  EXPECT_TRUE(splash.Painted());
  ASSERT_NE(splash.windowHandle(), nullptr);
  // The window system must have exposed the window by the time ShowCentred returns.
  EXPECT_TRUE(splash.windowHandle()->isExposed());
}

// A splash that is never painted does not hold the start-up: showing it returns after its bound.
TEST(Splash, ShowingItWaitsNoLongerThanItsBound) {
  testing::EnsureApplication();
  TfrmSplash splash;
  splash.setUpdatesEnabled(false);
  QElapsedTimer waited;
  waited.start();
  // With updates never re-enabled, no paint ever comes. ShowCentred must give up after its bound
  // of 200 ms. The test only requires 150 ms, to leave timer slack.
  splash.ShowCentred(200);
  EXPECT_GE(waited.elapsed(), 150);
  // The splash returns unpainted yet stays shown.
  EXPECT_FALSE(splash.Painted());
  EXPECT_TRUE(splash.isVisible());
}

// At the start-up's pause the splash is on the screen with its picture and the splash message.
TEST_F(MainFormTest, TheSplashIsOnTheScreenDuringTheStartUpPause) {
  // The form is created but not started: FormCreate below runs the start-up, and the hook fires at
  // its pause.
  auto form = NewForm<TTestForm>();
  int pauses = 0;
  services_.screen->onPause = [&] {
    ++pauses;
    TfrmSplash* splash = nullptr;
    // The visible splash is found by object name among the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmSplash" && w->isVisible()) splash = qobject_cast<TfrmSplash*>(w);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->Painted());
    EXPECT_EQ(splash->Message(), form->Localizer()->LocalizedMessage(msgSplash));
    // What the window system was given is the splash as it renders, picture and text, not an empty frame.
    const QImage shown = splash->screen()->grabWindow(splash->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), rendered.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != rendered.pixel(x, y) ? 1 : 0;
    // Under 1% of pixels may differ. At the splash size of 490×474 that is fewer than 2,322
    // pixels, so an empty frame cannot pass.
    EXPECT_LT(differing, shown.width() * shown.height() / 100);
  };
  EXPECT_TRUE(form->FormCreate());
  // Start-up pauses exactly once.
  EXPECT_EQ(pauses, 1);
}

TEST(Splash, MessageShowsAtOnceWhileTheMainWindowIsHidden) {
  testing::EnsureApplication();
  TfrmSplash splash;
  splash.ShowCentred();
  // The splash is frameless and has a fixed size of 490×474.
  EXPECT_EQ(splash.size(), QSize(490, 474));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  // SetMessage must take effect immediately, with no event processing, because start-up pumps no
  // messages.
  splash.SetMessage("Loading, please wait...");
  EXPECT_EQ(splash.Message(), "Loading, please wait...");
  EXPECT_EQ(splash.Label1->text(), "Twinlex 2009");
  EXPECT_TRUE(splash.isVisible());
}

class NewEntryTest : public MainFormTest {
 protected:
  // Runs the dialog and sends key to the widget that has the focus once it is shown.
  int ExecWithKey(TfrmNewEntry& dialog, QWidget* focus, Qt::Key key) {
    // A zero-delay timer fires only once the event loop of exec runs, that is, after the dialog is
    // shown. The key then goes to the requested widget, or to whatever has focus, or to the dialog
    // itself.
    QTimer::singleShot(0, [&dialog, focus, key] {
      if (focus != nullptr) focus->setFocus();
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog;
      QTest::keyClick(target, key);
    });
    return dialog.exec();
  }
};

TEST_F(NewEntryTest, EscCancelsAndEnterAccepts) {
  TfrmNewEntry dialog(folder_);
  EXPECT_EQ(dialog.windowTitle(), "New Terminolgy Entry Attributes");
  EXPECT_EQ(dialog.cmbPOS->count(), 5);
  EXPECT_EQ(dialog.cmbGender->count(), 7);
  // Escape rejects the dialog, and Return in the Subject box accepts it.
  EXPECT_EQ(ExecWithKey(dialog, nullptr, Qt::Key_Escape), QDialog::Rejected);
  EXPECT_EQ(ExecWithKey(dialog, dialog.Box(TEntryField::Subject), Qt::Key_Return), QDialog::Accepted);
  dialog.txtChTarget->addItems({"terme", "termes"});
  // Return in the target combo box accepts the dialog instead of being taken by the combo box.
  EXPECT_EQ(ExecWithKey(dialog, dialog.txtChTarget, Qt::Key_Return), QDialog::Accepted);
  EXPECT_EQ(dialog.txtChTarget->count(), 2);  // Enter inserts nothing into the list
}

TEST_F(NewEntryTest, EachShowingTakesTheLanguageOfTheOptionsFile) {
  TfrmNewEntry dialog(folder_);
  // A queued reject ends each exec right after the dialog is shown. That showing is where the
  // dialog reads the language from the options file.
  QTimer::singleShot(0, &dialog, &QDialog::reject);
  dialog.exec();
  EXPECT_EQ(dialog.Caption(TEntryField::Subject)->text(), "Subject:");
  EXPECT_EQ(dialog.windowTitle(), "New Terminology Entry Attributes");
  // Language 5 in the options file gives the German captions at the next showing.
  TIniFile(folder_ + "Twinex.ini").WriteInteger("Options", "Language", 5);
  QTimer::singleShot(0, &dialog, &QDialog::reject);
  dialog.exec();
  EXPECT_EQ(dialog.Caption(TEntryField::Subject)->text(), "Sachgebiet:");
  EXPECT_EQ(dialog.btnAccept->text(), "&Hinzufügen");
  // A language without texts for the dialog keeps the captions shown before.
  TIniFile(folder_ + "Twinex.ini").WriteInteger("Options", "Language", 3);
  QTimer::singleShot(0, &dialog, &QDialog::reject);
  dialog.exec();
  EXPECT_EQ(dialog.Caption(TEntryField::Subject)->text(), "Sachgebiet:");
}

TEST_F(NewEntryTest, TheMainWindowMakesTheDialogAtStartUp) {
  // Clearing the stub makes start-up build the real dialog. Exactly one such top-level window must
  // exist afterwards, and it must stay hidden.
  services_.newEntry.reset();  // the real dialog
  auto form = Start();
  int dialogs = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmNewEntry") {
      ++dialogs;
      EXPECT_FALSE(w->isVisible());
    }
  EXPECT_EQ(dialogs, 1);
}

TEST_F(NewEntryTest, TheDialogGivesBackWhatItsBoxesHoldWhateverTheAnswer) {
  // The scripted answer cancels the first Exec. The edit callback changes the boxes while the
  // dialog is shown.
  services_.newEntry->answers = {false};
  services_.newEntry->edit = [](TfrmNewEntry& d) {
    d.Box(TEntryField::Subject)->setText("Law");
    d.cmbGender->setCurrentIndex(1);
    d.txtChTarget->setEditText("contrats");
  };
  auto form = Start();
  TNewEntryData data;
  data.SrceTerm = "contract";
  data.TrgtTerm = "contrat";
  data.TargetItems = {"contrat", "contrats"};
  data.Attributes.Text(TEntryField::Domain) = "Civil";
  // Even when cancelled, Exec copies the boxes back into data: Subject, gender and target term
  // take the edited values.
  EXPECT_FALSE(form->NewEntryDialog().Exec(data));  // cancelled, yet the boxes come back
  EXPECT_EQ(data.Attributes.Text(TEntryField::Subject), "Law");
  // Domain was not touched in the dialog, so the value passed in comes back unchanged.
  EXPECT_EQ(data.Attributes.Text(TEntryField::Domain), "Civil");
  EXPECT_EQ(data.Attributes.GenderIndex, 1);
  EXPECT_EQ(data.TrgtTerm, "contrats");
  EXPECT_EQ(data.TargetItems, QStringList({"contrat", "contrats"}));
  // The dialog's target combo box holds the two TargetItems, and editing its text added no entry.
  EXPECT_EQ(services_.newEntry->Dialog().txtChTarget->count(), 2);
  // The second call, past the single scripted answer, is accepted. The stub must count both runs.
  EXPECT_TRUE(form->NewEntryDialog().Exec(data));
  EXPECT_EQ(services_.newEntry->executed, 2);
}

}  // namespace
}  // namespace twinlex
