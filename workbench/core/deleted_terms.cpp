#include "workbench/core/deleted_terms.h"

#include <filesystem>
#include <stdexcept>

#include "workbench/core/qt_text.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
constexpr int kRow = common::kSqliteRow;
constexpr int kDone = common::kSqliteDone;
}  // namespace

TDelTermStore::TDelTermStore(std::function<void(const QString&)> plainBox, const std::string& sqliteLibrary)
    : plainBox_(std::move(plainBox)), library_(sqliteLibrary) {}

TDelTermStore::~TDelTermStore() {
  if (db_ != nullptr && api_.Bound()) api_.close(db_);
}

QString TDelTermStore::DoubleQuotes(const QString& text) { return SqlLiteralText(text); }

bool TDelTermStore::BindSqlite() {
  // The same seven entry points as the shared binding, bound into the store (the form's own statements run
  // through them).
  common::TSQLiteBinding binding(library_);
  binding.BindEntryPoints();
  api_ = binding.Api();
  return api_.Bound();
}

int TDelTermStore::Exec(const QString& sql) {
  if (db_ == nullptr || !api_.Bound()) return common::kSqliteError;
  const std::u16string text = ToU16(sql);
  sqlite3_stmt* stmt = nullptr;
  int rc = api_.prepare16_v2(db_, text.c_str(), -1, &stmt, nullptr);
  if (rc != kOk) {
    if (stmt != nullptr) api_.finalize(stmt);
    return rc;
  }
  if (stmt == nullptr) return kOk;
  int step;
  // Step only while rows come: a busy or failing step must not loop for ever.
  while ((step = api_.step(stmt)) == kRow) {
  }
  const int fin = api_.finalize(stmt);
  return step != kDone ? step : fin;
}

bool TDelTermStore::OpenDelTermStore(const QString& programFolder) {
  if (!api_.Bound()) return false;
  const QString path = programFolder + QStringLiteral("Deleted.db");
  const std::string utf8 = path.toStdString();
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::path(utf8), ec);
  sqlite3* db = nullptr;
  if (api_.open(utf8.c_str(), &db) != kOk) {
    if (db != nullptr) api_.close(db);
    throw std::runtime_error("Cannot create " + utf8);
  }
  db_ = db;

  sqlite3_stmt* stmt = nullptr;
  const std::u16string pragma = u"PRAGMA journal_mode = OFF;";
  if (api_.prepare16_v2(db_, pragma.c_str(), -1, &stmt, nullptr) != kOk) {
    if (stmt != nullptr) api_.finalize(stmt);
    plainBox_(QStringLiteral("error 1"));
    // Not a database (or locked): the store stays unavailable for this run; the file is left as it is.
    api_.close(db_);
    db_ = nullptr;
    return false;
  }
  while (api_.step(stmt) == kRow) {
  }
  api_.finalize(stmt);

  bool hasTable = false;
  if (existed) {
    const std::u16string probe = u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'DelTerms';";
    if (api_.prepare16_v2(db_, probe.c_str(), -1, &stmt, nullptr) == kOk && stmt != nullptr) {
      hasTable = api_.step(stmt) == kRow;
      api_.finalize(stmt);
    } else if (stmt != nullptr) {
      api_.finalize(stmt);
    }
  }
  open_ = true;
  if (existed) {
    // A file that lacks the table (left empty by a killed run) gets it, so later removals are kept.
    if (!hasTable) Exec(QStringLiteral("CREATE TABLE DelTerms (DelTerm TEXT, Lang INT);"));
    const std::u16string begin = u"BEGIN;";
    if (api_.prepare16_v2(db_, begin.c_str(), -1, &stmt, nullptr) != kOk) {
      if (stmt != nullptr) api_.finalize(stmt);
      plainBox_(QStringLiteral("Cannot BEGIN"));
      return true;
    }
    api_.step(stmt);
    api_.finalize(stmt);
    return true;
  }
  return Exec(QStringLiteral("CREATE TABLE DelTerms (DelTerm TEXT, Lang INT);")) == kOk;
}

int TDelTermStore::AddDelTerm(const QString& term, int language) {
  if (!open_) return common::kSqliteError;
  const QString sql = QStringLiteral("INSERT INTO DelTerms (DelTerm, Lang) VALUES ('") + DoubleQuotes(term) +
                      QStringLiteral("', '") + QString::number(language) + QStringLiteral("');");
  const std::u16string text = ToU16(sql);
  sqlite3_stmt* stmt = nullptr;
  const int rc = api_.prepare16_v2(db_, text.c_str(), -1, &stmt, nullptr);
  if (rc != kOk) {
    if (stmt != nullptr) api_.finalize(stmt);
    return rc;
  }
  api_.step(stmt);
  return api_.finalize(stmt);
}

int TDelTermStore::FindDelTerm(const QString& term, int language) {
  if (!open_) return 0;
  const QString sql = QStringLiteral("SELECT DelTerm FROM DelTerms WHERE DelTerm = '") + DoubleQuotes(term) +
                      QStringLiteral("' AND Lang = '") + QString::number(language) + QStringLiteral("';");
  const std::u16string text = ToU16(sql);
  sqlite3_stmt* stmt = nullptr;
  if (api_.prepare16_v2(db_, text.c_str(), -1, &stmt, nullptr) != kOk) {
    if (stmt != nullptr) api_.finalize(stmt);
    return 0;
  }
  const int found = api_.step(stmt) == kRow ? 1 : 0;
  api_.finalize(stmt);
  return found;
}

QSet<QString> TDelTermStore::DelTermsOf(int language) {
  QSet<QString> terms;
  if (!open_) return terms;
  const std::u16string sql = ToU16(QStringLiteral("SELECT DelTerm FROM DelTerms WHERE Lang = '") +
                                   QString::number(language) + QStringLiteral("' AND typeof(DelTerm) = 'text';"));
  sqlite3_stmt* stmt = nullptr;
  if (api_.prepare16_v2(db_, sql.c_str(), -1, &stmt, nullptr) != kOk) {
    if (stmt != nullptr) api_.finalize(stmt);
    return terms;
  }
  while (api_.step(stmt) == kRow) {
    const auto* text = static_cast<const char16_t*>(api_.column_text16(stmt, 0));
    terms.insert(text != nullptr ? QString::fromUtf16(text) : QString());
  }
  api_.finalize(stmt);
  return terms;
}

void TDelTermStore::Close() {
  if (db_ == nullptr) return;
  Exec(QStringLiteral("COMMIT;"));
  api_.close(db_);
  db_ = nullptr;
  open_ = false;
}

}  // namespace twinlex
