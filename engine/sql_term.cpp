/*
 * Writes a scan's term lists into an SQLite result database and reads them back. Terms, their
 * positions, their forms and the ids of nested terms go to the terms, positions, lstforms and
 * deletedterms tables. Rows are written either one statement per row (AddTerm, AddOccurrence) or
 * in bulk, where a whole chunk travels as one JSON array unpacked by json_each. A chunk that
 * fails, or cannot be packed, falls back to multi-row VALUES statements and then to single rows,
 * so the ids reported back are only those whose own row failed. SQL text is assembled by hand, so
 * every text value has its single quotes doubled, and it is JSON-escaped as well inside bulk
 * statements. GetPosition caches one id's positions until another id is asked for or
 * RemoveNestedTerms runs.
 */
#include "engine/sql_term.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <variant>

#include "common/result_db.h"
#include "common/text.h"
#include "engine/messages.h"

namespace cullaro {
namespace {

using common::kSqliteDone;
using common::kSqliteOk;
using common::kSqliteRow;

// The digits are ASCII, so widening each char to char16_t yields the same text.
std::u16string Dec(int64_t v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

std::u16string Quoted(std::u16string_view v) { return common::SqlLiteral(v); }

// Digits are written backwards from the end of a stack buffer; 24 units hold the 19 digits and the
// sign of any int64_t. The magnitude is taken in uint64_t, so INT64_MIN negates without overflow.
// Example: -305 yields 5, 0, 3, then '-', and "-305" is appended.
void AppendDec(std::u16string& out, int64_t v) {
  char16_t buf[24];
  char16_t* end = buf + std::size(buf);
  char16_t* p = end;
  uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  // A do-loop, so that zero still yields the single digit '0'.
  do {
    *--p = static_cast<char16_t>(u'0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *--p = u'-';
  out.append(p, end);
}

// The text of a JSON string (without its quotes) inside an SQL literal: JSON's escapes for the quote, the
// backslash and the control characters, the single quote doubled for SQL, and U+0000 dropped as AppendSqlQuote
// drops it, so that the stored text is the one a VALUES list would store.
void AppendJsonText(std::u16string& out, std::u16string_view value) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  // run marks where the pending stretch of unchanged characters starts, so untouched text is
  // copied in one append.
  size_t run = 0;
  for (size_t k = 0; k < value.size(); ++k) {
    const char16_t c = value[k];
    // Only characters below U+0020, the double quote, the backslash and the single quote end a
    // run. Every other code unit, surrogates included, passes as it is.
    if (c >= 0x20 && c != u'"' && c != u'\\' && c != u'\'') continue;
    out.append(value.data() + run, k - run);
    run = k + 1;
    if (c == u'\'') {
      out += u"''";
    } else if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c != u'\0') {
      out += u"\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out.append(value.data() + run, value.size() - run);
}

// Appends the VALUES tuple "('v1', 'v2', ...)": numbers in decimal, texts with their single quotes doubled.
void AppendTuple(std::u16string& out, std::initializer_list<std::variant<int64_t, std::u16string_view>> values) {
  // Numbers are quoted as well, in the same way as the single-row inserts below.
  out += u'(';
  bool first = true;
  for (const auto& v : values) {
    out += first ? u"'" : u", '";
    first = false;
    if (const int64_t* n = std::get_if<int64_t>(&v))
      AppendDec(out, *n);
    else
      common::AppendSqlQuote(out, std::get<std::u16string_view>(v));
    out += u'\'';
  }
  out += u')';
}

// Appends the JSON string "<n> <text>" of a bulk statement.
void AppendNumberedText(std::u16string& out, int64_t n, std::u16string_view text) {
  // Example: n = 7 with the text a"b gives "7 a\"b". SQL reads 7 back with CAST and takes the text
  // after the first blank; the number contains no blank, so blanks inside the text survive.
  out += u'"';
  AppendDec(out, n);
  out += u' ';
  AppendJsonText(out, text);
  out += u'"';
}

// iLen is the term's length in UTF-16 code units.
std::u16string TermInsert(int32_t id, std::u16string_view term, int32_t frequency) {
  return u"INSERT INTO terms (id, term, frequency, iLen) VALUES ('" + Dec(id) + u"', " + Quoted(term) + u", '" +
         Dec(frequency) + u"', '" + Dec(static_cast<int64_t>(term.size())) + u"');";
}

std::u16string PositionInsert(int32_t id, int32_t pos) {
  return u"INSERT INTO positions (id, pos) VALUES ('" + Dec(id) + u"', '" + Dec(pos) + u"');";
}

std::u16string FormInsert(int32_t id, std::u16string_view form) {
  return u"INSERT INTO lstforms (id, form) VALUES ('" + Dec(id) + u"', " + Quoted(form) + u");";
}

}  // namespace

// Among rows of equal frequency, marks each row whose span from firstPos to firstPos + iLen lies
// within another's. Groups are runs of consecutive equal frequencies, so the caller's rows must
// list equal frequencies together. Example with one frequency: A (10, 5, end 15), B (12, 2, end
// 14), C (20, 3, end 23). A sets maxEnd to 15, B ends at 14 and is marked, C ends at 23 and raises
// maxEnd. The result is [1].
std::vector<size_t> FindNestedRows(const std::vector<TNestRow>& rows) {
  std::vector<size_t> marked;
  std::vector<size_t> order;
  size_t groupStart = 0;
  while (groupStart < rows.size()) {
    size_t groupEnd = groupStart + 1;
    while (groupEnd < rows.size() && rows[groupEnd].frequency == rows[groupStart].frequency) ++groupEnd;
    order.resize(groupEnd - groupStart);
    std::iota(order.begin(), order.end(), groupStart);
    // End positions are computed in 64 bits, so firstPos + iLen cannot overflow.
    auto end = [&](size_t i) { return int64_t{rows[i].firstPos} + rows[i].iLen; };
    // First position ascending, end descending, then query order: every candidate that contains another (or
    // equals it and comes first in query order) is met before it.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (rows[a].firstPos != rows[b].firstPos) return rows[a].firstPos < rows[b].firstPos;
      if (end(a) != end(b)) return end(a) > end(b);
      return a < b;
    });
    bool any = false;
    int64_t maxEnd = 0;
    for (size_t i : order) {
      // Every earlier row in this order starts no later, so an earlier end at or past this one
      // means this row is contained. Of two identical spans, only the later in query order is
      // marked.
      if (any && maxEnd >= end(i)) marked.push_back(i);
      if (!any || end(i) > maxEnd) maxEnd = end(i);
      any = true;
    }
    groupStart = groupEnd;
  }
  // Marks were collected group by group in sorted order; sorting returns them as ascending indices
  // into rows.
  std::sort(marked.begin(), marked.end());
  return marked;
}

TSQLTerm::TSQLTerm(std::string sqliteLibrary) : db_(std::move(sqliteLibrary)) {}

TSQLTerm::~TSQLTerm() { db_.CloseDatabase(); }

void TSQLTerm::Create(const std::u16string& fileName) {
  termCount_ = 0;
  // A regular file of that name is emptied where it stands instead of being deleted: the name stays taken, so
  // that no scan in another process can take it between the deletion and the creation (MakeDBName takes names by
  // creating empty files). An empty file is a new database to SQLite. Any other entry is deleted first.
  bool emptied = false;
  const std::string path = common::Utf16ToUtf8(fileName);
  // O_NOFOLLOW makes a symbolic link fail to open, so only the entry itself is examined.
  // O_NONBLOCK keeps a FIFO from blocking the open, and write access is what ftruncate needs. Any
  // failure leaves emptied false.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    emptied = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0;
    ::close(fd);
  }
  db_.OpenDatabase(fileName, !emptied);
}

namespace {
bool IsIndexStatement(std::u16string_view sql) { return sql.starts_with(u"CREATE INDEX"); }
}  // namespace

// Runs every creation statement from common::resultdb and skips the CREATE INDEX ones when
// withIndexes is false; CreateIndexes later runs exactly those. All statements run even after a
// failure.
int TSQLTerm::CreateTables(bool withIndexes) {
  int result = kSqliteOk;
  for (std::u16string_view sql : common::resultdb::CreateStatements()) {
    if (!withIndexes && IsIndexStatement(sql)) continue;
    int rc = db_.ExecStatement(std::u16string(sql));
    // Only the first failing code is kept and returned.
    if (rc != kSqliteOk && result == kSqliteOk) result = rc;
  }
  return result;
}

int TSQLTerm::CreateIndexes() {
  int result = kSqliteOk;
  for (std::u16string_view sql : common::resultdb::CreateStatements()) {
    if (!IsIndexStatement(sql)) continue;
    int rc = db_.ExecStatement(std::u16string(sql));
    if (rc != kSqliteOk && result == kSqliteOk) result = rc;
  }
  return result;
}

// Inserts a new term with frequency 1, its first position and all its forms. It stops at the first
// failing statement and returns that code; rows already written for this term stay in place.
int TSQLTerm::AddTerm(std::u16string_view term, int32_t id, int32_t position,
                      const std::vector<std::u16string>& forms) {
  int rc = db_.ExecStatement(TermInsert(id, term, 1));
  if (rc != kSqliteOk) return rc;
  rc = db_.ExecStatement(PositionInsert(id, position));
  if (rc != kSqliteOk) return rc;
  for (const auto& form : forms) {
    rc = db_.ExecStatement(FormInsert(id, form));
    if (rc != kSqliteOk) return rc;
  }
  return kSqliteOk;
}

// Looks the term up, raises its frequency by one and records the new position, with three
// statements that are each prepared, stepped and finalized. It returns false when the term has no
// row or any prepare fails. Only the position insert's step and finalize decide a true result.
bool TSQLTerm::AddOccurrence(std::u16string_view term, int32_t position) {
  const std::u16string quoted = common::SqlQuote(term);
  sqlite3_stmt* stmt = nullptr;
  if (db_.Prepare(u"SELECT terms.frequency, terms.id FROM terms WHERE term = '" + quoted + u"';", &stmt) != kSqliteOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return false;
  }
  if (stmt == nullptr) return false;
  if (db_.Step(stmt) != kSqliteRow) {
    db_.Finalize(stmt);
    return false;
  }
  const int32_t frequency = db_.ColumnInt(stmt, 0);
  const int32_t id = db_.ColumnInt(stmt, 1);
  db_.Finalize(stmt);

  stmt = nullptr;
  // The incremented frequency is computed in 64 bits, so INT32_MAX + 1 is written as its true
  // value.
  if (db_.Prepare(
          u"UPDATE terms SET frequency = '" + Dec(int64_t{frequency} + 1) + u"' WHERE term = '" + quoted + u"';",
          &stmt) != kSqliteOk ||
      stmt == nullptr) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return false;
  }
  db_.Step(stmt);
  db_.Finalize(stmt);

