#pragma once
// The commands around the two selection boxes of the Extraction page (txtSrce, a combo box with the selected
// source candidate and its variants, and txtTrgt): the capitalisation cycle, finding a source row by the
// box's text, and the decisions of the boxes' change and click handlers. The window applies the results.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "workbench/core/context/context_pane.h"
#include "workbench/core/workspace/candidates.h"

namespace twinlex {

struct TSelectionTexts {
  QString Source;  // txtSrce
  QString Target;  // txtTrgt
  friend bool operator==(const TSelectionTexts&, const TSelectionTexts&) = default;
};

// btnChCaseClick: the next capitalisation of both boxes, the target box following the source box's step:
// all lower case -> all upper case -> the form the context pane writes the source term in (when it is neither)
// -> all lower case. An all-upper source first takes the pane's forms of both terms; when that gives a form
// that is not all upper case the cycle stops there. Nothing (nullopt) while the batch creation runs.
std::optional<TSelectionTexts> CycleCapitalisation(const TContextPane& pane, const TSelectionTexts& boxes,
                                                   bool batchRunning);

// The terms of the source candidate list's rows, read by row.
using TRowTerm = std::function<QString(int row)>;

// The first row, from start to the last row and then (when wrap is set) from the first row up to start, whose
// term begins with prefix ignoring letter case; -1 when none does.
int FindRowByPrefix(int rowCount, const TRowTerm& rowTerm, const QString& prefix, int start, bool wrap);

// btnFindTextClick: the row to select and run SelectSourceCandidate on (the search begins at the first row and
// wraps), or -1.
int FindSourceRow(int rowCount, const TRowTerm& rowTerm, const QString& sourceBox);

// The enabled state of the buttons that depend on the two boxes.
struct TSelectionButtons {
  bool btnChCase = false;
  bool btnFindText = false;
  bool btnAccepter = false;
  bool btnFullText = false;
  friend bool operator==(const TSelectionButtons&, const TSelectionButtons&) = default;
};

// txtSrceChange: the four buttons, and whether the variants list is dropped down at once (after a repaint and
// one pumping of window messages) showing DropDownCount lines.
struct TSourceChange {
  TSelectionButtons Buttons;
  bool DropDown = false;
  int DropDownCount = 0;
};
TSourceChange SourceBoxChanged(const TSelectionTexts& boxes, int itemCount, bool showForms, bool extractionShown);

// txtTrgtChange: only btnAccepter and btnFullText change (as txtSrceChange sets them).
TSelectionButtons TargetBoxChanged(const TSelectionTexts& boxes);

// txtSrceClick: a choice in the source box's list. DropDownCount is set (else -1) when the list is dropped down;
// Row is the source row to select and click again (lstSrceCullatClick), or -1.
struct TSourceClick {
  int DropDownCount = -1;
  int Row = -1;
};
TSourceClick SourceBoxClicked(bool extractionShown, bool droppedDown, const QStringList& items, int chosenItem,
                              const TCandidateList& sourceCandidates, int rowCount, const TRowTerm& rowTerm);

}  // namespace twinlex
