// MultiTerm iX XML (xfMultiTermXml): the XML declaration with the root "<mtf>", one concept group per entry, "</mtf>".
// Values are escaped, tags escaped for attributes, forbidden code units dropped: the file is always well-formed
// XML in UTF-16.
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class TMultiTermXmlWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext& context) const override {
    return WriteEntryFile(path, context, Format(), {QStringLiteral("<?xml version='1.0' encoding='UTF-16' ?><mtf>")},
                          {QStringLiteral("</mtf>")});
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeMultiTermXmlWriter(const TExchangeFormat& format) {
  return std::make_unique<TMultiTermXmlWriter>(format);
}

}  // namespace twinlex
