// Projects and the record card at the sizes a long job reaches: a project of 20,000 term records, 100,000
// candidates a side and 20,000 units saved and opened again; the entry list of a 100,000-record term base
// rebuilt, searched by prefix and stepped through.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

// A converter that answers Skipped to every call and leaves the text untouched, given to
// LoadProject wherever a converter must be passed.
class NoConverter : public IDocumentConverter {
 public:
  TResult ConvertDocument(const QString&, int64_t, QString&) override { return TResult::Skipped; }
};

// Builds a term from i. For example, i = 2 gives "term15838 w2", since 2 · 7919 = 15838 and 2 % 97
// = 2. The product stays within int for every i used here: at most 99999 · 7919 = 791,892,081.
QString Word(int i) { return QStringLiteral("term%1 w%2").arg(i * 7919 % 100003).arg(i % 97); }

// Fills the subject, both contexts (each holding its own term) and both document paths, so every
// record gives the project file's tagged block more than the two terms to write.
TTermRecord Record(int i) {
  TTermRecord r = testing::Entry(Word(i), QStringLiteral("terme %1").arg(i), "Ann 2009/05/01");
  r.Subject = "IT";
  r.SrceCtx = QStringLiteral(" * a sentence that holds %1 in its middle.").arg(r.SrceTerm);
  r.TrgtCtx = QStringLiteral(" * une phrase avec %1 au milieu.").arg(r.TrgtTerm);
  r.SrcePath = "a.doc";
  r.TrgtPath = "b.doc";
  return r;
}

// Built once, this workspace has 20,000 lines a side written to warehouse text files, a one-to-one
// alignment of those lines, a 20,000-record term base and 100,000 candidates a side. It all lives
// under a temporary folder that is removed with the object.
struct BigProject {
  QTemporaryDir dir;
  TWorkspace ws;
  QString path;
  BigProject() {
    // The trailing '/' lets every later path be made by plain concatenation.
    const QString app = dir.path() + '/';
    // The warehouse folder must exist before WriteUtf16LeLines writes the two text files into it.
    QDir().mkpath(app + "Documents_Warehouse");
    ws.folders.FAppDir = app;
    constexpr int kSegments = 20000;
    std::vector<std::u16string> lines;
    for (int i = 0; i < kSegments; ++i) lines.push_back(ToU16(QStringLiteral("Line %1 of the document text.").arg(i)));
    // Each pair holds the in-memory text to fill and the file stem. The stem's first letter, 's'
    // or not, chooses the source or target lists below.
    for (auto [text, side] : {std::pair{&ws.documents.SourceText, "src"}, std::pair{&ws.documents.TargetText, "tgt"}}) {
      const QString file = app + "Documents_Warehouse/" + side + ".txt";
      common::WriteUtf16LeLines(file.toStdString(), lines);
      (side[0] == 's' ? ws.documents.FSourceTexts : ws.documents.FTargetTexts) << file;
      (side[0] == 's' ? ws.documents.FSourceDocs : ws.documents.FTargetDocs) << "/d/" + QString(side) + ".doc";
      // The in-memory text is the same lines, each ended by "\r\n".
      for (const auto& l : lines) *text += FromU16(l) + "\r\n";
    }
    TSegmentTable segments;
    int pos = 1;
    for (const auto& l : lines) {
      const int len = static_cast<int>(l.size());
      segments.push_back({pos, pos + len + 1, len, 1, 0});
      pos += len + 2;
    }
    TUnitTable units;
    // Unit i pairs source segment i with target segment i, with score 1.0.
    for (int i = 0; i < kSegments; ++i) units.push_back({i, i, 0, 0, 1.0});
    ws.alignment.SetAlignment(segments, segments, units);
    TSQLTerm& base = ws.project.EnsureTermBase();
    for (int i = 0; i < 20000; ++i) base.InsertTerm(Record(i));
    for (TCandidateList* list : {&ws.candidates.FSourceCandidates, &ws.candidates.FTargetCandidates}) {
      // Each candidate gets three positions drawn from i % 1000, so many candidates share
      // positions. Keys repeat Word(i) on both sides.
      for (int i = 0; i < 100000; ++i) {
        SemeUnit u;
        u.Occurrences = 3;
        u.Positions = {1 + i % 1000, 5000 + i % 1000, 100000 + i % 1000};
        u.Forms = {"form", QStringLiteral("f%1").arg(i % 1000)};
        list->Add(Word(i), std::move(u));
      }
    }
    // Only the target path is set here. Nothing is saved until a benchmark calls SaveProject.
    path = app + "big.pst";
  }
};

