// Fuzz target: any text scans without a crash; every candidate's text stands at each of its positions.
// Input: two bytes for the sizes, then the text as UTF-16LE code units.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/text.h"
#include "engine/messages.h"
#include "engine/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scans' database lives in a folder of this process, removed with what it holds when the process ends.
  static const struct TFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("engine-fuzz-" + std::to_string(::getpid()));
    TFolder() { std::filesystem::create_directories(path); }
    ~TFolder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } work;
  const std::filesystem::path& folder = work.path;
  static cullaro::TStopList stopList = [] {
    cullaro::TStopList l(u"unused");
    l.LoadDefault(0);
    return l;
  }();
  cullaro::SetMessageHandler([](const char16_t*, void*) {}, nullptr);
  if (size < 2) return 0;
  std::u16string text;
  for (size_t i = 2; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  cullaro::TScanContext ctx;
  ctx.text = text;
  ctx.scanMinSize = static_cast<int8_t>(data[0]) % 12;
  ctx.scanMaxSize = static_cast<int8_t>(data[1]) % 12;
  ctx.stopList = &stopList;
  ctx.language = 0;
  ctx.ruleFolder = common::Utf8ToUtf16(ENGINE_SOURCE_DATA_DIR);
  ctx.makeDBName = [] { return common::Utf8ToUtf16((folder / "FAMW0.DB").string()); };
  cullaro::TScanResult result;
  cullaro::ScanDocument(ctx, result);
  int32_t previousEnd = 0;
  for (const auto& w : result.words) {
    if (w.start <= previousEnd || w.end < w.start || w.end > static_cast<int32_t>(text.size())) std::abort();
    previousEnd = w.end;
  }
  // The text as the scan reads it: NUL as a blank, a surrogate without its partner as U+FFFD; and as SQLite gives
  // it back: U+FFFE and U+FFFF as U+FFFD.
  std::u16string read = text;
  for (size_t k = 0; k < read.size(); ++k) {
    char16_t& c = read[k];
    const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && k + 1 < read.size() && read[k + 1] >= 0xDC00 && read[k + 1] <= 0xDFFF) {
      ++k;
      continue;
    }
    if (c == u'\0') c = u' ';
    if (high || low || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  }
  auto& db = *result.database;
  for (int32_t id = 0; id < db.TermCount(); ++id) {
    const std::u16string term = db.GetTerm(id);
    for (int32_t k = 0; db.GetPosition(id, k) > 0; ++k) {
      const std::u16string at = read.substr(static_cast<size_t>(db.GetPosition(id, k) - 1), term.size());
      if (at != term) {
        if (std::getenv("FUZZ_DEBUG")) {
          for (char16_t c : at) fprintf(stderr, "%04x ", c);
          fprintf(stderr, "\n");
          for (char16_t c : term) fprintf(stderr, "%04x ", c);
          fprintf(stderr, "\n");
        }
        std::abort();
      }
    }
  }
  return 0;
}
