// The batch creation: Accept run over the source list for falling thresholds, skipping rows that cannot reach
// the present one, with the page's boxes always restored however the batch ends.
#include "workbench/core/context/batch_creation.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "workbench/core/settings/main_layout.h"

namespace twinlex {

namespace {

// Ends a batch however it is left: the flag cleared, the changed values restored, the progress bar full and
// hidden.
class TBatchEnd {
 public:
  TBatchEnd(TWorkspace& ws, IBatchHost& host, const int& maximum)
      : ws_(ws),
        host_(host),
        maximum_(maximum),
        maxContext_(host.OptionBox(TOptionBox::txtMaxContext)),
        maxMatch_(host.OptionBox(TOptionBox::txtMaxMatch)),
        minMatch_(ws.candidates.FMinMatch) {}
  ~TBatchEnd() {
    ws_.project.busy.EndBatch();
    host_.SetOptionBox(TOptionBox::txtMaxContext, maxContext_);
    host_.SetOptionBox(TOptionBox::txtMaxMatch, maxMatch_);
    ws_.candidates.FMinMatch = minMatch_;
    host_.SetBatchProgress(maximum_, maximum_);
    host_.ShowBatchProgress(false);
  }
  TBatchEnd(const TBatchEnd&) = delete;
  TBatchEnd& operator=(const TBatchEnd&) = delete;

 private:
  TWorkspace& ws_;
  IBatchHost& host_;
  const int& maximum_;
  const QString maxContext_, maxMatch_;
  const int minMatch_;
};

// What the last full visit of a row (SelectSourceRow and SelectSourceCandidate) learned about its source term,
// so that the thresholds it cannot reach skip the row without the visit. Within a batch the ranking of a term
// depends only on the candidates, the units, the ranking's option boxes and FMinMatch; Accept changes the
// candidates only by marking them (in the term base they stay) and by setting occurrences to 0. So while the
// term's candidate, the targets it was scored against and the boxes are as they were, and no level lies between
// the FMinMatch of the visit and the present one, a visit would show the same target rows, their best one
// marked or not at least as then: it can accept only if the best one's score reaches the threshold.
class TRowKnowledge {
 public:
  // The row's pair was too long to store (Accept refused it).
  bool Refused = false;
  // After a full visit of the selected row, before anything is accepted. The levels are asked of the host again
  // only when those held no longer apply; a host that cannot tell leaves the row unknown (always visited).
  void Learn(const TWorkspace& ws, IBatchHost& host, int bestPercent, bool bestMarked) {
    if (!Valid(ws, host)) {
      valid_ = false;
      const std::optional<TPairLevels> levels = host.SourceRowPairLevels();
      if (!levels) return;
      source_ = levels->Source < ws.candidates.FSourceCandidates.Count() ? levels->Source : -1;
      sourceOccurrences_ = source_ >= 0 ? ws.candidates.FSourceCandidates.Unit(source_).Occurrences : 0;
      targets_.clear();
      levels_.clear();
      for (const auto& [target, level] : levels->Targets) {
        if (target >= 0 && target < ws.candidates.FTargetCandidates.Count())
          targets_.emplace_back(target, ws.candidates.FTargetCandidates.Unit(target).Occurrences);
        levels_.push_back(level);
      }
      std::sort(levels_.begin(), levels_.end());
      levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
      minOcc_ = host.OptionBox(TOptionBox::txtMinOcc);
      maxMatch_ = host.OptionBox(TOptionBox::txtMaxMatch);
      valid_ = true;
    } else {
      // Targets that lost their occurrences since only take pairs away: the levels held still cover the ranking.
      for (auto& [target, occurrences] : targets_)
        occurrences = target < ws.candidates.FTargetCandidates.Count()
                          ? ws.candidates.FTargetCandidates.Unit(target).Occurrences
                          : -1;
    }
    visitMinMatch_ = ws.candidates.FMinMatch;
    bestPercent_ = bestPercent;
    bestMarked_ = bestMarked;
  }

  // True when a visit at threshold p (FMinMatch p - 5) would surely accept nothing.
  bool CannotReach(const TWorkspace& ws, const IBatchHost& host, int p) const {
    if (!Valid(ws, host)) return false;
    const int minMatch = p - 5;
    if (minMatch > visitMinMatch_) return false;
    const auto level = std::lower_bound(levels_.begin(), levels_.end(), minMatch);
    if (level != levels_.end() && *level < visitMinMatch_) return false;  // more targets pass now
    // A target taken away (Accept sets its occurrences to 0) never raises a score, so a best row below p stays
    // below it. But a marked best row can give way to an unmarked one of its own target term, or to the next row.
    if (bestMarked_ && !TargetsUnchanged(ws)) return false;
    return bestPercent_ < p;
  }

 private:
  bool Valid(const TWorkspace& ws, const IBatchHost& host) const {
    if (!valid_) return false;
    if (source_ >= ws.candidates.FSourceCandidates.Count() ||
        (source_ >= 0 && ws.candidates.FSourceCandidates.Unit(source_).Occurrences != sourceOccurrences_))
      return false;
    return host.OptionBox(TOptionBox::txtMinOcc) == minOcc_ && host.OptionBox(TOptionBox::txtMaxMatch) == maxMatch_;
  }
  bool TargetsUnchanged(const TWorkspace& ws) const {
    for (const auto& [target, occurrences] : targets_)
      if (target >= ws.candidates.FTargetCandidates.Count() ||
          ws.candidates.FTargetCandidates.Unit(target).Occurrences != occurrences)
        return false;
    return true;
  }

