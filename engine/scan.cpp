#include "engine/scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "common/text.h"
#include "engine/messages.h"
#include "engine/sqlite_errors.h"
#include "engine/stemmer.h"

namespace cullaro {
namespace {

// The 63 separators of the scan (U+0092 and the digit 0 are listed twice). A quotation mark is never part of a
// word, whichever form it takes (U+201E, the low one of French and German texts, included), nor is a bullet: the
// old code page's U+0095 or its Unicode form U+2022, which PDF and word-processor lists put before their items.
constexpr char16_t kSeparators[] = {
    u' ',      u'.',      u',',      u'/',      u'?',    u';',    u':',  u'[',      u']',  u'{',      u'}',
    u'\\',     u'|',      u'=',      u'_',      u'!',    u'@',    u'#',  u'$',      u'%',  u'^',      u'&',
    u'*',      u'(',      u')',      u'`',      u'\x92', u'~',    u'\'', u'\x92',   u'"',  u'-',      u'<',
    u'>',      u'\xBB',   u'\xAB',   u'\x95',   u'\x93', u'\x94', u'+',  u'\x2019', u'\t', u'\x2013', u'\x2014',
    u'\x2018', u'\x201C', u'\x201D', u'\x201E', u'\r',   u'\n',   u'\f', u'0',      u'1',  u'2',      u'3',
    u'4',      u'5',      u'6',      u'7',      u'8',    u'9',    u'0',  u'\x2022',
};
static_assert(std::size(kSeparators) == 63);

// The 28 run-break characters (U+00B7 breaks a run only before a blank, and is handled apart). A double quotation
// mark ends a run in every form it takes: the straight one, the curly ones of the 8-bit code page and of Unicode,
// the low one and the guillemets, so that no candidate runs from inside a quotation to outside it. The Unicode
// bullet ends one too, so that items set on one line ("Home \u2022 Downloads") stay apart.
constexpr char16_t kRunBreaks[] = {u'\t',   u'\n',   u'\f',   u'\r',     u'!',      u'"',      u'(',
                                   u')',    u',',    u'.',    u':',      u';',      u'<',      u'>',
                                   u'?',    u'[',    u']',    u'{',      u'|',      u'}',      u'\x93',
                                   u'\x94', u'\xAB', u'\xBB', u'\x201C', u'\x201D', u'\x201E', u'\x2022'};
static_assert(std::size(kRunBreaks) == 28);

// Latin-1 characters are looked up in a table; the few others of the two lists are searched.
struct CharTable {
  std::array<bool, 256> separator{};
  std::array<bool, 256> runBreak{};
  std::u16string wideSeparators, wideRunBreaks;
  CharTable() {
    for (char16_t c : kSeparators) {
      if (c < 256)
        separator[c] = true;
      else if (wideSeparators.find(c) == std::u16string::npos)
        wideSeparators.push_back(c);
    }
    for (char16_t c : kRunBreaks) {
      if (c < 256)
        runBreak[c] = true;
      else
        wideRunBreaks.push_back(c);
    }
  }
};
const CharTable kTable;

bool IsRunBreak(char16_t c) {
  if (c < 256) return kTable.runBreak[c];
  return kTable.wideRunBreaks.find(c) != std::u16string::npos;
}

// The candidates met so far: an open-addressing table from a candidate's text (a piece of the scanned text) to its
// id. Ids are handed out from 0 in the order the candidates are met, so an id is also the index of its terms row.
class CandidateIndex {
 public:
  explicit CandidateIndex(std::u16string_view text, size_t expected) : text_(text) {
    size_t capacity = 1024;
    while (capacity * kMaxLoad < expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
  }

  // Frees the table; nothing can be found or added afterwards.
  void Release() {
    std::vector<Slot>().swap(slots_);
    count_ = 0;
  }

  // The id of the candidate at [start, start + length) of the text; when it is new, it gets newId and added is set.
  int32_t FindOrAdd(uint32_t start, uint32_t length, int32_t newId, bool& added) {
    const std::u16string_view key = text_.substr(start, length);
    const uint32_t hash = static_cast<uint32_t>(Hash(key) >> 32);
    size_t mask = slots_.size() - 1;
    for (size_t k = static_cast<size_t>(hash) & mask;; k = (k + 1) & mask) {
      Slot& slot = slots_[k];
      if (slot.id < 0) {
        added = true;
        slot = Slot{hash, start, length, newId};
        if (static_cast<double>(++count_) > static_cast<double>(slots_.size()) * kMaxLoad) Grow();
        return newId;
      }
      if (slot.hash == hash && slot.length == length && text_.substr(slot.start, length) == key) {
        added = false;
        return slot.id;
      }
    }
  }

 private:
  // Linear probing stays short up to this share of used slots.
  static constexpr double kMaxLoad = 0.7;

  struct Slot {
    uint32_t hash = 0;  // the high half of Hash
    uint32_t start = 0;
    uint32_t length = 0;
    int32_t id = -1;
  };

  static uint64_t Hash(std::u16string_view key) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    const char16_t* p = key.data();
    size_t n = key.size();
    for (; n >= 4; n -= 4, p += 4) {
      uint64_t v;
      std::memcpy(&v, p, sizeof v);
      h = (h ^ v) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    for (; n > 0; --n, ++p) h = (h ^ *p) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id < 0) continue;
      size_t k = static_cast<size_t>(slot.hash) & mask;  // the probe start of FindOrAdd
      while (slots_[k].id >= 0) k = (k + 1) & mask;
      slots_[k] = slot;
    }
  }

