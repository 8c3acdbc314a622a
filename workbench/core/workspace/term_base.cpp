// TSQLTerm: the in-memory SQLite term base whose rows are versions of entries: inserting, updating as a new
// version, marking deleted, selecting and listing the current entries.
#include "workbench/core/workspace/term_base.h"

#include "workbench/core/base/qt_text.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
}  // namespace

void MakeStoreSafe(TTermRecord& r) {
  for (QString* v :
       {&r.SrceTerm, &r.TrgtTerm, &r.SrceCtx, &r.TrgtCtx, &r.SrcePath, &r.CoSrcePath, &r.TrgtPath, &r.CoTrgtPath,
        &r.SrceSyn,  &r.TrgtSyn,  &r.Subject, &r.Domain,  &r.Desc,     &r.Source,     &r.User,     &r.Note,
        &r.Client,   &r.POS,      &r.Gender,  &r.Project, &r.Dpt,      &r.His})
    *v = StoreSafe(*v);
}

namespace {
using R = TTermRecord;
constexpr TTermColumn kTextColumns[] = {{u"SrceTerm", 1, &R::SrceTerm},
                                        {u"TrgtTerm", 2, &R::TrgtTerm},
                                        {u"SrceCtx", 5, &R::SrceCtx},
                                        {u"TrgtCtx", 6, &R::TrgtCtx},
                                        {u"SrcePath", 7, &R::SrcePath},
                                        {u"TrgtPath", 8, &R::TrgtPath},
                                        {u"CoSrcePath", 9, &R::CoSrcePath},
                                        {u"CoTrgtPath", 10, &R::CoTrgtPath},
                                        {u"SrceSyn", 11, &R::SrceSyn},
                                        {u"TrgtSyn", 12, &R::TrgtSyn},
                                        {u"Subject", 13, &R::Subject},
                                        {u"Domain", 14, &R::Domain},
                                        {u"Desc", 15, &R::Desc},
                                        {u"Source", 16, &R::Source},
                                        {u"User", 17, &R::User},
                                        {u"Note", 18, &R::Note},
                                        {u"Client", 19, &R::Client},
                                        {u"POS", 20, &R::POS},
                                        {u"Gender", 21, &R::Gender},
                                        {u"Project", 22, &R::Project},
                                        {u"Dpt", 23, &R::Dpt},
                                        {u"His", 24, &R::His}};
}  // namespace

std::span<const TTermColumn> TermTextColumns() { return kTextColumns; }

TSQLTerm::TSQLTerm(const QString& fileName, bool recreate, const std::string& sqliteLibrary) : db_(sqliteLibrary) {
  db_.OpenDatabase(ToU16(fileName), recreate);
}

TSQLTerm::~TSQLTerm() {
  // A statement still prepared would keep SQLite from closing the connection.
  insert_.Finalize();
  db_.CloseDatabase();
}

int TSQLTerm::CreateTables() {
  const std::u16string statements[] = {
      u"CREATE TABLE terms (id INT, SrceTerm TEXT COLLATE NOCASE, TrgtTerm TEXT, SrceLang INT, TrgtLang INT, "
      u"SrceCtx TEXT, TrgtCtx TEXT, SrcePath TEXT, TrgtPath TEXT, CoSrcePath TEXT, CoTrgtPath TEXT, SrceSyn TEXT, "
      u"TrgtSyn TEXT, Subject TEXT, Domain TEXT, Desc TEXT, Source TEXT, User TEXT, Note TEXT, Client TEXT, "
      u"POS TEXT, Gender TEXT, Project TEXT, Dpt TEXT, His TEXT, Status INT);",
      u"CREATE INDEX term_index ON terms (SrceTerm);",
      // Every lookup, edit and deletion of an entry goes by its id.
      u"CREATE INDEX id_index ON terms (id);"};
  for (const auto& sql : statements) {
    const int rc = db_.ExecStatement(sql);
    if (rc != kOk) return rc;
  }
  return kOk;
}

