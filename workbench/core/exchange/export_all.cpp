// ExportAll: the term base's current entries in source-term order, each formatted for the export between the
// opening and closing lines of its format's record, with the entries read from a foreign file left out and the
// written ones counted.
#include "workbench/core/exchange/export_all.h"

#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/fields.h"

namespace twinlex {

int ExportEntries(TSQLTerm& store, int format, const std::vector<ExportDefPair>& definition,
                  const std::function<void(const QStringList& entryLines)>& onEntry) {
  const TEntryFormatter formatter(format, definition);
  // One record, reused for every row; only the columns of the fields the lines show (and the history) are read,
  // by their names in the store.
  TTermRecord r(0, 1);
  QString sql = QStringLiteral("SELECT id, SrceLang, TrgtLang");
  std::vector<std::pair<int, QString*>> reads;  // the statement's column and the field it fills
  auto read = [&](int number) {
    const TEntryFieldInfo* field = ExchangeFieldInfo(number);
    if (field == nullptr) return;
    reads.emplace_back(3 + static_cast<int>(reads.size()), &(r.*field->Text));
    sql += QStringLiteral(", ") + QLatin1StringView(field->Column);
  };
  read(efHistory);
  for (int number : formatter.Numbers())
    if (number != efHistory) read(number);
  sql += QStringLiteral(" FROM terms WHERE Status = '1' ORDER BY SrceTerm ASC;");
  common::TSQLiteBinding& db = store.Binding();
  common::TSQLiteStatement statement(db);
  if (db.Prepare(ToU16(sql), statement.Out()) != common::kSqliteOk) return 0;
  sqlite3_stmt* const stmt = statement.Get();
  const auto columnText = db.Api().column_text16;
  const TExchangeFormat* record = ExchangeFormat(format);
  const QString opening = record != nullptr ? FromU16(record->Opening) : QString();
  const QString closing = record != nullptr ? FromU16(record->Closing) : QString();
  int counter = 0;
  QStringList lines;  // the lines of one entry, reused
  while (db.Step(stmt) == common::kSqliteRow) {
    r.Id = db.ColumnInt(stmt, 0);
    r.SrceLang = db.ColumnInt(stmt, 1);
    r.TrgtLang = db.ColumnInt(stmt, 2);
    for (const auto& [column, field] : reads) {
      const auto* text = static_cast<const char16_t*>(columnText(stmt, column));
      *field = text != nullptr ? QString::fromUtf16(text) : QString();
    }
    if (r.His.contains(QStringLiteral("[I]"))) continue;
    ++counter;
    lines.clear();
    if (!opening.isEmpty()) lines.append(opening);
    formatter.Append(r, lines);
    if (!closing.isEmpty()) lines.append(closing);
    onEntry(lines);
  }
  return counter;
}

void ExportAll(TSQLTerm& store, int format, const std::vector<ExportDefPair>& definition, QStringList& lines,
               int& counter) {
  counter += ExportEntries(store, format, definition, [&lines](const QStringList& entry) { lines.append(entry); });
}

void ExportAll(TSQLTerm& store, const TExchangeFieldLists& lists, QStringList& lines, int& counter) {
  ExportAll(store, lists.ExportFormat, lists.ExportFields, lines, counter);
}

}  // namespace twinlex