  stmt = nullptr;
  if (db_.Prepare(PositionInsert(id, position), &stmt) != kSqliteOk || stmt == nullptr) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return false;
  }
  const int step = db_.Step(stmt);
  const int fin = db_.Finalize(stmt);
  return step == kSqliteDone && fin == kSqliteOk;
}

bool TSQLTerm::AddDeletedTerm(int32_t id) {
  sqlite3_stmt* stmt = nullptr;
  if (db_.Prepare(u"INSERT INTO deletedterms (id) VALUES ('" + Dec(id) + u"');", &stmt) != kSqliteOk ||
      stmt == nullptr) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return false;
  }
  db_.Step(stmt);
  db_.Finalize(stmt);
  return true;
}

bool TSQLTerm::CommitWork() {
  // The code is kept in commitResult_. With no open database, kSqliteError is recorded and SQLite
  // is not called.
  commitResult_ = db_.IsOpen() ? db_.ExecStatement(u"COMMIT;") : common::kSqliteError;
  return commitResult_ == kSqliteOk;
}

// Writes rows first to last - 1 behind head, kRowsPerStatement tuples per statement. It returns,
// in ascending order, the indices of rows that fail even when inserted alone.
std::vector<size_t> TSQLTerm::InsertRows(std::u16string_view head, size_t first, size_t last, const TupleFn& tuple) {
  std::vector<size_t> failed;
  std::u16string sql;
  for (size_t from = first; from < last; from += kRowsPerStatement) {
    const size_t to = std::min(last, from + kRowsPerStatement);
    sql.assign(head);
    for (size_t k = from; k < to; ++k) {
      if (k > from) sql += u", ";
      tuple(k, sql);
    }
    sql += u';';
    if (db_.ExecStatement(sql) == kSqliteOk) continue;
    // The statement stored nothing: store its rows one by one, to know which of them fail.
    for (size_t k = from; k < to; ++k) {
      sql.assign(head);
      tuple(k, sql);
      sql += u';';
      if (db_.ExecStatement(sql) != kSqliteOk) failed.push_back(k);
    }
  }
  return failed;
}

