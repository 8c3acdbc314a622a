#pragma once
// The Documents toolbar and the document views' handlers as decisions over the canonical texts of the two
// views (CR LF line breaks; selections as start, from 0, and length in those texts): adding a context block of
// the user's own, taking the two selections as an entry, the next occurrence in both documents, the "slope
// sync" from a source position to its target segment, showing the selected entry in the documents, and the
// Extract button's visibility. The window applies the results (selections, focus, pages).
#include <QString>
#include <optional>

#include "workbench/core/context/context_pane.h"
#include "workbench/core/context/selection_boxes.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

struct TDocumentSelection {
  int Start = 0;
  int Length = 0;
  friend bool operator==(const TDocumentSelection&, const TDocumentSelection&) = default;
};

// The text a view's selection holds (clamped to the text).
QString SelectedText(const QString& document, TDocumentSelection selection);

// cmdAddContextClick: when both selections hold text, inserts a flagged block of them at the top of the pane
// (in each text every CR LF and TAB a blank, then every pair of blanks one blank, one pass; every U+00A0 a
// blank; not trimmed) and returns true; the window then shows the Extraction page.
bool AddContextBlock(TContextPane& pane, const QString& sourceSelection, const QString& targetSelection,
                     const QString& sourceTag, const QString& targetTag);

// btnAddContextClick: both selections, trimmed, for the two selection boxes; nothing when either is empty.
std::optional<TSelectionTexts> EntryFromSelections(const QString& sourceSelection, const QString& targetSelection);

// btnNextContextClick for one document: the next occurrence of the selected text as a whole word, ignoring
// case, searched from the selection's start + 1 over documentLength characters, then from the start; the new
// selection, or nothing when the selection is empty or the text occurs nowhere else as a whole word.
std::optional<TDocumentSelection> NextContext(const QString& document, TDocumentSelection selection,
                                              int documentLength);

// btnSlopeSyncClick: the target view selects the first target segment of the aligned unit that holds the
// source caret; the source view selects the unit's first source segment when it has no selection. Nothing
// when there is no aligned unit or the unit names a segment outside the tables.
struct TSlopeSync {
  TDocumentSelection Target;
  std::optional<TDocumentSelection> Source;
};
std::optional<TSlopeSync> SlopeSync(const TAlignmentPart& alignment, TDocumentSelection sourceSelection);

// btnFullTextClick: the first occurrence (ignoring case) of each box's text in its document; a side whose text
// is empty or absent keeps its selection. Nothing while the batch creation runs.
struct TFullText {
  std::optional<TDocumentSelection> Source;
  std::optional<TDocumentSelection> Target;
};
std::optional<TFullText> FullText(const QString& sourceDocument, const QString& targetDocument,
                                  const TSelectionTexts& boxes, bool batchRunning);

// strTrgtTextChange: whether the Extract button shows (both documents hold text); nothing (it stays as it is)
// while a load runs or a project is open.
std::optional<bool> ExtractButtonVisible(bool loading, bool projectOpen, const QString& sourceDocument,
                                         const QString& targetDocument);

}  // namespace twinlex
