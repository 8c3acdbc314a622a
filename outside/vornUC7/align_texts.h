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

// What faces a sentence without partner in its row: em dashes and blanks ("— — —"), at least as long as the
// sentence, so that the row passes any check of plausible lengths and the cell holds no word.
std::u16string GapText(size_t sentence_length);
// True for a cell that holds no sentence: empty, or only em dashes and blanks.
bool IsGapText(std::u16string_view cell);

// The sentences of the lines of a text (each line a paragraph), in order.
std::vector<std::u16string> TextSentences(const std::vector<std::u16string>& lines);

// The cognate candidates' keys of a sentence: words stripped of the punctuation around them, of at least
// min_word characters or else numbers, acronyms (no lower-case letter) and placeholders such as "%s" (kept
// whole), whose first four characters are Latin-1; and one key per mark that a translation keeps in any language
// (? ! : ( = / # @ + [ < | * & and quotes of every kind as one, an apostrophe inside a word excepted).
std::vector<uint32_t> SentenceKeys(std::u16string_view sentence, int min_word);

// Couples covering both sentence lists in order, by the costs of CoupleCostModel (the lengths compared at the
// ratio of the two lists); a sentence may stay without partner. One side may be empty (every sentence of the
// other side then stands alone).
std::vector<SentenceCouple> AlignSentences(const std::vector<std::u16string>& source,
                                           const std::vector<std::u16string>& target, const tandal::Settings& settings);

// One row per couple: the sentences of a side joined by a blank; each sentence of a couple without partner has a
// row of its own facing GapText, so that every row pairs what it holds and nothing else.
std::vector<BitextRow> CoupleRows(const std::vector<std::u16string>& source, const std::vector<std::u16string>& target,
                                  const std::vector<SentenceCouple>& couples);

// The whole alignment of two texts (each line a paragraph): the paragraphs are aligned first, then the sentences
// inside each couple of paragraphs, so that a sentence missing on one side cannot shift the pairs of other
// paragraphs; a paragraph without partner joins its neighbour's couple. Lengths are compared at the ratio of the
// whole texts. Gives the rows of CoupleRows, in text order: every sentence of both texts, once.
std::vector<BitextRow> AlignTexts(const std::vector<std::u16string>& source_lines,
                                  const std::vector<std::u16string>& target_lines, const tandal::Settings& settings);

}  // namespace vornuc7
