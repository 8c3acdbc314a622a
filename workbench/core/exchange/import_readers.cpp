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
  qsizetype from = 0;  // start of the text not yet taken into line
  for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
    line += QStringView(text).mid(from, cr - from);
    from = cr + 1;  // a CR before anything else is dropped
    if (from < n && text[from] == u'\n') {
      lines.append(std::move(line));
      line = QString();
      ++from;
    }
  }
  line += QStringView(text).mid(from);
  if (!line.isEmpty()) lines.append(std::move(line));
  return lines;
}

TImportText ReadImportText(const QString& path) {
  const std::filesystem::path file(path.toStdString());
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec) || !common::ReadFileBytes(file, bytes))
    throw std::runtime_error("Cannot open file " + path.toStdString());
  TImportText read;
  read.text = common::DecodeTextBytes(bytes);
  bytes = std::string();
  const std::vector<std::u16string_view> views = common::SplitLineViews(read.text);
  read.lines.reserve(views.size());
  for (std::u16string_view l : views) read.lines.emplace_back(l.data(), static_cast<qsizetype>(l.size()));
  return read;
}

QStringList ReadImportLines(const QString& path) {
  const TImportText read = ReadImportText(path);
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(read.lines.size()));
  for (QStringView l : read.lines) lines.append(l.toString());
  return lines;
}

std::vector<QStringView> LineViews(const QStringList& lines) {
  return std::vector<QStringView>(lines.begin(), lines.end());
}

}  // namespace twinlex
