// Benchmarks of the engine core: the nesting pass on 200,000 candidates and the scan of a 1,000,000-word text.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/text.h"
#include "engine/scan.h"
#include "engine/sql_term.h"
#include "engine/stop_list.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for the result files, removed at the end.
struct BenchFolder {
  fs::path path;
  BenchFolder() {
    path = fs::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~BenchFolder() { fs::remove_all(path); }
  std::u16string File(const std::string& name) const { return common::Utf8ToUtf16((path / name).string()); }
};

double PeakMemoryMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// 200,000 candidates as a scan of a long text leaves them: most met once, a few often; each a run of words of
// a sentence, so that many lie inside longer ones.
std::vector<cullaro::TNestRow> SyntheticCandidates(size_t count) {
  std::mt19937 rng(2026);
  std::vector<cullaro::TNestRow> rows;
  rows.reserve(count);
  int32_t pos = 1;
  while (rows.size() < count) {
    // One sentence of 4 to 12 words, each 3 to 10 letters, and every run of 2 to 7 words in it.
    const int words = 4 + static_cast<int>(rng() % 9);
    std::vector<int32_t> starts, ends;
    for (int w = 0; w < words; ++w) {
      starts.push_back(pos);
      pos += 3 + static_cast<int32_t>(rng() % 8);
      ends.push_back(pos - 1);
      pos += 1;
    }
    pos += 1;
    for (int w = 1; w < words && rows.size() < count; ++w)
      for (int len = 2; len <= 7 && w - len + 1 >= 0 && rows.size() < count; ++len) {
        const int s = w - len + 1;
        const int r = static_cast<int>(rng() % 100);
        const int32_t frequency = r < 88 ? 1 : r < 96 ? 2 : 3 + static_cast<int32_t>(rng() % 20);
        rows.push_back({static_cast<int32_t>(rows.size()),
                        ends[static_cast<size_t>(w)] - starts[static_cast<size_t>(s)] + 1, frequency,
                        starts[static_cast<size_t>(s)]});
      }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const cullaro::TNestRow& a, const cullaro::TNestRow& b) {
    return a.frequency != b.frequency ? a.frequency > b.frequency : a.iLen > b.iLen;
  });
  return rows;
}

