/*
 * Tests the term-extraction command: RunEngines, which drives the source and target scanner
 * engines in turn, and btnTwinlexClick, which adds alignment, reading of the engines' result
 * databases and the restoring of workspace state on failure. The tests also cover the Extract
 * button's visibility rule and how settings are read from the tools page. FakeScanner objects and
 * TRecordingUi append to one shared log, so each test compares a whole sequence of engine calls
 * and window steps. ExtractTest also builds result databases on disk and a ready alignment. The
 * RealEngineTest cases run the real scanner on small sentence pairs and on licence texts.
 */
#include "workbench/core/extraction/extraction.h"
#include "workbench/core/settings/user_folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/tests/support/extract_fixtures.h"
#include "workbench/tests/support/fake_scanner.h"
#include "workbench/tests/support/real_engine.h"
#include "workbench/tests/support/result_db_builder.h"

namespace twinlex {
namespace {

using testing::FakeScanner;

// Gives the side word that the log entries use, so the expected lines read "wait source shown" or
// "progress target 3/10".
const char* SideName(TSide side) { return side == TSide::Source ? "source" : "target"; }

// Writes every window step into the log the engine objects write into, and checks the state the window relies on.
struct TRecordingUi : IExtractionUi {
  // Shares the log with both fake engines, so window steps and engine calls interleave in one
  // sequence. It keeps a reference to the workspace so each step can check the loading and project
  // flags.
  TRecordingUi(std::shared_ptr<std::vector<std::string>> log, TWorkspace& ws) : log(std::move(log)), ws(ws) {}
  // Every checked step goes through here. A step made while the workspace is not loading appends
  // an extra "(FLoading not set)" entry, so an expected log without that entry proves each step
  // ran inside the loading state.
  void Add(const std::string& entry) {
    log->push_back("ui " + entry);
    if (!ws.project.busy.IsLoading()) log->push_back("ui (FLoading not set)");
  }
  void ExtractionStarting() override { Add("ExtractionStarting"); }
  // Throws when alignFails is set. Otherwise it returns false when noPairSurvives is set, which
  // the command treats as no aligned pair surviving.
  bool AlignDocuments() override {
    Add("AlignDocuments");
    if (alignFails) throw std::runtime_error("Cannot run vornUC7");
    return !noPairSurvives;
  }
  void ShowScanWait(TSide side, bool visible) override {
    Add(std::string("wait ") + SideName(side) + (visible ? " shown" : " hidden"));
  }
  void ScanProgress(TSide side, int meter, int max) override {
    Add(std::string("progress ") + SideName(side) + " " + std::to_string(meter) + "/" + std::to_string(max));
  }
  void AppendToDocLabel(TSide side, const QString& suffix) override {
    Add(std::string("label ") + SideName(side) + " " + suffix.toStdString());
  }
  // Bypasses Add, so clearing the views is logged without the loading check.
  void ClearCandidateViews() override { log->push_back("ui clear views"); }
  // Only the count is logged; two source candidates give "rows 2".
  void ShowSourceRows(std::vector<int> rows) override { Add("rows " + std::to_string(rows.size())); }
  void ShowExtractionPage() override { Add("ShowExtractionPage"); }
  // Besides the loading check, finishing requires the project to be open and marked unsaved.
  void ExtractionFinished() override {
    Add("ExtractionFinished");
    if (!ws.project.FProjectOpen || ws.project.FProjectSaved) log->push_back("ui (project not open and unsaved)");
  }
  // Checks the opposite of Add: loading must already be cleared when a failure is reported.
  void ExtractionFailed() override {
    log->push_back("ui ExtractionFailed");
    if (ws.project.busy.IsLoading()) log->push_back("ui (FLoading still set)");
  }

