// Speed of the stand-in's alignment of two texts of synthetic sentences.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "common/text.h"
#include "outside/vornUC7/align_texts.h"

namespace {

// Paragraphs of two to six sentences of random words; the target side has its own words of the same length or one
// more, keeps the numbers and names, and lacks about one sentence in a hundred.
void MakeTexts(int sentences, std::vector<std::u16string>& source, std::vector<std::u16string>& target) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> words(4, 30), word_length(2, 9), per_paragraph(2, 6), percent(0, 99);
  std::u16string s_par, t_par;
  int in_paragraph = per_paragraph(random);
  for (int k = 0; k < sentences; ++k) {
    std::u16string s = u"Sentence", t = u"Phrase";
    const int n = words(random);
    for (int w = 0; w < n; ++w) {
      const int kind = percent(random);
      if (kind < 5) {
        std::u16string number = common::U16(std::to_string(random() % 10000));
        s += u" " + number;
        t += u" " + number;
      } else if (kind < 8) {
        std::u16string name = u"Name" + common::U16(std::to_string(random() % 500));
        s += u" " + name;
        t += u" " + name;
      } else {
        const size_t length = static_cast<size_t>(word_length(random));
        s += u' ';
        for (size_t c = 0; c < length; ++c) s += static_cast<char16_t>(u'a' + random() % 26);
        t += u' ';
        for (size_t c = 0; c < length + random() % 2; ++c) t += static_cast<char16_t>(u'a' + random() % 26);
      }
    }
    s += u".";
    t += u".";
    s_par += (s_par.empty() ? u"" : u" ") + s;
    if (percent(random) != 0) t_par += (t_par.empty() ? u"" : u" ") + t;
    if (--in_paragraph == 0) {
      source.push_back(s_par);
      target.push_back(t_par);
      s_par.clear();
      t_par.clear();
      in_paragraph = per_paragraph(random);
    }
  }
  if (!s_par.empty()) source.push_back(s_par);
  if (!t_par.empty()) target.push_back(t_par);
}

void BM_AlignTexts(benchmark::State& state) {
  std::vector<std::u16string> source, target;
  MakeTexts(static_cast<int>(state.range(0)), source, target);
  tandal::Settings settings;
  size_t rows = 0;
  for (auto _ : state) {
    rows = vornuc7::AlignTexts(source, target, settings).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["sentences_per_s"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One paragraph of many sentences (a text without line ends between its paragraphs) against a short target.
void BM_OneLongParagraph(benchmark::State& state) {
  std::vector<std::u16string> source, target;
  MakeTexts(static_cast<int>(state.range(0)), source, target);
  std::u16string paragraph;
  for (const std::u16string& p : source) paragraph += (paragraph.empty() ? u"" : u" ") + p;
  const std::vector<std::u16string> one = {paragraph}, short_target = {target.front()};
  tandal::Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(vornuc7::AlignTexts(one, short_target, settings).size());
}

}  // namespace

BENCHMARK(BM_AlignTexts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLongParagraph)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
