/*
 * Runs Accept over the source rows for thresholds falling from 100 down to the batch minimum,
 * accepting each row whose best unmarked target pair scores at least the threshold. A TBatchEnd
 * guard saves the context and match boxes and FMinMatch before they are changed and restores them
 * when the function returns. Messages are pumped between steps, and the loops stop once
 * FBatchRunning is cleared meanwhile. OkBatch wraps the run and reports how many term base entries
 * it added.
 */
#include "workbench/core/batch_creation.h"

#include "workbench/core/main_layout.h"

namespace twinlex {

namespace {

// Ends a batch however it is left: the flag cleared, the changed values restored, the progress bar full and
// hidden.
class TBatchEnd {
 public:
  // maximum is held by reference, so the destructor fills the bar with the value the loop left in
  // it, not the 0 it had at construction.
  TBatchEnd(TWorkspace& ws, IBatchHost& host, const int& maximum)
      : ws_(ws),
        host_(host),
        maximum_(maximum),
        maxContext_(host.OptionBox(TOptionBox::txtMaxContext)),
        maxMatch_(host.OptionBox(TOptionBox::txtMaxMatch)),
        minMatch_(ws.FMinMatch) {}
  ~TBatchEnd() {
    ws_.FBatchRunning = false;
    host_.SetOptionBox(TOptionBox::txtMaxContext, maxContext_);
    host_.SetOptionBox(TOptionBox::txtMaxMatch, maxMatch_);
    ws_.FMinMatch = minMatch_;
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
  // Made before the boxes are changed, so it saves the user's values; declared after maximum, so
  // it is destroyed first and its reference stays valid.
  const TBatchEnd end(ws, host, maximum);
  host.SetOptionBox(TOptionBox::txtMaxContext, QStringLiteral("1"));
  if (!options.chkAskAttrib) host.SetOptionBox(TOptionBox::txtMaxMatch, QStringLiteral("2"));

  int qualifying = 0;
  while (qualifying < host.SourceRowCount() && host.SourceRowOccurrences(qualifying) >= minOcc) ++qualifying;
  // Example: lowest 90 and 10 qualifying rows give 11 thresholds × 10 rows = 110 steps.
  maximum = (100 - lowest + 1) * qualifying;
  host.SetBatchProgress(position, maximum);
  host.ShowBatchProgress(true);
  ws.FBatchRunning = true;

  const QString sourceTag = LanguageTag(ws.FSourceLang);
  const QString targetTag = LanguageTag(ws.FTargetLang);
  for (int p = 100; p >= lowest; --p) {
    // The ranking admits targets 5 below the threshold, e.g. 95 for p = 100.
    ws.FMinMatch = p - 5;
    host.ProcessMessages();
    if (!ws.FBatchRunning) break;
    int i = 0;
    while (i < host.SourceRowCount() && ws.FBatchRunning) {
      host.SetBatchProgress(++position, maximum);
      host.SelectSourceRow(i);
      host.SelectSourceCandidate();
      host.ProcessMessages();
      // The rows are sorted by occurrences, so every later row also falls short and the round
      // ends.
      if (host.SourceRowOccurrences(i) < minOcc) break;

      const std::vector<int> targets = host.TargetRowPairs();
      const int best = targets.empty() ? -1 : targets.front();
      // TargetState 1 is what Accept sets on an accepted pair's target; such a best pair, or none
      // at all, skips the row.
      if (best < 0 || best >= ws.FPairs.Count() || ws.FPairs.Unit(best).TargetState == 1 ||
          ws.FPairs.Unit(best).TargetState == 2) {
        ++i;
        continue;
      }
      // Example: a score of 0.874 gives 87, below p = 90, so the row is passed over this round.
      if (DelphiRound(static_cast<long double>(ws.FPairs.Unit(best).Score) * 100) < p) {
        ++i;
      } else {
        if (!pane.IsEmpty() && options.chkAddContext) {
          pane.SetSelection(1);
          pane.Flag(sourceTag, targetTag);
        }
        // What tells the next round to move on: the row gone, or the best target marked as in the term base.
        const int rowsBefore = host.SourceRowCount();
        const int target = ws.FTargetCandidates.IndexOf(ws.FPairs.TargetTerm(best));
        const int stateBefore = target >= 0 ? ws.FTargetCandidates.Unit(target).TermState : 0;
        if (acceptor.Accept(ws, pane, options, host).Outcome == TAcceptResult::TOutcome::Stored) ++result.Accepted;
        const bool rowDeleted = host.SourceRowCount() < rowsBefore;
        const bool targetMarked = target >= 0 && ws.FTargetCandidates.Unit(target).TermState != stateBefore;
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
      if (!ws.FBatchRunning) break;
    }
  }
  return result;
}

int OkBatch(TWorkspace& ws, TContextPane& pane, TEntryAcceptor& acceptor, const TOptionControls& options,
            IBatchHost& host) {
  // No term base counts as 0 entries, so a declined batch returns 0.
  const int before = ws.FTermBase ? ws.FTermBase->EntryCount() : 0;
  RunBatchCreation(ws, pane, acceptor, options, host);
  // Shows the first row again when any rows remain, since the batch left some other row selected.
  if (host.SourceRowCount() > 0) {
    host.SelectSourceRow(0);
    host.SourceRowClicked();
  }
  const int after = ws.FTermBase ? ws.FTermBase->EntryCount() : 0;
  return after - before;
}

}  // namespace twinlex
