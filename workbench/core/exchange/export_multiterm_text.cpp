// MultiTerm 5.5 text (xfMultiTermText): per entry a line "**", then its field lines "<tag>value". Attributes are
// written even when empty; entries, contexts and paths only when they hold a value.
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class TMultiTermTextWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext& context) const override {
    return WriteEntryFile(path, context, Format(), {}, {});
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeMultiTermTextWriter(const TExchangeFormat& format) {
  return std::make_unique<TMultiTermTextWriter>(format);
}

}  // namespace twinlex
