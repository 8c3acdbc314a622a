// Extract at real sizes: reading both result databases into the candidate lists, ranking the targets of one
// source candidate after another (the user walking the list with the arrow keys), and filling and sorting the
// source list.
//
// Cases:
//   Synthetic  100,000 source and 100,000 target candidates (occurrences 2 to about 100), 20,000 aligned units,
//              a removed-terms store of 500 terms; written straight into result files.
//   Tutor      a real document pair, the editor tutorial in English and in French (/usr/share/vim), scanned by the
//              real engine; units pair the lines in proportion.
//   Licences   the licence texts of /usr/share/common-licenses (about 260 KB of English) on both sides, scanned by
//              the real engine.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/extraction/extraction.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/tests/support/extract_fixtures.h"
#include "workbench/tests/support/fake_scanner.h"
#include "workbench/tests/support/real_engine.h"
#include "workbench/tests/support/result_db_builder.h"

namespace twinlex {
namespace {

// One prepared case: a workspace whose engine objects report the two result files.
struct TCase {
  // Members are destroyed in reverse order, so the workspace goes first, then the engine, and last
  // the temporary folder that holds the result and store files.
  QTemporaryDir dir;
  // Set only by RealCase. The synthetic case leaves it null and connects fake scanners instead.
  std::unique_ptr<testing::TRealEngine> engine;
  std::unique_ptr<TWorkspace> ws = std::make_unique<TWorkspace>();
  testing::TQuietUi ui;
  // Non-empty when a real case could not be prepared. Every benchmark then skips with this text.
  QString error;
};

constexpr int kSynthCandidates = 100000;
constexpr int kSynthUnits = 20000;
// Each synthetic unit covers 200 characters, so the text spans 20,000 × 200 = 4,000,000
// characters, the range the term positions are drawn from.
constexpr int kUnitChars = 200;

// Writes a result database of 100,000 terms built from a random vocabulary. The seed fixes the
// content: source (seed 1) and target (seed 2) differ, but every run writes the same files.
void WriteSynthetic(const QString& path, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<QString> vocabulary(30000);
  for (size_t w = 0; w < vocabulary.size(); ++w) {
    QString word;
    // Each word has 4 + (0 to 6) letters, so 4 to 10.
    for (int c = 0, n = 4 + static_cast<int>(rng() % 7); c < n; ++c)
      word += QChar(u'a' + static_cast<char16_t>(rng() % 26));
    vocabulary[w] = word;
  }
  testing::TResultDbBuilder db(path);
  std::vector<QStringList> formsOf;
  formsOf.reserve(kSynthCandidates);
  const int textLength = kSynthUnits * kUnitChars;
  for (int id = 0; id < kSynthCandidates; ++id) {
    QStringList forms;
    // After id 10, about one term in 20 copies the forms of an earlier one, giving groups of
    // variants. At that point formsOf already holds at least 11 entries, so the modulo has a
    // non-zero divisor.
    if (id > 10 && rng() % 20 == 0) {
      forms = formsOf[rng() % formsOf.size()];  // a variant of an earlier candidate: same forms
    } else {
      for (int w = 0, n = 1 + static_cast<int>(rng() % 4); w < n; ++w)
        forms.append(vocabulary[rng() % vocabulary.size()]);
    }
    formsOf.push_back(forms);
    // The id suffix keeps each term distinct even when forms repeat. Every third id also gets a
    // trailing "s".
    const QString term = forms.join(u' ') + (id % 3 == 0 ? QStringLiteral("s") : QString()) + QString::number(id);
    // Frequency falls with the id. Id 0 gives 2 + 100 = 102 and id 970 gives 2 + 3 = 5. From id
    // 2971 on, 3000/(id+30) is 0, so the frequency stays at 2.
    const int frequency = 2 + 3000 / (id + 30);
    std::vector<int> positions(static_cast<size_t>(frequency));
    for (int& p : positions) p = 1 + static_cast<int>(rng() % static_cast<unsigned>(textLength));
    // Positions are 1-based character offsets, sorted ascending before the term is written.
    std::sort(positions.begin(), positions.end());
    db.AddTerm(id, term, positions, forms);
  }
  db.Finish();
}

// Connects two fake scanners that share one log and report the two database paths. It then sets
// one segment and one unit per 200-character block, and opens a removed-terms store of 500 entries
// in the case folder.
std::unique_ptr<TCase> SyntheticCase() {
  auto c = std::make_unique<TCase>();
  const QString source = c->dir.path() + "/source.db", target = c->dir.path() + "/target.db";
  WriteSynthetic(source, 1);
  WriteSynthetic(target, 2);
  auto log = std::make_shared<std::vector<std::string>>();
  auto src = testing::FakeScanner::Create(log, "src"), trg = testing::FakeScanner::Create(log, "trg");
  src->dbName = ToU16(source);
  trg->dbName = ToU16(target);
  c->ws->ConnectEngines(comlite::ComPtr<cullaro::IScanner>(src.Get()), comlite::ComPtr<cullaro::IScanner>(trg.Get()));
  TSegmentTable segments;
  TUnitTable units;
  for (int k = 0; k < kSynthUnits; ++k) {
    // Segment k spans characters k·200+1 to (k+1)·200; for example, segment 1 is 201 to 400.
    segments.push_back(TSegment{k * kUnitChars + 1, (k + 1) * kUnitChars, kUnitChars - 2, 1, 0});
    // Unit k pairs segment k of each side one to one, with score 1.0.
    units.push_back(TAlignedUnit{k, k, 0, 0, 1.0});
  }
  c->ws->alignment.SetAlignment(segments, segments, units);
  // The callback given to the store does nothing with its text.
  c->ws->project.FDeletedDb = std::make_unique<TDelTermStore>([](const QString&) {});
  c->ws->project.FDeletedDb->BindSqlite();
  c->ws->project.FDeletedDb->OpenDelTermStore(c->dir.path() + u'/');
  for (int k = 0; k < 500; ++k) c->ws->project.FDeletedDb->AddDelTerm(QStringLiteral("removed term %1").arg(k), 0);
  log->reserve(1 << 16);
  return c;
}

// Joins the file's lines, each ended by CRLF. An unreadable file gives "", which RealCase reports
// as "texts not found".
QString ReadText(const QString& path) {
  std::vector<std::u16string> lines;
  if (!common::ReadTextLines(path.toStdString(), lines)) return {};
  QString text;
  for (const auto& l : lines) text += FromU16(l) + QStringLiteral("\r\n");
  return text;
}

// Lines paired in proportion: a rough alignment with the sizes of a real one.
void ProportionalAlignment(TWorkspace& ws) {
  auto segments = [](const QString& text) {
    TSegmentTable table;
    int start = 1;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
      // Each line becomes a segment at its 1-based offset, with CRLF counted as two characters.
      // For example, lines "ab" and "c" give segments starting at 1 and 5.
      table.push_back(TSegment{start, start + static_cast<int>(line.size()) + 1, static_cast<int>(line.size()), 1, 0});
      start += static_cast<int>(line.size()) + 2;
    }
    // The text ends in CRLF, so the split yields an empty last piece. Its segment is dropped here.
    table.pop_back();
    return table;
  };
  TSegmentTable s = segments(ws.documents.SourceText), t = segments(ws.documents.TargetText);
  TUnitTable units;
  // n is the shorter side's line count. Unit k takes source lines fs to ns-1 and target lines ft
  // to nt-1, spread in proportion.
  const int n = static_cast<int>(std::min(s.size(), t.size()));
  for (int k = 0; k < n; ++k) {
    const int fs = static_cast<int>(int64_t{k} * static_cast<int64_t>(s.size()) / n);
    const int ft = static_cast<int>(int64_t{k} * static_cast<int64_t>(t.size()) / n);
    const int ns = static_cast<int>(int64_t{k + 1} * static_cast<int64_t>(s.size()) / n);
    const int nt = static_cast<int>(int64_t{k + 1} * static_cast<int64_t>(t.size()) / n);
    // Example: 10 source and 5 target lines give n = 5. Unit 1 then has fs = 2, ns = 4, ft = 1, nt
    // = 2, stored as 2, 1, 1, 0: its extra line counts, floored at 0. The 64-bit products keep k ×
    // size from overflowing.
    units.push_back(TAlignedUnit{fs, ft, std::max(ns - fs - 1, 0), std::max(nt - ft - 1, 0), 1.0});
  }
  ws.alignment.SetAlignment(std::move(s), std::move(t), std::move(units));
}

std::unique_ptr<TCase> RealCase(const QString& sourceText, const QString& targetText, int targetLang) {
  auto c = std::make_unique<TCase>();
  // Empty texts, or an engine that throws on start, leave the error set and the workspace without
  // results.
  if (sourceText.isEmpty() || targetText.isEmpty()) {
    c->error = "texts not found";
    return c;
  }
  try {
    c->engine = std::make_unique<testing::TRealEngine>();
    c->ws->ConnectEngines(c->engine->Create(), c->engine->Create());
  } catch (const std::exception& e) {
    c->error = e.what();
    return c;
  }
  c->ws->folders.FAppDir = testing::TRealEngine::ProgramFolder();
  c->ws->documents.SourceText = sourceText;
  c->ws->documents.TargetText = targetText;
  ProportionalAlignment(*c->ws);
  TExtractSettings settings;
  settings.LanguageNames = DesignedLanguageNames();
  settings.TargetLangBox = targetLang;
  // Runs both engines over the texts, producing the result files that LoadEngineResults reads
  // later.
  RunEngines(*c->ws, settings, 2, 8, c->ui);
  return c;
}

// The prepared cases, released before the program ends (the engine library's own statics go at exit).
std::map<std::string, std::unique_ptr<TCase>>& Cases() {
  static std::map<std::string, std::unique_ptr<TCase>> cases;
  return cases;
}

TCase& Case(const std::string& name) {
  // On first use, operator[] inserts an empty pointer, so each case is prepared once. This happens
  // on the first benchmark that names it, before that benchmark's timed loop.
  auto& c = Cases()[name];
  if (!c) {
    if (name == "Synthetic") {
      c = SyntheticCase();
    } else if (name == "Tutor") {
      c = RealCase(ReadText("/usr/share/vim/vim90/tutor/tutor"), ReadText("/usr/share/vim/vim90/tutor/tutor.fr.utf-8"),
                   1);
    } else {
      QString all;
      const QStringList names = QDir("/usr/share/common-licenses").entryList(QDir::Files, QDir::Name);
      for (const QString& f : names) all += ReadText("/usr/share/common-licenses/" + f);
      // The Licences target is the same files read in reverse name order: the same text on both
      // sides, arranged differently.
      QString reversed;
      for (auto it = names.rbegin(); it != names.rend(); ++it)
        reversed += ReadText("/usr/share/common-licenses/" + *it);
      c = RealCase(all, reversed, 0);
    }
  }
  return *c;
}

// The order matches the first benchmark argument: 0 Synthetic, 1 Tutor, 2 Licences.
const char* kCases[] = {"Synthetic", "Tutor", "Licences"};

void Counters(benchmark::State& state, const TWorkspace& ws) {
  state.counters["source"] = ws.candidates.FSourceCandidates.Count();
  state.counters["target"] = ws.candidates.FTargetCandidates.Count();
  state.counters["units"] = ws.alignment.FUnitCount();
}

void BM_LoadEngineResults(benchmark::State& state) {
  TCase& c = Case(kCases[state.range(0)]);
  if (!c.error.isEmpty()) return state.SkipWithError(c.error.toStdString().c_str());
  // The second argument picks the reading: 0 per term, 1 whole tables.
  const TReadSettings settings{2, false, state.range(1) == 0 ? TResultReading::PerTerm : TResultReading::WholeTables};
  // Each iteration reloads into the same workspace, replacing the lists the previous one filled.
  for (auto _ : state) LoadEngineResults(*c.ws, settings, c.ui);
  Counters(state, *c.ws);
  state.SetLabel(std::string(kCases[state.range(0)]) + (state.range(1) == 0 ? " per term" : " whole tables"));
}
BENCHMARK(BM_LoadEngineResults)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

// The first ranking after a load also finds the units of every target occurrence.
void BM_RankTargetsFirst(benchmark::State& state) {
  TCase& c = Case(kCases[state.range(0)]);
  if (!c.error.isEmpty()) return state.SkipWithError(c.error.toStdString().c_str());
  for (auto _ : state) {
    state.PauseTiming();
    // Reloading outside the timing makes every timed ranking the first after a load.
    LoadEngineResults(*c.ws, {}, c.ui);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RankTargets(*c.ws, 0, {2, 5}));
  }
  Counters(state, *c.ws);
  state.SetLabel(kCases[state.range(0)]);
}
BENCHMARK(BM_RankTargetsFirst)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Walking the source list: each step ranks the next row's candidate and collects its variants (the drop-down).
void BM_WalkStep(benchmark::State& state) {
  TCase& c = Case(kCases[state.range(0)]);
  if (!c.error.isEmpty()) return state.SkipWithError(c.error.toStdString().c_str());
  LoadEngineResults(*c.ws, {}, c.ui);
  // With the minimum match at 25 and one untimed ranking done first, the timed loop measures only
  // later steps.
  c.ws->candidates.FMinMatch = 25;
  RankTargets(*c.ws, 0, {2, 5});
  TTargetListModel targets(*c.ws);
  size_t row = 0;
  for (auto _ : state) {
    // Steps cycle through the rows held by the quiet UI, wrapping when the iterations outnumber
    // them.
    const int i = c.ui.rows[row++ % c.ui.rows.size()];
    benchmark::DoNotOptimize(
        SourceVariants(c.ws->candidates.FSourceCandidates, c.ws->candidates.FSourceCandidates.Term(i), false));
    auto rows = RankTargets(*c.ws, i, {2, 5});
    // The ranking may give nothing. The target model changes only when it returns rows.
    if (rows) targets.SetRows(std::move(*rows));
  }
  Counters(state, *c.ws);
  state.SetLabel(kCases[state.range(0)]);
}
BENCHMARK(BM_WalkStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Only the ranking of a walking step.
void BM_RankTargetsWalk(benchmark::State& state) {
  TCase& c = Case(kCases[state.range(0)]);
  if (!c.error.isEmpty()) return state.SkipWithError(c.error.toStdString().c_str());
  LoadEngineResults(*c.ws, {}, c.ui);
  c.ws->candidates.FMinMatch = 25;
  RankTargets(*c.ws, 0, {2, 5});
  size_t row = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RankTargets(*c.ws, c.ui.rows[row++ % c.ui.rows.size()], {2, 5}));
  state.SetLabel(kCases[state.range(0)]);
}
BENCHMARK(BM_RankTargetsWalk)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SourceListFill(benchmark::State& state) {
  TCase& c = Case(kCases[state.range(0)]);
  if (!c.error.isEmpty()) return state.SkipWithError(c.error.toStdString().c_str());
  LoadEngineResults(*c.ws, {}, c.ui);
  TSourceListModel model(*c.ws);
  for (auto _ : state) {
    model.SetRows(c.ui.rows);
    // Reads the last row's second column, so the fill's result is used and not optimised away.
    benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, 1)));
  }
  state.counters["rows"] = model.rowCount();
  state.SetLabel(kCases[state.range(0)]);
}
BENCHMARK(BM_SourceListFill)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Sorting by name (the first sort after a fill makes the collation keys), then by occurrences.
void BM_SourceListSort(benchmark::State& state) {
  TCase& c = Case(kCases[state.range(0)]);
  if (!c.error.isEmpty()) return state.SkipWithError(c.error.toStdString().c_str());
  LoadEngineResults(*c.ws, {}, c.ui);
  TSourceListModel model(*c.ws);
  model.SetCollationLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  const int column = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    model.SetRows(c.ui.rows);                        // a fresh fill: no keys yet
    // With the third argument set, one untimed sort makes the collation keys, so the timed sort
    // measures a repeat sort.
    if (state.range(2)) model.SortByColumn(column);  // keys made already
    state.ResumeTiming();
    model.SortByColumn(column == 0 ? 0 : 1);
  }
  state.counters["rows"] = model.rowCount();
  state.SetLabel(std::string(kCases[state.range(0)]) + (column == 0 ? " by name" : " by occurrences") +
                 (state.range(2) ? " again" : " first"));
}
// Three cases, two columns, and first or repeat sort make 12 runs.
BENCHMARK(BM_SourceListSort)->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace twinlex

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  twinlex::Cases().clear();
  benchmark::Shutdown();
  return 0;
}
