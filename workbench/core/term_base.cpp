/*
 * TSQLTerm keeps a term base in one SQLite table, where each version of an entry is a row with its
 * own id and a Status: 1 for the current version, 2 for a replaced one, 0 for a deleted one.
 * UpdateTerm and DeleteTerm only change Status and add rows; they never rewrite the old text.
 * Reads (SelectTerm, ListTerms, TermState) only see rows with Status 1. The next id and the entry
 * count live in nextId_ and entryCount_, which the insert, update and delete paths advance. Each
 * statement is built as text, with values quoted through QuoteSql, then prepared, stepped and
 * finalized one at a time.
 */
#include "workbench/core/term_base.h"

#include "workbench/core/exchange/fields.h"
#include "workbench/core/qt_text.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
constexpr int kRow = common::kSqliteRow;
constexpr int kDone = common::kSqliteDone;
}  // namespace

TSQLTerm::TSQLTerm(const QString& fileName, bool recreate, const std::string& sqliteLibrary) : db_(sqliteLibrary) {
  db_.OpenDatabase(ToU16(fileName), recreate);
}

TSQLTerm::~TSQLTerm() { db_.CloseDatabase(); }

QString TSQLTerm::QuoteSql(const QString& text) { return SqlLiteralText(text); }

// Creates the table, then the index on SrceTerm, and stops at the first code that is not OK or
// DONE. SrceTerm is COLLATE NOCASE, so the index, the lookups in TermState and the order of
// ListTerms all ignore ASCII letter case.
int TSQLTerm::CreateTables() {
  const std::u16string statements[] = {
      u"CREATE TABLE terms (id INT, SrceTerm TEXT COLLATE NOCASE, TrgtTerm TEXT, SrceLang INT, TrgtLang INT, "
      u"SrceCtx TEXT, TrgtCtx TEXT, SrcePath TEXT, TrgtPath TEXT, CoSrcePath TEXT, CoTrgtPath TEXT, SrceSyn TEXT, "
      u"TrgtSyn TEXT, Subject TEXT, Domain TEXT, Desc TEXT, Source TEXT, User TEXT, Note TEXT, Client TEXT, "
      u"POS TEXT, Gender TEXT, Project TEXT, Dpt TEXT, His TEXT, Status INT);",
      u"CREATE INDEX term_index ON terms (SrceTerm);"};
  for (const auto& sql : statements) {
    sqlite3_stmt* stmt = nullptr;
    int rc = db_.Prepare(sql, &stmt);
    if (rc != kOk) {
      if (stmt != nullptr) db_.Finalize(stmt);
      return rc;
    }
    // The statement is always finalized. The step's result is checked first, so a failed step is
    // reported ahead of a failed finalize.
    rc = db_.Step(stmt);
    const int fin = db_.Finalize(stmt);
    if (rc != kDone) return rc;
    if (fin != kOk) return fin;
  }
  return kOk;
}

// Gives 26 values in the table's column order, and that order must match the column list below.
// Numbers are quoted too: id 7 becomes '7', which the INT column's affinity stores as an integer.
QString TSQLTerm::InsertStatement(const TTermRecord& r, int id) const {
  auto q = [](const QString& s) { return u'\'' + QuoteSql(s) + u'\''; };
  auto n = [](int v) { return u'\'' + QString::number(v) + u'\''; };
  const QString values[] = {n(id),          q(r.SrceTerm),   q(r.TrgtTerm), n(r.SrceLang), n(r.TrgtLang),
                            q(r.SrceCtx),   q(r.TrgtCtx),    q(r.SrcePath), q(r.TrgtPath), q(r.CoSrcePath),
                            q(r.CoTrgtPath), q(r.SrceSyn),   q(r.TrgtSyn),  q(r.Subject),  q(r.Domain),
                            q(r.Desc),      q(r.Source),     q(r.User),     q(r.Note),     q(r.Client),
                            q(r.POS),       q(r.Gender),     q(r.Project),  q(r.Dpt),      q(r.His),
                            n(r.Status)};
  QString sql = QStringLiteral(
      "INSERT INTO terms (id, SrceTerm, TrgtTerm, SrceLang, TrgtLang, SrceCtx, TrgtCtx, SrcePath, TrgtPath, "
      "CoSrcePath, CoTrgtPath, SrceSyn, TrgtSyn, Subject, Domain, Desc, Source, User, Note, Client, POS, Gender, "
      "Project, Dpt, His, Status) VALUES (");
  for (size_t i = 0; i < std::size(values); ++i) {
    if (i > 0) sql += QStringLiteral(", ");
    sql += values[i];
  }
  sql += QStringLiteral(");");
  return sql;
}

int TSQLTerm::InsertTerm(const TTermRecord& record) {
  sqlite3_stmt* stmt = nullptr;
  int rc = db_.Prepare(ToU16(InsertStatement(record, nextId_)), &stmt);
  if (rc != kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return rc;
  }
  rc = db_.Step(stmt);
  const int fin = db_.Finalize(stmt);
  // The counters move only when both the step and the finalize succeeded; after a failure the same
  // id is tried again on the next insert.
  if (rc != kDone) return rc;
  if (fin != kOk) return fin;
  ++nextId_;
  ++entryCount_;
  return kOk;
}

