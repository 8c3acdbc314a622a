#include "workbench/core/exchange/export_writers.h"

#include <QtEndian>
#include <cstring>

#include "common/textfile.h"
#include "workbench/core/exchange/export_all.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/localize.h"

namespace twinlex {

std::unique_ptr<TTermBaseWriter> MakeTermBaseWriter(int format) {
  switch (format) {
    case xfHtml: return MakeHtmlWriter();
    case xfMultiTermText: return MakeMultiTermTextWriter();
    case xfVornex: return MakeVornexWriter();
    case xfCsv: return MakeCsvWriter();
    case xfMultiTermXml: return MakeMultiTermXmlWriter();
    case xfExcel: return MakeExcelWriter();
    case xfWinAlign: return MakeWinAlignWriter();
    case xfPromt: return MakePromtWriter();
    default: return nullptr;
  }
}

TExportFileChoice ExportFileChoice(int format) {
  switch (format) {
    case xfHtml: return {QStringLiteral("htm"), msgHtmlFilter, QStringLiteral("TermBase1.htm"), msgHtmlTitle};
    case xfMultiTermText:
      return {QStringLiteral("txt"), msgMultiTermFilter, QStringLiteral("TermBase1.txt"), msgMultiTermTitle};
    case xfVornex: return {QStringLiteral("docx"), msgWordFilter, QStringLiteral("TermBase1.docx"), msgWordTitle};
    case xfCsv: return {QStringLiteral("csv"), msgCsvFilter, QStringLiteral("TermBase1.csv"), 0};
    case xfMultiTermXml:
      return {QStringLiteral("xml"), msgMultiTermIxFilter, QStringLiteral("TermBase1.xml"), msgMultiTermIxTitle};
    case xfExcel: return {QStringLiteral("xlsx"), msgExcelFilter, QStringLiteral("TermBase1.xlsx"), msgExcelTitle};
    case xfWinAlign:
      return {QStringLiteral("txt"), msgMultiTermFilter, QStringLiteral("TermBase1.txt"), msgWinAlignTitle};
    case xfPromt: return {QStringLiteral("txt"), msgMultiTermFilter, QStringLiteral("TermBase1.txt"), msgPromtTitle};
    default: return {};
  }
}

bool ExportPathCarriable(const QString& path) {
  for (QChar c : path)
    if (c.unicode() < 0x20) return false;
  return true;
}

std::string EncodeUtf16LeLines(const QStringList& lines) {
  size_t units = 1;
  for (const QString& l : lines) units += static_cast<size_t>(l.size()) + 2;
  std::string bytes(units * 2, '\0');
  char* p = bytes.data();
  auto put = [&](char16_t c) {
    qToLittleEndian<quint16>(c, p);
    p += 2;
  };
  put(0xFEFF);
  for (const QString& l : lines) {
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      std::memcpy(p, l.utf16(), static_cast<size_t>(l.size()) * 2);
      p += l.size() * 2;
    } else {
      for (QChar c : l) put(c.unicode());
    }
    put(u'\r');
    put(u'\n');
  }
  return bytes;
}

void WriteUtf16LeLines(const QString& path, const QStringList& lines) {
  common::WriteFileAtomic(std::filesystem::path(path.toStdString()), EncodeUtf16LeLines(lines));
}

int WriteEntryFile(const QString& path, const TExportContext& context, int format, const QStringList& before,
                   const QStringList& after) {
  QStringList lines = before;
  int counter = 0;
  if (context.TermBase != nullptr) ExportAll(*context.TermBase, format, context.TermBase->ExportFields, lines, counter);
  lines.append(after);
  WriteUtf16LeLines(path, lines);
  return counter;
}

QString VornexTempFile(const QString& tempFolder, const QString& target) {
  QString name = target.mid(target.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return tempFolder + name + QStringLiteral(".htm");
}

}  // namespace twinlex
