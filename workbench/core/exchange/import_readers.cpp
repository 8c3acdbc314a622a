#include "workbench/core/exchange/import_readers.h"

#include <stdexcept>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"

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

bool TTextLines::NextCrLf(QString& line) {
  const size_t n = text_.size();
  line.clear();
  while (pos_ < n) {
    // The usual line: up to CR LF with no other CR before it, copied in one piece.
    size_t cr = pos_;
    while (cr < n && text_[cr] != u'\r') ++cr;
    line += FromU16(std::u16string_view(text_).substr(pos_, cr - pos_));
    pos_ = cr + 1;  // past the CR (or the end)
    if (cr >= n) break;
    if (pos_ < n && text_[pos_] == u'\n') {
      ++pos_;
      ++number_;
      return true;
    }
    // A CR before anything else is dropped; the line goes on.
  }
  if (line.isEmpty()) return false;
  ++number_;
  return true;
}

QStringList SplitCrLfLines(const QString& text) {
  TTextLines source(ToU16(text), TTextLines::TRule::CrLf);
  QStringList lines;
  QString line;
  while (source.Next(line)) lines.append(line);
  return lines;
}

bool TTextLines::Next(QString& line) {
  if (rule_ == TRule::CrLf) return NextCrLf(line);
  const size_t n = text_.size();
  if (pos_ >= n) return false;
  size_t end = pos_;
  while (end < n && text_[end] != u'\r' && text_[end] != u'\n') ++end;
  line = FromU16(std::u16string_view(text_).substr(pos_, end - pos_));
  pos_ = end < n && text_[end] == u'\r' && end + 1 < n && text_[end + 1] == u'\n' ? end + 2 : end + 1;
  ++number_;
  return true;
}

bool TListLines::Next(QString& line) {
  if (number_ >= lines_.size()) return false;
  line = lines_[static_cast<qsizetype>(number_++)];
  return true;
}

TTextLines ReadImportLines(const QString& path) {
  const std::filesystem::path file(path.toStdString());
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec) || !common::ReadFileBytes(file, bytes))
    throw std::runtime_error("Cannot open file " + path.toStdString());
  std::u16string text = common::DecodeTextBytes(bytes);
  bytes = std::string();
  return TTextLines(std::move(text));
}

void ThrowOverlongValue(int64_t lineNumber, const QString& what) {
  throw std::runtime_error(QStringLiteral("Line %1 of the file: %2; nothing from this line on is imported.")
                               .arg(lineNumber)
                               .arg(what)
                               .toStdString());
}

}  // namespace twinlex
