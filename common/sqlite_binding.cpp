#include "common/sqlite_binding.h"

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "common/text.h"

namespace common {

TSQLiteBinding::TSQLiteBinding(std::string libraryName) : libraryName_(std::move(libraryName)) {}

void TSQLiteBinding::BindEntryPoints() {
  // The handle is never released: each binding loads the library again by name, and the loader hands back the
  // one instance the process already holds.
  library_ = ::dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (library_ == nullptr) throw std::runtime_error("Error: sqlite3.dll not found.");
  auto bind = [this](const char* name) { return ::dlsym(library_, name); };
  // The library as built for the system keeps memory statistics, counted under a global mutex at every allocation.
  // Nothing in the process reads them or sets a heap limit, so they are turned off before the library's first
  // use; once it is in use, SQLite refuses the call and nothing changes.
  static std::once_flag statisticsOff;
  std::call_once(statisticsOff, [&] {
    constexpr int kConfigMemStatus = 9;  // SQLITE_CONFIG_MEMSTATUS
    if (auto config = reinterpret_cast<int (*)(int, ...)>(bind("sqlite3_config"))) config(kConfigMemStatus, 0);
  });
  api_.open = reinterpret_cast<decltype(api_.open)>(bind("sqlite3_open"));
  api_.close = reinterpret_cast<decltype(api_.close)>(bind("sqlite3_close"));
  api_.prepare16_v2 = reinterpret_cast<decltype(api_.prepare16_v2)>(bind("sqlite3_prepare16_v2"));
  api_.step = reinterpret_cast<decltype(api_.step)>(bind("sqlite3_step"));
  api_.finalize = reinterpret_cast<decltype(api_.finalize)>(bind("sqlite3_finalize"));
  api_.column_text16 = reinterpret_cast<decltype(api_.column_text16)>(bind("sqlite3_column_text16"));
  api_.column_int = reinterpret_cast<decltype(api_.column_int)>(bind("sqlite3_column_int"));
  if (!api_.open || !api_.close || !api_.prepare16_v2 || !api_.step || !api_.finalize || !api_.column_text16 ||
      !api_.column_int) {
    api_.Clear();
    throw std::runtime_error("Cannot initialize sqlite functions.");
  }
  BindFurtherEntryPoints();
}

// ---- Statements kept prepared, values bound; opening an existing database only ----

void TSQLiteBinding::BindFurtherEntryPoints() {
  auto bind = [this](const char* name) { return ::dlsym(library_, name); };
  auto& s = statementApi_;
  s.bind_text = reinterpret_cast<decltype(s.bind_text)>(bind("sqlite3_bind_text"));
  s.bind_int = reinterpret_cast<decltype(s.bind_int)>(bind("sqlite3_bind_int"));
  s.reset = reinterpret_cast<decltype(s.reset)>(bind("sqlite3_reset"));
  openApi_.open_v2 = reinterpret_cast<decltype(openApi_.open_v2)>(bind("sqlite3_open_v2"));
  if (!s.Bound() || !openApi_.Bound()) {
    s.Clear();
    openApi_.Clear();
    api_.Clear();
    throw std::runtime_error("Cannot initialize sqlite functions.");
  }
}

int TSQLiteBinding::BindText(sqlite3_stmt* stmt, int index, std::u16string_view value, std::string& utf8) {
  // SQLite's marker for "the text stays put until the statement is done with it". Text bound as UTF-8, the
  // encoding of the system's stores, is kept as it is; UTF-16 would be translated into a copy of each value.
  void (*const kStatic)(void*) = nullptr;
  constexpr int kTooBig = 18;  // SQLITE_TOOBIG: the byte count would not fit the call
  if (value.size() > 0x1FFFFFFF) return kTooBig;
  utf8.clear();
  AppendStoreSafeUtf8(utf8, value);
  return statementApi_.bind_text(stmt, index, utf8.c_str(), static_cast<int>(utf8.size()), kStatic);
}

// ---- end of the bound statements ----

void TSQLiteBinding::OpenDatabase(const std::u16string& fileName, bool deleteExisting) {
  // ":memory:" names SQLite's in-memory database, never a file: a file of that name is not ours to delete.
  if (deleteExisting && fileName != u":memory:") {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(Utf16ToUtf8(fileName)), ec);  // a failed deletion is not reported
  }
  OpenPlain(fileName);
  RunOpeningStatements();
}