  std::shared_ptr<std::vector<std::string>> log;
  TWorkspace& ws;
  // Switches that tests set to make AlignDocuments throw or report no surviving pair.
  bool alignFails = false;
  bool noPairSurvives = false;
};

class RunEnginesTest : public ::testing::Test {
 protected:
  // Both fakes write into log_, with the prefixes "src" and "trg". The source text is 42 UTF-16
  // units long and the target 21, CR LF counted, and those numbers come back as the DetectLanguage
  // and ScanText arguments.
  void SetUp() override {
    src_ = FakeScanner::Create(log_, "src");
    trg_ = FakeScanner::Create(log_, "trg");
    ws_.ConnectEngines(comlite::ComPtr<cullaro::IScanner>(src_.Get()), comlite::ComPtr<cullaro::IScanner>(trg_.Get()));
    ws_.folders.FAppDir = "/app/";
    ws_.documents.SourceText = "The solar panel.\r\nThe solar panel again.\r\n";
    ws_.documents.TargetText = "Le panneau solaire.\r\n";
    settings_.LanguageNames = DesignedLanguageNames();
    // Each fake reports these two progress steps during each detect and scan call, which gives the
    // "0/0" then "3/10" pairs in the log.
    src_->progress = trg_->progress = {{0, 0}, {3, 10}};
  }
  // Returns the log so far and leaves it empty for the next part of a test.
  std::vector<std::string> TakeLog() { return std::exchange(*log_, {}); }

  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
  comlite::ComPtr<FakeScanner> src_, trg_;
  TWorkspace ws_;
  TExtractSettings settings_;
  // Declared after log_ and ws_, so both already exist when the recording UI binds to them.
  TRecordingUi ui_{log_, ws_};
};

TEST_F(RunEnginesTest, TheCallsInTheirOrder) {
  // Loading is set by hand because RunEngines is called directly here and the recording UI expects
  // the flag.
  settings_.GuessLanguages = true;
  // The held target language is 1, not 5, so the target minimum size stays at 2 like the source's.
  ws_.documents.FTargetLang = 1;
  ws_.project.busy.BeginLoading();
  // With guessing on, detected codes 0 and 5 replace the held languages and show as the English
  // and German labels below.
  src_->detected = 0;
  trg_->detected = 5;
  // 2 and 8 are the minimum and maximum scan sizes, sent to both engines before either engine
  // scans.
  RunEngines(ws_, settings_, 2, 8, ui_);
  // The source detects, loads its stop list and scans completely before the target's wait
  // indicator is shown. The stop list path is FAppDir plus StopList.txt, set through GetIDsOfNames
  // and Invoke.
  const std::vector<std::string> expected{
      "src put_ScanMinSize 2",
      "trg put_ScanMinSize 2",
      "src put_ScanMaxSize 8",
      "trg put_ScanMaxSize 8",
      "ui wait source shown",
      "src put_ScanFlags 32",
      "trg put_ScanFlags 32",
      "src DetectLanguage 42",
      "ui progress source 0/0",
      "ui progress source 3/10",
      "ui label source , English",
      "src GetIDsOfNames StopListPath",
      "src Invoke put StopListPath /app/StopList.txt",
      "src LoadStopList 0",
      "src ScanText 42",
      "ui progress source 0/0",
      "ui progress source 3/10",
      "ui wait source hidden",
      "ui wait target shown",
      "trg DetectLanguage 21",
      "ui progress target 0/0",
      "ui progress target 3/10",
      "ui label target , German",
      "trg GetIDsOfNames StopListPath",
      "trg Invoke put StopListPath /app/StopList.txt",
      "trg LoadStopList 5",
      "trg ScanText 21",
      "ui progress target 0/0",
      "ui progress target 3/10",
      "ui wait target hidden",
  };
  EXPECT_EQ(*log_, expected);
  EXPECT_EQ(src_->scannedText, ToU16(ws_.documents.SourceText));  // the canonical texts, CR LF kept
  EXPECT_EQ(trg_->scannedText, ToU16(ws_.documents.TargetText));
  // Guessing overwrote both held codes with the detected ones.
  EXPECT_EQ(ws_.documents.FSourceLang, 0);
  EXPECT_EQ(ws_.documents.FTargetLang, 5);
  EXPECT_EQ(ws_.documents.FSourceLangName, "English");
  EXPECT_EQ(ws_.documents.FTargetLangName, "German");
}

TEST_F(RunEnginesTest, TheGermanRuleFollowsTheLanguageHeldBeforeTheRun) {
  struct Case {
    bool guess;
    int heldTarget;  // FTargetLang before the run
    int detected;    // what the target engine detects
    int boxTarget;   // cmbTrgtLang
    int targetMinSize;
    int targetLang;  // FTargetLang after the run and the stop list loaded
  };
  // Row rule: when the held target language is 5, the target minimum size drops to 1 while the
  // source keeps 3; otherwise it stays 3. The language afterwards is the detected one when
  // guessing and the box's one otherwise. For example, {false, 5, 1, 5, 1, 5} gives minimum 1,
  // stop list 5 and FTargetLang 5; {true, 1, 5, 1, 3, 5} keeps minimum 3 although 5 is detected.
  const Case cases[] = {
      {true, 5, 5, 1, 1, 5},  {true, 5, 1, 1, 1, 1},  {true, 1, 5, 1, 3, 5},  {true, 1, 1, 5, 3, 1},
      {false, 5, 1, 5, 1, 5}, {false, 5, 1, 1, 1, 1}, {false, 1, 5, 5, 3, 5}, {false, 1, 1, 1, 3, 1},
  };
  for (const Case& c : cases) {
    // The log is cleared each round, so entries 0 and 1 are this run's minimum-size calls. The
    // held language comes from the row, not from the previous round.
    log_->clear();
    ws_.documents.FTargetLang = c.heldTarget;
    settings_.GuessLanguages = c.guess;
    settings_.TargetLangBox = c.boxTarget;
    trg_->detected = c.detected;
    RunEngines(ws_, settings_, 3, 6, ui_);
    const std::string what = std::string(c.guess ? "guess" : "box") + ", held " + std::to_string(c.heldTarget) +
                             ", detected " + std::to_string(c.detected) + ", box " + std::to_string(c.boxTarget);
    EXPECT_EQ((*log_)[0], "src put_ScanMinSize 3") << what;
    EXPECT_EQ((*log_)[1], "trg put_ScanMinSize " + std::to_string(c.targetMinSize)) << what;
    EXPECT_NE(std::find(log_->begin(), log_->end(), "trg LoadStopList " + std::to_string(c.targetLang)), log_->end())
        << what;
    // Detection runs only when guessing, once per side.
    EXPECT_EQ(std::count_if(log_->begin(), log_->end(),
                            [](const std::string& e) { return e.find("DetectLanguage") != std::string::npos; }),
              c.guess ? 2 : 0)
        << what;
    EXPECT_EQ(ws_.documents.FTargetLang, c.targetLang) << what;
  }
}

TEST_F(RunEnginesTest, AFailingCallEndsTheRunWithTheEngineText) {
  // The fake throws on LoadStopList with this message, which must reach the caller unchanged.
  trg_->failures["LoadStopList"] = "Cannot open file fr_stemrules.txt";
  try {
    RunEngines(ws_, settings_, 2, 8, ui_);
    FAIL() << "no error";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "Cannot open file fr_stemrules.txt");
  }
  // The failing call is the last entry: nothing runs after it, not the target's scan nor its
  // hidden-wait step.
  EXPECT_EQ(log_->back(), "trg LoadStopList 1");
  // The progress handler of the wrappers is the window's own again.
  EXPECT_FALSE(ws_.scSrce.OnProgressEvent);
  // The target failure is still armed, but the source's call for StopListPath comes earlier in the
  // order, so the run ends there.
  src_->failures["StopListPath"] = "Scanner is busy.";
  EXPECT_THROW(RunEngines(ws_, settings_, 2, 8, ui_), EOleException);
}

// --- the Extract command ----------------------------------------------------------------------------------------

class ExtractTest : public RunEnginesTest {
 protected:
  // Progress is emptied so no progress lines appear. The one-unit alignment is already set, so the
  // command skips AlignDocuments.
  void SetUp() override {
    RunEnginesTest::SetUp();
    WriteResults(QStringLiteral("source.db"), QStringLiteral("target.db"));
    src_->progress = trg_->progress = {};
    ws_.alignment.SetAlignment(testing::SegmentsOf(ws_.documents.SourceText),
                               testing::SegmentsOf(ws_.documents.TargetText), testing::OneToOneUnits(1));
  }
  // The two result databases, each with two terms, under these names in the test's folder; the engines name them.
  // An extraction removes the files it read.
  void WriteResults(const QString& source, const QString& target) {
    // Both sides get the same two-term database, so each side reads 2 candidates. dbName is the
    // path the fake reports from get_GetDBName.
    for (auto [name, engine] : {std::pair{source, src_.Get()}, std::pair{target, trg_.Get()}}) {
      testing::TResultDbBuilder db(dir_.path() + u'/' + name);
      db.AddTerm(0, "solar panel", {5, 23}, {"solar", "panel"});
      db.AddTerm(1, "inverter", {40, 50}, {"invert"});
      db.Finish();
      engine->dbName = ToU16(dir_.path() + u'/' + name);
    }
  }
  QTemporaryDir dir_;
};

TEST_F(ExtractTest, TheStepsAroundTheRun) {
  // The command wraps RunEngines between ExtractionStarting and the result reading, then shows the
  // Extraction page.
  ASSERT_TRUE(btnTwinlexClick(ws_, settings_, ui_));
  // The target uses language 1, held before the run, which shows as French. After the scans, for
  // each side the name is fetched, the engine is cleared and then the file is read; the source
  // rows are shown before the target is read.
  const std::vector<std::string> expected{
      "ui ExtractionStarting",
      "src put_ScanMinSize 2",
      "trg put_ScanMinSize 2",
      "src put_ScanMaxSize 8",
      "trg put_ScanMaxSize 8",
      "ui wait source shown",
      "src put_ScanFlags 32",
      "trg put_ScanFlags 32",
      "ui label source , English",
      "src GetIDsOfNames StopListPath",
      "src Invoke put StopListPath /app/StopList.txt",
      "src LoadStopList 0",
      "src ScanText 42",
      "ui wait source hidden",
      "ui wait target shown",
      "ui label target , French",
      "trg GetIDsOfNames StopListPath",
      "trg Invoke put StopListPath /app/StopList.txt",
      "trg LoadStopList 1",
      "trg ScanText 21",
      "ui wait target hidden",
      "ui clear views",
      "src get_GetDBName",
      "src Clear",
      "ui rows 2",
      "trg get_GetDBName",
      "trg Clear",
      "ui ShowExtractionPage",
      "ui ExtractionFinished",
  };
  EXPECT_EQ(*log_, expected);
  EXPECT_FALSE(ws_.project.busy.IsLoading());
  EXPECT_TRUE(ws_.project.FProjectOpen);
  EXPECT_FALSE(ws_.project.FProjectSaved);
  // Lengths are the canonical texts' UTF-16 sizes with CR LF counted, as in the scan arguments.
  EXPECT_EQ(ws_.documents.FSourceLength, 42);
  EXPECT_EQ(ws_.documents.FTargetLength, 21);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Count(), 2);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Count(), 2);
}

