// Speed of the context pane and the batch creation on synthetic data of realistic size: choosing a source
// candidate (its best target's contexts shown, highlighted, the boxes' forms taken from the pane) over a
// document pair of about 50,000 words a side, and the batch creation over 5,000 source candidates.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "workbench/core/context/batch_creation.h"
#include "workbench/core/context/context_show.h"
#include "workbench/tests/support/extraction_page_fake.h"

namespace twinlex {
namespace {

// Lines of 20 words; every 7th line holds the term pair, the rest filler words of varied length.
void BuildPair(TWorkspace& ws, int lines) {
  QStringList source, target;
  for (int i = 0; i < lines; ++i) {
    QString s, t;
    for (int w = 0; w < 18; ++w) {
      s += QStringLiteral("w%1x%2 ").arg(w).arg(i % 97);
      t += QStringLiteral("m%1y%2 ").arg(w).arg(i % 89);
    }
    if (i % 7 == 0) {
      s += QStringLiteral("data base");
      t += QString::fromUtf8("base de données");
    } else {
      s += QStringLiteral("filler one");
      t += QStringLiteral("remplissage un");
    }
    source << s;
    target << t;
  }
  testing::SetAlignedPair(ws, source, target);
}

void BM_SelectSourceCandidate(benchmark::State& state) {
  TWorkspace ws;
  BuildPair(ws, 2500);  // 50,000 words a side
  testing::AddCandidate(ws.candidates.FSourceCandidates, ws.documents.SourceText, "data base");
  testing::AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, QString::fromUtf8("base de données"));
  TContextPane pane;
  TOptionControls options;
  testing::TFakeExtractionPage page(ws, pane, options);
  page.scores[{"data base", QString::fromUtf8("base de données")}] = 1.0;
  page.FillSourceRows();
  for (auto _ : state) {
    page.ClickSourceRow(0);
    benchmark::DoNotOptimize(pane.Runs());
  }
  state.counters["contexts"] = static_cast<double>(pane.Lines().size() / 3);
}
BENCHMARK(BM_SelectSourceCandidate)->Unit(benchmark::kMillisecond);

void BM_BatchCreation(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  int accepted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TWorkspace ws;
    BuildPair(ws, 2500);
    TContextPane pane;
    TOptionControls options;
    options.txtSeuilBatch = "95";
    testing::TFakeExtractionPage page(ws, pane, options);
    for (int k = 0; k < count; ++k) {
      // Terms of varied length, each occurring in a few lines.
      const QString s = QStringLiteral("source term %1").arg(k * 7919 % 100003);
      const QString t = QStringLiteral("terme cible %1").arg(k * 104729 % 100019);
      SemeUnit unit;
      unit.Occurrences = 2 + k % 5;
      unit.Positions = {ws.alignment.FSourceSegments()[static_cast<size_t>(k % 2500)].StartPos};
      ws.candidates.FSourceCandidates.Add(s, unit);
      unit.Positions = {ws.alignment.FTargetSegments()[static_cast<size_t>(k % 2500)].StartPos};
      ws.candidates.FTargetCandidates.Add(t, unit);
      page.scores[{s, t}] = k % 3 == 0 ? 0.5 : 1.0;
    }
    page.FillSourceRows();
    TEntryAcceptor acceptor([] { return QDate(2009, 3, 1); }, u'/');
    state.ResumeTiming();
    accepted += RunBatchCreation(ws, pane, acceptor, options, page).Accepted;
  }
  state.counters["entries/s"] = benchmark::Counter(accepted, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchCreation)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace twinlex

BENCHMARK_MAIN();
