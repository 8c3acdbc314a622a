#pragma once
// Cuts a paragraph into sentences.
#include <string>
#include <string_view>
#include <vector>

namespace vornuc7 {

// A sentence ends at ".", "!", "?" or an ellipsis (with closing quotes or brackets after it) that is followed by
// white space and a capital letter or a digit (opening quotes or brackets may come first). A full stop does not
// end a sentence after a known abbreviation, a single letter (an initial), a word holding a full stop already
// ("e.g.", "U.S."), or a number that opens the sentence ("1. Introduction"). A paragraph without a sentence
// end is one sentence. Sentences are trimmed; empty ones are dropped.
std::vector<std::u16string> SplitSentences(std::u16string_view paragraph);

}  // namespace vornuc7
