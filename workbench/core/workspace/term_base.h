#pragma once
// The term base of a run: TSQLTerm, an in-memory SQLite store of TTermRecords (core/base/term_record.h) whose rows
// are versions. Status 1 is the current version of an entry, 2 a version replaced by an edit, 0 a deleted entry.
// An edit writes the changed entry under the next id; a deletion only marks the row.
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/sqlite_binding.h"
#include "workbench/core/base/entry_fields.h"

namespace twinlex {

// Every text of the record as the store keeps it: U+0000 removed, lone surrogates as U+FFFD. Readers of outside
// text apply it before they decide on a record (an entry whose source term is only U+0000 has none).
void MakeStoreSafe(TTermRecord& record);

struct TTermId {
  int Id = 0;
};

// One line of ListTerms: the source term and the id of its current version.
struct TTermLine {
  QString Term;
  TTermId Id;
};

// The states of every term with a current entry, for many lookups in a row: Of(term) answers as
// SourceTermState / TargetTermState would while the term base does not change. Source terms compare as the
// SrceTerm column does (letter case of A-Z ignored), target terms exactly.
class TTermStates {
 public:
  int Of(const QString& term) const;

 private:
  friend class TSQLTerm;
  QString Key(const QString& term) const;
  bool asciiNoCase_ = false;
  QHash<QString, int> states_;
};

class TSQLTerm {
 public:
  // Opens the database (the workbench passes ":memory:" and true) inside one open transaction.
  // Throws the binding's errors ("Error: sqlite3.dll not found.", "Cannot create <name>").
  TSQLTerm(const QString& fileName, bool recreate, const std::string& sqliteLibrary = common::kSqliteLibrary);
  virtual ~TSQLTerm();
  TSQLTerm(const TSQLTerm&) = delete;
  TSQLTerm& operator=(const TSQLTerm&) = delete;

  int CreateTables();
  int InsertTerm(const TTermRecord& record);
  // Inserts the records in order as InsertTerm does, inside one transaction; a record that cannot be stored
  // loses only itself. Returns the number of entries stored.
  int InsertTerms(const std::vector<TTermRecord>& records);
  // The record holds the edited entry under the id of its current version; on success its Id is the new one.
  // If the new version cannot be written the old row stays current and the record keeps its id.
  int UpdateTerm(TTermRecord& record);
  int DeleteTerm(int id);
  std::unique_ptr<TTermRecord> SelectTerm(int id);
  std::vector<TTermLine> ListTerms();
  // Calls onEntry with every current entry, filled as SelectTerm fills it, in the order of the SQL ORDER BY
  // clause orderBy ("SrceTerm DESC, id"); onEntry returns false to stop. Returns 0, or the failing result code
  // (a statement that cannot be prepared gives no entry).
  int ForEachCurrent(const QString& orderBy, const std::function<bool(const TTermRecord&)>& onEntry);
  int SourceTermState(const QString& term);
  int TargetTermState(const QString& term);
  // All of them at once, one statement.
  TTermStates SourceTermStates();
  TTermStates TargetTermStates();
  void CommitWork();

  int EntryCount() const { return entryCount_; }
  int NextId() const { return nextId_; }
  common::TSQLiteBinding& Binding() { return db_; }

 private:
  // Stores the record as a row with the given id through the one prepared INSERT; returns 0 or the result code.
  int InsertRow(const TTermRecord& record, int id);
  // A record from a row of "SELECT * FROM terms": id, language codes and the texts; Status stays 1.
  TTermRecord RecordFromRow(sqlite3_stmt* stmt);
  int TermState(const QString& column, const QString& term);
  TTermStates TermStates(const QString& column, bool asciiNoCase);

  common::TSQLiteBinding db_;
  common::TSQLiteStatement insert_{db_};  // prepared at the first insert, finalised before the connection closes
  std::array<std::string, kEntryFieldCount + 1>
      bound_;  // the text values of the insert, by parameter index, as bound (UTF-8)
  int nextId_ = 0;
  int entryCount_ = 0;
};

}  // namespace twinlex
