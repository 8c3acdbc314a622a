// The readers of the term base imports made by format (from the format's record), and the line sources they
// read from: an import file split at CR LF piece by piece, or a list of lines; the error for a value past its
// bound.
#include "workbench/core/exchange/import_readers.h"

#include <stdexcept>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/formats.h"

namespace twinlex {

std::unique_ptr<TTermBaseReader> MakeTermBaseReader(int format) {
  const TExchangeFormat* f = ImportFormat(format);
  return f != nullptr ? f->MakeReader() : nullptr;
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

bool TTextLines::More() {
  if (file_ == nullptr) return false;
  text_.erase(0, pos_);
  pos_ = 0;
  return file_->ReadPiece(text_);
}

bool TTextLines::Next(QString& line) {
  if (rule_ == TRule::CrLf) return NextCrLf(line);
  // The line end is looked for where the last look stopped, so a line longer than a piece is scanned once.
  size_t end = pos_;
  for (;;) {
    const size_t n = text_.size();
    while (end < n && text_[end] != u'\r' && text_[end] != u'\n') ++end;
    // A CR at the end of the text so far may be the first half of CR LF.
    if (end + (end < n && text_[end] == u'\r' ? 1 : 0) < n) break;
    const size_t scanned = end - pos_;
    const bool more = More();
    end = pos_ + scanned;
    if (!more) break;
  }
  const size_t n = text_.size();
  if (pos_ >= n) return false;
  line = FromU16(std::u16string_view(text_).substr(pos_, end - pos_));
  if (end >= n)
    pos_ = n;
  else
    pos_ = text_[end] == u'\r' && end + 1 < n && text_[end + 1] == u'\n' ? end + 2 : end + 1;
  ++number_;
  return true;
}

bool TListLines::Next(QString& line) {
  if (number_ >= lines_.size()) return false;
  line = lines_[static_cast<qsizetype>(number_++)];
  return true;
}

TTextLines ReadImportLines(const QString& path) {
  return TTextLines(std::make_unique<common::TTextFileDecoder>(std::filesystem::path(path.toStdString())));
}

void ThrowOverlongValue(int64_t lineNumber, const QString& what) {
  throw std::runtime_error(QStringLiteral("Line %1 of the file: %2; nothing from this line on is imported.")
                               .arg(lineNumber)
                               .arg(what)
                               .toStdString());
}

}  // namespace twinlex
