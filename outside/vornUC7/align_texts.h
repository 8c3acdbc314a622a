#pragma once
// Aligns the sentences of two texts with the aligner's core and turns the couples into bitext rows.
#include <string>
#include <vector>

#include "aligner/settings.h"
#include "common/bitext_html.h"

namespace vornuc7 {

using common::BitextRow;

struct SentenceCouple {
  int first_source;
  int source_count;
  int first_target;
  int target_count;
};

// The sentences of the lines of a text (each line a paragraph), in order.
std::vector<std::u16string> TextSentences(const std::vector<std::u16string>& lines);

// The cognate candidates' keys of a sentence: words stripped of the punctuation around them, of at least
// min_word characters or else numbers, acronyms (no lower-case letter) and placeholders such as "%s" (kept
// whole), whose first four characters are Latin-1.
std::vector<uint32_t> SentenceKeys(std::u16string_view sentence, int min_word);

// Couples covering both sentence lists in order; one side may be empty (every sentence of the other side then
// stands alone).
std::vector<SentenceCouple> AlignSentences(const std::vector<std::u16string>& source,
                                           const std::vector<std::u16string>& target,
                                           const tandal::Settings& settings);

// One row per couple: the sentences of a side joined by a blank, a side without sentences empty.
std::vector<BitextRow> CoupleRows(const std::vector<std::u16string>& source, const std::vector<std::u16string>& target,
                                  const std::vector<SentenceCouple>& couples);

// The whole alignment of two texts (each line a paragraph): the paragraphs are aligned first, then the sentences
// inside each couple of paragraphs, so that a sentence missing on one side cannot shift the pairs of other
// paragraphs; a paragraph without partner joins its neighbour's couple. Gives one row per sentence couple, in
// text order.
std::vector<BitextRow> AlignTexts(const std::vector<std::u16string>& source_lines,
                                  const std::vector<std::u16string>& target_lines, const tandal::Settings& settings);

}  // namespace vornuc7