// Writes count rows in chunks of kRowsPerBulkStatement. select writes the chunk's head from its
// first row, and element appends one JSON array element or refuses a row it cannot encode. A
// refused or failing chunk goes whole to InsertRows with head and tuple. The returned indices are
// those that failed there as well, ascending because chunks ascend.
std::vector<size_t> TSQLTerm::InsertBulk(const SelectFn& select, const ElementFn& element, std::u16string_view head,
                                         size_t count, const TupleFn& tuple) {
  std::vector<size_t> failed;
  std::u16string sql;
  for (size_t first = 0; first < count; first += kRowsPerBulkStatement) {
    const size_t last = std::min(count, first + kRowsPerBulkStatement);
    sql.clear();
    select(first, sql);
    sql += u"json_each('[";
    bool carried = true;
    // Building stops at the first refusal; the half-built statement is never run.
    for (size_t k = first; k < last && carried; ++k) {
      if (k > first) sql += u',';
      carried = element(first, k, sql);
    }
    sql += u"]');";
    if (carried && db_.ExecStatement(sql) == kSqliteOk) continue;
    const std::vector<size_t> rowsFailed = InsertRows(head, first, last, tuple);
    failed.insert(failed.end(), rowsFailed.begin(), rowsFailed.end());
  }
  return failed;
}

