/*
 * Scores a detection list against word counts that the caller supplies. Each counted line adds its
 * word's occurrences to one of eight per-language sums, and the language whose sum last rose
 * strictly above the best so far is returned.
 */
#include "engine/server/lang_list.h"

#include <array>

#include "common/text.h"
#include "engine/convert.h"

namespace cullaro {

namespace {
// One sum for every code of LanguageCode (EN to RU).
constexpr int kLanguageSums = 8;
}  // namespace

std::int32_t GuessFromList(const std::vector<std::u16string>& lines,
                           const std::function<std::optional<std::int32_t>(const std::u16string& word)>& count) {
  std::array<std::int64_t, kLanguageSums> sums{};
  std::int64_t bestSum = 0;
  std::int32_t bestLanguage = -1;
  for (const std::u16string& raw : lines) {
    const std::u16string line = common::Trim(raw);
    if (line.empty() || line.front() == u'#') continue;
    const std::size_t bar = line.find(u'|');
    if (bar == std::u16string::npos) continue;  // no word: never counts
    const std::u16string word = common::Trim(std::u16string_view(line).substr(0, bar));
    const std::optional<std::int32_t> occurrences = count(word);
    if (!occurrences) continue;
    // The last character is parsed only after the word has counted, so a bad last character on an
    // uncounted line never throws. A line such as "the|xx|3" names 3.
    const std::int32_t language = StrToInt(std::u16string_view(line).substr(line.size() - 1));
    if (language < 0 || language >= kLanguageSums) continue;
    std::int64_t& sum = sums[std::size_t(language)];
    // Sums are 64-bit, so many counts near the 32-bit maximum cannot overflow them.
    sum += *occurrences;
    if (sum > bestSum) {
      bestSum = sum;
      bestLanguage = language;
    }
  }
  return bestLanguage;
}

}  // namespace cullaro
