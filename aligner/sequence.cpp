/*
 * Reads a sequence file one segment at a time. LineReader splits raw bytes into lines,
 * ParseItemLine turns each line into an item with an identifier, a length and a sorted set of
 * four-byte cognate keys, and ReadSegment collects items until it meets a line shorter than two
 * bytes. MergeSubSequences must run on the finished segment: it fills each item's two- and
 * three-item key spans and the 64-bit prefix sums of lengths and key counts, so sums over any run
 * of items can be read without rescanning. Key sets stay sorted with duplicates kept, and both
 * InsertKey and MergeKeySets preserve that.
 */
#include "aligner/sequence.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace tandal {

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

unsigned char LowerLatin1(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

// Folds accented Latin-1 letters to their plain ASCII letter, so accented and unaccented spellings
// of a word can give the same cognate key; bytes outside these ranges pass through unchanged.
unsigned char FoldAccent(unsigned char c) {
  if (c >= 0xC0 && c <= 0xC5) return 'A';
  if (c >= 0xE0 && c <= 0xE5) return 'a';
  if (c == 0xC7) return 'C';
  if (c == 0xE7) return 'c';
  if (c >= 0xC8 && c <= 0xCB) return 'E';
  if (c >= 0xE8 && c <= 0xEB) return 'e';
  if (c >= 0xCC && c <= 0xCF) return 'I';
  if (c >= 0xEC && c <= 0xEF) return 'i';
  if (c == 0xD1) return 'N';
  if (c == 0xF1) return 'n';
  if (c >= 0xD2 && c <= 0xD6) return 'O';
  if (c >= 0xF2 && c <= 0xF6) return 'o';
  if (c >= 0xD9 && c <= 0xDC) return 'U';
  if (c >= 0xF9 && c <= 0xFC) return 'u';
  if (c == 0xDD) return 'Y';
  if (c == 0xFD) return 'y';
  return c;
}

}  // namespace

int LineReader::Next() {
  // Once a read has thrown, every later call reports end of input without touching the buffer
  // again, so ReadLine returns false from then on.
  if (failed_) return std::char_traits<char>::eof();
  try {
    return in_->sbumpc();
  } catch (const std::exception&) {
    failed_ = true;  // the stream buffer reports read errors by throwing
    return std::char_traits<char>::eof();
  }
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  int c = Next();
  // Only a read that meets end of input straight away returns false; an empty line still returns
  // true with an empty string.
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof()) {
    if (c == '\n') {
      // Only one CR right before the LF is dropped; a CR at end of file or before a NUL stays in
      // the line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // The NUL itself is not stored, and the byte after it starts the next line.
    if (c == 0) return true;
    line.push_back(static_cast<char>(c));
    c = Next();
  }
  return true;
}

// Packs the first four bytes, lowered and folded, into one word, byte k at bits 8k to 8k+7;
// shorter tokens leave the high bytes zero. Example: "Parlement" and "parlementaire" both give 'p'
// | 'a'<<8 | 'r'<<16 | 'l'<<24.
uint32_t CognateKey(std::string_view token) {
  uint32_t key = 0;
  for (size_t k = 0; k < 4 && k < token.size(); ++k) {
    unsigned char c = FoldAccent(LowerLatin1(static_cast<unsigned char>(token[k])));
    key |= static_cast<uint32_t>(c) << (8 * k);
  }
  return key;
}

// upper_bound puts the key after its equals, so the set stays sorted with duplicates kept; each
// insert shifts the tail, linear in the set size.
void InsertKey(KeySet& set, uint32_t key) { set.insert(std::upper_bound(set.begin(), set.end(), key), key); }

// Both inputs must already be sorted; the result holds a.size() + b.size() keys, duplicates
// included.
KeySet MergeKeySets(const KeySet& a, const KeySet& b) {
  KeySet out;
  out.reserve(a.size() + b.size());
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));  // stable: a's first
  return out;
}

bool IsBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return IsSpace(static_cast<unsigned char>(c)); });
}

