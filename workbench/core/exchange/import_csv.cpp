// Semicolon-separated values (xfCsv): one entry per line, value i into definition element i. Quoted values
// read "" as a quote and keep semicolons inside; values without quotes (other tools) read as they stand.
#include "workbench/core/exchange/fields.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

void SplitCsvLine(QStringView line, QStringList& fields) {
  const qsizetype n = line.size();
  qsizetype i = 0;
  while (i < n) {
    QString value;
    if (line[i] == u'"') {
      // A quote closes the value only before a semicolon or the line end; "" is one quote; any other quote
      // (as older files hold them) is part of the value. An unclosed value runs to the line end.
      ++i;
      while (i < n) {
        // The text up to the next quote goes in as one piece.
        const qsizetype quote = line.indexOf(u'"', i);
        const qsizetype stop = quote < 0 ? n : quote;
        value += line.mid(i, stop - i);
        i = stop;
        if (i == n) break;
        if (i + 1 == n || line[i + 1] == u';') {
          ++i;
          break;
        }
        value += u'"';
        i += line[i + 1] == u'"' ? 2 : 1;
      }
    } else {
      const qsizetype end = line.indexOf(u';', i);
      const qsizetype stop = end < 0 ? n : end;
      value = line.mid(i, stop - i).toString();
      i = stop;
    }
    fields.append(value);
    if (i >= n) break;
    ++i;  // the semicolon; one at the very end adds no empty value
  }
}

int ImportCsv(TLineSource& lines, const TImportContext& context) {
  std::vector<int> numbers;
  for (const ExportDefPair& def : context.Fields) numbers.push_back(FieldNumber(def.FieldName));
  int stored = 0;
  QStringList values;
  // The records are stored in batches, one transaction each.
  std::vector<TTermRecord> batch;
  QString line;
  if (context.Header) lines.Next(line);
  while (lines.Next(line)) {
    values.clear();
    SplitCsvLine(line, values);
    TTermRecord& record = batch.emplace_back(context.SrceLang, context.TrgtLang);
    for (qsizetype i = 0; i < values.size() && i < static_cast<qsizetype>(numbers.size()); ++i) {
      const int number = numbers[static_cast<size_t>(i)];
      QString* field = RecordField(record, number);
      if (field == nullptr || values[i].isEmpty()) continue;
      *field = number == efHistory ? QStringLiteral("[I] ") + values[i] : values[i];
    }
    if (const QString what = OverlongField(record); !what.isEmpty()) {
      batch.pop_back();
      context.Store->InsertTerms(batch);
      ThrowOverlongValue(lines.Number(), what);
    }
    // Every line is an entry, an empty one included (the store makes its values safe as it binds them).
    if (batch.size() == kImportBatch) {
      stored += context.Store->InsertTerms(batch);
      batch.clear();
    }
  }
  return stored + context.Store->InsertTerms(batch);
}

int ImportCsv(const QStringList& lines, const TImportContext& context) {
  TListLines source(lines);
  return ImportCsv(source, context);
}

namespace {
class TCsvReader : public TTermBaseReader {
 public:
  int Read(const QString& path, const TImportContext& context) const override {
    TTextLines lines = ReadImportLines(path);
    return ImportCsv(lines, context);
  }
};
}  // namespace

std::unique_ptr<TTermBaseReader> MakeCsvReader() { return std::make_unique<TCsvReader>(); }

}  // namespace twinlex
