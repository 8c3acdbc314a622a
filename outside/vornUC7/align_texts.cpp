#include "outside/vornUC7/align_texts.h"

#include <unicode/uchar.h>

#include "aligner/cost.h"
#include "aligner/search.h"
#include "aligner/sequence.h"
#include "common/text.h"
#include "outside/vornUC7/sentences.h"

namespace vornuc7 {

std::vector<std::u16string> TextSentences(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> sentences;
  for (const std::u16string& line : lines)
    for (std::u16string& s : SplitSentences(line)) sentences.push_back(std::move(s));
  return sentences;
}

std::vector<uint32_t> SentenceKeys(std::u16string_view sentence, int min_word) {
  std::vector<uint32_t> keys;
  size_t k = 0;
  while (k < sentence.size()) {
    while (k < sentence.size() && sentence[k] <= 0x20) ++k;
    size_t start = k;
    while (k < sentence.size() && sentence[k] > 0x20) ++k;
    size_t end = k;
    while (start < end && !u_isalnum(sentence[start])) ++start;
    while (end > start && !u_isalnum(sentence[end - 1])) --end;
    if (end <= start || end - start < static_cast<size_t>(std::max(min_word, 0))) continue;
    std::string bytes;
    bool latin1 = true;
    for (size_t c = start; c < end && bytes.size() < 4; ++c) {
      if (sentence[c] > 0xFF) { latin1 = false; break; }
      bytes += static_cast<char>(sentence[c]);
    }
    if (latin1) tandal::InsertKey(keys, tandal::CognateKey(bytes));
  }
  return keys;
}

namespace {

tandal::Sequence MakeSequence(const std::vector<std::u16string>& sentences, const tandal::Settings& settings) {
  tandal::Sequence seq;
  seq.items.resize(sentences.size());
  for (size_t k = 0; k < sentences.size(); ++k) {
    tandal::SeqItem& item = seq.items[k];
    item.id = std::to_string(k);
    item.length = static_cast<int32_t>(std::min<size_t>(sentences[k].size(), 0x7FFFFFFF));
    item.keys = SentenceKeys(sentences[k], settings.min_word);
  }
  tandal::MergeSubSequences(seq, settings);
  return seq;
}

}  // namespace

std::vector<SentenceCouple> AlignSentences(const std::vector<std::u16string>& source,
                                           const std::vector<std::u16string>& target,
                                           const tandal::Settings& settings) {
  std::vector<SentenceCouple> couples;
  tandal::Alignment alignment;
  if (!source.empty() && !target.empty()) {
    tandal::Sequence seq1 = MakeSequence(source, settings);
    tandal::Sequence seq2 = MakeSequence(target, settings);
    tandal::CostModel model(settings, nullptr);
    tandal::AlignSegment(seq1, seq2, settings, model, alignment, nullptr);
  }
  if (alignment.links.empty()) {
    // Nothing to pair (or no chain found): every sentence stands alone, none is lost.
    for (size_t k = 0; k < source.size(); ++k) couples.push_back({static_cast<int>(k), 1, 0, 0});
    for (size_t k = 0; k < target.size(); ++k) couples.push_back({0, 0, static_cast<int>(k), 1});
    return couples;
  }
  for (const tandal::Link& link : alignment.links) {
    const tandal::CoupleType& type = tandal::Couple(link.type);
    couples.push_back({link.first1, type.a, link.first2, type.b});
  }
  return couples;
}

std::vector<BitextRow> CoupleRows(const std::vector<std::u16string>& source, const std::vector<std::u16string>& target,
                                  const std::vector<SentenceCouple>& couples) {
  auto join = [](const std::vector<std::u16string>& sentences, int first, int count) {
    std::u16string text;
    for (int k = first; k < first + count; ++k) {
      if (k > first) text += u' ';
      text += sentences[static_cast<size_t>(k)];
    }
    return text;
  };
  std::vector<BitextRow> rows;
  rows.reserve(couples.size());
  for (const SentenceCouple& c : couples)
    rows.push_back({join(source, c.first_source, c.source_count), join(target, c.first_target, c.target_count)});
  return rows;
}

}  // namespace vornuc7