void BM_FindNestedRows(benchmark::State& state) {
  const auto rows = SyntheticCandidates(static_cast<size_t>(state.range(0)));
  size_t marked = 0;
  for (auto _ : state) {
    auto m = cullaro::FindNestedRows(rows);
    marked = m.size();
    benchmark::DoNotOptimize(m.data());
  }
  state.counters["candidates"] = static_cast<double>(rows.size());
  state.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(BM_FindNestedRows)->Arg(200000)->Unit(benchmark::kMillisecond);

// The whole nesting pass of a result database holding 200,000 candidates: the query, the first positions, the
// sweep and one autocommitted insert per mark.
void BM_RemoveNestedTerms(benchmark::State& state) {
  BenchFolder folder;
  auto rows = SyntheticCandidates(static_cast<size_t>(state.range(0)));
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  int run = 0;
  int32_t marked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<cullaro::TSQLTerm>();
    db->Create(folder.File("FAMW" + std::to_string(run++) + ".DB"));
    db->CreateTables();
    cullaro::TCandidateRows data;
    std::vector<std::u16string> texts;  // what the rows' views point at
    texts.reserve(rows.size());
    for (const auto& r : rows) {
      texts.push_back(std::u16string(static_cast<size_t>(r.iLen), u'x') + common::Utf8ToUtf16(std::to_string(r.id)));
      data.terms.push_back({texts.back(), r.id, r.frequency});
      for (int32_t k = 0; k < r.frequency; ++k) data.positions.push_back({r.id, r.firstPos + 100000000 * k});
    }
    db->StoreCandidates(data);
    db->CommitWork();
    state.ResumeTiming();
    db->RemoveNestedTerms(static_cast<int32_t>(rows.size()));
    state.PauseTiming();
    marked = 0;
    db->Binding().Query(u"SELECT count(*) FROM deletedterms;", [&](sqlite3_stmt* s) {
      marked = db->Binding().ColumnInt(s, 0);
      return false;
    });
    db.reset();
    state.ResumeTiming();
  }
  state.counters["candidates"] = static_cast<double>(rows.size());
  state.counters["marked"] = marked;
}
BENCHMARK(BM_RemoveNestedTerms)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 1,000,000-word English text from a fixed seed: function words at their usual share, content words from a
// Zipf-distributed vocabulary with plural and verb forms, sentences with commas, brackets and line ends.
std::u16string SyntheticEnglish(size_t wordCount) {
  std::mt19937 rng(1);
  const std::vector<std::string> function = {
      "the",  "of",      "and",  "to",   "a",     "in",    "is",     "that", "for",  "it",    "as",   "with",
      "was",  "on",      "be",   "by",   "this",  "are",   "or",     "from", "at",   "which", "an",   "have",
      "not",  "can",     "has",  "its",  "their", "these", "may",    "all",  "into", "when",  "each", "other",
      "more", "between", "such", "than", "two",   "also",  "should", "will", "one"};
  // Function words by a Zipf law of their own, about 45 % of the tokens.
  std::vector<double> fw;
  for (size_t k = 0; k < function.size(); ++k) fw.push_back(1.0 / static_cast<double>(k + 1));
  std::discrete_distribution<size_t> pickFunction(fw.begin(), fw.end());
  // 30,000 content words made of syllables; Zipf with exponent 1.
  const char* syllables[] = {"pro",   "cess", "ver", "tion", "al",   "sys",  "tem",   "con",  "trol",
                             "da",    "ta",   "mod", "ule",  "pan",  "el",   "net",   "work", "ray",
                             "so",    "lar",  "en",  "er",   "gy",   "stor", "age",   "val",  "ue",
                             "struc", "ture", "in",  "ter",  "face", "ma",   "chine", "sig",  "nal"};
  std::vector<std::string> content;
  std::vector<double> cw;
  std::uniform_int_distribution<int> syl(0, static_cast<int>(std::size(syllables)) - 1);
  for (int k = 0; k < 30000; ++k) {
    std::string w;
    const int n = 2 + static_cast<int>(rng() % 3);
    for (int s = 0; s < n; ++s) w += syllables[syl(rng)];
    content.push_back(w);
    cw.push_back(1.0 / (k + 1));
  }
  std::discrete_distribution<size_t> pickContent(cw.begin(), cw.end());
  const char* endings[] = {"", "", "", "", "", "s", "s", "ed", "ing", "es"};
  std::string text;
  text.reserve(wordCount * 8);
  size_t words = 0;
  while (words < wordCount) {
    const int sentence = 6 + static_cast<int>(rng() % 25);
    for (int k = 0; k < sentence && words < wordCount; ++k, ++words) {
      if (rng() % 100 < 45)
        text += function[pickFunction(rng)];
      else
        text += content[pickContent(rng)] + endings[rng() % std::size(endings)];
      const unsigned r = rng() % 100;
      text += k + 1 == sentence ? (r < 85 ? ". " : ".\r\n") : r < 6 ? ", " : r < 7 ? " (" : r < 8 ? ") " : " ";
    }
  }
  return common::Utf8ToUtf16(text);
}

void BM_ScanDocument(benchmark::State& state) {
  BenchFolder folder;
  const size_t wordCount = static_cast<size_t>(state.range(0));
  const std::u16string text = common::ToLowerSimple(SyntheticEnglish(wordCount)) + u" ";
  const std::string data = std::string(TWINLEX_DATA_DIR);
  cullaro::TStopList stopList(common::Utf8ToUtf16(data + "StopList.txt"));
  stopList.Load(0);
  cullaro::TScanContext ctx;
  ctx.text = text;
  ctx.stopList = &stopList;
  ctx.language = 0;
  ctx.ruleFolder = common::Utf8ToUtf16(data);
  ctx.statementPerOccurrence = state.range(1) != 0;
  int run = 0;
  ctx.makeDBName = [&] { return folder.File("FAMW" + std::to_string(run++) + ".DB"); };
  cullaro::TScanResult result;
  for (auto _ : state) {
    cullaro::ScanDocument(ctx, result);
    state.PauseTiming();
    result.database.reset();
    state.ResumeTiming();
  }
  state.counters["words/s"] = benchmark::Counter(
      static_cast<double>(wordCount) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.counters["words"] = static_cast<double>(result.words.size());
}
// Second argument 1: the statement-per-occurrence form, for comparison (on a smaller text: it is slow).
BENCHMARK(BM_ScanDocument)
    ->Args({1000000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
