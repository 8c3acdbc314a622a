// Semicolon-separated values (xfCsv): a header line of the quoted tags, always written, then one line of
// quoted values per entry. A quote inside a tag or value is doubled, so that the import reads it back whole.
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class TCsvWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext& context) const override {
    QStringList header;
    if (context.TermBase != nullptr) header.append(ExportHeaderLine(Format().Number, context.Fields));
    return WriteEntryFile(path, context, Format(), header, {});
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeCsvWriter(const TExchangeFormat& format) {
  return std::make_unique<TCsvWriter>(format);
}

}  // namespace twinlex
