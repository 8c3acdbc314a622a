/*
 * Drives a widget-free Extraction page for tests. SetAlignedPair and AddCandidate build the
 * workspace's texts, segments, units and candidates, and SharedUnitScore scores a pair from those
 * units. TFakeExtractionPage answers the accept and batch host calls from plain vectors and
 * counters. A click or a batch step reaches SelectSourceCandidate, which clears the pane and boxes
 * and ranks targets either through RankTargets or from the test's scores table into FPairs.
 * ShowBestTarget then fills the pane and both boxes from the first target row, while public fields
 * script the dialog, option boxes, progress and Esc and record what happened.
 */
#include "workbench/tests/support/extraction_page_fake.h"

#include <algorithm>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/text_case.h"
#include "workbench/core/context/context_show.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/core/settings/main_layout.h"

namespace twinlex::testing {

void SetAlignedPair(TWorkspace& ws, const QStringList& sourceLines, const QStringList& targetLines) {
  auto side = [](const QStringList& lines, QString& text, TSegmentTable& segments) {
    text.clear();
    segments.clear();
    // Positions count from 1 and each line is followed by CR LF, so a segment runs from pos up to
    // pos + a + 1 (exclusive), covering the line and its CR, and the next starts two further on:
    // lines "ab" and "c" give segments [1,4) and [5,7).
    int pos = 1;
    for (const QString& line : lines) {
      const int a = static_cast<int>(line.size());
      segments.push_back({pos, pos + a + 1, a, 1, 0});
      text += line + QStringLiteral("\r\n");
      pos += a + 2;
    }
  };
  TSegmentTable source, target;
  side(sourceLines, ws.documents.SourceText, source);
  side(targetLines, ws.documents.TargetText, target);
  TUnitTable units;
  // Only the first n lines get a unit, so extra lines on the longer side keep their segments but
  // belong to no unit.
  const int n = static_cast<int>(std::min(sourceLines.size(), targetLines.size()));
  for (int i = 0; i < n; ++i) units.push_back({i, i, 0, 0, 1.0});
  // The lengths include the CR LF endings: lines "ab" and "c" give a text of 7 characters.
  ws.documents.FSourceLength = static_cast<int>(ws.documents.SourceText.size());
  ws.documents.FTargetLength = static_cast<int>(ws.documents.TargetText.size());
  ws.alignment.SetAlignment(std::move(source), std::move(target), std::move(units));
}

int AddCandidate(TCandidateList& list, const QString& text, const QString& term) {
  SemeUnit unit;
  // Forms holds the term's words split at single spaces.
  unit.Forms = term.split(u' ');
  // FindTextNoCase gives a 0-based index, or a negative value once none is left; each search
  // restarts one past the last hit and the stored position is shifted to count from 1, so "ab" in
  // "ab ab" stores 1 and 4.
  for (int at = FindTextNoCase(text, term, 0, static_cast<int>(text.size()), true); at >= 0;
       at = FindTextNoCase(text, term, at + 1, static_cast<int>(text.size()), true))
    unit.Positions.push_back(at + 1);
  unit.Occurrences = static_cast<int>(unit.Positions.size());
  return list.Add(term, std::move(unit));
}

namespace {
// Returns the index of the first unit whose first segment on the chosen side holds the 1-based
// position, StartPos inclusive and EndPos exclusive, or -1; later segments of a unit are never
// checked.
int UnitOf(const TSegmentTable& segments, const TUnitTable& units, bool source, int position) {
  for (size_t u = 0; u < units.size(); ++u) {
    const TSegment& segment = segments[static_cast<size_t>(source ? units[u].FirstSource : units[u].FirstTarget)];
    if (position >= segment.StartPos && position < segment.EndPos) return static_cast<int>(u);
  }
  return -1;
}
}  // namespace

double SharedUnitScore(const TWorkspace& ws, int source, int target) {
  const SemeUnit& s = ws.candidates.FSourceCandidates.Unit(source);
  const SemeUnit& t = ws.candidates.FTargetCandidates.Unit(target);
  // free holds the source unit of each source occurrence; a matched entry is overwritten with -2
  // so it cannot be shared by a second target occurrence.
  std::vector<int> free;
  for (int p : s.Positions) free.push_back(UnitOf(ws.alignment.FSourceSegments(), ws.alignment.FUnits(), true, p));
  int shared = 0;
  for (int p : t.Positions) {
    const int unit = UnitOf(ws.alignment.FTargetSegments(), ws.alignment.FUnits(), false, p);
    // A target occurrence outside every unit skips the search, so the -1 entries in free never
    // match.
    const auto at = unit < 0 ? free.end() : std::find(free.begin(), free.end(), unit);
    if (at != free.end()) {
      ++shared;
      *at = -2;
    }
  }
  // For 2 source and 3 target occurrences with 2 shared the score is 2 / (2 + 3 - 2) ≈ 0.667; with
  // nothing shared it is 0 without dividing.
  return shared == 0 ? 0.0 : static_cast<double>(shared) / (s.Occurrences + t.Occurrences - shared);
}

TFakeExtractionPage::TFakeExtractionPage(TWorkspace& w, TContextPane& p, TOptionControls& o)
    : ws(w), pane(p), options(o) {}

void TFakeExtractionPage::FillSourceRows() {
  sourceRows.clear();
  // Zero-occurrence candidates get no row, so row numbers and candidate indexes differ once one is
  // skipped; the old selection is dropped because its row number no longer names the same
  // candidate.
  for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i)
    if (ws.candidates.FSourceCandidates.Unit(i).Occurrences > 0) sourceRows.push_back(i);
  selectedRow = -1;
}

