#pragma once
// Showing a candidate pair in its aligned contexts: ShowContexts fills the context pane with the units in which
// both candidates occur, and SelectTargetCandidate is what choosing a target row does to the target selection
// box, the label above it and the pane.
#include <QString>

#include "workbench/core/context/context_pane.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// The maximum number of contexts in the box txtMaxContext ("Maximum Number of Contexts"); 0 when it holds no
// number.
int MaxContexts(const QString& maxContextBox);

// The text of a unit's span as a pane line shows it: every TAB, U+00A0 and CR LF a blank, then every pair of
// blanks one blank (one pass of each), then trimmed.
QString CleanContextText(const QString& text);

// Inserts one block at the top of the pane for each aligned unit (in unit order) whose source span holds an
// occurrence of source candidate a and whose target span one of target candidate b, until maxContexts blocks
// are shown; so the first qualifying units are shown with the last of them on top. In each block the text of
// sourceBox is highlighted red and the text of targetBox blue, each at its first occurrence inside a range
// computed from the span lengths before cleaning. Units naming segments outside the tables are skipped.
// Returns the number of blocks inserted. Nothing happens when maxContexts is not above 0 or a or b is no
// candidate.
int ShowContexts(TContextPane& pane, const TWorkspace& ws, int a, int b, int maxContexts, const QString& sourceBox,
                 const QString& targetBox);

// What choosing a target row gives: the new text of the target selection box txtTrgt and the occurrence count
// that Label8 shows (message 16).
struct TTargetChoice {
  QString TargetBox;
  int TargetOccurrences = 0;
  int ContextsShown = 0;
};

// SelectTargetCandidate. sourceRowTerm and targetRowTerm are the captions of the selected rows, sourceBox the
// text of txtSrce; the caller has emptied the pane. Unless keepLower, the target box takes the form the pane
// writes the target term in (its first occurrence, trimmed).
TTargetChoice SelectTargetCandidate(TContextPane& pane, const TWorkspace& ws, const QString& sourceRowTerm,
                                    const QString& targetRowTerm, const QString& sourceBox, int maxContexts,
                                    bool keepLower);

}  // namespace twinlex