// Stores positions, then forms, then terms; a failure in one table does not stop the others. Each
// id with any failed row is returned once, ascending.
std::vector<int32_t> TSQLTerm::StoreCandidates(const TCandidateRows& rows) {
  std::vector<int32_t> failed = StorePositions(rows.positions.data(), rows.positions.size());
  const std::vector<int32_t> failedForms = StoreForms(rows.forms.data(), rows.forms.size());
  failed.insert(failed.end(), failedForms.begin(), failedForms.end());
  const std::vector<int32_t> failedTerms = StoreTerms(rows.terms.data(), rows.terms.size());
  failed.insert(failed.end(), failedTerms.begin(), failedTerms.end());
  std::sort(failed.begin(), failed.end());
  failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
  return failed;
}

// The JSON texts of the bulk statements. Two non-negative 32-bit values travel as one JSON integer (high << 32 |
// low) that SQL splits again with >> and &; a text travels as a JSON string, its id (and for terms its frequency
// and length) in front of it and a blank between, which SQL takes apart with CAST (the leading integer), instr and
// substr. The ids of one terms statement follow each other, so that the row's key in the array gives its id.
std::vector<int32_t> TSQLTerm::StoreTerms(const TCandidateRows::Term* terms, size_t count) {
  // Example: a term with frequency 3 and the text "big cat" (7 units) travels as "12884901895 big
  // cat", since 3 << 32 = 12884901888, plus 7. SQL gets 3 back with >> 32 and 7 with & 4294967295,
  // and the id as key plus the chunk's first id.
  std::vector<int32_t> failed;
  for (size_t k : InsertBulk(
           [&](size_t first, std::u16string&out) {
             out += u"INSERT INTO terms (id, term, frequency, iLen) SELECT key + ";
             AppendDec(out, terms[first].id);
             out +=
                 u", substr(value, instr(value, ' ') + 1), CAST(value AS INT) >> 32, "
                 u"CAST(value AS INT) & 4294967295 FROM ";
           },
           [&](size_t first, size_t k, std::u16string&out) {
             const TCandidateRows::Term& t = terms[k];
             // A row is refused when its id breaks the consecutive run, which would make key +
             // first id wrong. It is also refused when its frequency is negative or its length
             // exceeds INT32_MAX, since either would break the packing. Refused rows still reach
             // the table through the VALUES fallback.
             if (int64_t{t.id} != int64_t{terms[first].id} + static_cast<int64_t>(k - first) || t.frequency < 0 ||
                 t.term.size() > static_cast<size_t>(INT32_MAX))
               return false;
             AppendNumberedText(out, (int64_t{t.frequency} << 32) | static_cast<int64_t>(t.term.size()), t.term);
             return true;
           },
           u"INSERT INTO terms (id, term, frequency, iLen) VALUES ", count,
           [&](size_t k, std::u16string&out) {
             AppendTuple(out,
                         {terms[k].id, terms[k].term, terms[k].frequency, static_cast<int64_t>(terms[k].term.size())});
           }))
    failed.push_back(terms[k].id);
  return failed;
}

