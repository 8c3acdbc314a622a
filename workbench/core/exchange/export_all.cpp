// ExportAll: the term base's current entries in source-term order, each formatted for the export, with the
// entries read from a foreign file left out and the written ones counted.
#include "workbench/core/exchange/export_all.h"

#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/fields.h"

namespace twinlex {

namespace {
// The column of table terms that holds a field number's value.
int ColumnOf(int number) {
  static const int columns[kExchangeFieldCount] = {1,  2,  5,  6,  7,  8,  11, 12, 13, 14,
                                                   15, 16, 17, 18, 20, 21, 22, 23, 24, 19};
  return columns[number];
}
}  // namespace

int ExportEntries(TSQLTerm& store, int format, const std::vector<ExportDefPair>& definition,
                  const std::function<void(const QStringList& entryLines)>& onEntry) {
  common::TSQLiteBinding& db = store.Binding();
  common::TSQLiteStatement statement(db);
  if (db.Prepare(u"SELECT * FROM terms WHERE Status = '1' ORDER BY SrceTerm ASC;", statement.Out()) !=
      common::kSqliteOk)
    return 0;
  sqlite3_stmt* const stmt = statement.Get();
  const TEntryFormatter formatter(format, definition);
  // One record, reused for every row; only the fields the lines show (and the history) are read.
  TTermRecord r(0, 1);
  std::vector<std::pair<int, QString*>> reads{{ColumnOf(efHistory), &r.His}};
  for (int number : formatter.Numbers())
    if (number != efHistory) reads.emplace_back(ColumnOf(number), RecordField(r, number));
  const auto columnText = db.Api().column_text16;
  const QString opening = format == xfHtml            ? QStringLiteral("<p>")
                          : format == xfMultiTermText ? QStringLiteral("**")
                          : format == xfMultiTermXml  ? QStringLiteral("<conceptGrp>")
                                                      : QString();
  const QString closing = format == xfHtml ? QStringLiteral("<HR>") : format == xfVornex ? vornex::F : QString();
  int counter = 0;
  QStringList lines;  // the lines of one entry, reused
  while (db.Step(stmt) == common::kSqliteRow) {
    r.Id = db.ColumnInt(stmt, 0);
    r.SrceLang = db.ColumnInt(stmt, 3);
    r.TrgtLang = db.ColumnInt(stmt, 4);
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
