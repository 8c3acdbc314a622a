// MultiTerm 5.5 text (xfMultiTermText): records after "**" lines, one "<tag>value" line per field. History values are
// stored as they stand (no import mark).
#include <algorithm>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/fields.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

int ImportTaggedText(TLineSource& lines, const TImportContext& context) {
  struct Element {
    QString marker;  // "<tag>"
    int number;      // -1 for a name outside the vocabulary
  };
  std::vector<Element> elements;
  for (const ExportDefPair& def : context.Fields)
    elements.push_back({u'<' + def.FieldTag + u'>', FieldNumber(def.FieldName)});

  int stored = 0;
  TTermRecord record(context.SrceLang, context.TrgtLang);
  // The records are stored in batches, one transaction each.
  std::vector<TTermRecord> batch;
  auto endRecord = [&] {
    // A source term of U+0000 alone is none (the store makes the other values safe as it binds them).
    record.SrceTerm = StoreSafe(record.SrceTerm);
    if (!record.SrceTerm.isEmpty()) batch.push_back(std::move(record));
    record = TTermRecord(context.SrceLang, context.TrgtLang);
    if (batch.size() == kImportBatch) {
      stored += context.Store->InsertTerms(batch);
      batch.clear();
    }
  };
  // Whether the line holds a marker: every marker starts with '<', so it is only looked for where the line has
  // one (most lines have one, at their start).
  std::vector<qsizetype> opens;
  auto holds = [&](QStringView line, const QString& marker) {
    for (const qsizetype at : opens)
      if (line.sliced(at).startsWith(marker)) return true;
    return false;
  };
  QString line;
  while (lines.Next(line)) {
    if (line == QStringLiteral("**")) {
      endRecord();
      continue;
    }
    opens.clear();
    for (qsizetype at = line.indexOf(u'<'); at >= 0; at = line.indexOf(u'<', at + 1)) opens.push_back(at);
    for (const Element& e : elements) {
      if (!holds(line, e.marker)) continue;
      if (QString* field = RecordField(record, e.number)) {
        *field = line.mid(e.marker.size());
        // A value within every bound leaves the record within them; a longer one is judged with the record.
        if (field->size() > std::min(kMaxTermLength, kMaxValueLength))
          if (const QString what = OverlongField(record); !what.isEmpty()) {
            context.Store->InsertTerms(batch);
            ThrowOverlongValue(lines.Number(), what);
          }
      }
      break;
    }
  }
  endRecord();
  return stored + context.Store->InsertTerms(batch);
}

int ImportTaggedText(const QStringList& lines, const TImportContext& context) {
  TListLines source(lines);
  return ImportTaggedText(source, context);
}

namespace {
class TMultiTermTextReader : public TTermBaseReader {
 public:
  int Read(const QString& path, const TImportContext& context) const override {
    TTextLines lines = ReadImportLines(path);
    return ImportTaggedText(lines, context);
  }
};
}  // namespace

std::unique_ptr<TTermBaseReader> MakeMultiTermTextReader() { return std::make_unique<TMultiTermTextReader>(); }

}  // namespace twinlex
