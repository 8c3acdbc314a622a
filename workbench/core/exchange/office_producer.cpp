// The default office producer: hands the prepared temporary files to the office library, which writes the
// word-processor document or the workbook at the target.
#include "workbench/core/exchange/office_producer.h"

#include "platform/office/office.h"

namespace twinlex {

namespace {
std::filesystem::path PathOf(const QString& s) { return std::filesystem::path(s.toStdString()); }

class TOfficeProducer : public IOfficeProducer {
 public:
  void ProduceVornexDocument(const QString& htmlFile, const QString& target) override {
    office::ProduceVornexDocument(PathOf(htmlFile), PathOf(target));
  }
  void ProduceWorkbook(const QString& tempFolder) override { office::ProduceWorkbook(PathOf(tempFolder)); }
};
}  // namespace

IOfficeProducer& DefaultOfficeProducer() {
  static TOfficeProducer producer;
  return producer;
}

}  // namespace twinlex