void TSQLiteBinding::OpenExistingDatabase(const std::u16string& fileName) {
  constexpr int kOpenReadWrite = 0x00000002;  // SQLITE_OPEN_READWRITE, without SQLITE_OPEN_CREATE
  OpenWith(fileName, kOpenReadWrite);
  RunOpeningStatements();
}

void TSQLiteBinding::RunOpeningStatements() {
  ExecStatement(u"PRAGMA journal_mode = OFF;");
  ExecStatement(u"PRAGMA count_changes = 0;");
  ExecStatement(u"PRAGMA synchronous = OFF;");
  ExecStatement(u"BEGIN;");
}

void TSQLiteBinding::OpenPlain(const std::u16string& fileName) { OpenWith(fileName, -1); }

void TSQLiteBinding::OpenWith(const std::u16string& fileName, int flags) {
  BindEntryPoints();
  fileName_ = fileName;
  const std::string utf8 = Utf16ToUtf8(fileName);
  sqlite3* db = nullptr;
  // No flags: the plain open of the seven entry points, which creates a missing file.
  const int rc = flags < 0 ? api_.open(utf8.c_str(), &db) : openApi_.open_v2(utf8.c_str(), &db, flags, nullptr);
  if (rc != kSqliteOk) {
    if (db != nullptr) api_.close(db);
    throw std::runtime_error("Cannot create " + utf8);
  }
  db_ = db;
}

int TSQLiteBinding::Prepare(const std::u16string& sql, sqlite3_stmt** stmt) {
  *stmt = nullptr;
  if (!api_.Bound() || db_ == nullptr) return kSqliteError;
  if (sql.find(u'\0') != std::u16string::npos) return kSqliteError;
  return api_.prepare16_v2(db_, sql.c_str(), -1, stmt, nullptr);
}

std::u16string TSQLiteBinding::ColumnText(sqlite3_stmt* stmt, int col) {
  auto p = static_cast<const char16_t*>(api_.column_text16(stmt, col));
  return p == nullptr ? std::u16string() : std::u16string(p);
}

int TSQLiteBinding::ExecStatement(const std::u16string& sql) {
  return Query(sql, [](sqlite3_stmt*) { return false; });
}

int TSQLiteBinding::Query(const std::u16string& sql, const std::function<bool(sqlite3_stmt*)>& onRow) {
  TSQLiteStatement stmt(*this);
  int rc = Prepare(sql, stmt.Out());
  if (rc != kSqliteOk) return rc;
  if (!stmt) return kSqliteOk;  // empty statement
  int step;
  while ((step = api_.step(stmt.Get())) == kSqliteRow) {
    if (!onRow(stmt.Get())) break;
  }
  int fin = stmt.Finalize();
  if (step != kSqliteRow && step != kSqliteDone) return step;
  return fin;
}

int TSQLiteStatement::Finalize() {
  sqlite3_stmt* stmt = stmt_;
  stmt_ = nullptr;
  // Once the connection was closed the entry points are cleared and there is nothing left to call.
  if (stmt == nullptr || binding_->Api().finalize == nullptr) return kSqliteOk;
  return binding_->Finalize(stmt);
}

bool TSQLiteBinding::CommitWork() { return ExecStatement(u"COMMIT;") == kSqliteOk; }

void TSQLiteBinding::CloseDatabase() {
  if (api_.Bound() && db_ != nullptr) api_.close(db_);
  db_ = nullptr;
  api_.Clear();
  statementApi_.Clear();
  openApi_.Clear();
}

void AppendSqlQuote(std::u16string& out, std::u16string_view value) {
  // Runs without a quote are appended as a store keeps text (no NUL, no lone surrogate).
  size_t run = 0;
  for (size_t k = value.find(u'\''); k != std::u16string_view::npos; k = value.find(u'\'', run)) {
    AppendStoreSafeText(out, value.substr(run, k - run));
    out += u"''";
    run = k + 1;
  }
  AppendStoreSafeText(out, value.substr(run));
}

std::u16string SqlQuote(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() + 2);
  AppendSqlQuote(out, value);
  return out;
}

std::u16string SqlLiteral(std::u16string_view value) { return u'\'' + SqlQuote(value) + u'\''; }

}  // namespace common
