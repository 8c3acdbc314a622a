// The word-processor document (format 2): the converter turns the document into text in the private temporary
// folder (never beside the user's document); its lines "[tag] <TAB>value" fill the entries, "[~]" ends one.
#include <stdexcept>

#include "common/textfile.h"
#include "workbench/core/exchange/fields.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/qt_text.h"

namespace twinlex {

namespace {
// The line without the code units up to U+0020 at both ends (as TrimCtl), without a copy.
QStringView TrimmedCtl(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from].unicode() <= 0x20) ++from;
  while (to > from && s[to - 1].unicode() <= 0x20) --to;
  return QStringView(s).mid(from, to - from);
}
}  // namespace

int ImportWordDocLines(const QStringList& lines, const TImportContext& context) {
  struct Element {
    QString marker;  // "[tag] " TAB
    qsizetype cut;   // length(tag) + 4
    int number;
  };
  std::vector<Element> elements;
  for (const ExportDefPair& def : context.Store->ImportFields)
    elements.push_back({u'[' + def.FieldTag + QStringLiteral("] \t"), def.FieldTag.size() + 4, def.FieldIndex});

  int stored = 0;
  int sourceValues = 0;
  qsizetype i = 0;
  const qsizetype n = lines.size();
  while (i < n) {
    // An empty line where an entry would begin ends the import.
    if (TrimmedCtl(lines[i]).isEmpty()) break;
    TTermRecord record(context.SrceLang, context.TrgtLang);
    while (i < n) {
      const QStringView line = TrimmedCtl(lines[i++]);
      if (line == u"[~]") break;
      for (const Element& e : elements) {
        if (!line.contains(e.marker)) continue;
        if (QString* field = RecordField(record, e.number)) {
          const QString value = line.mid(e.cut).toString();
          *field = e.number == efHistory ? QStringLiteral("[I] ") + value : value;
          if (e.number == efSourceEntry && ++sourceValues % 100 == 0 && context.EntriesRead)
            context.EntriesRead(sourceValues);
        }
        break;
      }
    }
    MakeStoreSafe(record);  // before the test: a source term of U+0000 alone is none
    if (!record.SrceTerm.isEmpty()) {
      const int rc = context.Store->InsertTerm(record);
      if (rc == 0) ++stored;
      else if (context.InsertFailed) context.InsertFailed(rc);
    }
  }
  return stored;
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
    const int stored = ImportWordDocLines(SplitCrLfLines(FromU16(common::DecodeTextBytes(bytes))), context);
    context.Store->CommitWork();
    return stored;
  }
};

}  // namespace

std::unique_ptr<TTermBaseReader> MakeVornexReader() { return std::make_unique<TVornexReader>(); }

}  // namespace twinlex
