#include "outside/vornUC7/align_texts.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "aligner/cost.h"
#include "aligner/search.h"
#include "aligner/sequence.h"
#include "common/text.h"
#include "outside/vornUC7/couple_cost.h"
#include "outside/vornUC7/sentences.h"

namespace vornuc7 {

std::u16string GapText(size_t sentence_length) {
  std::u16string gap = u"\u2014";
  while (gap.size() < sentence_length) gap += u" \u2014";
  return gap;
}

bool IsGapText(std::u16string_view cell) {
  return std::all_of(cell.begin(), cell.end(), [](char16_t c) { return c == u' ' || c == u'\u2014'; });
}

std::vector<std::u16string> TextSentences(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> sentences;
  for (const std::u16string& line : lines)
    for (std::u16string& s : SplitSentences(line)) sentences.push_back(std::move(s));
  return sentences;
}

namespace {
// A mark's key: the byte 01 in the fourth place after two empty ones, which no word's key has (no word holds a
// control character).
constexpr uint32_t kMarkKey = 0x01000000u;
}  // namespace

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
      if (word[c] > 0xFF) {
        latin1 = false;
        break;
      }
      bytes += static_cast<char>(word[c]);
    }
    if (latin1) keys.push_back(tandal::CognateKey(bytes));
  }
  // Marks that a translation keeps whatever the language: each gives a key of its own (quotes of any kind one).
  for (size_t c = 0; c < sentence.size(); ++c) {
    const char16_t ch = sentence[c];
    char16_t mark = 0;
    switch (ch) {
      case u'?':
      case u'!':
      case u':':
      case u'(':
      case u'=':
      case u'/':
      case u'#':
      case u'@':
      case u'+':
      case u'[':
      case u'<':
      case u'|':
      case u'*':
      case u'&': mark = ch; break;
      case u'"':
      case u'\u00AB':
      case u'\u00BB':
      case u'\u201C':
      case u'\u201D':
      case u'`':
      case u'\u2018': mark = u'"'; break;
      case u'\'':
      case u'\u2019':
        // An apostrophe inside a word is no quote.
        if (!(c > 0 && c + 1 < sentence.size() && u_isalpha(sentence[c - 1]) && u_isalpha(sentence[c + 1])))
          mark = u'"';
        break;
      default: break;
    }
    if (mark) keys.push_back(kMarkKey | mark);
  }
  // Sorted once at the end: inserting each key in order would cost the square of a long sentence's key count.
  std::sort(keys.begin(), keys.end());
  return keys;
}

namespace {

Unit SentenceUnit(const std::u16string& sentence, int min_word) {
  return {static_cast<int64_t>(sentence.size()), SentenceKeys(sentence, min_word)};
}

std::vector<SentenceCouple> AlignUnits(const std::vector<Unit>& source, const std::vector<Unit>& target,
                                       const tandal::Settings& settings, double ratio) {
  std::vector<SentenceCouple> couples;
  tandal::Alignment alignment;
  if (!source.empty() && !target.empty()) {
    CoupleCostModel model(source, target, ratio);
    tandal::AlignBands(static_cast<int>(source.size()), static_cast<int>(target.size()), settings, model, alignment,
                       nullptr);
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
  return AlignUnits(a, b, settings, CoupleCostModel::LengthRatio(a, b));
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
  for (const SentenceCouple& c : couples) {
    if (c.source_count > 0 && c.target_count > 0) {
      rows.push_back({join(source, c.first_source, c.source_count), join(target, c.first_target, c.target_count)});
      continue;
    }
    // Each sentence without partner has a row of its own, facing a gap: the row survives the reading of the
    // bitext, and no other sentence is paired with it.
    for (int k = c.first_source; k < c.first_source + c.source_count; ++k) {
      const std::u16string& s = source[static_cast<size_t>(k)];
      rows.push_back({s, GapText(s.size())});
    }
    for (int k = c.first_target; k < c.first_target + c.target_count; ++k) {
      const std::u16string& t = target[static_cast<size_t>(k)];
      rows.push_back({GapText(t.size()), t});
    }
  }
  return rows;
}

}  // namespace vornuc7

namespace vornuc7 {

std::vector<BitextRow> AlignTexts(const std::vector<std::u16string>& source_lines,
                                  const std::vector<std::u16string>& target_lines, const tandal::Settings& settings) {
  // The paragraphs with at least one sentence, the units of their sentences, and one unit per paragraph that
  // spans its sentences and the blanks between them.
  struct Side {
    std::vector<std::vector<std::u16string>> sentences;
    std::vector<std::vector<Unit>> sentence_units;
    std::vector<Unit> paragraph_units;
  };
  auto paragraphs = [&](const std::vector<std::u16string>& lines, Side& side) {
    for (const std::u16string& line : lines) {
      std::vector<std::u16string> sentences = SplitSentences(line);
      if (sentences.empty()) continue;
      std::vector<Unit> units;
      // The keys of all sentences are gathered, then sorted once: merging them into the paragraph's set sentence
      // by sentence would copy that growing set for every sentence.
      Unit unit;
      for (const std::u16string& s : sentences) {
        units.push_back(SentenceUnit(s, settings.min_word));
        unit.length += units.back().length + (unit.length > 0 ? 1 : 0);
        unit.keys.insert(unit.keys.end(), units.back().keys.begin(), units.back().keys.end());
      }
      std::sort(unit.keys.begin(), unit.keys.end());
      side.sentences.push_back(std::move(sentences));
      side.sentence_units.push_back(std::move(units));
      side.paragraph_units.push_back(std::move(unit));
    }
  };
  Side source, target;
  paragraphs(source_lines, source);
  paragraphs(target_lines, target);
  // One ratio of lengths for every couple: that of the whole texts.
  const double ratio = CoupleCostModel::LengthRatio(source.paragraph_units, target.paragraph_units);

  // Paragraphs rarely drift far from each other: a narrower beam keeps their alignment (whose units carry many
  // keys) fast.
  tandal::Settings paragraph_settings = settings;
  paragraph_settings.nbest = std::max(1, settings.nbest / 2);
  paragraph_settings.margin = std::max(1, settings.margin / 2);
  // A paragraph left without partner (the paragraph structures of the two texts differ, or a paragraph was not
  // translated) joins the block of its neighbour: the sentence alignment decides which of its sentences stay
  // without partner.
  std::vector<SentenceCouple> blocks;
  for (const SentenceCouple& p :
       AlignUnits(source.paragraph_units, target.paragraph_units, paragraph_settings, ratio)) {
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
  std::vector<std::u16string> s, t;
  std::vector<Unit> su, tu;
  auto gather = [](const Side& side, int first, int count, std::vector<std::u16string>& sentences,
                   std::vector<Unit>& units) {
    sentences.clear();
    units.clear();
    for (size_t k = static_cast<size_t>(first); k < static_cast<size_t>(first + count); ++k) {
      sentences.insert(sentences.end(), side.sentences[k].begin(), side.sentences[k].end());
      units.insert(units.end(), side.sentence_units[k].begin(), side.sentence_units[k].end());
    }
  };
  for (const SentenceCouple& p : blocks) {
    gather(source, p.first_source, p.source_count, s, su);
    gather(target, p.first_target, p.target_count, t, tu);
    for (BitextRow& row : CoupleRows(s, t, AlignUnits(su, tu, settings, ratio))) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vornuc7