  std::u16string_view text_;
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// Writes the positions and forms rows while the scan goes on: each full statement's worth of rows is written as
// soon as the scan has gathered it, on the scan's own thread (the engine starts no thread). Finish writes the rest.
class RowWriter {
 public:
  explicit RowWriter(TSQLTerm& database) : database_(database) {
    positions_.reserve(TSQLTerm::kRowsPerBulkStatement);
    forms_.reserve(TSQLTerm::kRowsPerBulkStatement);
  }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  void AddPosition(const TCandidateRows::Position& row) {
    positions_.push_back(row);
    if (positions_.size() == TSQLTerm::kRowsPerBulkStatement) FlushPositions();
  }
  void AddForm(const TCandidateRows::Form& row) {
    forms_.push_back(row);
    if (forms_.size() == TSQLTerm::kRowsPerBulkStatement) FlushForms();
  }

  // Writes what is left and gives the ids of the rows that could not be stored.
  std::vector<int32_t> Finish() {
    if (!positions_.empty()) FlushPositions();
    if (!forms_.empty()) FlushForms();
    return std::move(failed_);
  }

 private:
  void FlushPositions() {
    Keep(database_.StorePositions(positions_.data(), positions_.size()));
    positions_.clear();
  }
  void FlushForms() {
    Keep(database_.StoreForms(forms_.data(), forms_.size()));
    forms_.clear();
  }
  void Keep(const std::vector<int32_t>& failed) { failed_.insert(failed_.end(), failed.begin(), failed.end()); }