TEST_F(ExtractTest, AlignsOnlyWhenNotAligned) {
  // Without an alignment, the command aligns right after ExtractionStarting, and only once.
  ws_.alignment.ClearAlignment();
  ASSERT_TRUE(btnTwinlexClick(ws_, settings_, ui_));
  EXPECT_EQ((*log_)[1], "ui AlignDocuments");
  EXPECT_EQ(std::count(log_->begin(), log_->end(), "ui AlignDocuments"), 1);
}

TEST_F(ExtractTest, AnAlignmentThatKeepsNoPairEndsTheExtractionBeforeTheScans) {
  ws_.alignment.ClearAlignment();
  ui_.noPairSurvives = true;
  // No surviving pair makes the command return false rather than throw.
  EXPECT_FALSE(btnTwinlexClick(ws_, settings_, ui_));
  const std::vector<std::string> expected{"ui ExtractionStarting", "ui AlignDocuments", "ui ExtractionFailed"};
  EXPECT_EQ(*log_, expected);  // no engine call, no list, no Extraction page
  EXPECT_FALSE(ws_.project.busy.IsLoading());
  EXPECT_FALSE(ws_.project.FProjectOpen);
}

TEST_F(ExtractTest, AnEmptyDocumentDoesNothing) {
  // Either text empty is enough to refuse.
  for (auto [source, target] : {std::pair{"", "text"}, std::pair{"text", ""}}) {
    ws_.documents.SourceText = source;
    ws_.documents.TargetText = target;
    EXPECT_FALSE(btnTwinlexClick(ws_, settings_, ui_));
    // Not even ExtractionStarting is logged: the check comes before any step.
    EXPECT_TRUE(log_->empty());
    EXPECT_FALSE(ws_.project.busy.IsLoading());
  }
}

