// The word-processor document (xfVornex): the converter turns the document into text in the private temporary
// folder (never beside the user's document); its lines "[tag] <TAB>value" fill the entries, "[~]" ends one.
#include <stdexcept>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/fields.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

int ImportWordDocLines(TLineSource& lines, const TImportContext& context) {
  struct Element {
    QString marker;  // "[tag] " TAB
    qsizetype cut;   // length(tag) + 4
    int number;
  };
  std::vector<Element> elements;
  for (const ExportDefPair& def : context.Fields)
    elements.push_back({u'[' + def.FieldTag + QStringLiteral("] \t"), def.FieldTag.size() + 4, def.FieldIndex});

  int stored = 0;
  int sourceValues = 0;
  QString next;
  bool more = lines.Next(next);
  while (more) {
    // An empty line where an entry would begin ends the import.
    if (TrimCtl(next).isEmpty()) break;
    TTermRecord record(context.SrceLang, context.TrgtLang);
    while (more) {
      const QString line = TrimCtl(next);
      const int64_t number = lines.Number();
      more = lines.Next(next);
      if (line == QStringLiteral("[~]")) break;
      for (const Element& e : elements) {
        if (!line.contains(e.marker)) continue;
        if (QString* field = RecordField(record, e.number)) {
          const QString value = line.mid(e.cut);
          *field = e.number == efHistory ? QStringLiteral("[I] ") + value : value;
          if (const QString what = OverlongField(record); !what.isEmpty()) ThrowOverlongValue(number, what);
          if (e.number == efSourceEntry && ++sourceValues % 100 == 0 && context.EntriesRead)
            context.EntriesRead(sourceValues);
        }
        break;
      }
    }
    MakeStoreSafe(record);  // before the test: a source term of U+0000 alone is none
    if (!record.SrceTerm.isEmpty()) {
      const int rc = context.Store->InsertTerm(record);
      if (rc == 0)
        ++stored;
      else if (context.InsertFailed)
        context.InsertFailed(rc);
    }
  }
  return stored;
}

int ImportWordDocLines(const QStringList& lines, const TImportContext& context) {
  TListLines source(lines);
  return ImportWordDocLines(source, context);
}

namespace {

// Removes the converted text file when the import ends, however it ends.
struct TRemoveFile {
  std::filesystem::path path;
  ~TRemoveFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

class TVornexReader : public TTermBaseReader {
 public:
  int Read(const QString& path, const TImportContext& context) const override {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const QString textFile = context.TempFolder + name + QStringLiteral(".def");
    TRemoveFile cleanup{std::filesystem::path(textFile.toStdString())};
    // A text left by an earlier run must not be read as this document's.
    std::error_code ec;
    std::filesystem::remove(cleanup.path, ec);
    if (context.Convert) context.Convert(path, textFile);
    std::string bytes;
    if (!common::ReadFileBytes(cleanup.path, bytes))
      throw std::runtime_error("Cannot open file " + textFile.toStdString());
    std::u16string text = common::DecodeTextBytes(bytes);
    bytes = std::string();
    TTextLines lines(std::move(text), TTextLines::TRule::CrLf);
    const int stored = ImportWordDocLines(lines, context);
    context.Store->CommitWork();
    return stored;
  }
};

}  // namespace

std::unique_ptr<TTermBaseReader> MakeVornexReader() { return std::make_unique<TVornexReader>(); }

}  // namespace twinlex
