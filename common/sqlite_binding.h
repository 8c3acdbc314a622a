#pragma once
// SQLite loaded at run time: the library is opened by name and exactly seven entry points are bound.
// Every user in the process shares the one loaded library (dlopen hands back the same instance).
#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace common {

inline constexpr int kSqliteOk = 0;
inline constexpr int kSqliteError = 1;
inline constexpr int kSqliteRow = 100;
inline constexpr int kSqliteDone = 101;

inline constexpr const char* kSqliteLibrary = "libsqlite3.so.0";

// The seven entry points, in their binding order.
struct TSQLiteEntryPoints {
  int (*open)(const char* fileName, sqlite3** db) = nullptr;
  int (*close)(sqlite3* db) = nullptr;
  int (*prepare16_v2)(sqlite3* db, const void* sql, int bytes, sqlite3_stmt** stmt, const void** tail) = nullptr;
  int (*step)(sqlite3_stmt* stmt) = nullptr;
  int (*finalize)(sqlite3_stmt* stmt) = nullptr;
  const void* (*column_text16)(sqlite3_stmt* stmt, int col) = nullptr;
  int (*column_int)(sqlite3_stmt* stmt, int col) = nullptr;

  bool Bound() const { return open != nullptr; }
  void Clear() { *this = TSQLiteEntryPoints{}; }
};

// ---- Statements kept prepared, values bound (entry points beyond the seven) ----
// Bound by name with the seven, from the same library; a library without them fails the binding the same way.
struct TSQLiteStatementEntryPoints {
  int (*bind_text)(sqlite3_stmt* stmt, int index, const char* text, int bytes, void (*destructor)(void*)) = nullptr;
  int (*bind_int)(sqlite3_stmt* stmt, int index, int value) = nullptr;
  int (*reset)(sqlite3_stmt* stmt) = nullptr;

  bool Bound() const { return bind_text != nullptr && bind_int != nullptr && reset != nullptr; }
  void Clear() { *this = TSQLiteStatementEntryPoints{}; }
};
// ---- end of the statement entry points ----

// ---- Opening an existing database only (an entry point beyond the seven) ----
// Bound by name with the seven, from the same library; a library without it fails the binding the same way.
struct TSQLiteOpenEntryPoints {
  int (*open_v2)(const char* fileName, sqlite3** db, int flags, const char* vfs) = nullptr;

  bool Bound() const { return open_v2 != nullptr; }
  void Clear() { *this = TSQLiteOpenEntryPoints{}; }
};
// ---- end of the open entry point ----

class TSQLiteBinding {
 public:
  explicit TSQLiteBinding(std::string libraryName = kSqliteLibrary);
  ~TSQLiteBinding() = default;
  TSQLiteBinding(const TSQLiteBinding&) = delete;
  TSQLiteBinding& operator=(const TSQLiteBinding&) = delete;

  // Loads the library by name and binds the seven entry points.
  // Throws "Error: sqlite3.dll not found." or "Cannot initialize sqlite functions." (all seven then cleared).
  void BindEntryPoints();

  // Binds, deletes an existing file of that name when asked (failure ignored), opens the database (the name
  // reaches SQLite as UTF-8) and runs the three PRAGMAs and "BEGIN;", whose results are ignored.
  // Throws "Cannot create " + file name when the open fails.
  void OpenDatabase(const std::u16string& fileName, bool deleteExisting);

  // Binds and opens the database without deleting it and without running anything on it (the name reaches
  // SQLite as UTF-8). Throws "Cannot create " + file name when the open fails.
  void OpenPlain(const std::u16string& fileName);

  // Binds and opens the database for reading and writing without ever creating it, then runs what OpenDatabase
  // runs after its open (the three PRAGMAs and "BEGIN;", results ignored). Throws "Cannot create " + file name
  // when it cannot be opened; a missing file is never made.
  void OpenExistingDatabase(const std::u16string& fileName);

  // Prepare, one step, finalize. Returns 0 when the statement was prepared, stepped to its end (101 or 100) and
  // finalized without error; otherwise the failing result code. Callers that ignore results may ignore it.
  int ExecStatement(const std::u16string& sql);

