// WinAlign (format 6): a file that holds only the byte-order mark; no entry is read.
#include "workbench/core/exchange/export_writers.h"

namespace twinlex {

namespace {
class TWinAlignWriter : public TTermBaseWriter {
 public:
  int Write(const QString& path, const TExportContext&) const override {
    WriteUtf16LeLines(path, {});
    return 0;
  }
};
}  // namespace

std::unique_ptr<TTermBaseWriter> MakeWinAlignWriter() { return std::make_unique<TWinAlignWriter>(); }

}  // namespace twinlex
