// ShowContexts fills the context pane with the aligned units in which both candidates of a pair occur;
// SelectTargetCandidate is what choosing a target row does to the target box, its label and the pane.
#include "workbench/core/context/context_show.h"

#include <algorithm>
#include <vector>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/settings/options.h"

namespace twinlex {

int MaxContexts(const QString& maxContextBox) { return BoxInt(maxContextBox, 0); }

QString CleanContextText(const QString& text) {
  QString s = text;
  s.replace(u'\t', u' ');
  s.replace(QChar(kNoBreakSpace), QChar(u' '));
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(QStringLiteral("  "), QStringLiteral(" "));
  return TrimCtl(s);
}

namespace {

// The span [start, end) of a unit's side: from the start of its first segment to the end of its last one;
// false when the unit names a segment outside the table.
bool UnitSpan(const TSegmentTable& segments, int first, int extra, int& start, int& end) {
  const long long last = static_cast<long long>(first) + extra;
  if (first < 0 || extra < 0 || last >= static_cast<long long>(segments.size())) return false;
  start = segments[static_cast<size_t>(first)].StartPos;
  end = segments[static_cast<size_t>(last)].EndPos;
  return true;
}

// Whether one of the sorted positions lies in [start, end).
bool AnyIn(const std::vector<int>& sorted, int start, int end) {
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), start);
  return at != sorted.end() && *at < end;
}

std::vector<int> Sorted(std::vector<int> positions) {
  std::sort(positions.begin(), positions.end());
  return positions;
}

// The text of a span (1-based start) as far as the document text reaches.
QString SpanText(const QString& document, int start, int end) {
  if (start < 1 || end <= start) return {};
  return document.mid(start - 1, end - start);
}

}  // namespace

int ShowContexts(TContextPane& pane, const TWorkspace& ws, int a, int b, int maxContexts, const QString& sourceBox,
                 const QString& targetBox) {
  if (maxContexts <= 0) return 0;
  if (a < 0 || a >= ws.candidates.FSourceCandidates.Count() || b < 0 || b >= ws.candidates.FTargetCandidates.Count())
    return 0;
  const std::vector<int> sourcePositions = Sorted(ws.candidates.FSourceCandidates.Unit(a).Positions);
  const std::vector<int> targetPositions = Sorted(ws.candidates.FTargetCandidates.Unit(b).Positions);
  const QString sourceTag = LanguageTag(ws.documents.FSourceLang) + u' ';
  const QString targetTag = LanguageTag(ws.documents.FTargetLang) + u' ';
  const int units = std::min(ws.alignment.FUnitCount(), static_cast<int>(ws.alignment.FUnits().size()));
  int count = 0;
  for (int u = 0; u < units; ++u) {
    const TAlignedUnit& unit = ws.alignment.FUnits()[static_cast<size_t>(u)];
    int sStart = 0, sEnd = 0, tStart = 0, tEnd = 0;
    if (!UnitSpan(ws.alignment.FSourceSegments(), unit.FirstSource, unit.ExtraSource, sStart, sEnd) ||
        !UnitSpan(ws.alignment.FTargetSegments(), unit.FirstTarget, unit.ExtraTarget, tStart, tEnd))
      continue;
    if (!AnyIn(sourcePositions, sStart, sEnd) || !AnyIn(targetPositions, tStart, tEnd)) continue;

    // The lengths before cleaning fix the search ranges below.
    const QString s = SpanText(ws.documents.SourceText, sStart, sEnd);
    const QString t = SpanText(ws.documents.TargetText, tStart, tEnd);
    const int L = static_cast<int>(s.size());
    const int M = static_cast<int>(t.size());
    pane.InsertBlock(sourceTag, CleanContextText(s), targetTag, CleanContextText(t));

    const int sourceAt = pane.FindText(sourceBox, 10, L + 15);
    if (sourceAt >= 0) {
      pane.SetSelection(sourceAt, static_cast<int>(sourceBox.size()));
      pane.SetAttributes(sourceAt, static_cast<int>(sourceBox.size()), PaneHighlight(kPaneSourceTermColour));
    }
    const int targetAt = pane.FindText(targetBox, L + 12, L + M + 10);
    if (targetAt >= 0) {
      pane.SetSelection(targetAt, static_cast<int>(targetBox.size()));
      pane.SetAttributes(targetAt, static_cast<int>(targetBox.size()), PaneHighlight(kPaneTargetTermColour));
    }
    if (++count >= maxContexts) break;
  }
  return count;
}

TTargetChoice SelectTargetCandidate(TContextPane& pane, const TWorkspace& ws, const QString& sourceRowTerm,
                                    const QString& targetRowTerm, const QString& sourceBox, int maxContexts,
                                    bool keepLower) {
  TTargetChoice choice;
  const int a = ws.candidates.FSourceCandidates.IndexOf(sourceRowTerm);
  choice.TargetBox = targetRowTerm;
  const int b = ws.candidates.FTargetCandidates.IndexOf(choice.TargetBox);
  if (b >= 0) choice.TargetOccurrences = ws.candidates.FTargetCandidates.Unit(b).Occurrences;
  choice.ContextsShown = ShowContexts(pane, ws, a, b, maxContexts, sourceBox, choice.TargetBox);
  if (!keepLower) {
    // The search leaves the pane's selection as it is.
    const int at = pane.FindText(choice.TargetBox, 0, pane.Length());
    if (at >= 0) choice.TargetBox = TrimCtl(pane.Text().mid(at, choice.TargetBox.size()));
  }
  return choice;
}

}  // namespace twinlex
