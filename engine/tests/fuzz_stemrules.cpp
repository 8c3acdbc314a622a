// Fuzz target: any rule file either loads or fails with its conversion error, and stemming always ends.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "common/textfile.h"
#include "engine/stemmer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines =
      common::SplitLines(common::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  cullaro::TStemmer stemmer;
  try {
    stemmer.LoadRules(lines);
  } catch (const std::runtime_error&) {
    return 0;  // a line without a digit fails the whole file
  }
  for (const char16_t* w : {u"ponies", u"processes", u"données", u"a", u"", u"Panels", u"ssssssss"})
    (void)stemmer.Stem(w);
  for (const auto& line : lines) (void)stemmer.Stem(line);
  return 0;
}