  TSQLTerm& database_;
  std::vector<TCandidateRows::Position> positions_;  // rows gathered since the last statement
  std::vector<TCandidateRows::Form> forms_;
  std::vector<int32_t> failed_;
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool NeedsMapping(std::u16string_view text) {
  for (size_t k = 0; k < text.size(); ++k) {
    const char16_t c = text[k];
    if (c == u'\0' || IsLowSurrogate(c)) return true;
    if (IsHighSurrogate(c)) {
      if (k + 1 == text.size() || !IsLowSurrogate(text[k + 1])) return true;
      ++k;
    }
  }
  return false;
}

// NUL becomes a blank, a surrogate that is not part of a pair U+FFFD; pairs stay.
void MapUnstorable(std::u16string& text) {
  for (size_t k = 0; k < text.size(); ++k) {
    char16_t& c = text[k];
    if (c == u'\0') {
      c = u' ';
    } else if (IsHighSurrogate(c) && k + 1 < text.size() && IsLowSurrogate(text[k + 1])) {
      ++k;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = u'\xFFFD';
    }
  }
}

}  // namespace

bool IsWordSeparator(char16_t c) {
  if (c < 256) return kTable.separator[c];
  return kTable.wideSeparators.find(c) != std::u16string::npos;
}

void ScanDocument(const TScanContext& ctx, TScanResult& result) {
  // Every scan writes a result database of its own, made before anything is read.
  result.words.clear();
  result.database.reset();
  result.dbName = ctx.makeDBName ? ctx.makeDBName() : std::u16string();
  auto db = std::make_unique<TSQLTerm>(ctx.sqliteLibrary);
  db->Create(result.dbName);
  // The gathered form makes the indexes once the rows are in.
  const bool direct = ctx.statementPerOccurrence;
  const int createResult = db->CreateTables(direct);
  result.database = std::move(db);
  TSQLTerm& database = *result.database;
  if (createResult != common::kSqliteOk)
    throw std::runtime_error("Cannot create tables in " + common::Utf16ToUtf8(result.dbName) + ": " +
                             SqliteErrorText(createResult));

  // The stemmer of the scanned language, with the rules found beside the stop list.
  TStemmer stemmer(ctx.language, ctx.ruleFolder);

  // What a statement cannot carry is read one for one, so that positions stay: a NUL as a blank (it would cut the
  // statement short), a lone surrogate as U+FFFD (SQLite would join it to its neighbour or drop it).
  std::u16string mapped;
  std::u16string_view text = ctx.text;
  if (NeedsMapping(text)) {
    mapped.assign(text);
    MapUnstorable(mapped);
    text = mapped;
  }
  if (text.size() >= static_cast<size_t>(INT32_MAX)) throw std::runtime_error("Text too long");

  // The phase event announces the walk; the words found so far and the candidates gathered start empty.
  std::vector<TScannerWord>& words = result.words;
  const int32_t n = static_cast<int32_t>(text.size());
  int32_t i = 1;
  int64_t runStart = -1;
  int32_t nextId = 0;
  if (ctx.firePhase) ctx.firePhase(std::u16string(kScanPhase), n, n / 10 + 1);

  const int64_t maxSize = ctx.scanMaxSize;
  const int64_t minSize = std::max<int64_t>(ctx.scanMinSize, 1);
  // The gathered rows: terms and forms point into the text and into the stems below, which outlive the writing.
  TCandidateRows rows;
  std::vector<int32_t> firstPositions;  // by id
  CandidateIndex index(text, direct ? 0 : text.size() / 6);
  if (!direct) {
    rows.terms.reserve(text.size() / 6);
    firstPositions.reserve(text.size() / 6);
  }

  // Stems are made once per distinct word text (the map's nodes stay where they are, so views of its stems hold),
  // and each content word keeps a view of its stem.
  std::unordered_map<std::u16string_view, std::u16string> stems;
  stems.reserve(1 << 16);
  std::vector<std::u16string_view> wordStems;
  auto stemOf = [&](size_t k) -> std::u16string_view {
    if (k >= wordStems.size()) wordStems.resize(words.size());
    std::u16string_view& known = wordStems[k];
    if (known.data() == nullptr) {
      const TScannerWord& word = words[k];
      const std::u16string_view wordText =
          text.substr(static_cast<size_t>(word.start - 1), static_cast<size_t>(word.end - word.start + 1));
      auto [it, added] = stems.try_emplace(wordText);
      if (added) it->second = stemmer.Stem(wordText);
      known = std::u16string_view(it->second.data(), it->second.size());
      if (known.data() == nullptr) known = std::u16string_view(u"", 0);
    }
    return known;
  };
  // Declared after the stems, which its form rows point into.
  std::optional<RowWriter> writer;
  if (!direct) writer.emplace(database);

  auto formsOf = [&](int64_t s, int64_t w) {
    std::vector<std::u16string> forms;
    for (int64_t k = s; k <= w; ++k) {
      const TScannerWord& word = words[static_cast<size_t>(k)];
      if (word.StopStart || word.StopEnd) continue;
      forms.emplace_back(stemOf(static_cast<size_t>(k)));
    }
    return forms;
  };

  // One walk over the text: each separator ends a word; a word is looked up in the stop list and stemmed, and
  // every run of words that may form a nominal group adds its candidates (one progress event per character).
  for (int32_t j = 1; j <= n; ++j) {
    if (ctx.fireProgress) ctx.fireProgress(j);
    const char16_t c = text[static_cast<size_t>(j - 1)];
    const bool separator = IsWordSeparator(c);
    if (separator || j == n) {
      const int32_t e = separator ? j - 1 : j;
      if (e >= i) {
        TScannerWord word{i, e, false, false};
        const int found =
            ctx.stopList != nullptr
                ? ctx.stopList->Lookup(text.substr(static_cast<size_t>(i - 1), static_cast<size_t>(e - i + 1)))
                : kStopAbsent;
        word.StopStart = found == kStopStartOnly || found == kStopBoth;
        word.StopEnd = found == kStopEnd || found == kStopBoth;
        words.push_back(word);
        const int64_t w = static_cast<int64_t>(words.size()) - 1;
        if (runStart < 0) runStart = w;
        if (!word.StopEnd && ctx.scanMinSize <= ctx.scanMaxSize) {
          // Lengths from the longest that fits in the run down to the shortest allowed (never below 1).
          for (int64_t L = std::min(maxSize, w - runStart + 1); L >= minSize; --L) {
            const int64_t s = w - L + 1;
            const TScannerWord& first = words[static_cast<size_t>(s)];
            if (first.StopStart) continue;
            const int32_t pos = first.start;
            const std::u16string_view candidate =
                text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(e - pos + 1));
            if (direct) {
              if (database.AddOccurrence(candidate, pos)) continue;
              if (database.AddTerm(candidate, nextId, pos, formsOf(s, w)) != common::kSqliteOk)
                ShowMessage(u"Error adding " + std::u16string(candidate));
              ++nextId;
            } else {
              bool added = false;
              const int32_t id =
                  index.FindOrAdd(static_cast<uint32_t>(pos - 1), static_cast<uint32_t>(e - pos + 1), nextId, added);
              writer->AddPosition({id, pos});
              if (!added) {
                ++rows.terms[static_cast<size_t>(id)].frequency;
                continue;
              }
              rows.terms.push_back({candidate, id, 1});
              for (int64_t k = s; k <= w; ++k) {
                const TScannerWord& word = words[static_cast<size_t>(k)];
                if (!word.StopStart && !word.StopEnd) writer->AddForm({id, stemOf(static_cast<size_t>(k))});
              }
              firstPositions.push_back(pos);
              ++nextId;
            }
          }
        }
      }
      i = j + 1;
    }
    if (j == n || IsRunBreak(c) || (c == u'\xB7' && j < n && text[static_cast<size_t>(j)] == u' ')) runStart = -1;
  }

