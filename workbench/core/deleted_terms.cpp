#include "workbench/core/deleted_terms.h"

#include <filesystem>

#include "workbench/core/qt_text.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
const QString kCreateTable = QStringLiteral("CREATE TABLE DelTerms (DelTerm TEXT, Lang INT);");
}  // namespace

TDelTermStore::TDelTermStore(std::function<void(const QString&)> plainBox, const std::string& sqliteLibrary)
    : plainBox_(std::move(plainBox)), db_(sqliteLibrary) {}

TDelTermStore::~TDelTermStore() { db_.CloseDatabase(); }

bool TDelTermStore::BindSqlite() {
  db_.BindEntryPoints();
  return db_.Api().Bound();
}

int TDelTermStore::Exec(const QString& sql) {
  // Any statement on a closed connection answers the SQLite error code without touching the
  // database.
  if (!db_.IsOpen()) return common::kSqliteError;
  return db_.ExecStatement(ToU16(sql));
}

bool TDelTermStore::OpenDelTermStore(const QString& programFolder) {
  if (!db_.Api().Bound()) return false;
  const QString path = programFolder + QStringLiteral("Deleted.db");
  std::error_code ec;
  // Existence is checked before opening, since opening a missing file creates it.
  const bool existed = std::filesystem::exists(std::filesystem::path(path.toStdString()), ec);
  db_.OpenPlain(ToU16(path));

  sqlite3_stmt* stmt = nullptr;
  if (db_.Prepare(u"PRAGMA journal_mode = OFF;", &stmt) != kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    plainBox_(QStringLiteral("error 1"));
    // Not a database (or locked): the store stays unavailable for this run; the file is left as it is.
    db_.CloseDatabase();
    db_.BindEntryPoints();
    return false;
  }
  while (db_.Step(stmt) == common::kSqliteRow) {
  }
  db_.Finalize(stmt);

  open_ = true;
  // open_ is set before the table is created, so the store counts as open even when this returns
  // false for a failed CREATE.
  if (!existed) return Exec(kCreateTable) == kOk;  // a new file is used in autocommit mode
  bool hasTable = false;
  // The callback returns false to stop at the first row; one row is enough to know the table
  // exists.
  db_.Query(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'DelTerms';", [&](sqlite3_stmt*) {
    hasTable = true;
    return false;
  });
  // A file that lacks the table (left empty by a killed run) gets it, so later removals are kept.
  if (!hasTable) Exec(kCreateTable);
  // A failed BEGIN shows its message but still returns true: the store then works in autocommit
  // mode.
  if (db_.Prepare(u"BEGIN;", &stmt) != kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    plainBox_(QStringLiteral("Cannot BEGIN"));
    return true;
  }
  db_.Step(stmt);
  db_.Finalize(stmt);
  return true;
}

int TDelTermStore::AddDelTerm(const QString& term, int language) {
  if (!open_) return common::kSqliteError;
  // The term goes through SqlLiteralText before it is placed between quotes; the language goes in
  // as a quoted literal, which the column's INT affinity stores as a number.
  return Exec(QStringLiteral("INSERT INTO DelTerms (DelTerm, Lang) VALUES ('") + SqlLiteralText(term) +
              QStringLiteral("', '") + QString::number(language) + QStringLiteral("');"));
}

int TDelTermStore::FindDelTerm(const QString& term, int language) {
  // Answers 0 when the store is closed or no row matches, 1 as soon as one row matches.
  if (!open_) return 0;
  int found = 0;
  db_.Query(ToU16(QStringLiteral("SELECT DelTerm FROM DelTerms WHERE DelTerm = '") + SqlLiteralText(term) +
                  QStringLiteral("' AND Lang = '") + QString::number(language) + QStringLiteral("';")),
            [&](sqlite3_stmt*) {
              found = 1;
              return false;
            });
  return found;
}

QSet<QString> TDelTermStore::DelTermsOf(int language) {
  QSet<QString> terms;
  if (!open_) return terms;
  // Rows whose DelTerm is not stored as text are left out, so ColumnText only ever reads text
  // values.
  db_.Query(ToU16(QStringLiteral("SELECT DelTerm FROM DelTerms WHERE Lang = '") + QString::number(language) +
                  QStringLiteral("' AND typeof(DelTerm) = 'text';")),
            [&](sqlite3_stmt* stmt) {
              terms.insert(FromU16(db_.ColumnText(stmt, 0)));
              // Returning true keeps the query going over every row.
              return true;
            });
  return terms;
}

void TDelTermStore::Close() {
  if (!db_.IsOpen()) return;
  // In autocommit mode (a new file, or a failed BEGIN) there is no transaction for COMMIT to end;
  // its result is ignored either way.
  Exec(QStringLiteral("COMMIT;"));
  db_.CloseDatabase();
  open_ = false;
}

}  // namespace twinlex
