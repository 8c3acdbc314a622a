// Speed of the beam search on one segment of synthetic items per side.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <string>

#include "aligner/search.h"
#include "aligner/sequence.h"

namespace {

// Two parallel sequences of n items: similar lengths, some shared cognate candidates, a few items dropped.
void MakePair(int n, tandal::Sequence& s1, tandal::Sequence& s2) {
  // A fixed seed makes every run build the same pair of sequences, so timings from different runs
  // compare like for like.
  std::mt19937 random(42);
  std::uniform_int_distribution<int> length(20, 300);
  std::uniform_int_distribution<int> noise(-15, 15);
  std::uniform_int_distribution<int> word(0, 5000);
  s1.Clear();
  s2.Clear();
  for (int k = 0; k < n; ++k) {
    tandal::SeqItem a, b;
    a.id = "a" + std::to_string(k);
    b.id = "b" + std::to_string(k);
    a.length = length(random);
    // Each b item's length stays within 15 of its a item's length and is never below 1.
    b.length = std::max(1, a.length + noise(random));
    for (int w = 0; w < 3; ++w) {
      std::string token = "w" + std::to_string(word(random));
      tandal::InsertKey(a.keys, tandal::CognateKey(token));
      // The b item gets only the first two of the a item's three tokens, so a matching 1-1 pair
      // shares at most two keys.
      if (w < 2) tandal::InsertKey(b.keys, tandal::CognateKey(token));
    }
    s1.items.push_back(a);
    // Items with k % 97 == 5 are dropped from s2 only. With 1000 items that is k = 5, 102, …, 975,
    // which is 11 drops and leaves 989 items in s2.
    if (k % 97 != 5) s2.items.push_back(b);
  }
  tandal::Settings quiet;
  tandal::MergeSubSequences(s1, quiet);
  tandal::MergeSubSequences(s2, quiet);
}

void BM_AlignSegment(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tandal::Settings settings;
  settings.strategy = static_cast<int>(state.range(1));
  tandal::Sequence s1, s2;
  // The pair is built outside the timed loop, so only AlignSegment is measured.
  MakePair(n, s1, s2);
  tandal::CostModel model(settings, nullptr);
  tandal::Alignment alignment;
  double cells = 0;
  for (auto _ : state) {
    tandal::AlignSegment(s1, s2, settings, model, alignment, nullptr);
    // average_window is the summed band widths divided by s1, so multiplying back by s1 gives the
    // band cells of one run.
    cells += alignment.average_window * s1.size();
    benchmark::DoNotOptimize(alignment.final_score);
  }
  state.counters["cells_per_s"] = benchmark::Counter(cells, benchmark::Counter::kIsRate);
  // This counts all kCoupleTypes types per cell, including types the search skips at the edges of
  // a band.
  state.counters["costs_per_s"] = benchmark::Counter(cells * tandal::kCoupleTypes, benchmark::Counter::kIsRate);
  state.counters["avg_window"] = alignment.average_window;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is reported in kilobytes on Linux, hence the division by 1024. It is the process
  // peak over every benchmark run so far.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

// Four runs result: 1000 and 10000 items, each under the Gale-Church and sfi strategies.
BENCHMARK(BM_AlignSegment)
    ->ArgsProduct({{1000, 10000}, {tandal::kGaleChurch, tandal::kSfi}})
    ->ArgNames({"items", "strategy"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
