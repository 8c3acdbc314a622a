// HTML fragments (format 0): per entry the line "<p>", its field lines "<B>tag</B> value<BR>" and the line
// "<HR>", with no document wrapper. Tags and values are escaped for HTML.
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class THtmlWriter : public TTermBaseWriter {
 public:
  int Write(const QString& path, const TExportContext& context) const override {
    return WriteEntryFile(path, context, xfHtml, {}, {});
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeHtmlWriter() { return std::make_unique<THtmlWriter>(); }

}  // namespace twinlex
