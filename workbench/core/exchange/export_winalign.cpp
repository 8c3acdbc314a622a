// WinAlign (xfWinAlign): a file that holds only the byte-order mark; no entry is read.
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class TWinAlignWriter : public TTermBaseWriter {
 public:
  using TTermBaseWriter::TTermBaseWriter;
  int Write(const QString& path, const TExportContext&) const override {
    WriteLines(path, {}, Format().Text);
    return 0;
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeWinAlignWriter(const TExchangeFormat& format) {
  return std::make_unique<TWinAlignWriter>(format);
}

}  // namespace twinlex