  bool valid_ = false;
  int source_ = -1;
  int sourceOccurrences_ = 0;
  std::vector<std::pair<int, int>> targets_;  // (target candidate, its occurrences) when the levels were taken
  std::vector<int> levels_;                   // ascending, distinct
  QString minOcc_, maxMatch_;
  int visitMinMatch_ = 0;
  int bestPercent_ = INT_MIN;  // the best target row's percent; INT_MIN when that row accepts nothing
  bool bestMarked_ = false;    // the best target row was in the term base
};

// A batch box as the box holds it once corrected.
int BatchBox(TOptionBox box, const QString& text) { return BoxInt(CorrectOptionBox(box, text), 0); }

}  // namespace

TBatchResult RunBatchCreation(TWorkspace& ws, TContextPane& pane, TEntryAcceptor& acceptor,
                              const TOptionControls& options, IBatchHost& host) {
  TBatchResult result;
  if (!host.AskBatchStart()) return result;
  result.Started = true;
  host.SortSourceRowsByOccurrences();

  const int minOcc = BatchBox(TOptionBox::txtMinOccBatch, options.txtMinOccBatch);
  const int lowest = BatchBox(TOptionBox::txtSeuilBatch, options.txtSeuilBatch);
  int maximum = 0;
  int position = 0;
  const TBatchEnd end(ws, host, maximum);
  host.SetOptionBox(TOptionBox::txtMaxContext, QStringLiteral("1"));
  if (!options.chkAskAttrib) host.SetOptionBox(TOptionBox::txtMaxMatch, QStringLiteral("2"));

  int qualifying = 0;
  while (qualifying < host.SourceRowCount() && host.SourceRowOccurrences(qualifying) >= minOcc) ++qualifying;
  maximum = (100 - lowest + 1) * qualifying;
  host.SetBatchProgress(position, maximum);
  host.ShowBatchProgress(true);
  ws.project.busy.BeginBatch();

  std::unordered_map<QString, TRowKnowledge> knowledge;  // by source row term
  const QString sourceTag = LanguageTag(ws.documents.FSourceLang);
  const QString targetTag = LanguageTag(ws.documents.FTargetLang);
  for (int p = 100; p >= lowest; --p) {
    ws.candidates.FMinMatch = p - 5;
    host.ProcessMessages();
    if (!ws.project.busy.IsBatchRunning()) break;
    int i = 0;
    while (i < host.SourceRowCount() && ws.project.busy.IsBatchRunning()) {
      host.SetBatchProgress(++position, maximum);
      TRowKnowledge& known = knowledge[host.SourceRowTerm(i)];
      if (known.Refused) {
        ++i;
        continue;
      }
      if (host.SourceRowOccurrences(i) >= minOcc && known.CannotReach(ws, host, p)) {
        // What the visit would end in, without the visit.
        host.ProcessMessages();
        ++i;
        host.ProcessMessages();
        if (!ws.project.busy.IsBatchRunning()) break;
        continue;
      }
      host.SelectSourceRow(i);
      host.SelectSourceCandidate();
      host.ProcessMessages();
      if (host.SourceRowOccurrences(i) < minOcc) break;

      const std::vector<int> targets = host.TargetRowPairs();
      const int best = targets.empty() ? -1 : targets.front();
      if (best < 0 || best >= ws.candidates.FPairs.Count() || ws.candidates.FPairs.Unit(best).TargetState == 1 ||
          ws.candidates.FPairs.Unit(best).TargetState == 2) {
        known.Learn(ws, host, INT_MIN, best >= 0 && best < ws.candidates.FPairs.Count());
        ++i;
        continue;
      }
      const int bestPercent = RoundHalfEven(static_cast<long double>(ws.candidates.FPairs.Unit(best).Score) * 100);
      known.Learn(ws, host, bestPercent, false);
      if (bestPercent < p) {
        ++i;
      } else {
        if (!pane.IsEmpty() && options.chkAddContext) {
          pane.SetSelection(1);
          pane.Flag(sourceTag, targetTag);
        }
        // What tells the next round to move on: the row gone, or the best target marked as in the term base.
        const int rowsBefore = host.SourceRowCount();
        const int target = ws.candidates.FTargetCandidates.IndexOf(ws.candidates.FPairs.TargetTerm(best));
        const int stateBefore = target >= 0 ? ws.candidates.FTargetCandidates.Unit(target).TermState : 0;
        const TAcceptResult::TOutcome outcome = acceptor.Accept(ws, pane, options, host).Outcome;
        if (outcome == TAcceptResult::TOutcome::Stored) ++result.Accepted;
        // A pair too long to store stays too long: the lower thresholds do not try it again.
        if (outcome == TAcceptResult::TOutcome::TooLong) known.Refused = true;
        const bool rowDeleted = host.SourceRowCount() < rowsBefore;
        const bool targetMarked = target >= 0 && ws.candidates.FTargetCandidates.Unit(target).TermState != stateBefore;
        if (options.chkDeleteAdd) {
          // The rows after i have moved up; the thresholds below p will not see this one again.
          maximum -= p - lowest - 1;
          host.SetBatchProgress(position, maximum);
          // A row that stayed and whose target is still unmarked would be accepted again and again.
          if (!rowDeleted && !targetMarked) ++i;
        } else {
          ++i;
        }
      }
      host.ProcessMessages();
      if (!ws.project.busy.IsBatchRunning()) break;
    }
  }
  return result;
}

int OkBatch(TWorkspace& ws, TContextPane& pane, TEntryAcceptor& acceptor, const TOptionControls& options,
            IBatchHost& host) {
  const int before = ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : 0;
  RunBatchCreation(ws, pane, acceptor, options, host);
  if (host.SourceRowCount() > 0) {
    host.SelectSourceRow(0);
    host.SourceRowClicked();
  }
  const int after = ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : 0;
  return after - before;
}

}  // namespace twinlex
