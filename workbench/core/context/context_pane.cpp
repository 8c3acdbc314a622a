// TContextPane: the context pane's text, attributes and selection as a model, with its editing commands, the
// runs a widget draws and the flagging and unflagging of context lines.
#include "workbench/core/context/context_pane.h"

#include <algorithm>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/text_case.h"

namespace twinlex {

uint32_t PaneColourRgb(TPaneColour colour) {
  switch (colour) {
    case TPaneColour::Black: return 0x000000;
    case TPaneColour::Maroon: return 0x800000;
    case TPaneColour::Navy: return 0x000080;
    case TPaneColour::Red: return 0xFF0000;
    case TPaneColour::Blue: return 0x0000FF;
  }
  return 0x000000;
}

namespace {
const QString kSeparatorLine = QStringLiteral("[~]");
}  // namespace

void TContextPane::InsertBlock(const QString& sourceHead, const QString& sourceText, const QString& targetHead,
                               const QString& targetText) {
  // Each ReplaceSelection leaves the caret right after what it inserted, so starting at 0 puts the
  // pieces in order at the top. The separator's line break goes in with the mark colour.
  SetSelection(0, 0);
  ReplaceSelection(kSeparatorLine + QStringLiteral("\r\n") + sourceHead, PaneText(kPaneMarkColour));
  ReplaceSelection(sourceText + QStringLiteral("\r\n"), PaneText(kPaneSourceColour));
  ReplaceSelection(targetHead, PaneText(kPaneMarkColour));
  ReplaceSelection(targetText + QStringLiteral("\r\n"), PaneText(kPaneTargetColour));
}

TPaneAttr TContextPane::AttrAt(int pos) const {
  // Out-of-range positions, including any position in an empty pane, give the default attribute:
  // plain, in the mark colour.
  if (pos < 0 || pos >= Length()) return {};
  return attrs_[static_cast<size_t>(pos)];
}

std::vector<TPaneRun> TContextPane::Runs() const {
  std::vector<TPaneRun> runs;
  for (int i = 0; i < Length(); ++i) {
    const TPaneAttr& attr = attrs_[static_cast<size_t>(i)];
    // Extends the last run when the attributes match. For example, attributes B B M M B give the
    // runs {0,2,B}, {2,2,M} and {4,1,B}.
    if (!runs.empty() && runs.back().Attr == attr)
      ++runs.back().Length;
    else
      runs.push_back({i, 1, attr});
  }
  return runs;
}

std::vector<TContextPane::TLine> TContextPane::LineSpans() const {
  std::vector<TLine> lines;
  constexpr QStringView kLineBreak = u"\r\n";
  int start = 0;
  // Each search starts after the previous CR LF, so a line's End is the index of its CR.
  for (qsizetype at = text_.indexOf(kLineBreak); at >= 0; at = text_.indexOf(kLineBreak, start)) {
    lines.push_back({start, static_cast<int>(at)});
    start = static_cast<int>(at) + 2;
  }
  // Always pushed, so the result is never empty. After a final CR LF, this is an empty span at
  // Length().
  lines.push_back({start, Length()});
  return lines;
}

int TContextPane::LineIndexOf(const std::vector<TLine>& lines, int pos) const {
  // Finds the first line that starts after pos; the one before it holds pos. A pos on the CR or LF
  // of a break belongs to the line the break ends. The max(0, …) handles a pos before the first
  // line start.
  const auto after =
      std::upper_bound(lines.begin(), lines.end(), pos, [](int p, const TLine& line) { return p < line.Start; });
  return std::max(0, static_cast<int>(after - lines.begin()) - 1);
}

QStringList TContextPane::Lines() const {
  QStringList result;
  const std::vector<TLine> lines = LineSpans();
  for (const TLine& line : lines) result.append(LineText(line));
  // LineSpans gives at least one span, so back() always has an element. This drops only the empty
  // rest after a trailing break.
  if (result.back().isEmpty()) result.removeLast();
  return result;
}

void TContextPane::SetSelection(int start, int length) {
  selStart_ = std::clamp(start, 0, Length());
  // The length is clamped to what remains after the start. For example, with Length 10,
  // SetSelection(8, 5) gives start 8 and length 2.
  selLength_ = std::clamp(length, 0, Length() - selStart_);
}

void TContextPane::Clear() {
  text_.clear();
  attrs_.clear();
  selStart_ = selLength_ = 0;
  ++revision_;
}

void TContextPane::Insert(int pos, const QString& text, TPaneAttr attr) {
  pos = std::clamp(pos, 0, Length());
  text_.insert(pos, text);
  // Keeps attrs_ parallel to text_, with one attribute per inserted character.
  attrs_.insert(attrs_.begin() + pos, static_cast<size_t>(text.size()), attr);
  ++revision_;
}

void TContextPane::Remove(int pos, int length) {
  pos = std::clamp(pos, 0, Length());
  length = std::clamp(length, 0, Length() - pos);
  text_.remove(pos, length);
  attrs_.erase(attrs_.begin() + pos, attrs_.begin() + pos + length);
  ++revision_;
  // The selection is not shifted, only clamped again. A selection that reached past the new end is
  // cut back to it.
  SetSelection(selStart_, selLength_);
}

void TContextPane::ReplaceSelection(const QString& text, TPaneAttr attr) {
  const int at = selStart_;
  // Insert goes at the old start after removal, so an empty selection is a pure insertion at the
  // caret.
  Remove(at, selLength_);
  Insert(at, text, attr);
  SetSelection(at + static_cast<int>(text.size()), 0);
}

void TContextPane::SetAttributes(int start, int length, TPaneAttr attr) {
  const int from = std::clamp(start, 0, Length());
  // A negative length, or a start past the end, gives an empty range. The revision is still
  // bumped.
  const int to = std::clamp(start + std::max(length, 0), from, Length());
  std::fill(attrs_.begin() + from, attrs_.begin() + to, attr);
  ++revision_;
}

int TContextPane::FindText(const QString& what, int start, int length) const {
  return FindTextNoCase(text_, what, start, length);
}

bool TContextPane::CutSelectionAtControl() {
  for (int k = 0; k < selLength_; ++k) {
    // The selection is kept within the text by SetSelection, so the index stays in range.
    if (text_[selStart_ + k].unicode() < 0x20) {
      // When the control character is already the last selected one, nothing is cut. For "ab\r"
      // (length 3), k = 2 returns false. For "ab\r\ncd", the length becomes 3 and the result is
      // true.
      if (k + 1 >= selLength_) return false;
      selLength_ = k + 1;
      return true;
    }
  }
  return false;
}

TPaneRoute TContextPane::SelectionRoute() const {
  if (selLength_ == 0) return {};
  TPaneRoute route;
  switch (AttrAt(selStart_).Colour) {
    case kPaneTargetColour:
    case kPaneTargetTermColour: route.Box = TPaneBox::Target; break;
    case kPaneSourceColour:
    case kPaneSourceTermColour: route.Box = TPaneBox::Source; break;
    // Separators, "+" marks and tags carry the mark colour, so selecting them goes to no box.
    case kPaneMarkColour: return {};
  }
  route.Text = TrimCtl(SelText());
  const qsizetype nbsp = route.Text.indexOf(QChar(kNoBreakSpace));
  // A flagged line added from the documents holds "+", tag, U+00A0, text. Only the text after the
  // first U+00A0 is kept.
  if (nbsp >= 0) route.Text = route.Text.mid(nbsp + 1);
  return route;
}

int TContextPane::TagLineKind(const TLine& line, const QString& sourceTag, const QString& targetTag) const {
  const QStringView text = QStringView(text_).sliced(line.Start, line.End - line.Start);
  auto startsWithTag = [&](QStringView t) {
    return (!sourceTag.isEmpty() && t.startsWith(sourceTag)) || (!targetTag.isEmpty() && t.startsWith(targetTag));
  };
  if (startsWithTag(text)) return 1;
  // Kind 2 means the "+" is followed directly by a tag. A "+" before anything else is kind 0.
  if (text.startsWith(u'+') && startsWithTag(text.sliced(1))) return 2;
  return 0;
}

int TContextPane::TagLineAtOrAbove(const std::vector<TLine>& lines, int line, const QString& sourceTag,
                                   const QString& targetTag) const {
  // Walks upward from line itself. Text lines between tag lines are skipped.
  for (int k = line; k >= 0; --k)
    if (TagLineKind(lines[static_cast<size_t>(k)], sourceTag, targetTag) != 0) return k;
  return -1;
}

bool TContextPane::FlagLine(int line, const QString& sourceTag, const QString& targetTag) {
  const std::vector<TLine> lines = LineSpans();
  // Indices beyond the text are refused. This covers the second line below a "[~]" at the bottom.
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  const TLine& span = lines[static_cast<size_t>(line)];
  if (TagLineKind(span, sourceTag, targetTag) != 1) return false;
  // Only a "+" is inserted, with no line break. Line indices stay valid for the next FlagLine
  // call, which recomputes the spans anyway.
  Insert(span.Start, QStringLiteral("+"), PaneText(kPaneMarkColour));
  return true;
}

bool TContextPane::UnflagLine(int line, const QString& sourceTag, const QString& targetTag) {
  const std::vector<TLine> lines = LineSpans();
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  const TLine& span = lines[static_cast<size_t>(line)];
  if (TagLineKind(span, sourceTag, targetTag) != 2) return false;
  Remove(span.Start, 1);
  return true;
}

TContextPane::TFlagTarget TContextPane::FlagTarget(const QString& sourceTag, const QString& targetTag) const {
  const std::vector<TLine> lines = LineSpans();
  const int line = LineIndexOf(lines, selStart_);
  // Targets the two lines below the separator. LineStart is unused in this case, because the caret
  // is kept as it is.
  if (LineText(lines[static_cast<size_t>(line)]) == kSeparatorLine) return {{line + 1, line + 2}, true, 0};
  const int tagLine = TagLineAtOrAbove(lines, line, sourceTag, targetTag);
  if (tagLine < 0) return {};
  return {{tagLine}, false, lines[static_cast<size_t>(tagLine)].Start};
}

void TContextPane::Flag(const QString& sourceTag, const QString& targetTag) {
  // In an empty pane there is nothing to flag, so the caret is left untouched.
  if (IsEmpty()) return;
  const int caret = selStart_;
  const TFlagTarget target = FlagTarget(sourceTag, targetTag);
  bool changed = false;
  // FlagLine is written before the || so that it runs for every line even after changed is already
  // true.
  for (const int line : target.Lines) changed = FlagLine(line, sourceTag, targetTag) || changed;
  // Below a separator the insertions lie after the caret; otherwise the "+" goes in at the start of the caret's
  // line or of one above it, so the caret moves on by one.
  SetSelection(changed && !target.Separator ? caret + 1 : caret);
}

void TContextPane::Unflag(const QString& sourceTag, const QString& targetTag) {
  const int caret = selStart_;
  const TFlagTarget target = FlagTarget(sourceTag, targetTag);
  bool changed = false;
  for (const int line : target.Lines) changed = UnflagLine(line, sourceTag, targetTag) || changed;
  SetSelection(changed && !target.Separator ? target.LineStart : caret);  // where the "+" was
}

TPaneContexts TContextPane::FlaggedContexts(const QString& sourceTag, const QString& targetTag) const {
  TPaneContexts contexts;
  for (const QString& line : Lines()) {
    if (line.size() == 3 || !line.startsWith(u'+')) continue;
    const QString tag = line.mid(1, 4);
    const QString context = QStringLiteral(" * ") + TrimCtl(line.mid(5));
    if (tag == sourceTag) contexts.SrceCtx += context;
    if (tag == targetTag) contexts.TrgtCtx += context;
  }
  return contexts;
}

int TContextPane::WidgetPosition(int pos) const {
  pos = std::clamp(pos, 0, Length());
  int breaks = 0;  // line breaks wholly before pos
  // Counts only breaks whose CR and LF both lie before pos. For "ab\r\ncd", pos 4 ("c") finds one
  // break and maps to 3.
  for (int i = 0; i + 1 < pos; ++i)
    if (text_[i] == u'\r' && text_[i + 1] == u'\n') {
      ++breaks;
      ++i;
    }
  // Between CR and LF, for example pos 3 in "ab\r\ncd": no break is counted yet, and subtracting 1
  // maps it to 2, the widget position of the break.
  const bool insideBreak = pos > 0 && pos < Length() && text_[pos - 1] == u'\r' && text_[pos] == u'\n';
  return pos - breaks - (insideBreak ? 1 : 0);
}

int TContextPane::ModelPosition(int widgetPos) const {
  int model = 0;
  const int n = Length();
  for (int w = 0; w < widgetPos && model < n; ++w)
    model += (text_[model] == u'\r' && model + 1 < n && text_[model + 1] == u'\n') ? 2 : 1;
  return model;
}

}  // namespace twinlex
