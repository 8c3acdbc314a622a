// The word-processor document (xfVornex): the lines "<HTML>", the entries in its layout and "</HTML>" go to
// "<target name>.htm" in the private temporary folder, and the office producer turns them into the document at
// the target; the file goes once the document is written or has failed.
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/office_producer.h"

namespace twinlex {

namespace {
class TVornexWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext& context) const override {
    const QString temp = VornexTempFile(context.TempFolder, path);
    const TScratchFiles scratch({temp});
    const int counter = WriteEntryFile(temp, context, Format(), {QStringLiteral("<HTML>")}, {QStringLiteral("</HTML>")},
                                       TWriteMode::Scratch);
    IOfficeProducer& office = context.Office != nullptr ? *context.Office : DefaultOfficeProducer();
    office.ProduceVornexDocument(temp, path);
    return counter;
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeVornexWriter(const TExchangeFormat& format) {
  return std::make_unique<TVornexWriter>(format);
}

}  // namespace twinlex