void TFakeExtractionPage::ClickSourceRow(int row) {
  selectedRow = row;
  SourceRowClicked();
}

void TFakeExtractionPage::ClearSelectionBoxes() {
  sourceBox.clear();
  targetBox.clear();
}

QString TFakeExtractionPage::SourceRowTerm(int row) const {
  return ws.candidates.FSourceCandidates.Term(sourceRows.at(static_cast<size_t>(row)));
}

// Deleting row 2 while row 4 is selected leaves the same candidate selected, now as row 3.
void TFakeExtractionPage::DeleteSourceRow(int row) {
  sourceRows.erase(sourceRows.begin() + row);
  // A list view keeps no selection on a deleted row.
  if (selectedRow == row)
    selectedRow = -1;
  else if (selectedRow > row)
    --selectedRow;
}

void TFakeExtractionPage::SourceRowClicked() {
  // A click counts only outside a batch and with a row selected; with clickRuns false it stops
  // after counting.
  if (ws.project.busy.IsBatchRunning() || selectedRow < 0) return;
  ++rowClicks;
  if (!clickRuns) return;
  SelectSourceCandidate();
}

bool TFakeExtractionPage::ExecNewEntryDialog(TNewEntryData& data) {
  // The edit runs before the data is recorded, so dialogShown holds the edited data; with no
  // scripted answer left the dialog returns true.
  if (dialogEdit) dialogEdit(data);
  dialogShown.push_back(data);
  if (dialogAnswers.empty()) return true;
  const bool answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  return answer;
}

void TFakeExtractionPage::SortSourceRowsByOccurrences() {
  // Highest occurrences first; stable_sort keeps list order among equal counts.
  std::stable_sort(sourceRows.begin(), sourceRows.end(), [&](int a, int b) {
    return ws.candidates.FSourceCandidates.Unit(a).Occurrences > ws.candidates.FSourceCandidates.Unit(b).Occurrences;
  });
}

int TFakeExtractionPage::SourceRowOccurrences(int row) const {
  return ws.candidates.FSourceCandidates.Unit(sourceRows.at(static_cast<size_t>(row))).Occurrences;
}

QString TFakeExtractionPage::OptionBox(TOptionBox box) const { return options.Box(box); }

void TFakeExtractionPage::SetOptionBox(TOptionBox box, const QString& text) {
  // Every write goes to the shared option controls and is also logged in call order.
  options.Box(box) = text;
  optionBoxWrites.emplace_back(box, text);
}