TEST_F(ExtractTest, AnErrorRestoresTheStateAndIsPassedOn) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string error;
    bool viewsCleared;
  };
  // The three cases fail inside alignment, inside the source scan, and while reading the target
  // result, whose name is the test folder itself. Each thrown text is compared whole.
  const Case cases[] = {
      {"alignment", [&] { ws_.alignment.ClearAlignment(), ui_.alignFails = true; }, "Cannot run vornUC7", false},
      {"source scan", [&] { src_->failures["ScanText"] = "Cannot open file en_stemrules.txt"; },
       "Cannot open file en_stemrules.txt", false},
      {"target file", [&] { trg_->dbName = ToU16(dir_.path()); }, "Cannot create ", true},
  };
  for (const Case& c : cases) {
    // Alias so the checks below read the same workspace the case lambdas change through ws_.
    TWorkspace& ws = ws_;
    c.arrange();
    log_->clear();
    try {
      // The error must propagate out of the command, not turn into a false return.
      btnTwinlexClick(ws, settings_, ui_);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.error) << c.what;
    }
    EXPECT_FALSE(ws.project.busy.IsLoading()) << c.what;
    EXPECT_FALSE(ws.project.FProjectOpen) << c.what;
    EXPECT_EQ(ws.candidates.FSourceCandidates.Count(), 0) << c.what;  // nothing half read stays
    EXPECT_EQ(ws.candidates.FTargetCandidates.Count(), 0) << c.what;
    // On every failure both engines are cleared, and the failure is reported last.
    const std::vector<std::string> tail{"src Clear", "trg Clear", "ui ExtractionFailed"};
    ASSERT_GE(log_->size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log_->end() - 3, log_->end()), tail) << c.what;
    // Views are cleared twice only when the failure happens during reading, once as reading starts
    // and once after the error. Earlier failures never clear them.
    EXPECT_EQ(std::count(log_->begin(), log_->end(), "ui clear views"), c.viewsCleared ? 2 : 0) << c.what;
    // Disarms the case, rewrites the results the extraction may have removed, and restores the
    // alignment the first case cleared.
    ui_.alignFails = false;
    src_->failures.clear();
    WriteResults(QStringLiteral("source.db"), QStringLiteral("target.db"));
    ws.alignment.SetAlignment(testing::SegmentsOf(ws.documents.SourceText),
                              testing::SegmentsOf(ws.documents.TargetText), testing::OneToOneUnits(1));
  }
  // Afterwards the command works again.
  log_->clear();
  // Nothing from the failures blocks a later extraction.
  EXPECT_TRUE(btnTwinlexClick(ws_, settings_, ui_));
  EXPECT_TRUE(ws_.project.FProjectOpen);
}