bool ParseItemLine(std::string_view line, int min_word, SeqItem& item) {
  size_t p = 0;
  const size_t n = line.size();
  auto space = [&](size_t k) { return IsSpace(static_cast<unsigned char>(line[k])); };
  while (p < n && space(p)) ++p;
  size_t id_start = p;
  while (p < n && !space(p)) ++p;
  if (p == id_start) return false;
  std::string_view id = line.substr(id_start, p - id_start);
  while (p < n && space(p)) ++p;
  // The length: an optionally signed decimal integer that fits in 32 bits.
  bool negative = false;
  if (p < n && (line[p] == '+' || line[p] == '-')) negative = line[p++] == '-';
  size_t digits = p;
  int64_t value = 0;
  bool overflow = false;
  while (p < n && line[p] >= '0' && line[p] <= '9') {
    if (!overflow) {
      value = value * 10 + (line[p] - '0');
      // Accumulation stops once the value passes INT_MAX + 1, so the int64 cannot overflow on long
      // digit runs; INT_MAX + 1 itself is allowed because "-2147483648" negates to INT_MIN.
      if (value > static_cast<int64_t>(INT_MAX) + 1) overflow = true;
    }
    ++p;
  }
  // A bare sign, or a length not separated from the identifier by whitespace, has no digits here
  // and fails.
  if (p == digits) return false;
  if (negative) value = -value;
  if (overflow || value > INT_MAX || value < INT_MIN) return false;

  // Nothing in item is written before this point, so a rejected line leaves item as it was.
  item.id.assign(id);
  item.length = static_cast<int32_t>(value);
  item.keys.clear();
  item.span2.clear();
  item.span3.clear();
  item.spans = 0;
  while (p < n) {
    while (p < n && space(p)) ++p;
    size_t start = p;
    while (p < n && !space(p)) ++p;
    // Words shorter than min_word bytes give no key, and a negative min_word counts as 0. The p >
    // start test skips the empty run left by trailing whitespace. With the default of 4, "Canada"
    // gives a key and "de" does not.
    if (p > start && p - start >= static_cast<size_t>(std::max(min_word, 0)))
      InsertKey(item.keys, CognateKey(line.substr(start, p - start)));
  }
  return true;
}

void MergeSubSequences(Sequence& seq, const Settings& settings) {
  const bool verbose = settings.verbosity >= 1;
  if (verbose) std::fputs("merging sub-sequences: ", settings.log);
  const int count = seq.size();
  for (int i = 0; i < count; ++i) {
    if (verbose && i % 1000 == 0) std::fprintf(settings.log, "%d ", i);
    SeqItem& item = seq.items[static_cast<size_t>(i)];
    // The last item gets 1 span and the one before it 2, so neither span reads past the end. span2
    // is built first because span3 is merged from it.
    item.spans = std::min(3, count - i);
    item.span2.clear();
    item.span3.clear();
    if (item.spans >= 2) item.span2 = MergeKeySets(item.keys, seq.items[static_cast<size_t>(i) + 1].keys);
    if (item.spans >= 3) item.span3 = MergeKeySets(item.span2, seq.items[static_cast<size_t>(i) + 2].keys);
  }
  // Entry k holds the sum over items 0 to k-1, so items i to j-1 sum to prefix[j] - prefix[i]. An
  // empty segment leaves a single zero entry.
  seq.length_prefix.assign(static_cast<size_t>(count) + 1, 0);
  seq.key_prefix.assign(static_cast<size_t>(count) + 1, 0);
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    seq.length_prefix[i + 1] = seq.length_prefix[i] + seq.items[i].length;
    seq.key_prefix[i + 1] = seq.key_prefix[i] + static_cast<int64_t>(seq.items[i].keys.size());
  }
  if (verbose) std::fputs("done.\n", settings.log);
}

bool ReadSegment(LineReader& reader, Sequence& seq, const Settings& settings) {
  const bool verbose = settings.verbosity >= 1;
  seq.Clear();
  if (verbose) std::fputs("reading sequence: ", settings.log);
  std::string line;
  SeqItem item;
  while (reader.ReadLine(line)) {
    // An empty line, or one of a single byte, ends the segment and is consumed; a blank CRLF line
    // also ends up here, since ReadLine drops its CR.
    if (line.size() < 2) break;
    if (verbose && seq.items.size() % 1000 == 0) std::fprintf(settings.log, "%d ", seq.size());
    // Lines that fail to parse are skipped. Only non-blank ones are logged, so whitespace-only
    // lines of two or more bytes pass silently.
    if (!ParseItemLine(line, settings.min_word, item)) {
      if (!IsBlankLine(line)) {
        std::fputs("Bizarre line: ", settings.log);
        std::fwrite(line.data(), 1, line.size(), settings.log);
        std::fputs("\n", settings.log);
      }
      continue;
    }
    seq.items.push_back(std::move(item));
    item = SeqItem();
  }
  if (verbose) std::fputs("done.\n", settings.log);
  MergeSubSequences(seq, settings);
  // End of input also ends the segment, and MergeSubSequences still runs when the segment is
  // empty.
  return !seq.items.empty();
}

}  // namespace tandal
