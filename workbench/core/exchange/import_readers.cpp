#include "workbench/core/exchange/import_readers.h"

#include <stdexcept>

#include "common/textfile.h"
#include "workbench/core/qt_text.h"

namespace twinlex {

std::unique_ptr<TTermBaseReader> MakeTermBaseReader(int format) {
  switch (format) {
    case 0: return MakeNothingReader();
    case 1: return MakeMultiTermTextReader();
    case 2: return MakeVornexReader();
    case 3: return MakeCsvReader();
    default: return nullptr;
  }
}

namespace {
class TNothingReader : public TTermBaseReader {
 public:
  int Read(const QString&, const TImportContext&) const override { return 0; }
};
}  // namespace

std::unique_ptr<TTermBaseReader> MakeNothingReader() { return std::make_unique<TNothingReader>(); }

QStringList SplitCrLfLines(const QString& text) {
  QStringList lines;
  QString line;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      if (i + 1 < n && text[i + 1] == u'\n') {
        lines.append(line);
        line.clear();
        ++i;
      }
      continue;  // a CR before anything else is dropped
    }
    line += c;
  }
  if (!line.isEmpty()) lines.append(line);
  return lines;
}

QStringList ReadImportLines(const QString& path) {
  const std::filesystem::path file(path.toStdString());
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec) || !common::ReadFileBytes(file, bytes))
    throw std::runtime_error("Cannot open file " + path.toStdString());
  const std::u16string text = common::DecodeTextBytes(bytes);
  bytes = std::string();
  const std::vector<std::u16string_view> views = common::SplitLineViews(text);
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(views.size()));
  for (std::u16string_view l : views) lines.append(FromU16(l));
  return lines;
}

}  // namespace twinlex
