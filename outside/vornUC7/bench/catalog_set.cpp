/*
 * Builds evaluation sets of known alignment from compiled message catalogs and scores aligner
 * output against them. ReadCatalog decodes one catalog's tables with Word and Entry, and
 * SentencePairs keeps the one-sentence pairs that are unique on each side. LineSet and
 * RunningTextSet turn those pairs into texts, using a seeded random stream to leave lines out and
 * recording gold links by sentence number. ScoreRows reads each row's cells back into sentence
 * numbers through ReadCell, whose running positions must advance in text order. WriteSet and
 * ReadSet move a set through a folder, and ReadBitextRows recovers rows from an aligner's HTML
 * page.
 */
#include "outside/vornUC7/bench/catalog_set.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>

#include "common/text.h"
#include "common/textfile.h"
#include "outside/vornUC7/align_texts.h"

namespace vornuc7_bench {

namespace fs = std::filesystem;

namespace {

// Reads a 32-bit word at byte at in the chosen byte order, so bytes 01 02 03 04 give 0x04030201
// when little and 0x01020304 otherwise. A read past the end throws out_of_range, which ReadCatalog
// turns into an empty result.
uint32_t Word(std::string_view bytes, size_t at, bool little) {
  if (at + 4 > bytes.size()) throw std::out_of_range("catalog");
  const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
  return little ? b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24 : b(3) | b(2) << 8 | b(1) << 16 | b(0) << 24;
}

// Each table entry is 8 bytes, a length followed by an offset. The bound is summed in 64 bits so
// that a huge offset cannot wrap around and pass the check.
std::string_view Entry(std::string_view bytes, uint32_t table, uint32_t k, bool little) {
  const size_t at = static_cast<size_t>(table) + 8 * static_cast<size_t>(k);
  const uint32_t length = Word(bytes, at, little), offset = Word(bytes, at + 4, little);
  if (static_cast<uint64_t>(offset) + length > bytes.size()) throw std::out_of_range("catalog");
  return bytes.substr(offset, length);
}

bool IsSentenceMark(char16_t c) {
  return c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':' || c == u'\u2026';
}

// For example, "Cannot open the file." passes: its trailing '.' is stripped before the inner check
// and it has four words. "Done. Now exit the program" fails because of the '.' inside it.
bool OneSentence(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (c < 0x20) return false;  // one line, no TAB
  size_t body = text.size();
  while (body > 0 && IsSentenceMark(text[body - 1])) --body;
  for (size_t k = 0; k < body; ++k)
    if (IsSentenceMark(text[k])) return false;
  int words = 0;
  bool in_word = false;
  for (char16_t c : text) {
    // Both an ordinary space and a no-break space separate words, and each change from blank to
    // non-blank counts one word.
    const bool blank = c == u' ' || c == u'\u00A0';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words >= 4;
}

// A message as a sentence of running text: a capital first, a full stop last when it has no closing mark.
std::u16string AsRunningSentence(std::u16string text) {
  // A surrogate code unit is left as it is, because a lone half cannot be upper-cased.
  if (!text.empty() && !(text[0] >= 0xD800 && text[0] <= 0xDFFF)) text[0] = static_cast<char16_t>(u_toupper(text[0]));
  const char16_t last = text.back();
  if (last != u'.' && last != u'!' && last != u'?' && last != u'\u2026') text += u'.';
  return text;
}

// Whether a line of the random stream is left out: drop is a probability.
bool Dropped(std::mt19937& random, double drop) { return static_cast<double>(random() >> 8) / 16777216.0 < drop; }

// The numbers of the side's sentences that a cell holds, from *next on.
std::vector<int> ReadCell(std::u16string_view cell, const std::vector<std::u16string>& sentences, size_t& next,
                          size_t& unread) {
  std::vector<int> held;
  if (vornuc7::IsGapText(cell)) return held;
  // Peels whole sentences off the front of the cell, each followed by one blank or by the end. For
  // example, the cell "A b. C d." with next sentences "A b." and "C d." gives both numbers. On the
  // first mismatch, unread grows and next stays put, so the following cell is matched from the
  // same sentence.
  while (!cell.empty()) {
    const std::u16string* s = next < sentences.size() ? &sentences[next] : nullptr;
    if (!s || cell.substr(0, s->size()) != *s || (cell.size() > s->size() && cell[s->size()] != u' ')) {
      ++unread;
      break;
    }
    held.push_back(static_cast<int>(next++));
    cell.remove_prefix(std::min(cell.size(), s->size() + 1));
  }
  return held;
}

std::u16string Unescaped(std::u16string_view text) {
  std::u16string out;
  for (size_t k = 0; k < text.size(); ++k) {
    bool replaced = false;
    // Only these three entities are decoded; any other '&' sequence is copied unchanged.
    for (auto [entity, c] : {std::pair{std::u16string_view(u"&amp;"), u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}}) {
      if (text.substr(k, entity.size()) == entity) {
        out += c;
        k += entity.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[k];
  }
  return out;
}

void WriteUtf8Lines(const fs::path& path, const std::vector<std::u16string>& lines) {
  std::string bytes;
  for (const std::u16string& line : lines) bytes += common::Utf16ToUtf8(line) + "\n";
  common::WriteFileBytes(path, bytes);
}

std::vector<std::u16string> ReadLines(const fs::path& path) {
  std::string bytes;
  if (!common::ReadFileBytes(path, bytes)) throw std::runtime_error("cannot read " + path.string());
  return common::SplitLines(common::DecodeTextBytes(bytes));
}

}  // namespace

std::vector<MessagePair> ReadCatalog(const fs::path& path) {
  std::vector<MessagePair> pairs;
  std::string bytes;
  // A catalog's header is 28 bytes, so a shorter file cannot be one. The first word must match the
  // catalog mark in one of the two byte orders, and that order is then used for every later word.
  if (!common::ReadFileBytes(path, bytes) || bytes.size() < 28) return pairs;
  const std::string_view b(bytes);
  bool little = true;
  if (Word(b, 0, true) != 0x950412DEu) {
    if (Word(b, 0, false) != 0x950412DEu) return pairs;
    little = false;
  }
  try {
    const uint32_t count = Word(b, 8, little), originals = Word(b, 12, little), translations = Word(b, 16, little);
    for (uint32_t k = 0; k < count; ++k) {
      const std::string_view id = Entry(b, originals, k, little), text = Entry(b, translations, k, little);
      // An empty id is the header entry. An id holding '\0' carries plural forms, and one holding
      // '\x04' carries a context; all of these, and any text that is not valid UTF-8, are skipped.
      if (id.empty() || id.find('\0') != std::string_view::npos || id.find('\x04') != std::string_view::npos ||
          text.find('\0') != std::string_view::npos || !common::IsValidUtf8(id) || !common::IsValidUtf8(text))
        continue;
      pairs.push_back({common::Utf8ToUtf16(id), common::Utf8ToUtf16(text)});
    }
  } catch (const std::out_of_range&) {
    // One table entry out of bounds discards even the pairs already read, so a damaged catalog
    // gives nothing.
    pairs.clear();
  }
  return pairs;
}

std::vector<MessagePair> SentencePairs(const fs::path& folder) {
  std::vector<fs::path> catalogs;
  std::error_code ec;
  // The error code makes a missing folder yield no files instead of throwing. Sorting the paths
  // keeps the order the same on every run.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".mo") catalogs.push_back(e.path());
  std::sort(catalogs.begin(), catalogs.end());
  std::vector<MessagePair> pairs;
  std::set<std::u16string> sources, targets;
  for (const fs::path& catalog : catalogs) {
    for (MessagePair& p : ReadCatalog(catalog)) {
      p.source = common::Trim(p.source);
      p.target = common::Trim(p.target);
      if (!OneSentence(p.source) || !OneSentence(p.target)) continue;
      // The seen sets span all catalogs, and a repeat on either side drops the whole pair.
      // Otherwise one sentence could stand for two gold links.
      if (sources.count(p.source) || targets.count(p.target)) continue;
      sources.insert(p.source);
      targets.insert(p.target);
      pairs.push_back(std::move(p));
    }
  }
  return pairs;
}

EvalSet LineSet(const std::vector<MessagePair>& pairs, double drop, uint32_t seed) {
  std::mt19937 random(seed);
  EvalSet set;
  for (const MessagePair& p : pairs) {
    // There are always two draws per pair, source then target, so a given seed reproduces the same
    // set. Each gold link uses the line counts taken before the push, which are the numbers of the
    // lines about to be added.
    const bool source = !Dropped(random, drop), target = !Dropped(random, drop);
    if (source && target)
      set.gold.emplace_back(static_cast<int>(set.source_lines.size()), static_cast<int>(set.target_lines.size()));
    if (source) set.source_lines.push_back(p.source);
    if (target) set.target_lines.push_back(p.target);
  }
  set.source_sentences = set.source_lines;
  set.target_sentences = set.target_lines;
  return set;
}

EvalSet RunningTextSet(const std::vector<MessagePair>& pairs, double drop, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> paragraph(2, 5);
  EvalSet set;
  // Only messages that begin with a letter on both sides: one that begins with "%s" or "--" cannot be told from
  // the end of the sentence before it.
  std::vector<const MessagePair*> kept;
  for (const MessagePair& p : pairs)
    if (u_isalpha(p.source[0]) && u_isalpha(p.target[0])) kept.push_back(&p);
  size_t k = 0;
  while (k < kept.size()) {
    // The paragraph length is drawn once and applies to both sides. A side that keeps none of a
    // paragraph's sentences adds no line, so the two sides can end up with different line counts.
    const size_t end = std::min(kept.size(), k + static_cast<size_t>(paragraph(random)));
    std::u16string source, target;
    for (; k < end; ++k) {
      const bool s = !Dropped(random, drop), t = !Dropped(random, drop);
      if (s && t)
        set.gold.emplace_back(static_cast<int>(set.source_sentences.size()),
                              static_cast<int>(set.target_sentences.size()));
      for (auto [keep, text, paragraph_text, sentences] :
           {std::tuple{s, &kept[k]->source, &source, &set.source_sentences},
            std::tuple{t, &kept[k]->target, &target, &set.target_sentences}}) {
        if (!keep) continue;
        sentences->push_back(AsRunningSentence(*text));
        *paragraph_text += (paragraph_text->empty() ? u"" : u" ") + sentences->back();
      }
    }
    if (!source.empty()) set.source_lines.push_back(std::move(source));
    if (!target.empty()) set.target_lines.push_back(std::move(target));
  }
  return set;
}

Score ScoreRows(const EvalSet& set, const std::vector<common::BitextRow>& rows) {
  Score score;
  score.gold = set.gold.size();
  const std::set<std::pair<int, int>> gold(set.gold.begin(), set.gold.end());
  size_t next_source = 0, next_target = 0;
  for (const common::BitextRow& row : rows) {
    // The counts are saved before the row is read. Any link of this row that is not gold makes the
    // two increments differ, and that marks the row as wrong.
    const size_t right = score.right, links = score.links;
    const std::vector<int> s = ReadCell(row.source, set.source_sentences, next_source, score.unread);
    const std::vector<int> t = ReadCell(row.target, set.target_sentences, next_target, score.unread);
    // A row with sentences on only one side adds to unpaired and, since one loop is empty, no
    // links.
    if (s.empty() || t.empty()) score.unpaired += s.size() + t.size();
    for (int a : s)
      for (int b : t) {
        ++score.links;
        score.right += gold.count({a, b});
      }
    if (score.links - links != score.right - right) score.wrong_rows.push_back(static_cast<size_t>(&row - rows.data()));
  }
  // Whatever follows the last matched sentence on each side was held by no cell, including
  // sentences cut off after an unread cell.
  score.missing = set.source_sentences.size() - next_source + set.target_sentences.size() - next_target;
  return score;
}

std::vector<common::BitextRow> ReadBitextRows(const fs::path& page) {
  const std::vector<std::u16string> lines = ReadLines(page);
  std::vector<common::BitextRow> rows;
  for (size_t k = 0; k + 4 < lines.size(); ++k) {
    // A row spans five lines: the source cell opening, the source text ending in <BR>, one line
    // between, the target cell opening, and the target text ending in <BR>.
    if (lines[k] != u"<TR><TD WIDTH=\"50%\">" || lines[k + 3] != u"<TD WIDTH=\"50%\">") continue;
    const std::u16string_view source = lines[k + 1], target = lines[k + 4];
    const std::u16string_view br = u"<BR>";
    if (source.size() < br.size() || source.substr(source.size() - br.size()) != br) continue;  // the heading
    if (target.size() < br.size() || target.substr(target.size() - br.size()) != br) continue;
    rows.push_back({Unescaped(source.substr(0, source.size() - br.size())),
                    Unescaped(target.substr(0, target.size() - br.size()))});
  }
  return rows;
}

void WriteSet(const EvalSet& set, const fs::path& folder) {
  fs::create_directories(folder);
  common::WriteUtf16LeLines(folder / "srce.txt", set.source_lines);
  common::WriteUtf16LeLines(folder / "trgt.txt", set.target_lines);
  WriteUtf8Lines(folder / "srce.utf8.txt", set.source_lines);
  WriteUtf8Lines(folder / "trgt.utf8.txt", set.target_lines);
  WriteUtf8Lines(folder / "source_sentences.txt", set.source_sentences);
  WriteUtf8Lines(folder / "target_sentences.txt", set.target_sentences);
  std::string gold;
  for (auto [s, t] : set.gold) gold += std::to_string(s) + "\t" + std::to_string(t) + "\n";
  common::WriteFileBytes(folder / "gold.tsv", gold);
}

EvalSet ReadSet(const fs::path& folder) {
  EvalSet set;
  // The texts are decoded by DecodeTextBytes, which reads the UTF-16 files WriteSet wrote.
  set.source_lines = ReadLines(folder / "srce.txt");
  set.target_lines = ReadLines(folder / "trgt.txt");
  set.source_sentences = ReadLines(folder / "source_sentences.txt");
  set.target_sentences = ReadLines(folder / "target_sentences.txt");
  std::ifstream gold(folder / "gold.tsv");
  int s = 0, t = 0;
  while (gold >> s >> t) set.gold.emplace_back(s, t);
  return set;
}

}  // namespace vornuc7_bench
