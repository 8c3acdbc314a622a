// HTML fragments (xfHtml): per entry the line "<p>", its field lines "<B>tag</B> value<BR>" and the line
// "<HR>", with no document wrapper. Tags and values are escaped for HTML.
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class THtmlWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext& context) const override {
    return WriteEntryFile(path, context, Format(), {}, {});
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeHtmlWriter(const TExchangeFormat& format) {
  return std::make_unique<THtmlWriter>(format);
}

}  // namespace twinlex