  // The gathered terms are stored with their final frequencies, everything is committed before the caller
  // reads the file, and only then are candidates nested in a longer one of the same frequency marked.
  if (!direct) {
    std::vector<int32_t> failed = writer->Finish();
    // What only the walk needed goes before SQLite sorts the rows for the indexes and the nesting query: the
    // candidate table, and the stems (the form rows that point into them are written).
    index.Release();
    std::vector<std::u16string_view>().swap(wordStems);
    decltype(stems)().swap(stems);
    const std::vector<int32_t> failedTerms = database.StoreTerms(rows.terms.data(), rows.terms.size());
    failed.insert(failed.end(), failedTerms.begin(), failedTerms.end());
    std::sort(failed.begin(), failed.end());
    failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
    for (int32_t id : failed) ShowMessage(u"Error adding " + std::u16string(rows.terms[static_cast<size_t>(id)].term));
    const int indexResult = database.CreateIndexes();
    if (indexResult != common::kSqliteOk)
      throw std::runtime_error("Cannot create tables in " + common::Utf16ToUtf8(result.dbName) + ": " +
                               SqliteErrorText(indexResult));
  }
  if (!database.CommitWork())
    throw std::runtime_error("Cannot commit " + common::Utf16ToUtf8(result.dbName) + ": " +
                             SqliteErrorText(database.CommitResult()));
  database.RemoveNestedTerms(nextId, direct ? nullptr : &firstPositions);

  // The last progress event tells the caller the scan is complete.
  if (ctx.fireProgress) ctx.fireProgress(n + 1);
}

void TScanEvents::FirePhase(const std::u16string& description, int32_t max, int32_t step) {
  if (sink_ == nullptr) return;
  sink_->PhaseEvent(description);
  max_ = max;
  step_ = step;
}

void TScanEvents::FireProgress(int32_t meter) {
  if (sink_ == nullptr) return;
  if (meter == max_ || step_ <= 0 || meter % step_ == 0) sink_->ProgressEvent(meter, max_);
}

void TScanEvents::Attach(TScanContext& ctx) {
  ctx.firePhase = [this](const std::u16string& d, int32_t max, int32_t step) { FirePhase(d, max, step); };
  ctx.fireProgress = [this](int32_t meter) { FireProgress(meter); };
}

}  // namespace cullaro
