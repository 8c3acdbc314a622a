#pragma once
// The batch creation of term records (btnOkBatchClick, RunBatchCreation): Accept run over the source candidate
// list, sorted by occurrences, for thresholds falling from 100 to the batch Minimum Match Value, accepting every
// row whose best target is not in the term base yet and scores at least the threshold. The Extraction page's
// Maximum Number of Contexts and Maximum Number of Matches and FMinMatch are changed meanwhile and always
// restored. Esc stops it: the window's key preview clears FBatchRunning while messages are pumped.
#include <optional>
#include <utility>
#include <vector>

#include "workbench/core/context/accept_entry.h"

namespace twinlex {

// The levels of a source row's ranking: the ranking at a lower FMinMatch is the same unless a level lies between
// the two, while the candidates it depends on keep their occurrences.
struct TPairLevels {
  int Source = -1;  // the source candidate ranked (-1: none)
  // Each target scored: the target candidate (-1: a target the ranking does not take from the candidates) and
  // the percent FMinMatch is tested against.
  std::vector<std::pair<int, int>> Targets;
};

// What the batch needs of the main window besides what Accept needs.
class IBatchHost : public IAcceptHost {
 public:
  // Message 27 (warning box, Yes and No); true for Yes.
  virtual bool AskBatchStart() = 0;
  // Sorts lstSrceCulla by its "Occurence" column, highest first, as a click on that column head does.
  virtual void SortSourceRowsByOccurrences() = 0;
  // A source row's "Occurence" number.
  virtual int SourceRowOccurrences(int row) const = 0;
  // The Extraction page's option boxes the batch changes for its run (txtMaxContext, txtMaxMatch).
  virtual QString OptionBox(TOptionBox box) const = 0;
  virtual void SetOptionBox(TOptionBox box, const QString& text) = 0;
  // The progress bar prBatchFunction and its label lblBatchProgress: shown together with the Extraction page,
  // or hidden. The bar clamps a position beyond its maximum.
  virtual void ShowBatchProgress(bool visible) = 0;
  virtual void SetBatchProgress(int position, int maximum) = 0;
  // SelectSourceCandidate on the selected source row (its targets ranked, the best one's contexts shown).
  virtual void SelectSourceCandidate() = 0;
  // Pumps window messages and repaints; a release of Esc meanwhile clears FBatchRunning.
  virtual void ProcessMessages() = 0;
  // What FMinMatch decides in the ranking SelectSourceCandidate made for the selected source row. nullopt when
  // the host cannot tell: the batch then selects every row at every threshold.
  virtual std::optional<TPairLevels> SourceRowPairLevels() = 0;
};

struct TBatchResult {
  bool Started = false;  // message 27 was answered Yes
  int Accepted = 0;      // entries stored
};

// RunBatchCreation. options holds the Tools page's values (check boxes, txtSeuilBatch, txtMinOccBatch).
TBatchResult RunBatchCreation(TWorkspace& ws, TContextPane& pane, TEntryAcceptor& acceptor,
                              const TOptionControls& options, IBatchHost& host);

// btnOkBatchClick without the window's own steps (the menus disabled around it, the TermBase page shown, the
// message): runs the batch, selects row 0 again and returns the number of new entries for message 28 (0 when
// the batch was declined).
int OkBatch(TWorkspace& ws, TContextPane& pane, TEntryAcceptor& acceptor, const TOptionControls& options,
            IBatchHost& host);

}  // namespace twinlex
