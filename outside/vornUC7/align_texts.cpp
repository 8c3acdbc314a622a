#include "outside/vornUC7/align_texts.h"

#include <unicode/uchar.h>

#include <algorithm>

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
    // Placeholders such as "%s" are kept whole; other words lose the punctuation around them.
    bool placeholder = false;
    for (size_t c = start; c + 1 < end; ++c) placeholder = placeholder || sentence[c] == u'%';
    if (!placeholder) {
      while (start < end && !u_isalnum(sentence[start])) ++start;
      while (end > start && !u_isalnum(sentence[end - 1])) --end;
    }
    if (end <= start) continue;
    std::u16string_view word = sentence.substr(start, end - start);
    // Short words count when they read the same in any language: numbers, acronyms, placeholders.
    bool digit = false, lower = false;
    for (char16_t c : word) {
      digit = digit || (c >= u'0' && c <= u'9');
      lower = lower || u_islower(c);
    }
    const bool acronym = !lower && word.size() >= 2;
    if (word.size() < static_cast<size_t>(std::max(min_word, 0)) && !digit && !acronym && !placeholder) continue;
    std::string bytes;
    bool latin1 = true;
    for (size_t c = 0; c < word.size() && bytes.size() < 4; ++c) {
      if (word[c] > 0xFF) { latin1 = false; break; }
      bytes += static_cast<char>(word[c]);
    }
    if (latin1) keys.push_back(tandal::CognateKey(bytes));
  }
  // Sorted once at the end: inserting each key in order would cost the square of a long sentence's key count.
  std::sort(keys.begin(), keys.end());
  return keys;
}

namespace {

// What the aligner's core needs of a unit of text: its length in characters and its cognate keys.
struct Unit {
  int64_t length = 0;
  tandal::KeySet keys;
};

Unit SentenceUnit(const std::u16string& sentence, int min_word) {
  return {static_cast<int64_t>(sentence.size()), SentenceKeys(sentence, min_word)};
}

tandal::Sequence MakeSequence(const std::vector<Unit>& units, const tandal::Settings& settings) {
  tandal::Sequence seq;
  seq.items.resize(units.size());
  for (size_t k = 0; k < units.size(); ++k) {
    tandal::SeqItem& item = seq.items[k];
    item.id = std::to_string(k);
    item.length = static_cast<int32_t>(std::min<int64_t>(units[k].length, 0x7FFFFFFF));
    item.keys = units[k].keys;
  }
  tandal::MergeSubSequences(seq, settings);
  return seq;
}

std::vector<SentenceCouple> AlignUnits(const std::vector<Unit>& source, const std::vector<Unit>& target,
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
    // Nothing to pair (or no chain found): every unit stands alone, none is lost.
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

}  // namespace

std::vector<SentenceCouple> AlignSentences(const std::vector<std::u16string>& source,
                                           const std::vector<std::u16string>& target,
                                           const tandal::Settings& settings) {
  std::vector<Unit> a, b;
  for (const std::u16string& s : source) a.push_back(SentenceUnit(s, settings.min_word));
  for (const std::u16string& s : target) b.push_back(SentenceUnit(s, settings.min_word));
  return AlignUnits(a, b, settings);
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

namespace vornuc7 {

std::vector<BitextRow> AlignTexts(const std::vector<std::u16string>& source_lines,
                                  const std::vector<std::u16string>& target_lines, const tandal::Settings& settings) {
  // Paragraphs with at least one sentence; a paragraph unit spans its sentences and the blanks between them.
  auto paragraphs = [&](const std::vector<std::u16string>& lines, std::vector<std::vector<std::u16string>>& out,
                        std::vector<Unit>& units) {
    for (const std::u16string& line : lines) {
      std::vector<std::u16string> sentences = SplitSentences(line);
      if (sentences.empty()) continue;
      // The keys of all sentences are gathered, then sorted once: merging them into the paragraph's set sentence
      // by sentence would copy that growing set for every sentence.
      Unit unit;
      for (const std::u16string& s : sentences) {
        Unit u = SentenceUnit(s, settings.min_word);
        unit.length += u.length + (unit.length > 0 ? 1 : 0);
        unit.keys.insert(unit.keys.end(), u.keys.begin(), u.keys.end());
      }
      std::sort(unit.keys.begin(), unit.keys.end());
      out.push_back(std::move(sentences));
      units.push_back(std::move(unit));
    }
  };
  std::vector<std::vector<std::u16string>> source, target;
  std::vector<Unit> source_units, target_units;
  paragraphs(source_lines, source, source_units);
  paragraphs(target_lines, target, target_units);

  // Paragraphs rarely drift far from each other: a narrower beam keeps their alignment (whose units carry many
  // keys) fast.
  tandal::Settings paragraph_settings = settings;
  paragraph_settings.nbest = std::max(1, settings.nbest / 2);
  paragraph_settings.margin = std::max(1, settings.margin / 2);
  // A paragraph left without partner (the paragraph structures of the two texts differ, or a paragraph was not
  // translated) joins the block of its neighbour: the sentence alignment decides, and no sentence is forced to
  // stand alone by the paragraph alignment.
  std::vector<SentenceCouple> blocks;
  for (const SentenceCouple& p : AlignUnits(source_units, target_units, paragraph_settings)) {
    const bool one_sided = p.source_count == 0 || p.target_count == 0;
    if (!blocks.empty() && (one_sided || blocks.back().source_count == 0 || blocks.back().target_count == 0)) {
      SentenceCouple& b = blocks.back();
      if (b.source_count == 0) b.first_source = p.first_source;
      if (b.target_count == 0) b.first_target = p.first_target;
      b.source_count += p.source_count;
      b.target_count += p.target_count;
    } else {
      blocks.push_back(p);
    }
  }
  std::vector<BitextRow> rows;
  for (const SentenceCouple& p : blocks) {
    std::vector<std::u16string> s, t;
    for (int k = p.first_source; k < p.first_source + p.source_count; ++k)
      s.insert(s.end(), source[static_cast<size_t>(k)].begin(), source[static_cast<size_t>(k)].end());
    for (int k = p.first_target; k < p.first_target + p.target_count; ++k)
      t.insert(t.end(), target[static_cast<size_t>(k)].begin(), target[static_cast<size_t>(k)].end());
    for (BitextRow& row : CoupleRows(s, t, AlignSentences(s, t, settings))) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vornuc7
