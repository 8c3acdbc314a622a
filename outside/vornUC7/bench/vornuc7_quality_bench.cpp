// Alignment quality and speed of vornUC7 on sets of known alignment made from this machine's message catalogs
// (run by hand; the catalogs are not part of the tree, and a machine without them has no set):
//   vornuc7_quality_bench [OPTIONS]              aligns the set as one sentence a line and as running text, prints
//                                                recall and precision of the links and the processor time of the
//                                                alignment (median of the runs)
//   vornuc7_quality_bench write DIR [OPTIONS]    writes the set to DIR (srce.txt and trgt.txt for vornUC7, UTF-8
//                                                copies for other tools, the sentences and gold.tsv)
//   vornuc7_quality_bench score DIR BITEXT.htm   scores a bitext page that vornUC7 wrote for the set of DIR
// OPTIONS: --catalogs FOLDER (default /usr/share/locale/fr/LC_MESSAGES), --pairs N (the first N sentence pairs;
// default all), --drop P (default 0.03: each side leaves out each line with that probability), --seed N,
// --runs N (default 3), --running (write: the running-text set instead of the lines), --show N (prints the rows
// around the first N rows that hold a wrong link).
// Recall = gold links found / gold links; precision = gold links found / links of the rows. A row links each of
// its source sentences with each of its target sentences; a sentence facing a gap is unpaired and links nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/text.h"
#include "outside/vornUC7/align_texts.h"
#include "outside/vornUC7/bench/catalog_set.h"

namespace {

namespace fs = std::filesystem;
using vornuc7_bench::EvalSet;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Options {
  fs::path catalogs = "/usr/share/locale/fr/LC_MESSAGES";
  size_t pairs = 0;
  double drop = 0.03;
  uint32_t seed = 1;
  int runs = 3;
  size_t show = 0;
  bool running = false;
  std::vector<std::string> operands;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    const bool has_value = k + 1 < argc;
    if (a == "--catalogs" && has_value)
      o.catalogs = argv[++k];
    else if (a == "--pairs" && has_value)
      o.pairs = std::strtoul(argv[++k], nullptr, 10);
    else if (a == "--drop" && has_value)
      o.drop = std::strtod(argv[++k], nullptr);
    else if (a == "--seed" && has_value)
      o.seed = static_cast<uint32_t>(std::strtoul(argv[++k], nullptr, 10));
    else if (a == "--runs" && has_value)
      o.runs = std::max(1, std::atoi(argv[++k]));
    else if (a == "--show" && has_value)
      o.show = std::strtoul(argv[++k], nullptr, 10);
    else if (a == "--running")
      o.running = true;
    else if (a.rfind("--", 0) == 0)
      return false;
    else
      o.operands.push_back(a);
  }
  return true;
}

void Print(const char* name, const EvalSet& set, const vornuc7_bench::Score& s, size_t rows, double seconds) {
  std::printf(
      "%-13s %6zu/%-6zu sentences, %6zu gold: %6zu rows, %6zu links, %5zu unpaired, recall %.4f, "
      "precision %.4f, %.3f s",
      name, set.source_sentences.size(), set.target_sentences.size(), s.gold, rows, s.links, s.unpaired, s.Recall(),
      s.Precision(), seconds);
  if (s.unread || s.missing) std::printf("  (%zu cells unread, %zu sentences missing)", s.unread, s.missing);
  std::printf("\n");
}

void Measure(const char* name, const EvalSet& set, int runs, size_t show) {
  tandal::Settings settings;
  std::vector<double> times;
  std::vector<common::BitextRow> rows;
  for (int r = 0; r < runs; ++r) {
    const double start = CpuSeconds();
    rows = vornuc7::AlignTexts(set.source_lines, set.target_lines, settings);
    times.push_back(CpuSeconds() - start);
  }
  std::sort(times.begin(), times.end());
  const vornuc7_bench::Score score = vornuc7_bench::ScoreRows(set, rows);
  Print(name, set, score, rows.size(), times[times.size() / 2]);
  // The rows around the first wrong links, to see what the aligner made of them.
  for (size_t k = 0; k < score.wrong_rows.size() && k < show; ++k) {
    const size_t w = score.wrong_rows[k];
    std::printf("--- row %zu\n", w);
    for (size_t r = w > 1 ? w - 2 : 0; r < std::min(rows.size(), w + 3); ++r)
      std::printf("%c %s\n      %s\n", r == w ? '*' : ' ', common::Utf16ToUtf8(rows[r].source).c_str(),
                  common::Utf16ToUtf8(rows[r].target).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: vornuc7_quality_bench [write DIR | score DIR BITEXT.htm] [--catalogs FOLDER] "
                 "[--pairs N] [--drop P] [--seed N] [--runs N] [--running]\n");
    return 2;
  }
  if (o.operands.size() == 3 && o.operands[0] == "score") {
    const EvalSet set = vornuc7_bench::ReadSet(o.operands[1]);
    const std::vector<common::BitextRow> rows = vornuc7_bench::ReadBitextRows(o.operands[2]);
    Print("bitext", set, vornuc7_bench::ScoreRows(set, rows), rows.size(), 0);
    return 0;
  }
  std::vector<vornuc7_bench::MessagePair> pairs = vornuc7_bench::SentencePairs(o.catalogs);
  if (pairs.empty()) {
    std::fprintf(stderr, "no catalog with sentence pairs in %s\n", o.catalogs.c_str());
    return 1;
  }
  if (o.pairs > 0 && o.pairs < pairs.size()) pairs.resize(o.pairs);
  std::printf("%zu sentence pairs from %s, %.0f %% of the lines left out on each side, seed %u\n", pairs.size(),
              o.catalogs.c_str(), o.drop * 100, o.seed);
  if (o.operands.size() == 2 && o.operands[0] == "write") {
    vornuc7_bench::WriteSet(o.running ? vornuc7_bench::RunningTextSet(pairs, o.drop, o.seed)
                                      : vornuc7_bench::LineSet(pairs, o.drop, o.seed),
                            o.operands[1]);
    return 0;
  }
  if (!o.operands.empty()) {
    std::fprintf(stderr, "unknown command %s\n", o.operands[0].c_str());
    return 2;
  }
  Measure("lines", vornuc7_bench::LineSet(pairs, o.drop, o.seed), o.runs, o.show);
  Measure("running text", vornuc7_bench::RunningTextSet(pairs, o.drop, o.seed), o.runs, o.show);
  return 0;
}