  // "COMMIT;". Returns true when the commit went through (step gives 101 and finalize 0).
  bool CommitWork();

  // Closes without committing and clears the entry points; the library stays loaded.
  void CloseDatabase();

  // The statement cycle for callers that read results. A statement that holds U+0000 is refused with
  // kSqliteError and never reaches SQLite.
  int Prepare(const std::u16string& sql, sqlite3_stmt** stmt);
  int Step(sqlite3_stmt* stmt) { return api_.step(stmt); }
  int Finalize(sqlite3_stmt* stmt) { return api_.finalize(stmt); }
  std::u16string ColumnText(sqlite3_stmt* stmt, int col);
  int ColumnInt(sqlite3_stmt* stmt, int col) { return api_.column_int(stmt, col); }

  // Runs a query: calls onRow for each row while it returns true. Returns 0 on success (prepared, stepped to
  // done, finalized), otherwise the failing result code.
  int Query(const std::u16string& sql, const std::function<bool(sqlite3_stmt*)>& onRow);

  // ---- Statements kept prepared, values bound ----
  // Parameters count from 1. BindText binds the value as a store keeps text (StoreSafeText: no U+0000, lone
  // surrogates as U+FFFD), written as UTF-8 into utf8, which is bound without a copy: it must stay unchanged until
  // the statement has been stepped, so each parameter needs a buffer of its own (reused, it allocates nothing once
  // large enough). Reset makes a stepped statement ready for its next values (the bound values stay until bound
  // again). Each returns SQLite's result code.
  int BindText(sqlite3_stmt* stmt, int index, std::u16string_view value, std::string& utf8);
  int BindInt(sqlite3_stmt* stmt, int index, int value) { return statementApi_.bind_int(stmt, index, value); }
  int Reset(sqlite3_stmt* stmt) { return statementApi_.reset(stmt); }
  // ---- end of the bound statements ----

  const TSQLiteEntryPoints& Api() const { return api_; }
  sqlite3* Connection() const { return db_; }
  const std::u16string& FileName() const { return fileName_; }
  bool IsOpen() const { return db_ != nullptr; }

 private:
  std::string libraryName_;
  void* library_ = nullptr;
  sqlite3* db_ = nullptr;
  std::u16string fileName_;
  TSQLiteEntryPoints api_;
  TSQLiteStatementEntryPoints statementApi_;
  TSQLiteOpenEntryPoints openApi_;
  void BindFurtherEntryPoints();
  void RunOpeningStatements();
  void OpenWith(const std::u16string& fileName, int flags);
};

// A prepared statement owned by a handle: finalised through its binding when the handle goes, so a step loop or
// row callback that throws leaves no statement open (an open one keeps SQLite from closing the connection).
// Prepare into Out(); Finalize() ends it early and gives SQLite's result (kSqliteOk when nothing is held).
class TSQLiteStatement {
 public:
  explicit TSQLiteStatement(TSQLiteBinding& binding) : binding_(&binding) {}
  ~TSQLiteStatement() { Finalize(); }
  TSQLiteStatement(const TSQLiteStatement&) = delete;
  TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;

  sqlite3_stmt* Get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }
  // The place a preparation writes the statement to; a statement still held is finalised first.
  sqlite3_stmt** Out() {
    Finalize();
    return &stmt_;
  }
  int Finalize();

 private:
  TSQLiteBinding* binding_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The text of a value written between single quotes into a statement: every single quote doubled, U+0000
// dropped (a statement holding it would be cut short, so the value could never be stored whole) and every lone
// surrogate replaced by U+FFFD (SQLite would join it with the next character).
std::u16string SqlQuote(std::u16string_view value);
// The same text appended to out (for statements built in one buffer).
void AppendSqlQuote(std::u16string& out, std::u16string_view value);
// The value as a quoted SQL string literal: '...' around SqlQuote(value).
std::u16string SqlLiteral(std::u16string_view value);

}  // namespace common
