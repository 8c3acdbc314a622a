// The spreadsheet (xfExcel): "TwinexPath.BT" (the target path, UTF-8, CR LF) and "Twinex.txt" (a header line of
// the tags and one line per entry, TAB-separated) go to the private temporary folder, and the office producer
// writes the workbook at the target; both go once it is written or has failed. TAB and line breaks inside tags and
// values are written as blanks.
#include "common/textfile.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/office_producer.h"

namespace twinlex {

namespace {
class TExcelWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext& context) const override {
    const QString pathFile = context.TempFolder + QStringLiteral("TwinexPath.BT");
    const QString entryFile = context.TempFolder + QStringLiteral("Twinex.txt");
    const TScratchFiles scratch({pathFile, entryFile});
    common::WriteFileBytes(pathFile.toStdString(), (path + QStringLiteral("\r\n")).toStdString(),
                           common::TFileWriterNamed::ByProgram);
    QStringList header;
    if (context.TermBase != nullptr) header.append(ExportHeaderLine(Format().Number, context.Fields));
    const int counter = WriteEntryFile(entryFile, context, Format(), header, {}, TWriteMode::Scratch);
    IOfficeProducer& office = context.Office != nullptr ? *context.Office : DefaultOfficeProducer();
    office.ProduceWorkbook(context.TempFolder);
    return counter;
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeExcelWriter(const TExchangeFormat& format) {
  return std::make_unique<TExcelWriter>(format);
}

}  // namespace twinlex