std::vector<int32_t> TSQLTerm::StorePositions(const TCandidateRows::Position* positions, size_t count) {
  std::vector<int32_t> failed;
  for (size_t k : InsertBulk(
           [](size_t, std::u16string&out) {
             out += u"INSERT INTO positions (id, pos) SELECT value >> 32, value & 4294967295 FROM ";
           },
           [&](size_t, size_t k, std::u16string&out) {
             // Negative values would corrupt the packed integer, so such rows take the VALUES
             // path. Example: id 2, pos 40 packs to 8589934632 (2 << 32 = 8589934592, plus 40).
             if (positions[k].id < 0 || positions[k].pos < 0) return false;
             AppendDec(out, (int64_t{positions[k].id} << 32) | positions[k].pos);
             return true;
           },
           u"INSERT INTO positions (id, pos) VALUES ", count,
           [&](size_t k, std::u16string&out) {
             AppendTuple(out, {positions[k].id, positions[k].pos});
           }))
    failed.push_back(positions[k].id);
  return failed;
}

std::vector<int32_t> TSQLTerm::StoreForms(const TCandidateRows::Form* forms, size_t count) {
  std::vector<int32_t> failed;
  for (size_t k : InsertBulk(
           [](size_t, std::u16string&out) {
             out +=
                 u"INSERT INTO lstforms (id, form) SELECT CAST(value AS INT), substr(value, instr(value, ' ') + 1) "
                 u"FROM ";
           },
           [&](size_t, size_t k, std::u16string&out) {
             // Forms are never refused: a negative id is still read back correctly by CAST from
             // its leading "-".
             AppendNumberedText(out, forms[k].id, forms[k].form);
             return true;
           },
           u"INSERT INTO lstforms (id, form) VALUES ", count,
           [&](size_t k, std::u16string&out) {
             AppendTuple(out, {forms[k].id, forms[k].form});
           }))
    failed.push_back(forms[k].id);
  return failed;
}

