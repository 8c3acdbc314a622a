// PROMT (xfPromt): the byte-order mark and the two header lines of a PROMT dictionary file; no entry is read.
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class TPromtWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext&) const override {
    WriteLines(path,
               {QStringLiteral("#format=1.0"), QStringLiteral("Key\tTranslation\tPartOfSpeech\tOutProp\tOutComment")},
               Format().Text);
    return 0;
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakePromtWriter(const TExchangeFormat& format) {
  return std::make_unique<TPromtWriter>(format);
}

}  // namespace twinlex