void TFakeExtractionPage::SelectSourceCandidate() {
  pane.Clear();
  sourceBox.clear();
  targetBox.clear();
  targetRows.clear();
  // Batch selections are counted and FMinMatch recorded before the row check, so a batch selection
  // without a row still counts.
  if (ws.project.busy.IsBatchRunning()) {
    ++batchRowsSelected;
    minMatchSeen.push_back(ws.candidates.FMinMatch);
  }
  if (selectedRow < 0) return;
  const QString term = SourceRowTerm(selectedRow);
  sourceBox = term;

  // With pairingRanks the pairing ranks the targets and the scores table is not read; an unknown
  // term or an empty result leaves targetRows empty.
  if (pairingRanks) {
    const int i = ws.candidates.FSourceCandidates.IndexOf(term);
    if (i >= 0) {
      if (std::optional<std::vector<int>> rows = RankTargets(ws, i, RankSettings())) targetRows = std::move(*rows);
    }
    ShowBestTarget(term);
    return;
  }
  // The ranking: every target candidate with a score for this source term that reaches FMinMatch, best first
  // (ties in candidate order), cut to txtMaxMatch; a target term that is no candidate may be scored too.
  ws.candidates.FPairs.Clear();
  std::vector<std::pair<QString, double>> ranked;
  // The map is ordered by (source, target), so the loop starts at the first key for term and stops
  // where the source term changes; scores are compared as percentages rounded half to even, so
  // 0.625 becomes 62 and is dropped when FMinMatch is 63.
  for (auto it = scores.lower_bound({term, QString()}); it != scores.end() && it->first.first == term; ++it)
    if (RoundHalfEven(static_cast<long double>(it->second) * 100) >= ws.candidates.FMinMatch)
      ranked.emplace_back(it->first.second, it->second);
  std::stable_sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return ws.candidates.FTargetCandidates.IndexOf(a.first) < ws.candidates.FTargetCandidates.IndexOf(b.first);
  });
  const int maxMatch = BoxInt(options.txtMaxMatch, 5);
  for (const auto& [target, score] : ranked) {
    // The cap counts rows added; a target that is no candidate still takes a row, with zero
    // occurrences and state.
    if (static_cast<int>(targetRows.size()) >= maxMatch) break;
    const int j = ws.candidates.FTargetCandidates.IndexOf(target);
    TransUnit unit;
    unit.Score = score;
    unit.TargetOccurrences = j >= 0 ? ws.candidates.FTargetCandidates.Unit(j).Occurrences : 0;
    unit.TargetState = j >= 0 ? ws.candidates.FTargetCandidates.Unit(j).TermState : 0;
    targetRows.push_back(ws.candidates.FPairs.Add(term, target, unit));
  }
  // FPairCount is kept equal to the rebuilt FPairs.
  ws.candidates.FPairCount = ws.candidates.FPairs.Count();
  ShowBestTarget(term);
}

TRankSettings TFakeExtractionPage::RankSettings() const {
  return {BoxInt(options.txtMinOcc, 2), BoxInt(options.txtMaxMatch, 5)};
}

void TFakeExtractionPage::ShowBestTarget(const QString& term) {
  // Only the first, best-ranked target row is shown; with none the target box stays as cleared.
  if (!targetRows.empty()) {
    const TTargetChoice choice =
        twinlex::SelectTargetCandidate(pane, ws, term, ws.candidates.FPairs.TargetTerm(targetRows.front()), sourceBox,
                                       MaxContexts(options.txtMaxContext), options.chkKeepLower);
    targetBox = choice.TargetBox;
  }
  // Without chkKeepLower the source box takes the pane's own text at the first place FindText
  // reports, trimmed; when the pane lacks the term the box keeps it as it was.
  if (!options.chkKeepLower) {
    const int at = pane.FindText(sourceBox, 0, pane.Length());
    if (at >= 0) sourceBox = TrimCtl(pane.Text().mid(at, sourceBox.size()));
  }
}

std::optional<TPairLevels> TFakeExtractionPage::SourceRowPairLevels() {
  // nullopt when levelsKnown is false or no row is selected.
  if (!levelsKnown || selectedRow < 0) return std::nullopt;
  const QString term = SourceRowTerm(selectedRow);
  TPairLevels levels;
  if (pairingRanks) {
    levels.Source = ws.candidates.FSourceCandidates.IndexOf(term);
    // A term that is no source candidate leaves Source at -1 and Targets empty.
    if (levels.Source >= 0) levels.Targets = PairLevels(ws, levels.Source, RankSettings());
    return levels;
  }
  // The table's ranking depends on no candidate's occurrences.
  for (auto it = scores.lower_bound({term, QString()}); it != scores.end() && it->first.first == term; ++it)
    levels.Targets.emplace_back(-1, RoundHalfEven(static_cast<long double>(it->second) * 100));
  return levels;
}

void TFakeExtractionPage::ProcessMessages() {
  // With escAfterRows 2, the stop is requested at the first pump after the batch's second
  // selection, and escPressed records it.
  if (ws.project.busy.IsBatchRunning() && escAfterRows >= 0 && batchRowsSelected >= escAfterRows) {
    ws.project.busy.RequestBatchStop();
    escPressed = true;
  }
}

}  // namespace twinlex::testing