// Reads every term row, finds each id's first position, marks nested rows with FindNestedRows and
// writes their ids to deletedterms. idCount only sizes the buffers; larger ids still grow
// firstPos. Rows with no known first position keep -1. It returns false only when the term query
// cannot be prepared.
bool TSQLTerm::RemoveNestedTerms(int32_t idCount, const std::vector<int32_t>* firstPositions) {
  std::vector<TNestRow> rows;
  rows.reserve(static_cast<size_t>(std::max(idCount, 0)));
  sqlite3_stmt* stmt = nullptr;
  if (db_.Prepare(std::u16string(common::resultdb::kSelectTermsForNesting), &stmt) != kSqliteOk || stmt == nullptr) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return false;
  }
  // Dropping the position cache makes the next GetPosition query afresh.
  hasCachedId_ = false;
  positionCache_.clear();
  while (db_.Step(stmt) == kSqliteRow)
    rows.push_back(TNestRow{db_.ColumnInt(stmt, 0), db_.ColumnInt(stmt, 1), db_.ColumnInt(stmt, 2), -1});
  db_.Finalize(stmt);

  // The first position of every id: from the caller, or from one pass over the positions table in insertion
  // order (the first row of an id is its first occurrence, as GetPosition(id, 0) gives it).
  std::vector<int32_t> firstPos;
  if (firstPositions == nullptr) {
    firstPos.assign(static_cast<size_t>(std::max(idCount, 0)), -1);
    db_.Query(std::u16string(common::resultdb::kSelectAllPositions), [&](sqlite3_stmt* s) {
      const int32_t id = db_.ColumnInt(s, 0);
      if (id >= 0) {
        // An id at or past idCount grows the table, with -1 meaning no position seen yet.
        if (static_cast<size_t>(id) >= firstPos.size()) firstPos.resize(static_cast<size_t>(id) + 1, -1);
        // Only the first row seen for an id is kept.
        if (firstPos[static_cast<size_t>(id)] == -1) firstPos[static_cast<size_t>(id)] = db_.ColumnInt(s, 1);
      }
      return true;
    });
    firstPositions = &firstPos;
  }
  for (auto& r : rows)
    if (r.id >= 0 && static_cast<size_t>(r.id) < firstPositions->size())
      r.firstPos = (*firstPositions)[static_cast<size_t>(r.id)];

  // The marks go in query order, each statement committed on its own (the scan's transaction has ended).
  const std::vector<size_t> marked = FindNestedRows(rows);
  const size_t failures =
      InsertBulk([](size_t, std::u16string& out) { out += u"INSERT INTO deletedterms (id) SELECT value FROM "; },
                 [&](size_t, size_t k, std::u16string& out) {
                   AppendDec(out, rows[marked[k]].id);
                   return true;
                 },
                 u"INSERT INTO deletedterms (id) VALUES ", marked.size(),
                 [&](size_t k, std::u16string& out) { AppendTuple(out, {rows[marked[k]].id}); })
          .size();
  // A message is shown once for each mark that could not be stored, even alone.
  for (size_t k = 0; k < failures; ++k) ShowMessage(u"pas bon");
  // termCount_ becomes the number of term rows read, nested ones included.
  termCount_ = static_cast<int32_t>(rows.size());
  return true;
}

// Only the first row is read; an id with no term gives an empty string.
std::u16string TSQLTerm::GetTerm(int32_t id) {
  std::u16string term;
  db_.Query(common::resultdb::SelectTermOf(id), [&](sqlite3_stmt* s) {
    term = db_.ColumnText(s, 0);
    return false;
  });
  return term;
}

// Returns -1 for an id listed in deletedterms and for an id with no term row.
int32_t TSQLTerm::GetFrequency(int32_t id) {
  bool deleted = false;
  db_.Query(common::resultdb::SelectNestedOf(id), [&](sqlite3_stmt*) {
    deleted = true;
    return false;
  });
  if (deleted) return -1;
  int32_t frequency = -1;
  db_.Query(common::resultdb::SelectFrequencyOf(id), [&](sqlite3_stmt* s) {
    frequency = db_.ColumnInt(s, 0);
    return false;
  });
  return frequency;
}

// Returns the n-th position of id in query order, or -1 when n is out of range. All positions of
// the last id asked for are cached, so reading occurrences 0, 1, 2 of one id costs a single query,
// while alternating between ids queries again each time.
int32_t TSQLTerm::GetPosition(int32_t id, int32_t n) {
  if (!hasCachedId_ || cachedId_ != id) {
    hasCachedId_ = true;
    cachedId_ = id;
    positionCache_.clear();
    db_.Query(common::resultdb::SelectPositionsOf(id), [&](sqlite3_stmt* s) {
      positionCache_.push_back(db_.ColumnInt(s, 0));
      return true;
    });
  }
  if (n < 0 || static_cast<size_t>(n) >= positionCache_.size()) return -1;
  return positionCache_[static_cast<size_t>(n)];
}

// Each form is followed by "\r\n"; an id without forms gives an empty string.
std::u16string TSQLTerm::GetForms(int32_t id) {
  std::u16string forms;
  db_.Query(common::resultdb::SelectFormsOf(id), [&](sqlite3_stmt* s) {
    forms += db_.ColumnText(s, 0);
    forms += u"\r\n";
    return true;
  });
  return forms;
}

}  // namespace cullaro
