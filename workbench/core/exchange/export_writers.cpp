// The writers of the term base exports made by format and the choice of file each format asks for (both from the
// format's record), and the line files in the record's encoding and line ends, replacing their target atomically.
#include "workbench/core/exchange/export_writers.h"

#include <filesystem>

#include "common/textfile.h"
#include "workbench/core/exchange/export_all.h"
#include "workbench/core/exchange/formats.h"

namespace twinlex {

std::unique_ptr<TTermBaseWriter> MakeTermBaseWriter(int format) {
  const TExchangeFormat* f = ExchangeFormat(format);
  return f != nullptr ? f->MakeWriter(*f) : nullptr;
}

TExportFileChoice ExportFileChoice(int format) {
  const TExchangeFormat* f = ExchangeFormat(format);
  if (f == nullptr) return {};
  const QString ext = QString::fromLatin1(f->Extension);
  return {ext, f->FilterMessage, QStringLiteral("TermBase1.") + ext, f->TitleMessage};
}

bool ExportPathCarriable(const QString& path) {
  for (QChar c : path)
    if (c.unicode() < 0x20) return false;
  return true;
}

namespace {
// Appends lines in form, each followed by its line end.
void AppendLines(std::string& bytes, const QStringList& lines, TTextForm form) {
  const bool crlf = form.LineEnd == TLineEnd::CrLf;
  if (form.Encoding == TTextEncoding::Utf8) {
    for (const QString& l : lines) {
      bytes += l.toStdString();
      bytes += crlf ? "\r\n" : "\n";
    }
    return;
  }
  for (const QString& l : lines) {
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      bytes.append(reinterpret_cast<const char*>(l.utf16()), static_cast<size_t>(l.size()) * 2);
    } else {
      for (QChar c : l) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
      }
    }
    if (crlf)
      bytes.append("\r\0\n\0", 4);
    else
      bytes.append("\n\0", 2);
  }
}

// What a file in form begins with.
std::string_view Start(TTextForm form) {
  return form.Encoding == TTextEncoding::Utf16Le ? std::string_view("\xFF\xFE", 2) : std::string_view();
}

void WriteBytes(const QString& path, const std::string& bytes, TWriteMode mode) {
  const std::filesystem::path file(path.toStdString());
  if (mode == TWriteMode::Atomic)
    common::WriteFileAtomic(file, bytes);
  else
    common::WriteFileBytes(file, bytes, common::TFileWriterNamed::ByProgram);
}
}  // namespace

std::string EncodeLines(const QStringList& lines, TTextForm form) {
  std::string bytes(Start(form));
  AppendLines(bytes, lines, form);
  return bytes;
}

void WriteLines(const QString& path, const QStringList& lines, TTextForm form, TWriteMode mode) {
  WriteBytes(path, EncodeLines(lines, form), mode);
}

int WriteEntryFile(const QString& path, const TExportContext& context, const TExchangeFormat& format,
                   const QStringList& before, const QStringList& after, TWriteMode mode) {
  // The entries go into the file through a buffer of fixed size, one entry at a time: the files run to hundreds
  // of megabytes.
  common::TFileWriter file(
      std::filesystem::path(path.toStdString()),
      mode == TWriteMode::Atomic ? common::TFileWriter::TMode::Atomic : common::TFileWriter::TMode::Plain,
      mode == TWriteMode::Atomic ? common::TFileWriterNamed::ByUser : common::TFileWriterNamed::ByProgram);
  std::string& bytes = file.Buffer();
  const TTextForm form = format.Text;
  bytes += Start(form);
  AppendLines(bytes, before, form);
  int counter = 0;
  if (TSQLTerm* store = context.TermBase) {
    counter = ExportEntries(*store, format.Number, context.Fields, [&](const QStringList& entry) {
      AppendLines(bytes, entry, form);
      file.Flushed();
    });
  }
  AppendLines(bytes, after, form);
  file.Commit();
  return counter;
}

QString VornexTempFile(const QString& tempFolder, const QString& target) {
  QString name = target.mid(target.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return tempFolder + name + QStringLiteral(".htm");
}

TScratchFiles::~TScratchFiles() {
  std::error_code ec;
  for (const QString& path : paths_) std::filesystem::remove(std::filesystem::path(path.toStdString()), ec);
}

}  // namespace twinlex