// The engine lets its result go (Clear) before the source's is read: a start of another window that sweeps in
// between must find it held, and a file removed all the same is said, never made again as an empty database.
TEST_F(ExtractTest, AResultIsHeldBeforeTheEngineLetsItGoAndAMissingOneIsSaid) {
  struct Case {
    const char* what;
    const char* engine;  // whose call comes right before the reading
    const char* call;
    std::function<void(const QString& file)> between;
    bool gone;
  };
  // Trailing slash included, since RemoveOverRuns takes the folder as a path prefix.
  const QString work = dir_.path() + u'/';
  const Case cases[] = {
      {"a start's sweep", "src", "Clear", [&](const QString&) { RemoveOverRuns(work, QString()); }, false},
      {"source removed", "src", "Clear", [](const QString& file) { QFile::remove(file); }, true},
      {"target removed", "trg", "get_GetDBName", [](const QString& file) { QFile::remove(file); }, true},
  };
  for (const Case& c : cases) {
    // Named as the engine names its results, so that a sweep looks at them.
    WriteResults(QStringLiteral("FAMW0.DB"), QStringLiteral("FAMW1.DB"));
    // The file watched is the database of the engine whose call triggers the case.
    const bool onSource = std::string(c.engine) == "src";
    const QString file = FromU16((onSource ? src_ : trg_)->dbName);
    // The target engine holds its file until its own Clear, as the engine does.
    int targetLock = ::open(FromU16(trg_->dbName).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    // A shared flock on the target database, so a sweep during the source's reading sees the
    // target as held.
    ASSERT_TRUE(targetLock >= 0 && ::flock(targetLock, LOCK_SH) == 0) << c.what;
    bool done = false;
    // Runs the case's action once, on the chosen engine's call named in the case.
    auto between = [&](const std::string& member) {
      if (member != c.call || done) return;
      done = true;
      c.between(file);
    };
    src_->onCall = [&](const std::string& member) {
      if (onSource) between(member);
    };
    trg_->onCall = [&](const std::string& member) {
      if (!onSource) between(member);
      // Dropping the lock at the target's Clear matches when the engine lets its file go.
      if (member == "Clear" && targetLock >= 0) ::close(std::exchange(targetLock, -1));
    };
    try {
      // When the file stays, the command must return true. When it is gone, it may return false or
      // throw EResultGone naming that file.
      EXPECT_NE(btnTwinlexClick(ws_, settings_, ui_), c.gone) << c.what;
    } catch (const EResultGone& e) {
      EXPECT_TRUE(c.gone) << c.what;
      EXPECT_EQ(e.FileName, file) << c.what;
    }
    // Proves the trigger call happened, so the case really ran between the steps.
    EXPECT_TRUE(done) << c.what;
    EXPECT_EQ(ws_.project.FProjectOpen, !c.gone) << c.what;
    EXPECT_EQ(ws_.candidates.FSourceCandidates.Count(), c.gone ? 0 : 2) << c.what;
    // Read or gone, no file stays: nothing was made in the missing one's place.
    EXPECT_FALSE(QFile::exists(file)) << c.what;
    // Unhooks, closes the lock if Clear never came, and closes the project for the next round.
    src_->onCall = trg_->onCall = nullptr;
    if (targetLock >= 0) ::close(targetLock);
    ws_.project.FProjectOpen = false;
  }
}

// The result databases go once the extraction has read them, also the target's when the source gave no term.
TEST_F(ExtractTest, NoResultDatabaseStaysWhenTheSourceGaveNoTerm) {
  // A result database with no term for the source side.
  const QString source = dir_.path() + QStringLiteral("/empty.db");
  testing::TResultDbBuilder(source).Finish();
  src_->dbName = ToU16(source);
  // Taken before the run, because the extraction removes the file.
  const QString target = FromU16(trg_->dbName);
  ASSERT_TRUE(btnTwinlexClick(ws_, settings_, ui_));
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Count(), 0);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Count(), 0);
  EXPECT_FALSE(QFile::exists(source));
  EXPECT_FALSE(QFile::exists(target));
}

