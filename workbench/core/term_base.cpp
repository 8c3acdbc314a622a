#include "workbench/core/term_base.h"

#include "workbench/core/qt_text.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
}  // namespace

TSQLTerm::TSQLTerm(const QString& fileName, bool recreate, const std::string& sqliteLibrary) : db_(sqliteLibrary) {
  db_.OpenDatabase(ToU16(fileName), recreate);
}

TSQLTerm::~TSQLTerm() { db_.CloseDatabase(); }

int TSQLTerm::CreateTables() {
  const std::u16string statements[] = {
      u"CREATE TABLE terms (id INT, SrceTerm TEXT COLLATE NOCASE, TrgtTerm TEXT, SrceLang INT, TrgtLang INT, "
      u"SrceCtx TEXT, TrgtCtx TEXT, SrcePath TEXT, TrgtPath TEXT, CoSrcePath TEXT, CoTrgtPath TEXT, SrceSyn TEXT, "
      u"TrgtSyn TEXT, Subject TEXT, Domain TEXT, Desc TEXT, Source TEXT, User TEXT, Note TEXT, Client TEXT, "
      u"POS TEXT, Gender TEXT, Project TEXT, Dpt TEXT, His TEXT, Status INT);",
      u"CREATE INDEX term_index ON terms (SrceTerm);"};
  for (const auto& sql : statements) {
    const int rc = db_.ExecStatement(sql);
    if (rc != kOk) return rc;
  }
  return kOk;
}

QString TSQLTerm::InsertStatement(const TTermRecord& r, int id) const {
  auto q = [](const QString& s) { return u'\'' + SqlLiteralText(s) + u'\''; };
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
  const int rc = db_.ExecStatement(ToU16(InsertStatement(record, nextId_)));
  if (rc != kOk) return rc;
  ++nextId_;
  ++entryCount_;
  return kOk;
}

int TSQLTerm::UpdateTerm(TTermRecord& record) {
  const int oldId = record.Id;
  const int rc = db_.ExecStatement(ToU16(QStringLiteral("UPDATE terms SET Status = '2' WHERE Id = '%1';").arg(oldId)));
  if (rc != kOk) return rc;
  record.Id = nextId_;
  const int inserted = db_.ExecStatement(ToU16(InsertStatement(record, record.Id)));
  if (inserted == kOk) {
    ++nextId_;
    return kOk;
  }
  // The new version was not written: the old row is the current version again, so the entry is not lost.
  db_.ExecStatement(ToU16(QStringLiteral("UPDATE terms SET Status = '1' WHERE Id = '%1';").arg(oldId)));
  record.Id = oldId;
  return inserted;
}

int TSQLTerm::DeleteTerm(int id) {
  const int rc = db_.ExecStatement(ToU16(QStringLiteral("UPDATE terms SET Status = '0' WHERE Id = '%1';").arg(id)));
  if (rc != kOk) return rc;
  --entryCount_;
  return kOk;
}

std::unique_ptr<TTermRecord> TSQLTerm::SelectTerm(int id) {
  std::unique_ptr<TTermRecord> r;
  db_.Query(ToU16(QStringLiteral("SELECT * FROM terms WHERE Status = '1' AND id = '%1';").arg(id)),
            [&](sqlite3_stmt* stmt) {
              r = std::make_unique<TTermRecord>(0, 1);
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
              return false;
            });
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

int TSQLTerm::TermState(const QString& column, const QString& term) {
  int state = 0;
  db_.Query(ToU16(QStringLiteral("SELECT His FROM terms WHERE ") + column + QStringLiteral(" = '") +
                  SqlLiteralText(term) + QStringLiteral("' AND Status = '1';")),
            [&](sqlite3_stmt* stmt) {
              state = FromU16(db_.ColumnText(stmt, 0)).startsWith(QStringLiteral("[I]")) ? 2 : 1;
              return false;
            });
  return state;
}

QString TTermStates::Key(const QString& term) const {
  // As the lookup sees the term: without U+0000, and for SrceTerm (COLLATE NOCASE) with A-Z folded.
  QString key = term;
  key.remove(QChar(u'\0'));
  if (asciiNoCase_)
    for (QChar& c : key)
      if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return key;
}

int TTermStates::Of(const QString& term) const {
  return states_.value(Key(term), 0);
}

TTermStates TSQLTerm::TermStates(const QString& column, bool asciiNoCase) {
  TTermStates states;
  states.asciiNoCase_ = asciiNoCase;
  // The lookup of one term returns the first matching row in rowid order (by the index on SrceTerm, equal keys
  // come in rowid order too); the first row of each term is kept here likewise.
  const QString sql = QStringLiteral("SELECT ") + column +
                      QStringLiteral(", His FROM terms WHERE Status = '1' AND typeof(") + column +
                      QStringLiteral(") = 'text' ORDER BY rowid;");
  db_.Query(ToU16(sql), [&](sqlite3_stmt* s) {
    const int state = FromU16(db_.ColumnText(s, 1)).startsWith(QStringLiteral("[I]")) ? 2 : 1;
    const QString key = states.Key(FromU16(db_.ColumnText(s, 0)));
    if (!states.states_.contains(key)) states.states_.insert(key, state);
    return true;
  });
  return states;
}

TTermStates TSQLTerm::SourceTermStates() { return TermStates(QStringLiteral("SrceTerm"), true); }
TTermStates TSQLTerm::TargetTermStates() { return TermStates(QStringLiteral("TrgtTerm"), false); }

int TSQLTerm::SourceTermState(const QString& term) { return TermState(QStringLiteral("SrceTerm"), term); }
int TSQLTerm::TargetTermState(const QString& term) { return TermState(QStringLiteral("TrgtTerm"), term); }

void TSQLTerm::CommitWork() { db_.ExecStatement(u"COMMIT;"); }

}  // namespace twinlex
