// The rules of the Extraction page's two selection boxes: the capitalisation cycle, finding a source row by the
// box's text, and what their change and click handlers decide.
#include "workbench/core/context/selection_boxes.h"

#include <algorithm>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/text_case.h"

namespace twinlex {

namespace {

// The drop-down shows at most 5 items, however many it holds.
constexpr int kMaxDropDownCount = 5;

// The form the pane writes text in (first occurrence, trimmed), or text itself when the pane lacks it.
QString PaneForm(const TContextPane& pane, const QString& text) {
  const int at = pane.FindText(text, 0, pane.Length());
  // The length of text is kept, so only the casing and surrounding control characters change.
  return at >= 0 ? TrimCtl(pane.Text().mid(at, text.size())) : text;
}

}  // namespace

std::optional<TSelectionTexts> CycleCapitalisation(const TContextPane& pane, const TSelectionTexts& boxes,
                                                   bool batchRunning) {
  // While a batch runs, the boxes stay as they are.
  if (batchRunning) return std::nullopt;
  TSelectionTexts next = boxes;
  // An all-upper source first takes the pane's spelling. If that spelling is not all upper, the
  // cycle stops there.
  if (next.Source == UpperSimple(next.Source)) {
    next.Source = PaneForm(pane, next.Source);
    next.Target = PaneForm(pane, next.Target);
    if (next.Source != UpperSimple(next.Source)) return next;
  }
  // The cycle runs upper → pane form → lower → upper. For example, "Paris" becomes "paris",
  // "paris" becomes "PARIS", and "PARIS" becomes "Paris" when the pane writes it so. The target
  // always follows the source's step.
  if (next.Source == UpperSimple(next.Source) || next.Source != LowerSimple(next.Source)) {
    next.Source = LowerSimple(next.Source);
    next.Target = LowerSimple(next.Target);
  } else {
    next.Source = UpperSimple(next.Source);
    next.Target = UpperSimple(next.Target);
  }
  return next;
}

int FindRowByPrefix(int rowCount, const TRowTerm& rowTerm, const QString& prefix, int start, bool wrap) {
  if (rowCount <= 0) return -1;
  // Start is clamped to [0, rowCount]. The rows from start on are searched first, then rows 0 to
  // start − 1 when wrap is set.
  start = std::clamp(start, 0, rowCount);
  for (int row = start; row < rowCount; ++row)
    if (StartsWithNoCase(rowTerm(row), prefix)) return row;
  if (wrap)
    for (int row = 0; row < start; ++row)
      if (StartsWithNoCase(rowTerm(row), prefix)) return row;
  return -1;
}

int FindSourceRow(int rowCount, const TRowTerm& rowTerm, const QString& sourceBox) {
  // Starting at row 0, the wrap pass covers no rows, so this is a plain search from the top.
  return FindRowByPrefix(rowCount, rowTerm, sourceBox, 0, true);
}

namespace {
TSelectionButtons Buttons(const TSelectionTexts& boxes) {
  const bool source = !TrimCtl(boxes.Source).isEmpty();
  const bool target = !TrimCtl(boxes.Target).isEmpty();
  // Blank means empty after TrimCtl. In field order: the first two flags need a source, the third
  // needs both boxes, and the fourth needs either box.
  return {source, source, source && target, source || target};
}
}  // namespace

TSourceChange SourceBoxChanged(const TSelectionTexts& boxes, int itemCount, bool showForms, bool extractionShown) {
  TSourceChange change;
  change.Buttons = Buttons(boxes);
  // The drop-down opens only when there is more than one item and both flags are set. The count is
  // capped at 5.
  if (itemCount > 1 && showForms && extractionShown) {
    change.DropDown = true;
    change.DropDownCount = std::min(itemCount, kMaxDropDownCount);
  }
  return change;
}

TSelectionButtons TargetBoxChanged(const TSelectionTexts& boxes) {
  const TSelectionButtons all = Buttons(boxes);
  TSelectionButtons result;
  // Only these two flags follow the boxes; the other fields keep their defaults.
  result.btnAccepter = all.btnAccepter;
  result.btnFullText = all.btnFullText;
  return result;
}

TSourceClick SourceBoxClicked(bool extractionShown, bool droppedDown, const QStringList& items, int chosenItem,
                              const TCandidateList& sourceCandidates, int rowCount, const TRowTerm& rowTerm) {
  TSourceClick click;
  if (!extractionShown) return click;
  // A dropped-down list sets its count even when no valid item is chosen.
  if (droppedDown) click.DropDownCount = std::min(static_cast<int>(items.size()), kMaxDropDownCount);
  if (items.isEmpty() || chosenItem < 0 || chosenItem >= items.size()) return click;
  const QString chosen = LowerSimple(items[chosenItem]);
  // The lowercased item must be a source candidate before a row is looked up. The row search runs
  // from the top without wrapping.
  if (sourceCandidates.IndexOf(chosen) < 0) return click;
  click.Row = FindRowByPrefix(rowCount, rowTerm, chosen, 0, false);
  return click;
}

}  // namespace twinlex