TEST(ExtractButtonTest, VisibilityRule) {
  struct Case {
    bool loading, projectOpen;
    const char *source, *target;
    std::optional<bool> visible;
  };
  // The result is nullopt whenever loading or a project is open, whatever the texts. Otherwise it
  // is true only when both texts are non-empty.
  const Case cases[] = {
      {false, false, "a", "b", true},       {false, false, "", "b", false},        {false, false, "a", "", false},
      {false, false, "", "", false},        {true, false, "a", "b", std::nullopt}, {false, true, "", "b", std::nullopt},
      {true, true, "a", "b", std::nullopt},
  };
  for (const Case& c : cases) {
    TWorkspace ws;
    if (c.loading) ws.project.busy.BeginLoading();
    ws.project.FProjectOpen = c.projectOpen;
    ws.documents.SourceText = c.source;
    ws.documents.TargetText = c.target;
    EXPECT_EQ(ExtractButtonVisible(ws), c.visible) << c.loading << c.projectOpen << c.source << "|" << c.target;
  }
}

TEST(ExtractSettingsTest, FromTheToolsPage) {
  TOptionControls controls;
  // A number, an empty field and text that is not a number, to show each falls back independently.
  controls.txtMinWord = "3";
  controls.txtMaxWord = "";
  controls.txtMinOcc = "x";
  controls.chkDeltaExtraction = controls.chkGuessLang = true;
  controls.cmbSrceLang = 1;
  controls.cmbTrgtLang = 5;
  const TExtractSettings s = TExtractSettings::FromControls(controls, {"English"});
  EXPECT_EQ(s.MinWord, 3);
  // The empty maximum falls back to 8 and the unparsable minimum occurrence to 2.
  EXPECT_EQ(s.MaxWord, 8);
  EXPECT_EQ(s.Read.MinOcc, 2);
  EXPECT_TRUE(s.Read.DeltaExtraction && s.GuessLanguages);
  EXPECT_EQ(s.SourceLangBox, 1);
  EXPECT_EQ(s.TargetLangBox, 5);
  EXPECT_EQ(LanguageNameOf(s.LanguageNames, 0), "English");
  // Indexes outside the one-name list give an empty name rather than failing.
  EXPECT_EQ(LanguageNameOf(s.LanguageNames, 1), "");
  EXPECT_EQ(LanguageNameOf(s.LanguageNames, -1), "");
}

// --- the real engine ----------------------------------------------------------------------------------------------

QString CrLfText(const QStringList& lines) { return lines.join("\r\n") + "\r\n"; }