namespace {
// The one INSERT of the store, prepared at its first use and kept; the 26 values are bound.
constexpr const char16_t* kInsertSql =
    u"INSERT INTO terms (id, SrceTerm, TrgtTerm, SrceLang, TrgtLang, SrceCtx, TrgtCtx, SrcePath, TrgtPath, "
    u"CoSrcePath, CoTrgtPath, SrceSyn, TrgtSyn, Subject, Domain, Desc, Source, User, Note, Client, POS, Gender, "
    u"Project, Dpt, His, Status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
    u"?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26);";
}  // namespace

int TSQLTerm::InsertRow(const TTermRecord& r, int id) {
  if (!insert_) {
    const int rc = db_.Prepare(kInsertSql, insert_.Out());
    if (rc != kOk || !insert_) {
      insert_.Finalize();
      return rc == kOk ? common::kSqliteError : rc;
    }
  }
  sqlite3_stmt* const insert = insert_.Get();
  int rc = db_.BindInt(insert, 1, id);
  int index = 2;
  auto text = [&](const QString& v) {
    if (rc == kOk) rc = db_.BindText(insert, index, U16View(v), bound_[static_cast<size_t>(index)]);
    ++index;
  };
  auto number = [&](int v) {
    if (rc == kOk) rc = db_.BindInt(insert, index, v);
    ++index;
  };
  text(r.SrceTerm);
  text(r.TrgtTerm);
  number(r.SrceLang);
  number(r.TrgtLang);
  for (const QString* v : {&r.SrceCtx, &r.TrgtCtx, &r.SrcePath, &r.TrgtPath, &r.CoSrcePath, &r.CoTrgtPath, &r.SrceSyn,
                           &r.TrgtSyn, &r.Subject, &r.Domain,   &r.Desc,     &r.Source,     &r.User,       &r.Note,
                           &r.Client,  &r.POS,     &r.Gender,   &r.Project,  &r.Dpt,        &r.His})
    text(*v);
  number(r.Status);
  if (rc == kOk) {
    const int step = db_.Step(insert);
    rc = step == common::kSqliteDone ? kOk : step;
  }
  db_.Reset(insert);
  return rc;
}

int TSQLTerm::InsertTerms(const std::vector<TTermRecord>& records) {
  // One transaction for the whole list also when the store runs in autocommit mode (after a commit).
  db_.ExecStatement(u"SAVEPOINT insert_terms;");
  int stored = 0;
  for (const TTermRecord& r : records)
    if (InsertTerm(r) == kOk) ++stored;
  db_.ExecStatement(u"RELEASE insert_terms;");
  return stored;
}

int TSQLTerm::InsertTerm(const TTermRecord& record) {
  const int rc = InsertRow(record, nextId_);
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
  const int inserted = InsertRow(record, record.Id);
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
              r = std::make_unique<TTermRecord>(RecordFromRow(stmt));
              return false;
            });
  return r;
}

TTermRecord TSQLTerm::RecordFromRow(sqlite3_stmt* stmt) {
  TTermRecord r(0, 1);
  auto t = [&](int col) {
    return QString::fromUtf16(static_cast<const char16_t*>(db_.Api().column_text16(stmt, col)));
  };
  r.Id = db_.ColumnInt(stmt, 0);
  r.SrceLang = db_.ColumnInt(stmt, 3);
  r.TrgtLang = db_.ColumnInt(stmt, 4);
  for (const TTermColumn& column : kTextColumns) r.*column.Field = t(column.Index);
  return r;
}

int TSQLTerm::ForEachCurrent(const QString& orderBy, const std::function<bool(const TTermRecord&)>& onEntry) {
  const QString sql = QStringLiteral("SELECT * FROM terms WHERE Status = '1' ORDER BY ") + orderBy + u';';
  return db_.Query(ToU16(sql), [&](sqlite3_stmt* stmt) { return onEntry(RecordFromRow(stmt)); });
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
  // As the lookup sees the term: as the store keeps text (no U+0000, lone surrogates as U+FFFD), and for
  // SrceTerm (COLLATE NOCASE) with A-Z folded.
  QString key = StoreSafe(term);
  if (asciiNoCase_)
    for (QChar& c : key)
      if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return key;
}

int TTermStates::Of(const QString& term) const { return states_.value(Key(term), 0); }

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
