#pragma once
// The result database of one scan: the candidate terms with their frequencies, positions and forms, and the
// nesting marks. One object and one SQLite file per scan; the file is never deleted by the engine.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/sqlite_binding.h"

namespace cullaro {

// One candidate as the nesting pass sees it, in query order (frequency descending, then length descending).
struct TNestRow {
  int32_t id = 0;
  int32_t iLen = 0;
  int32_t frequency = 0;
  int32_t firstPos = -1;  // position of the first occurrence, -1 when it has none
};

// The indexes (into rows) of the candidates that the nesting rule marks, in query order. Within a group of equal
// frequency, a candidate is marked when its first occurrence lies inside the first occurrence of another candidate
// of the group that comes earlier in query order: p(a) <= p(b) and p(b) + iLen(b) <= p(a) + iLen(a).
// Found by a sweep over each group sorted by first position, not by comparing all pairs.
std::vector<size_t> FindNestedRows(const std::vector<TNestRow>& rows);

// The rows a scan has gathered in memory, written in one go by TSQLTerm::StoreCandidates. The rows are exactly
// those that the statement-per-occurrence form writes, in the same order in every table. The texts are views: what
// they point at (the scanned text, the stems) must outlive the writing.
struct TCandidateRows {
  struct Term {
    std::u16string_view term;
    int32_t id = 0;
    int32_t frequency = 0;
  };
  struct Position {
    int32_t id = 0;
    int32_t pos = 0;
  };
  struct Form {
    int32_t id = 0;
    std::u16string_view form;
  };
  std::vector<Term> terms;          // in id order
  std::vector<Position> positions;  // in scan order
  std::vector<Form> forms;          // in the order the candidates were first met
};

class TSQLTerm {
 public:
  // sqliteLibrary: the SQLite library to load (tests load a stand-in).
  explicit TSQLTerm(std::string sqliteLibrary = common::kSqliteLibrary);
  ~TSQLTerm();  // closes the connection without committing
  TSQLTerm(const TSQLTerm&) = delete;
  TSQLTerm& operator=(const TSQLTerm&) = delete;

  // Opens a new, empty database file under that name (an existing regular file is emptied in place, any other
  // entry deleted first); term count 0.
  // Throws std::runtime_error with the binding's message ("Error: sqlite3.dll not found.", "Cannot initialize
  // sqlite functions.", "Cannot create <name>").
  void Create(const std::u16string& fileName);

  // The seven CREATE statements; 0 or the first SQLite result that is not success. Without indexes: the four
  // tables only, for a writer that fills them first and makes the indexes at the end (CreateIndexes), which is
  // much cheaper than keeping them up to date row by row.
  int CreateTables(bool withIndexes = true);
  // The three CREATE INDEX statements; 0 or the first SQLite result that is not success.
  int CreateIndexes();

  // Inserts a new candidate: its terms row (frequency 1), its first positions row and one lstforms row per form.
  // 0, or the first failing SQLite result.
  int AddTerm(std::u16string_view term, int32_t id, int32_t position, const std::vector<std::u16string>& forms);

  // One more occurrence of a stored candidate: true when the candidate was found and the position stored.
  bool AddOccurrence(std::u16string_view term, int32_t position);

  // Writes one nesting mark; false when the statement could not be prepared.
  bool AddDeletedTerm(int32_t id);

  // "COMMIT;"; true when it went through. CommitResult() then gives 0, otherwise the failing SQLite result.
  bool CommitWork();
  int CommitResult() const { return commitResult_; }

  // The nesting pass over all terms; idCount is the number of ids the scan handed out. False when the query
  // could not be prepared. Marks that cannot be stored show "pas bon".
  // firstPositions, when given, holds the first position of every id (index = id, -1 for none), as the scan knows
  // them; otherwise they are read from the positions table.
  bool RemoveNestedTerms(int32_t idCount, const std::vector<int32_t>* firstPositions = nullptr);

  // Writes gathered rows, each terms row with its final frequency: the rows that AddTerm and AddOccurrence write,
  // in the same order in every table, the same values. Up to kRowsPerBulkStatement rows go into one
  // "INSERT ... SELECT ... FROM json_each('[...]')" whose one literal carries them all (SQLite compiles a long
  // VALUES list tuple by tuple, which costs more than storing the rows); a statement that fails is run again as
  // VALUES lists of kRowsPerStatement rows, and one of those row by row. Returns the ids of the candidates of
  // which some row could not be stored, in id order.
  std::vector<int32_t> StoreCandidates(const TCandidateRows& rows);
  // The parts of StoreCandidates, for a writer that hands over rows as they come: each writes its rows in the
  // order given and returns the ids of the rows that could not be stored (in row order, possibly repeated). Rows
  // of one table must be given in their order; the tables may come in any order.
  std::vector<int32_t> StoreTerms(const TCandidateRows::Term* terms, size_t count);
  std::vector<int32_t> StorePositions(const TCandidateRows::Position* positions, size_t count);
  std::vector<int32_t> StoreForms(const TCandidateRows::Form* forms, size_t count);

  // Readers.
  std::u16string GetTerm(int32_t id);          // empty when there is no such id
  int32_t GetFrequency(int32_t id);            // -1 when nested or absent
  int32_t GetPosition(int32_t id, int32_t n);  // occurrence n (from 0); -1 when there is none
  std::u16string GetForms(int32_t id);         // every form followed by CR LF

  // Rows read by the nesting pass (0 until it has run).
  int32_t TermCount() const { return termCount_; }
  const std::u16string& FileName() const { return db_.FileName(); }
  bool IsOpen() const { return db_.IsOpen(); }
  common::TSQLiteBinding& Binding() { return db_; }

  // Rows written by one json_each statement of StoreCandidates and of the nesting pass.
  static constexpr size_t kRowsPerBulkStatement = 8192;
  // Rows written by one VALUES list when a json_each statement fails.
  static constexpr size_t kRowsPerStatement = 500;

 private:
  using TupleFn = std::function<void(size_t, std::u16string&)>;
  // Runs head + tuples of rows [first, last) (up to kRowsPerStatement a statement); a statement that fails is run
  // again row by row. Returns the indexes of the rows that could not be stored.
  // tuple(k, out) appends the VALUES tuple of row k to out.
  std::vector<size_t> InsertRows(std::u16string_view head, size_t first, size_t last, const TupleFn& tuple);
  // Writes rows [0, count) by statements of up to kRowsPerBulkStatement rows [first, last): select(first, out)
  // appends "INSERT ... SELECT ... FROM ", then "json_each('[" + elements + "]');" follows; element(first, k, out)
  // appends the JSON value of row k (single quotes doubled for SQL) and gives false when the row cannot be carried
  // that way. The rows of such a statement, and those of a statement that fails, go through
  // InsertRows(head, first, last, tuple). Returns the indexes of the rows that could not be stored.
  using SelectFn = std::function<void(size_t, std::u16string&)>;
  using ElementFn = std::function<bool(size_t, size_t, std::u16string&)>;
  std::vector<size_t> InsertBulk(const SelectFn& select, const ElementFn& element, std::u16string_view head,
                                 size_t count, const TupleFn& tuple);

  common::TSQLiteBinding db_;
  std::vector<int32_t> positionCache_;
  int32_t cachedId_ = -1;
  bool hasCachedId_ = false;
  int32_t termCount_ = 0;
  int commitResult_ = 0;
};

}  // namespace cullaro
