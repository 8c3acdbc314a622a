#pragma once
// The language-detection word list ("LangDetectList.txt"): one "word|...digit" line per word, '#' comments.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cullaro {

// Goes through the list's lines in file order. For each line that is not a comment and whose word (the trimmed text
// before the first '|') occurs in the text (count gives its occurrences, or nullopt), adds the occurrences to the sum
// of the language named by the line's last character; a strictly greater sum takes the lead, so ties go to the
// language that reached the sum first. Sums exist for the codes 0 to 7; the digits 8 and 9 are ignored.
// Returns the leading language, or -1 when no word counted. Throws std::runtime_error "'<c>' is not a valid
// integer value" for a counted line whose last character is not a digit.
std::int32_t GuessFromList(const std::vector<std::u16string>& lines,
                           const std::function<std::optional<std::int32_t>(const std::u16string& word)>& count);

}  // namespace cullaro
