#pragma once
// Evaluation sets of known alignment for vornUC7, made from the message catalogs of this machine (the .mo files
// of one language, each message beside its translation), and a scorer of the bitext rows against them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/bitext_html.h"

namespace vornuc7_bench {

struct MessagePair {
  std::u16string source;
  std::u16string target;
};

// The messages of one compiled catalog (.mo, either byte order) with their translations: the header, plural
// forms, messages with a context and texts that are not valid UTF-8 are left out. A file that is not a catalog,
// or whose tables point outside it, gives none.
std::vector<MessagePair> ReadCatalog(const std::filesystem::path& path);

// The messages of every catalog of the folder, files in name order, that are one sentence each on both sides: one
// line, at least four words, no sentence punctuation (. ! ? ; : or an ellipsis) before the closing one. A text
// met twice on one side (in any catalog) is kept only the first time, so that every sentence names one pair.
std::vector<MessagePair> SentencePairs(const std::filesystem::path& folder);

// A pair of texts with their known alignment. The sentences of each side are numbered in text order; gold holds
// the (source, target) numbers of the sentences that are translations of each other.
struct EvalSet {
  std::vector<std::u16string> source_lines, target_lines;          // the texts, one paragraph per line
  std::vector<std::u16string> source_sentences, target_sentences;  // their sentences, in order
  std::vector<std::pair<int, int>> gold;
};

// One sentence a line: each message pair gives a line on each side, but the source line is left out with
// probability drop, and the target line too (independently); gold = the pairs that keep both lines.
EvalSet LineSet(const std::vector<MessagePair>& pairs, double drop, uint32_t seed);

// Running text: the same sentences (those that begin with a letter on both sides), each made to begin with a capital
// and to end with a full stop where it had no closing punctuation, two to five of them a paragraph (a paragraph of
// either side holds the sentences that side kept of the same pairs); the same leaving out as LineSet.
EvalSet RunningTextSet(const std::vector<MessagePair>& pairs, double drop, uint32_t seed);

struct Score {
  size_t gold = 0, links = 0, right = 0;  // gold links, links of the rows, links that are gold
  size_t unpaired = 0;                    // sentences in a row whose other side holds no sentence
  size_t unread = 0;                      // cells (or rests of cells) that are no sentence of the set, in order
  size_t missing = 0;                     // sentences that no cell holds
  std::vector<size_t> wrong_rows;         // the rows that hold a link that is not gold
  double Recall() const { return gold ? static_cast<double>(right) / static_cast<double>(gold) : 1.0; }
  double Precision() const { return links ? static_cast<double>(right) / static_cast<double>(links) : 1.0; }
};

// Scores bitext rows against the set: each cell is read back as the run of the side's next sentences that it
// holds (joined by one blank; a gap cell holds none); each source sentence of a row is linked with each target
// sentence of it. A cell, or the rest of one, that does not go on with the side's next sentence counts in unread
// and holds no further sentence.
Score ScoreRows(const EvalSet& set, const std::vector<common::BitextRow>& rows);

// The rows of a bitext page as vornUC7 writes it (UTF-16 with byte-order mark; cells unescaped).
std::vector<common::BitextRow> ReadBitextRows(const std::filesystem::path& page);

// Writes the set to a folder: srce.txt and trgt.txt as the workbench hands them to the aligner (UTF-16LE with
// byte-order mark, CR LF), the same texts as UTF-8 (srce.utf8.txt, trgt.utf8.txt) for other tools, the sentences
// of each side one a line (UTF-8) and gold.tsv (source number TAB target number, from 0).
void WriteSet(const EvalSet& set, const std::filesystem::path& folder);
// Reads back what WriteSet wrote (the sentences and the gold; the texts as well).
EvalSet ReadSet(const std::filesystem::path& folder);

}  // namespace vornuc7_bench
