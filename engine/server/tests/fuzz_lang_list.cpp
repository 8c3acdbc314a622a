// Fuzz target: the language-detection word list, as DetectLanguage reads and scores it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "common/textfile.h"
#include "engine/server/lang_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = common::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::u16string> lines = common::SplitLines(text);
  try {
    const std::int32_t lang =
        cullaro::GuessFromList(lines, [](const std::u16string& word) -> std::optional<std::int32_t> {
          if (word.empty()) return std::nullopt;
          return std::int32_t(word.size() % 3 == 0 ? 0 : 0x7FFFFFFF);  // large counts must not overflow the sums
        });
    if (lang < -1 || lang > 7) __builtin_trap();
  } catch (const std::runtime_error&) {
    // a counted line without a digit at its end
  }
  return 0;
}