// The function-local static builds the project on the first call, before any timed loop, and every
// benchmark in the run shares it afterwards.
BigProject& Project() {
  static BigProject p;
  return p;
}

void BM_SaveProject(benchmark::State& state) {
  BigProject& p = Project();
  // Each iteration writes the same workspace over the same file.
  for (auto _ : state) SaveProject(p.ws, p.path);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  BigProject& p = Project();
  // Saving first means the file exists even when this benchmark runs alone. The encoding taken
  // here is the reference for checking each reload.
  SaveProject(p.ws, p.path);
  const std::string saved = EncodeProject(p.ws);
  NoConverter converter;
  bool same = true;
  for (auto _ : state) {
    // A new workspace each iteration, so every load starts from empty state. It shares only the
    // application folder of the saved project.
    TWorkspace ws;
    ws.folders.FAppDir = p.ws.folders.FAppDir;
    const TProjectLoadResult r = LoadProject(ws, p.path, converter);
    if (r.Status != TProjectStatus::Loaded) state.SkipWithError(r.Error.toStdString().c_str());
    // The re-encoding and comparison are kept out of the measured time.
    state.PauseTiming();
    same = same && EncodeProject(ws) == saved;
    state.ResumeTiming();
  }
  // 1 only if the workspace loaded in every iteration encoded to exactly the saved bytes.
  state.counters["identical_after_reload"] = same ? 1 : 0;
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// The block of a project file reaches the term base entry by entry.
void BM_InsertRecords(benchmark::State& state) {
  // The records are built outside the loop, so only insertion is timed.
  std::vector<TTermRecord> records;
  for (int i = 0; i < 20000; ++i) records.push_back(Record(i));
  for (auto _ : state) {
    // Each iteration starts with a new store at ":memory:", and its tables must be created before
    // any insert.
    TSQLTerm store(":memory:", true);
    store.CreateTables();
    // Argument 0 inserts the records one InsertTerm call at a time; argument 1 passes them all to
    // InsertTerms.
    if (state.range(0) == 0) {
      for (const TTermRecord& r : records) store.InsertTerm(r);
    } else {
      store.InsertTerms(records);
    }
  }
}
BENCHMARK(BM_InsertRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Holds a workspace with a 100,000-record term base and a record card over it.
struct BigTermBase {
  TWorkspace ws;
  // The card is built with ws, which is declared before it and therefore already constructed. The
  // given function ignores its int and joins its list with '/'.
  TRecordCardModel card{ws, [](int, const QStringList& a) { return a.join('/'); }};
  BigTermBase() {
    TSQLTerm& base = ws.project.EnsureTermBase();
    for (int i = 0; i < 100000; ++i) base.InsertTerm(Record(i));
  }
};

BigTermBase& TermBase() {
  static BigTermBase b;
  return b;
}

void BM_CardRebuild(benchmark::State& state) {
  BigTermBase& b = TermBase();
  for (auto _ : state) {
    // Marking the list stale before every Rebuild gives each iteration the same starting state.
    b.ws.project.FTermListStale = true;
    b.card.Rebuild();
  }
}
BENCHMARK(BM_CardRebuild)->Unit(benchmark::kMillisecond);

void BM_CardSearchKeystroke(benchmark::State& state) {
  BigTermBase& b = TermBase();
  b.ws.project.FTermListStale = true;
  b.card.Rebuild();
  // Prefixes lengthen as if typed key by key. Every Word begins "term", so "zzz" matches no entry.
  const QStringList typed = {"t", "te", "ter", "term", "term9", "term99", "term999", "zzz"};
  size_t k = 0;
  // k cycles through the eight prefixes, and DoNotOptimize keeps each Search result from being
  // discarded.
  for (auto _ : state) benchmark::DoNotOptimize(b.card.Search(typed[static_cast<qsizetype>(k++ % typed.size())]));
}
BENCHMARK(BM_CardSearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_CardShowRecord(benchmark::State& state) {
  BigTermBase& b = TermBase();
  b.ws.project.FTermListStale = true;
  b.card.Rebuild();
  int row = 0;
  // The row steps 7919 at a time modulo rowCount: 0, 7919, 15838 and so on. This needs the Rebuild
  // above to have given a nonzero row count.
  for (auto _ : state) b.card.Select(row = (row + 7919) % b.card.rowCount());
}
BENCHMARK(BM_CardShowRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twinlex

BENCHMARK_MAIN();
