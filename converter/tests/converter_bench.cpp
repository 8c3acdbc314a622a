// Benchmarks of the converter: chunk routing and encoding throughput, per-file latency of plainoru, and the
// plain-text throughput of plainoru against iconv on the same Windows-1252 file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/folders.h"
#include "common/process.h"
#include "converter/converter.h"

namespace {

namespace fs = std::filesystem;
using namespace converter;

// This output sink only adds up the byte counts it is given, so routing and encoding are timed
// without file I/O.
class CountingOutput : public OutputSink {
 public:
  void Write(const char*, std::size_t n) override { bytes += n; }
  std::size_t bytes = 0;
};

// This reporter discards every result line, so only the conversion itself is measured.
class NullReporter : public Reporter {
 public:
  void Report(const std::string&) override {}
};

// A synthetic chunk stream: paragraphs of mixed ASCII and accented text in runs of 660 units, with hyperlinks
// and bold runs, replayed until 100 MB of UTF-8 have been written.
void BM_RoutingUtf8(benchmark::State& state) {
  std::vector<std::u16string> texts;
  std::u16string base =
      u"The d\u00E9veloppement of the r\u00E9seau continued through the year, na\u00EFve but "
      u"steady; the \u201Cfigures\u201D show \u00FCber growth \u2013 ";
  for (int i = 0; i < 8; ++i) {
    std::u16string t;
    while (t.size() < 660) t += base;
    // Each text is cut to exactly 660 UTF-16 units. Every third one (i = 2 and 5) ends in a CR, so
    // paragraph ends are routed too.
    t.resize(660);
    if (i % 3 == 2) t.back() = u'\r';
    texts.push_back(t);
  }
  std::vector<filterkit::ChunkRecord> records;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Text 4 sits inside a hyperlink begin/end pair and text 1 carries the bold bit, so those
    // routing branches run in every replay.
    if (i == 4) {
      filterkit::ChunkRecord b;
      b.type = filterkit::kChunkBeginTag;
      b.subtype = filterkit::kElemHyperlink;
      records.push_back(b);
    }
    filterkit::ChunkRecord r;
    r.type = filterkit::kChunkText;
    r.subtype = filterkit::kTextDocument | (i == 1 ? filterkit::kTextBold : 0);
    r.data1 = static_cast<std::uint32_t>(texts[i].size());
    // dataSize is in bytes, two per UTF-16 unit, while data1 holds the unit count.
    r.dataSize = r.data1 * 2;
    r.data = texts[i].data();
    records.push_back(r);
    if (i == 4) {
      filterkit::ChunkRecord e;
      e.type = filterkit::kChunkEndTag;
      e.subtype = filterkit::kElemHyperlink;
      records.push_back(e);
    }
  }
  // The target is 100 << 20 = 104,857,600 bytes. The record set is replayed whole until the
  // counted output reaches it, so a pass can overshoot by up to one replay.
  const std::size_t target = 100u << 20;
  std::size_t total = 0;
  for (auto _ : state) {
    CountingOutput out;
    NullReporter rep;
    ConverterSettings s;
    s.Hyperlinks = 1;
    // Each iteration uses a fresh converter with hyperlink marks on, so the begin and end records
    // also write bytes.
    auto conv = cConverter::Create(s, &out, &rep);
    while (out.bytes < target) {
      for (const auto& r : records) conv->HandleChunk(r);
    }
    total += out.bytes;
  }
  // Throughput comes from the bytes actually written, summed over the three iterations, not from
  // the target.
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_RoutingUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);

fs::path BenchDir() {
  // The process id in the folder name keeps benchmark runs that happen at the same time from
  // sharing files.
  fs::path d = fs::temp_directory_path() / ("twinlex-conv-bench-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// Returns the wall-clock seconds of one program run, or -1 when RunProgram returns nonzero. The
// callers turn -1 into a skipped benchmark.
double RunSeconds(const std::string& program, const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  if (common::RunProgram(program, args) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// plainoru converting one 1 KB text file, from process start to exit.
void BM_PlainoruLatency1KB(benchmark::State& state) {
  fs::path dir = BenchDir();
  std::string text;
  while (text.size() < 1024) text += "A line of plain text for the latency test.\r\n";
  // The repeated line passes 1024 bytes, and substr trims the file to exactly 1 KB.
  std::ofstream(dir / "in.txt", std::ios::binary) << text.substr(0, 1024);
  // The command file names the input (entree), the output (sortie) and the result file (err), one
  // key per CR LF line.
  std::ofstream(dir / "run.cmd") << "entree=" << (dir / "in.txt").string()
                                 << "\r\nsortie=" << (dir / "out.txt").string()
                                 << "\r\nerr=" << (dir / "r.err").string() << "\r\n";
  std::string program = common::ProgramFolder() + "plainoru";
  for (auto _ : state) {
    double s = RunSeconds(program, {"plainoru", (dir / "run.cmd").string()});
    if (s < 0) state.SkipWithError("plainoru failed");
    // With manual time, the reported iteration time is the measured process time alone. The
    // writing of files around it does not count.
    state.SetIterationTime(s);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PlainoruLatency1KB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// plainoru and iconv on the same 100 MB Windows-1252 file; the counter "ratio" is plainoru's time / iconv's.
void BM_PlainTextVsIconv(benchmark::State& state) {
  fs::path dir = BenchDir();
  {
    // One line mixes ASCII with single bytes above 0x7F. It is repeated into a block just over 1
    // MB, and the block is written 100 times.
    std::string line =
        "Caf\xE9 cr\xE8me, na\xEFve fa\xE7"
        "ade \x96 \x93quoted\x94 text of the test file \x80 "
        "42.\r\n";
    std::ofstream out(dir / "in.txt", std::ios::binary);
    std::string block;
    while (block.size() < (1u << 20)) block += line;
    for (int i = 0; i < 100; ++i) out << block;
  }
  std::ofstream(dir / "run.cmd") << "entree=" << (dir / "in.txt").string()
                                 << "\r\nsortie=" << (dir / "out.txt").string()
                                 << "\r\nerr=" << (dir / "r.err").string() << "\r\n";
  std::string program = common::ProgramFolder() + "plainoru";
  // iconv is looked up among the installed programs. It writes to its own output file, so the two
  // runs never overwrite each other's result.
  std::string iconv = common::FindProgram("iconv");
  double p = 0, i = 0;
  for (auto _ : state) {
    p = RunSeconds(program, {"plainoru", (dir / "run.cmd").string()});
    i = RunSeconds(
        iconv, {"iconv", "-f", "CP1252", "-t", "UTF-8", "-o", (dir / "iconv.txt").string(), (dir / "in.txt").string()});
    if (p < 0 || i < 0) state.SkipWithError("a program failed");
    // Only plainoru's time becomes the iteration time. iconv's time only feeds the counters.
    state.SetIterationTime(p);
  }
  // The counters keep the seconds of the last iteration, which with one iteration is the only run.
  state.counters["plainoru_s"] = p;
  state.counters["iconv_s"] = i;
  // For example, 2.4 s against 1.2 s gives a ratio of 2.0. If iconv failed (-1) or took no time,
  // the ratio is left at 0.
  state.counters["ratio"] = i > 0 ? p / i : 0;
  fs::remove_all(dir);
}
// One iteration, since each run converts about 100 MB.
BENCHMARK(BM_PlainTextVsIconv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
