// TDelTermStore: opening the removed-terms store Deleted.db, adding and finding removed terms per language, and
// reporting every failure.
#include "workbench/core/workspace/deleted_terms.h"

#include "workbench/core/base/qt_text.h"
#include "workbench/core/settings/localize.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
// "IF NOT EXISTS": two workbenches started at once may both find the file new.
const QString kCreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS DelTerms (DelTerm TEXT, Lang INT);");
}  // namespace

TDelTermStore::TDelTermStore(std::function<void(const QString&)> plainBox, TReport report,
                             const std::string& sqliteLibrary, int busyTimeoutMs)
    : plainBox_(std::move(plainBox)), report_(std::move(report)), busyTimeoutMs_(busyTimeoutMs), db_(sqliteLibrary) {}

TDelTermStore::~TDelTermStore() { db_.CloseDatabase(); }

bool TDelTermStore::BindSqlite() {
  db_.BindEntryPoints();
  return db_.Api().Bound();
}

int TDelTermStore::Exec(const QString& sql) {
  if (!db_.IsOpen()) return common::kSqliteError;
  return db_.ExecStatement(ToU16(sql));
}

void TDelTermStore::Report(int messageNo, const QStringList& args) const {
  if (report_) report_(messageNo, args);
}

bool TDelTermStore::OpenDelTermStore(const QString& programFolder) {
  if (!db_.Api().Bound()) return false;
  const QString path = programFolder + QStringLiteral("Deleted.db");
  db_.OpenPlain(ToU16(path));

  // Another run may hold the file: every statement of this connection waits for it up to the timeout.
  Exec(QStringLiteral("PRAGMA busy_timeout = ") + QString::number(busyTimeoutMs_) + u';');
  int rc;
  {
    common::TSQLiteStatement stmt(db_);
    rc = db_.Prepare(u"PRAGMA journal_mode = OFF;", stmt.Out());
    if (rc == kOk) {
      int step;
      while ((step = db_.Step(stmt.Get())) == common::kSqliteRow) {
      }
      rc = stmt.Finalize();
      if (step != common::kSqliteDone) rc = step;
    }
  }
  if (rc != kOk) {
    plainBox_(QStringLiteral("error 1"));
    // Not a database (or held locked past the timeout): the store stays unavailable for this run; the file is
    // left as it is.
    db_.CloseDatabase();
    db_.BindEntryPoints();
    return false;
  }
  open_ = true;
  // A new file, or one that lacks the table (left empty by a killed run), gets it. No transaction stays open:
  // each insert is committed by itself, so another run never waits on this one for longer than a statement.
  return Exec(kCreateTable) == kOk;
}

int TDelTermStore::AddDelTerm(const QString& term, int language) {
  if (!open_) return common::kSqliteError;
  const int rc = Exec(QStringLiteral("INSERT INTO DelTerms (DelTerm, Lang) VALUES ('") + SqlLiteralText(term) +
                      QStringLiteral("', '") + QString::number(language) + QStringLiteral("');"));
  if (rc != kOk) Report(msgDelTermNotStored, {term, QString::number(rc)});
  return rc;
}

int TDelTermStore::FindDelTerm(const QString& term, int language) {
  if (!open_) return 0;
  int found = 0;
  const int rc =
      db_.Query(ToU16(QStringLiteral("SELECT DelTerm FROM DelTerms WHERE DelTerm = '") + SqlLiteralText(term) +
                      QStringLiteral("' AND Lang = '") + QString::number(language) + QStringLiteral("';")),
                [&](sqlite3_stmt*) {
                  found = 1;
                  return false;
                });
  ReadDone(rc);
  return found;
}

QSet<QString> TDelTermStore::DelTermsOf(int language) {
  QSet<QString> terms;
  if (!open_) return terms;
  const int rc = db_.Query(ToU16(QStringLiteral("SELECT DelTerm FROM DelTerms WHERE Lang = '") +
                                 QString::number(language) + QStringLiteral("' AND typeof(DelTerm) = 'text';")),
                           [&](sqlite3_stmt* stmt) {
                             terms.insert(FromU16(db_.ColumnText(stmt, 0)));
                             return true;
                           });
  ReadDone(rc);
  return terms;
}

void TDelTermStore::ReadDone(int rc) {
  // One report for a run of failed reads (an extraction asks for every term), until a read succeeds again.
  if (rc != kOk && !readFailed_) Report(msgDelTermsNotRead, {QString::number(rc)});
  readFailed_ = rc != kOk;
}

void TDelTermStore::Close() {
  if (!db_.IsOpen()) return;
  db_.CloseDatabase();
  open_ = false;
}

}  // namespace twinlex
