// The writers of the term base exports made by format and the choice of file each format asks for (both from the
// format's record), and the UTF-16LE line files written whole and replacing their target atomically.
#include "workbench/core/exchange/export_writers.h"

#include "common/textfile.h"
#include "workbench/core/exchange/export_all.h"
#include "workbench/core/exchange/formats.h"

namespace twinlex {

std::unique_ptr<TTermBaseWriter> MakeTermBaseWriter(int format) {
  const TExchangeFormat* f = ExchangeFormat(format);
  return f != nullptr ? f->MakeWriter() : nullptr;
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
// Appends lines as UTF-16LE, each followed by CR LF.
void AppendUtf16Le(std::string& bytes, const QStringList& lines) {
  for (const QString& l : lines) {
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      bytes.append(reinterpret_cast<const char*>(l.utf16()), static_cast<size_t>(l.size()) * 2);
    } else {
      for (QChar c : l) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
      }
    }
    bytes.append("\r\0\n\0", 4);
  }
}

const std::string kBom("\xFF\xFE", 2);

void WriteBytes(const QString& path, const std::string& bytes, TWriteMode mode) {
  const std::filesystem::path file(path.toStdString());
  if (mode == TWriteMode::Atomic)
    common::WriteFileAtomic(file, bytes);
  else
    common::WriteFileBytes(file, bytes, common::TFileWriterNamed::ByProgram);
}
}  // namespace

std::string EncodeUtf16LeLines(const QStringList& lines) {
  std::string bytes = kBom;
  AppendUtf16Le(bytes, lines);
  return bytes;
}

void WriteUtf16LeLines(const QString& path, const QStringList& lines, TWriteMode mode) {
  WriteBytes(path, EncodeUtf16LeLines(lines), mode);
}

int WriteEntryFile(const QString& path, const TExportContext& context, int format, const QStringList& before,
                   const QStringList& after, TWriteMode mode) {
  // The entries go into the file through a buffer of fixed size, one entry at a time: the files run to hundreds
  // of megabytes.
  common::TFileWriter file(
      std::filesystem::path(path.toStdString()),
      mode == TWriteMode::Atomic ? common::TFileWriter::TMode::Atomic : common::TFileWriter::TMode::Plain,
      mode == TWriteMode::Atomic ? common::TFileWriterNamed::ByUser : common::TFileWriterNamed::ByProgram);
  std::string& bytes = file.Buffer();
  bytes += kBom;
  AppendUtf16Le(bytes, before);
  int counter = 0;
  if (TSQLTerm* store = context.TermBase) {
    counter = ExportEntries(*store, format, context.Fields, [&](const QStringList& entry) {
      AppendUtf16Le(bytes, entry);
      file.Flushed();
    });
  }
  AppendUtf16Le(bytes, after);
  file.Commit();
  return counter;
}

QString VornexTempFile(const QString& tempFolder, const QString& target) {
  QString name = target.mid(target.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return tempFolder + name + QStringLiteral(".htm");
}

}  // namespace twinlex
