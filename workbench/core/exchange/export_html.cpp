// HTML fragments (format 0): per entry the line "<p>", its field lines "<B>tag</B> value<BR>" and the line
// "<HR>", with no document wrapper. Tags and values are escaped for HTML.
#include "workbench/core/exchange/export_all.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class THtmlWriter : public TTermBaseWriter {
 public:
  int Write(const QString& path, const TExportContext& context) const override {
    QStringList lines;
    int counter = 0;
    if (context.TermBase != nullptr)
      ExportAll(*context.TermBase, xfHtml, context.TermBase->ExportFields, lines, counter);
    WriteUtf16LeLines(path, lines);
    return counter;
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeHtmlWriter() { return std::make_unique<THtmlWriter>(); }

}  // namespace twinlex
