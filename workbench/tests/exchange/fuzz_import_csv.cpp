// Fuzz target: any bytes read as a semicolon-separated import give at most one entry per line without a crash, and a
// line split into values and written back by the export's rules splits into the same values again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/import_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace twinlex;
  TSQLTerm store(QStringLiteral(":memory:"), true);
  store.CreateTables();
  TExchangeFieldLists lists;
  lists.AddImportField("Source Entry", "S");
  lists.AddImportField("History", "H");
  lists.AddImportField("Note", "N");
  TImportContext context;
  context.Store = &store;
  context.Fields = lists.ImportFields;
  context.Header = size > 0 && (data[0] & 1) != 0;
  // The lines as the file reader gives them.
  TTextLines source(common::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  QStringList lines;
  for (QString line; source.Next(line);) lines.append(line);
  const int stored = ImportCsv(lines, context);
  const qsizetype offered = context.Header ? std::max<qsizetype>(0, lines.size() - 1) : lines.size();
  if (stored > offered || stored != store.EntryCount()) std::abort();

  for (const QString& line : lines) {
    QStringList values;
    SplitCsvLine(line, values);
    // The export's line for these values (as Source Entry, History, Note ... of one record) reads back the same,
    // once line breaks are blanks and every value is quoted.
    TTermRecord r(0, 1);
    std::vector<ExportDefPair> defs;
    QString* fields[] = {&r.SrceTerm, &r.TrgtTerm, &r.Note, &r.Subject};
    const char* names[] = {"Source Entry", "Target Entry", "Note", "Subject"};
    for (qsizetype i = 0; i < values.size() && i < 4; ++i) {
      *fields[i] = values[i];
      defs.push_back({names[i], "t", 0});
    }
    const QStringList out = FormatForExport(r, xfCsv, defs);
    QStringList back;
    SplitCsvLine(out.value(0), back);
    QStringList front = values.mid(0, 4);
    if (!defs.empty() && back != front) std::abort();
  }
  return 0;
}
