// Fuzz target: any stop-list file loads without a crash, and every entry it keeps is found by Lookup.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/textfile.h"
#include "engine/stop_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines =
      common::SplitLines(common::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  for (int32_t language : {0, 1, 99}) {
    cullaro::TStopList list(u"unused");
    list.LoadFromLines(lines, language);
    for (size_t i = 0; i < list.Count(); ++i) {
      const auto& e = list.Entry(i);
      if (e.language != language || list.Lookup(e.word) == cullaro::kStopAbsent) std::abort();
      if (i > 0 && cullaro::TStopList::CompareStopWords(e, list.Entry(i - 1))) std::abort();
    }
  }
  return 0;
}