// With an entry whose id is 12 and nextId_ at 40, row 12 gets Status 2 and the record is inserted
// as row 40. record.Id then becomes 40 and nextId_ 41. entryCount_ does not change, because one
// current row replaces another.
int TSQLTerm::UpdateTerm(TTermRecord& record) {
  const int oldId = record.Id;
  const QString markOld = QStringLiteral("UPDATE terms SET Status = '2' WHERE Id = '%1';").arg(oldId);
  sqlite3_stmt* stmt = nullptr;
  int rc = db_.Prepare(ToU16(markOld), &stmt);
  if (rc != kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return rc;
  }
  db_.Step(stmt);
  db_.Finalize(stmt);

  record.Id = nextId_;
  rc = db_.Prepare(ToU16(InsertStatement(record, record.Id)), &stmt);
  int step = kDone;
  if (rc == kOk && stmt != nullptr) {
    step = db_.Step(stmt);
    db_.Finalize(stmt);
  } else if (stmt != nullptr) {
    db_.Finalize(stmt);
  }
  if (rc == kOk && step == kDone) {
    ++nextId_;
    return kOk;
  }
  // The new version was not written: the old row is the current version again, so the entry is not lost.
  db_.ExecStatement(ToU16(QStringLiteral("UPDATE terms SET Status = '1' WHERE Id = '%1';").arg(oldId)));
  record.Id = oldId;
  // Gives the prepare error when preparing failed, otherwise the step's code.
  return rc != kOk ? rc : step;
}

int TSQLTerm::DeleteTerm(int id) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = db_.Prepare(ToU16(QStringLiteral("UPDATE terms SET Status = '0' WHERE Id = '%1';").arg(id)), &stmt);
  if (rc != kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return rc;
  }
  db_.Step(stmt);
  db_.Finalize(stmt);
  // The count drops as soon as the statement was prepared, whatever the step gives.
  --entryCount_;
  return kOk;
}

// Gives null when no current row has the id, which is the case for a replaced or deleted version.
// Columns are read by their position in CREATE TABLE, and Status (column 25) is not read.
std::unique_ptr<TTermRecord> TSQLTerm::SelectTerm(int id) {
  sqlite3_stmt* stmt = nullptr;
  if (db_.Prepare(ToU16(QStringLiteral("SELECT * FROM terms WHERE Status = '1' AND id = '%1';").arg(id)), &stmt) !=
      kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return nullptr;
  }
  if (db_.Step(stmt) != kRow) {
    db_.Finalize(stmt);
    return nullptr;
  }
  auto r = std::make_unique<TTermRecord>(0, 1);
  auto t = [&](int col) { return FromU16(db_.ColumnText(stmt, col)); };
  r->Id = db_.ColumnInt(stmt, 0);
  r->SrceTerm = t(1);
  r->TrgtTerm = t(2);
  r->SrceLang = db_.ColumnInt(stmt, 3);
  r->TrgtLang = db_.ColumnInt(stmt, 4);
  r->SrceCtx = t(5);
  r->TrgtCtx = t(6);
  r->SrcePath = t(7);
  r->TrgtPath = t(8);
  r->CoSrcePath = t(9);
  r->CoTrgtPath = t(10);
  r->SrceSyn = t(11);
  r->TrgtSyn = t(12);
  r->Subject = t(13);
  r->Domain = t(14);
  r->Desc = t(15);
  r->Source = t(16);
  r->User = t(17);
  r->Note = t(18);
  r->Client = t(19);
  r->POS = t(20);
  r->Gender = t(21);
  r->Project = t(22);
  r->Dpt = t(23);
  r->His = t(24);
  db_.Finalize(stmt);
  return r;
}

std::vector<TTermLine> TSQLTerm::ListTerms() {
  std::vector<TTermLine> list;
  db_.Query(u"SELECT id, SrceTerm FROM terms WHERE Status = '1' ORDER BY SrceTerm ASC;", [&](sqlite3_stmt* stmt) {
    list.push_back({FromU16(db_.ColumnText(stmt, 1)), TTermId{db_.ColumnInt(stmt, 0)}});
    return true;
  });
  return list;
}

// Gives 0 when no current row matches or preparing fails, 2 when the first matching row's history
// starts with "[I]", and 1 otherwise. column goes into the SQL unquoted, so it must be a column
// name, as both callers give.
int TSQLTerm::TermState(const QString& column, const QString& term) {
  const QString sql =
      QStringLiteral("SELECT His FROM terms WHERE ") + column + QStringLiteral(" = '") + QuoteSql(term) +
      QStringLiteral("' AND Status = '1';");
  sqlite3_stmt* stmt = nullptr;
  if (db_.Prepare(ToU16(sql), &stmt) != kOk) {
    if (stmt != nullptr) db_.Finalize(stmt);
    return 0;
  }
  int state = 0;
  if (db_.Step(stmt) == kRow) state = FromU16(db_.ColumnText(stmt, 0)).startsWith(QStringLiteral("[I]")) ? 2 : 1;
  db_.Finalize(stmt);
  return state;
}

int TSQLTerm::SourceTermState(const QString& term) { return TermState(QStringLiteral("SrceTerm"), term); }
int TSQLTerm::TargetTermState(const QString& term) { return TermState(QStringLiteral("TrgtTerm"), term); }

void TSQLTerm::CommitWork() { db_.ExecStatement(u"COMMIT;"); }

void TSQLTerm::GetExportField(int i, ExportDefPair& field) const {
  // An index out of range leaves field as it was.
  if (i >= 0 && i < static_cast<int>(ExportFields.size())) field = ExportFields[static_cast<size_t>(i)];
}

void TSQLTerm::AddImportField(const QString& name, const QString& tag) {
  const int number = FieldNumber(name);
  // A name FieldNumber does not know (negative number) is recorded with field number 0.
  ImportFields.push_back({name, tag, number < 0 ? 0 : number});
}

void TSQLTerm::GetImportField(int i, ExportDefPair& field) const {
  if (i >= 0 && i < static_cast<int>(ImportFields.size())) field = ImportFields[static_cast<size_t>(i)];
}

}  // namespace twinlex
