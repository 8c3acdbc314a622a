// DetectLanguage on 4096 code units of text, through the registered engine.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/server/iscanner.h"

namespace fs = std::filesystem;

static void BM_DetectLanguage4096(benchmark::State& state) {
  // Static, so the folder is made once per process, and the process id keeps concurrent runs
  // apart. The registry file and TMPDIR are set before the registration below, so the child
  // process inherits them and everything lands under this folder.
  static const fs::path root = fs::temp_directory_path() / ("cullaro-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "tmp");
  ::setenv("COMLITE_REGISTRY", (root / "classes.ini").c_str(), 1);
  ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
  if (std::system((std::string("\"") + COMLITE_REGSVR + "\" \"" + CULLARO_LIBRARY + "\" >/dev/null").c_str()) != 0) {
    state.SkipWithError("registration failed");
    return;
  }
  cullaro::SetEngineHostFolder(fs::path(CULLARO_LIBRARY).parent_path().string());
  auto scanner = cullaro::CreateScanner();
  const std::u16string sentence =
      u"The committee has decided that the annual report on solar panel installations will be published at the "
      u"end of the year, and their findings were clear to everyone involved. ";
  // Repeating the sentence and then cutting it to exactly 4096 code units matches the guess's own
  // limit, so every unit of the text is scanned.
  std::u16string text;
  while (text.size() < 4096) text += sentence;
  text.resize(4096);
  for (auto _ : state) {
    std::int32_t lang = -1;
    comlite::Check(scanner->DetectLanguage(text, &lang));
    benchmark::DoNotOptimize(lang);
  }
  // The object is released before the folder is emptied.
  scanner.Reset();
  // Every guess leaves its result file behind; drop them between runs.
  fs::remove_all(root / "tmp");
  fs::create_directories(root / "tmp");
}
BENCHMARK(BM_DetectLanguage4096)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