TEST(RealEngineTest, ASmallDocumentPairRanksTheTranslationFirst) {
  // Each Create gives a separate real engine instance, one per side.
  testing::TRealEngine engine;
  TWorkspace ws;
  ws.ConnectEngines(engine.Create(), engine.Create());
  ws.folders.FAppDir = testing::TRealEngine::ProgramFolder();
  const QStringList en{
      "The solar panel converts light into electric power.",        "Each solar panel needs a mounting frame.",
      "The mounting frame holds the solar panel on the roof.",      "A charge controller protects the battery bank.",
      "The battery bank stores electric power for the night.",      "Clean the solar panel twice a year.",
      "The charge controller shows the state of the battery bank.",
  };
  const QStringList fr{
      "Le panneau solaire convertit la lumière en énergie électrique.",
      "Chaque panneau solaire nécessite un cadre de montage.",
      "Le cadre de montage maintient le panneau solaire sur le toit.",
      "Un régulateur de charge protège le parc de batteries.",
      "Le parc de batteries stocke l'énergie électrique pour la nuit.",
      "Nettoyez le panneau solaire deux fois par an.",
      "Le régulateur de charge affiche l'état du parc de batteries.",
  };
  ws.documents.SourceText = CrLfText(en);
  ws.documents.TargetText = CrLfText(fr);
  // Seven one-to-one units pair each English sentence with the French sentence at the same index.
  ws.alignment.SetAlignment(testing::SegmentsOf(ws.documents.SourceText), testing::SegmentsOf(ws.documents.TargetText),
                            testing::OneToOneUnits(static_cast<int>(en.size())));
  TExtractSettings settings;
  settings.LanguageNames = DesignedLanguageNames();
  testing::TQuietUi ui;
  ASSERT_TRUE(btnTwinlexClick(ws, settings, ui));
  EXPECT_GT(ui.maxSeen, 0);  // progress came through the wrappers
  EXPECT_EQ(ws.documents.FSourceLangName, "English");
  EXPECT_EQ(ws.documents.FTargetLangName, "French");
  ASSERT_GT(ws.candidates.FSourceCandidates.Count(), 0);
  EXPECT_EQ(static_cast<int>(ui.rows.size()), ws.candidates.FSourceCandidates.Count());

  // Positions point at the terms in the canonical text (1-based, CR LF counted).
  for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i)
    for (int p : ws.candidates.FSourceCandidates.Unit(i).Positions)
      EXPECT_EQ(ws.documents.SourceText.mid(p - 1, ws.candidates.FSourceCandidates.Term(i).size()).toLower(),
                ws.candidates.FSourceCandidates.Term(i));

  // Sets the workspace's FMinMatch before ranking; each term pair below must then have its
  // translation as the first ranked row.
  ws.candidates.FMinMatch = 25;
  for (auto [source, target] :
       {std::pair{"solar panel", "panneau solaire"}, std::pair{"battery bank", "parc de batteries"},
        std::pair{"charge controller", "régulateur de charge"}, std::pair{"mounting frame", "cadre de montage"}}) {
    // Terms are stored lower-case, so plain lower-case lookups find them.
    const int i = ws.candidates.FSourceCandidates.IndexOf(source);
    ASSERT_GE(i, 0) << source;
    const auto rows = RankTargets(ws, i, {2, 5});
    ASSERT_TRUE(rows && !rows->empty()) << source;
    // The first row is the best ranked, and its target term must be the translation.
    EXPECT_EQ(ws.candidates.FPairs.TargetTerm(rows->front()), target) << source;
  }
}

// Nothing reads the result databases once the extraction has read them: none is left behind, the language
// guesses' included, whether the extraction ends well or not.
TEST(RealEngineTest, NoResultDatabaseStaysAfterAnExtraction) {
  testing::TRealEngine engine;
  TWorkspace ws;
  ws.ConnectEngines(engine.Create(), engine.Create());
  ws.folders.FAppDir = testing::TRealEngine::ProgramFolder();
  ws.documents.SourceText = CrLfText({"The solar panel converts light.", "The solar panel needs a frame."});
  ws.documents.TargetText = CrLfText({"Le panneau solaire convertit.", "Le panneau solaire a un cadre."});
  ws.alignment.SetAlignment(testing::SegmentsOf(ws.documents.SourceText), testing::SegmentsOf(ws.documents.TargetText),
                            testing::OneToOneUnits(2));
  // The real engine's work folder, per user, where its result databases appear as FAMW*.DB.
  const QDir work(engine.Folder() + QStringLiteral("tmp/twinlex-") + QString::number(::getuid()));
  const QStringList dbs{QStringLiteral("FAMW*.DB")};
  // Runs once without and once with language guessing, and the folder must be empty after each.
  for (bool guess : {false, true}) {
    TExtractSettings settings;
    settings.LanguageNames = DesignedLanguageNames();
    settings.GuessLanguages = guess;
    testing::TQuietUi ui;
    ASSERT_TRUE(btnTwinlexClick(ws, settings, ui)) << guess;
    EXPECT_FALSE(ws.FSourceDbName.isEmpty());
    EXPECT_EQ(work.entryList(dbs, QDir::Files), QStringList()) << guess;
    // Closes the project so the next round starts as a fresh extraction.
    ws.project.FProjectOpen = false;
  }
  // A scan that fails (no stemming rules beside the stop list) leaves its database to nobody: the next start
  // removes it, while the engine's hold on it is gone.
  TExtractSettings settings;
  settings.LanguageNames = DesignedLanguageNames();
  settings.GuessLanguages = true;
  // The folder with the stop list but no stemming rules, so the scan throws.
  ws.folders.FAppDir = engine.Folder();
  testing::TQuietUi ui;
  EXPECT_ANY_THROW(btnTwinlexClick(ws, settings, ui));
  // The sweep a later start runs must be able to remove what the failed scan left.
  RemoveOverRuns(work.path() + u'/', QString());
  EXPECT_EQ(work.entryList(dbs, QDir::Files), QStringList());
}

