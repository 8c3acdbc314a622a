#pragma once
// Sequence files: items with an identifier, a length and cognate keys; segments end at a short line.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "aligner/settings.h"

namespace tandal {

using KeySet = std::vector<uint32_t>;  // sorted multiset, equal keys kept

struct SeqItem {
  std::string id;
  int32_t length = 0;
  KeySet keys;    // span 1
  KeySet span2;   // keys of this item and the next one
  KeySet span3;   // keys of this item and the next two
  int spans = 0;  // how many spans exist from this item (1 to 3)
};

struct Sequence {
  std::vector<SeqItem> items;
  // Prefix sums over the items, in 64 bits: lengths and key counts.
  std::vector<int64_t> length_prefix;
  std::vector<int64_t> key_prefix;

  int size() const { return static_cast<int>(items.size()); }
  void Clear() {
    items.clear();
    length_prefix.clear();
    key_prefix.clear();
  }
};

// Reads lines the way the sequence files are read: a line ends at LF (a CR before it is dropped), at a NUL byte
// (the next line starts after it) or at the end of the file.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in.rdbuf()) {}
  // False when the input is exhausted (or cannot be read any further: see Failed).
  bool ReadLine(std::string& line);
  // True after a read error (for example a folder opened as a file).
  bool Failed() const { return failed_; }

 private:
  int Next();
  std::streambuf* in_;
  bool failed_ = false;
};

// The four-byte cognate key of a token (Latin-1 bytes).
uint32_t CognateKey(std::string_view token);
// Inserts after the keys already equal to it.
void InsertKey(KeySet& set, uint32_t key);
KeySet MergeKeySets(const KeySet& a, const KeySet& b);

// Parses one item line; false when its identifier or length cannot be read.
bool ParseItemLine(std::string_view line, int min_word, SeqItem& item);
// True when the line holds only blanks, TABs and line ends.
bool IsBlankLine(std::string_view line);

// Builds the spans and the prefix sums of all items.
void MergeSubSequences(Sequence& seq, const Settings& settings);

// Reads the next segment into seq; true when it has at least one item.
bool ReadSegment(LineReader& reader, Sequence& seq, const Settings& settings);

}  // namespace tandal
