// TSQLTerm: the in-memory SQLite term base whose rows are versions of entries: inserting, updating as a new
// version, marking deleted, selecting and listing the current entries.
#include "workbench/core/workspace/term_base.h"

#include "workbench/core/base/qt_text.h"

namespace twinlex {

namespace {
constexpr int kOk = common::kSqliteOk;
}  // namespace

void MakeStoreSafe(TTermRecord& r) {
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.Text != nullptr) r.*f.Text = StoreSafe(r.*f.Text);
}

TSQLTerm::TSQLTerm(const QString& fileName, bool recreate, const std::string& sqliteLibrary) : db_(sqliteLibrary) {
  db_.OpenDatabase(ToU16(fileName), recreate);
}

TSQLTerm::~TSQLTerm() {
  // A statement still prepared would keep SQLite from closing the connection.
  insert_.Finalize();
  db_.CloseDatabase();
}

int TSQLTerm::CreateTables() {
  QString columns;
  for (const TEntryFieldInfo& f : kEntryFields) {
    if (!columns.isEmpty()) columns += QStringLiteral(", ");
    columns += QLatin1StringView(f.Column) + u' ' + QLatin1StringView(f.ColumnType);
  }
  const std::u16string statements[] = {ToU16(QStringLiteral("CREATE TABLE terms (") + columns + QStringLiteral(");")),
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
// The one INSERT of the store, prepared at its first use and kept; a value is bound for every column.
std::u16string InsertSql() {
  QString columns, values;
  for (int i = 0; i < kEntryFieldCount; ++i) {
    if (i > 0) {
      columns += QStringLiteral(", ");
      values += QStringLiteral(", ");
    }
    columns += QLatin1StringView(kEntryFields[static_cast<size_t>(i)].Column);
    values += u'?' + QString::number(i + 1);
  }
  return ToU16(QStringLiteral("INSERT INTO terms (") + columns + QStringLiteral(") VALUES (") + values +
               QStringLiteral(");"));
}
}  // namespace

int TSQLTerm::InsertRow(const TTermRecord& r, int id) {
  if (!insert_) {
    static const std::u16string sql = InsertSql();
    const int rc = db_.Prepare(sql, insert_.Out());
    if (rc != kOk || !insert_) {
      insert_.Finalize();
      return rc == kOk ? common::kSqliteError : rc;
    }
  }
  sqlite3_stmt* const insert = insert_.Get();
  int rc = kOk;
  for (const TEntryFieldInfo& f : kEntryFields) {
    if (rc != kOk) break;
    const int index = static_cast<int>(f.Field) + 1;
    if (f.Text != nullptr)
      rc = db_.BindText(insert, index, U16View(r.*f.Text), bound_[static_cast<size_t>(index)]);
    else
      rc = db_.BindInt(insert, index, f.Field == TEntryField::Id ? id : r.*f.Number);
  }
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
  for (const TEntryFieldInfo& f : kEntryFields) {
    const int column = static_cast<int>(f.Field);
    if (f.Text != nullptr)
      r.*f.Text = t(column);
    else if (f.Field != TEntryField::Status)
      r.*f.Number = db_.ColumnInt(stmt, column);
  }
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
