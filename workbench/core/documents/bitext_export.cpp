// Export Bitext: the aligned units of the open project written as a two-column HTML page.
#include "workbench/core/documents/bitext_export.h"

#include <algorithm>
#include <filesystem>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {

QString BitextTitle(const TLocalizeClass& localizer, const QString& sourceLabelCaption) {
  // The message's one argument is "- " followed by the label's caption.
  return localizer.LocalizedMessage(msgSourceDocLabel, {QStringLiteral("- ") + sourceLabelCaption});
}

namespace {
// The text of a segment; positions that fall outside the text (a project file may hold any) are clamped.
std::u16string SegmentText(const QString& text, const TSegmentTable& table, int index) {
  // An index outside the table gives an empty text, so that unit gets no row.
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return {};
  const TSegment& seg = table[static_cast<size_t>(index)];
  // StartPos counts from 1, so the start index is StartPos - 1, held within the text; the length
  // is then held within what is left after that start.
  const qsizetype start = std::clamp<qsizetype>(static_cast<qsizetype>(seg.StartPos) - 1, 0, text.size());
  const qsizetype length = std::clamp<qsizetype>(seg.Length, 0, text.size() - start);
  return ToU16(text.mid(start, length));
}
}  // namespace

std::vector<common::BitextRow> BitextRows(const TWorkspace& ws) {
  std::vector<common::BitextRow> rows;
  for (const TAlignedUnit& unit : ws.alignment.FUnits()) {
    common::BitextRow row{SegmentText(ws.documents.SourceText, ws.alignment.FSourceSegments(), unit.FirstSource),
                          SegmentText(ws.documents.TargetText, ws.alignment.FTargetSegments(), unit.FirstTarget)};
    // Units with an empty side are skipped, so the row count can be below the unit count.
    if (!row.source.empty() && !row.target.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

int WriteBitextHtml(const QString& path, const QString& title, const TWorkspace& ws) {
  const std::vector<common::BitextRow> rows = BitextRows(ws);
  // The page replaces any file at path in one step.
  common::WriteFileAtomic(std::filesystem::path(path.toStdString()), common::EncodeBitextHtml(ToU16(title), rows));
  return static_cast<int>(rows.size());
}

int ExportBitext(const QString& path, const QString& title, const TWorkspace& ws, TIniFile& options) {
  const int rows = WriteBitextHtml(path, title, ws);
  // Format is written only after the page has been written; when WriteBitextHtml throws, the
  // options file is not changed.
  options.WriteInteger(QStringLiteral("Bitext Options"), QStringLiteral("Format"), 4);
  return rows;
}

}  // namespace twinlex