// Both ways of reading a result file give the same candidates, on a real engine's file of a real text.
TEST(RealEngineTest, WholeTableReadingEqualsPerTermReading) {
  const QString licenses = QStringLiteral("/usr/share/common-licenses/");
  std::vector<std::u16string> lines;
  // Skips on systems without the licence texts, since the test depends on their size.
  if (!common::ReadTextLines((licenses + "GPL-3").toStdString(), lines)) GTEST_SKIP() << "no licence text";
  QStringList text;
  for (const auto& l : lines) text.append(FromU16(l));
  std::vector<std::u16string> lgpl;
  // A second English text as the target, matching TargetLangBox 0 below.
  common::ReadTextLines((licenses + "LGPL-2.1").toStdString(), lgpl);
  QStringList target;
  for (const auto& l : lgpl) target.append(FromU16(l));

  testing::TRealEngine engine;
  TWorkspace ws;
  ws.ConnectEngines(engine.Create(), engine.Create());
  ws.folders.FAppDir = testing::TRealEngine::ProgramFolder();
  ws.documents.SourceText = CrLfText(text);
  ws.documents.TargetText = CrLfText(target);
  TExtractSettings settings;
  settings.LanguageNames = DesignedLanguageNames();
  settings.TargetLangBox = 0;
  testing::TQuietUi ui;
  // The engines run once; both reading modes then read that run's result files.
  RunEngines(ws, settings, 2, 8, ui);
  // Two minimum-occurrence values, so the filter is compared in both modes.
  for (int minOcc : {1, 2}) {
    LoadEngineResults(ws, {minOcc, false, TResultReading::PerTerm}, ui);
    // Copies kept before the second reading overwrites the workspace lists.
    const TCandidateList source = ws.candidates.FSourceCandidates, targetList = ws.candidates.FTargetCandidates;
    const std::vector<int> rows = ui.rows;
    LoadEngineResults(ws, {minOcc, false, TResultReading::WholeTables}, ui);
    EXPECT_EQ(ui.rows, rows);
    int merged = 0;
    for (auto [per, whole] : {std::pair{&source, &ws.candidates.FSourceCandidates},
                              std::pair{&targetList, &ws.candidates.FTargetCandidates}}) {
      ASSERT_EQ(whole->Count(), per->Count()) << minOcc;
      // Over 100 terms, so the comparison covers a large file and not a trivial one.
      ASSERT_GT(per->Count(), 100);
      for (int i = 0; i < per->Count(); ++i) {
        ASSERT_EQ(whole->Term(i), per->Term(i)) << i;
        const SemeUnit &a = per->Unit(i), &b = whole->Unit(i);
        EXPECT_EQ(b.Occurrences, a.Occurrences) << per->Term(i).toStdString();
        EXPECT_EQ(b.Positions, a.Positions) << per->Term(i).toStdString();
        EXPECT_EQ(b.Forms, a.Forms) << per->Term(i).toStdString();
        EXPECT_EQ(b.Merged, a.Merged) << per->Term(i).toStdString();
        // Counts merged units across both sides, checked after the loop.
        merged += a.Merged;
      }
    }
    EXPECT_GT(merged, 0);  // the file exercises the merge as well
  }
}

}  // namespace
}  // namespace twinlex
