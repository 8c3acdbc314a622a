#pragma once
// The Extraction page without widgets, for tests of the context pane, Accept and the batch creation: the source
// list as rows of candidate indexes, a target ranking from a table of scores given by the test (the real
// ranking is the pairing's own), the two selection boxes, the option boxes and a scripted new-entry dialog.
// Also builds a workspace holding a small aligned document pair.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "workbench/core/context/batch_creation.h"
#include "workbench/core/context/context_pane.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex::testing {

// The two texts joined by CR LF (each line ended by one), their segments one per line and unit i pairing line
// i with line i.
void SetAlignedPair(TWorkspace& ws, const QStringList& sourceLines, const QStringList& targetLines);
// A pair score from the units both candidates occur in: shared / (source occurrences + target occurrences -
// shared), each occurrence used once; a stand-in for the pairing's own score.
double SharedUnitScore(const TWorkspace& ws, int source, int target);
// Adds a candidate whose positions (from 1) are every whole-word occurrence of term in text, ignoring case;
// its occurrences are their number.
int AddCandidate(TCandidateList& list, const QString& text, const QString& term);

class TFakeExtractionPage : public IBatchHost {
 public:
  TFakeExtractionPage(TWorkspace& ws, TContextPane& pane, TOptionControls& options);

  // One row per source candidate with occurrences, in list order.
  void FillSourceRows();
  // Selects a row and runs the row's handler, as a click does.
  void ClickSourceRow(int row);
  int SourceCandidateOfRow(int row) const { return sourceRows[static_cast<size_t>(row)]; }

  // IAcceptHost
  QString SourceBoxText() const override { return sourceBox; }
  QString TargetBoxText() const override { return targetBox; }
  void ClearSelectionBoxes() override;
  int SourceRowCount() const override { return static_cast<int>(sourceRows.size()); }
  int SelectedSourceRow() const override { return selectedRow; }
  QString SourceRowTerm(int row) const override;
  void DeleteSourceRow(int row) override;
  void SelectSourceRow(int row) override { selectedRow = row; }
  void SourceRowClicked() override;
  std::vector<int> TargetRowPairs() const override { return targetRows; }
  void ClearTermList() override { ++termListCleared; }
  bool ExecNewEntryDialog(TNewEntryData& data) override;

  // IBatchHost
  bool AskBatchStart() override {
    ++batchQuestions;
    return batchAnswer;
  }
  void SortSourceRowsByOccurrences() override;
  int SourceRowOccurrences(int row) const override;
  QString OptionBox(TOptionBox box) const override;
  void SetOptionBox(TOptionBox box, const QString& text) override;
  void ShowBatchProgress(bool visible) override {
    progressVisible = visible;
    progressShown.push_back(visible);
  }
  void SetBatchProgress(int position, int maximum) override { progress.emplace_back(position, maximum); }
  void SelectSourceCandidate() override;
  void ProcessMessages() override;
  std::optional<TPairLevels> SourceRowPairLevels() override;

  TRankSettings RankSettings() const;
  // The best target's contexts in the pane and the two boxes, as SelectSourceCandidate ends.
  void ShowBestTarget(const QString& term);

  TWorkspace& ws;
  TContextPane& pane;
  TOptionControls& options;

  std::vector<int> sourceRows;  // candidate index of each row
  int selectedRow = -1;
  QString sourceBox, targetBox;
  std::vector<int> targetRows;  // pair index of each row
  // Pair scores by (source term, target term); pairs of the selected source term are ranked from them.
  std::map<std::pair<QString, QString>, double> scores;

  // The dialog: answers in order (OK when none is left) and an edit made while it is shown.
  std::deque<bool> dialogAnswers;
  std::function<void(TNewEntryData&)> dialogEdit;
  std::vector<TNewEntryData> dialogShown;  // what it showed each time

  // true: the targets are ranked by the pairing itself (RankTargets over the workspace), as the window does,
  // instead of from the table of scores.
  bool pairingRanks = false;
  // false: the page does not tell the batch its pair levels, so the batch selects every row at every threshold.
  bool levelsKnown = true;
  bool batchAnswer = true;
  int batchQuestions = 0;
  // Esc: pumping clears FBatchRunning once this many rows have been selected by the batch (-1: never).
  int escAfterRows = -1;
  int batchRowsSelected = 0;
  bool escPressed = false;

  bool progressVisible = false;
  std::vector<bool> progressShown;
  std::vector<std::pair<int, int>> progress;  // (position, maximum) in call order
  std::vector<std::pair<TOptionBox, QString>> optionBoxWrites;
  std::vector<int> minMatchSeen;  // FMinMatch at each SelectSourceCandidate during the batch
  int termListCleared = 0;
  int rowClicks = 0;
  bool clickRuns = true;  // false: a click is only counted, the selection stays as it was shown
};

}  // namespace twinlex::testing
