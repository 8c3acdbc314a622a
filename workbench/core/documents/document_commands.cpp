// The Documents toolbar's commands over the two canonical texts: a context block of the user's own, an entry
// from the two selections, the next occurrence, the slope sync, the full text and the Extract button.
#include "workbench/core/documents/document_commands.h"

#include <algorithm>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/text_case.h"

namespace twinlex {

QString SelectedText(const QString& document, TDocumentSelection selection) {
  const qsizetype start = std::clamp<qsizetype>(selection.Start, 0, document.size());
  const qsizetype length = std::clamp<qsizetype>(selection.Length, 0, document.size() - start);
  return document.mid(start, length);
}

namespace {

QString CleanSelection(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(u'\t', u' ');
  s.replace(QStringLiteral("  "), QStringLiteral(" "));
  s.replace(QChar(kNoBreakSpace), QChar(u' '));
  return s;
}

}  // namespace

bool AddContextBlock(TContextPane& pane, const QString& sourceSelection, const QString& targetSelection,
                     const QString& sourceTag, const QString& targetTag) {
  if (sourceSelection.isEmpty() || targetSelection.isEmpty()) return false;
  const QString nbsp(QChar{kNoBreakSpace});
  // A block of the user's own starts flagged.
  pane.InsertBlock(QStringLiteral("+") + sourceTag, nbsp + CleanSelection(sourceSelection),
                   QStringLiteral("+") + targetTag, nbsp + CleanSelection(targetSelection));
  return true;
}

std::optional<TSelectionTexts> EntryFromSelections(const QString& sourceSelection, const QString& targetSelection) {
  if (sourceSelection.isEmpty() || targetSelection.isEmpty()) return std::nullopt;
  return TSelectionTexts{TrimCtl(sourceSelection), TrimCtl(targetSelection)};
}

std::optional<TDocumentSelection> NextContext(const QString& document, TDocumentSelection selection,
                                              int documentLength) {
  const QString what = SelectedText(document, selection);
  if (what.isEmpty()) return std::nullopt;
  int at = FindTextNoCase(document, what, selection.Start + 1, documentLength, true);
  if (at < 0) at = FindTextNoCase(document, what, 0, documentLength, true);
  if (at < 0) return std::nullopt;
  return TDocumentSelection{at, static_cast<int>(what.size())};
}

namespace {

bool ValidSegment(const TSegmentTable& segments, long long index) {
  return index >= 0 && index < static_cast<long long>(segments.size());
}

// -1, 0 or +1: the position (from 1) lies before, in or after the source side of unit u. A unit naming
// segments outside the table holds no position; the search moves on past it.
int CompareSourceSide(const TAlignmentPart& alignment, int position, int u) {
  const TAlignedUnit& unit = alignment.FUnits()[static_cast<size_t>(u)];
  const long long last = static_cast<long long>(unit.FirstSource) + unit.ExtraSource;
  if (!ValidSegment(alignment.FSourceSegments(), unit.FirstSource) || !ValidSegment(alignment.FSourceSegments(), last))
    return 1;
  if (position > alignment.FSourceSegments()[static_cast<size_t>(last)].EndPos) return 1;
  if (position < alignment.FSourceSegments()[static_cast<size_t>(unit.FirstSource)].StartPos) return -1;
  return 0;
}

// The unit holding a source position, by the binary search over the units (which lie in text order) that the
// pairing uses: a position outside every unit gets a neighbouring one.
int SourceUnitOf(const TAlignmentPart& alignment, int position, int unitCount) {
  int lo = 0, hi = unitCount - 1, d = 0;
  do {
    const int mid = (lo + hi) / 2;
    d = CompareSourceSide(alignment, position, mid);
    if (d == 0) return mid;
    if (d < 0)
      hi = mid;
    else
      lo = mid;
  } while (hi - lo > 1);
  return d > 0 ? hi : lo;
}

TDocumentSelection SegmentSelection(const TSegment& segment) { return {segment.StartPos - 1, segment.Length}; }

}  // namespace

std::optional<TSlopeSync> SlopeSync(const TAlignmentPart& alignment, TDocumentSelection sourceSelection) {
  const int units = alignment.FUnitCount();
  if (units <= 0) return std::nullopt;
  // The caret stands before the character it is at; segment positions count from 1.
  const int u = SourceUnitOf(alignment, sourceSelection.Start + 1, units);
  const TAlignedUnit& unit = alignment.FUnits()[static_cast<size_t>(u)];
  if (!ValidSegment(alignment.FTargetSegments(), unit.FirstTarget) ||
      !ValidSegment(alignment.FSourceSegments(), unit.FirstSource))
    return std::nullopt;
  TSlopeSync sync;
  sync.Target = SegmentSelection(alignment.FTargetSegments()[static_cast<size_t>(unit.FirstTarget)]);
  if (sourceSelection.Length == 0)
    sync.Source = SegmentSelection(alignment.FSourceSegments()[static_cast<size_t>(unit.FirstSource)]);
  return sync;
}

namespace {
std::optional<TDocumentSelection> FirstOccurrence(const QString& document, const QString& what) {
  const int at = FindTextNoCase(document, what, 0, static_cast<int>(document.size()));
  if (at < 0) return std::nullopt;
  return TDocumentSelection{at, static_cast<int>(what.size())};
}
}  // namespace

std::optional<TFullText> FullText(const QString& sourceDocument, const QString& targetDocument,
                                  const TSelectionTexts& boxes, bool batchRunning) {
  if (batchRunning) return std::nullopt;
  return TFullText{FirstOccurrence(sourceDocument, boxes.Source), FirstOccurrence(targetDocument, boxes.Target)};
}

std::optional<bool> ExtractButtonVisible(bool loading, bool projectOpen, const QString& sourceDocument,
                                         const QString& targetDocument) {
  if (loading || projectOpen) return std::nullopt;
  return !sourceDocument.isEmpty() && !targetDocument.isEmpty();
}

}  // namespace twinlex
