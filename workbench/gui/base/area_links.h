#pragma once
// The small interfaces through which one area's controller reaches another area: each area's controller
// implements the interface of what it lends, and the window wires them. A controller holds only its own page;
// what it needs of another page goes through these calls, so a change of a page's widgets stays in its area.
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "workbench/core/base/text_positions.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/core/settings/options.h"

class QLabel;

namespace twinlex {

struct TNewEntryData;

// The Documents page as the other areas use it (the documents controller implements it).
class IDocumentPanes {
 public:
  virtual ~IDocumentPanes() = default;
  virtual void ShowPanesPage() = 0;
  // A pane's selection in canonical positions (start from 0, length); a range selected and scrolled into view.
  virtual std::pair<int, int> Selection(TSide side) const = 0;
  virtual void SelectRange(TSide side, int canonicalStart, int length) = 0;
  virtual void FocusPane(TSide side) = 0;
  // A pane's whole text in one go (bold runs, the memory colours when asked), or emptied; read-only or not.
  virtual void ShowPaneText(TSide side, const QString& canonical, const std::vector<TTextRun>& boldRuns,
                            bool memoryColours) = 0;
  virtual void ClearPane(TSide side) = 0;
  virtual void SetPanesReadOnly(bool readOnly) = 0;
  // The document label above a pane: set as it stands, or a suffix appended (plain text).
  virtual void SetDocumentLabelText(TSide side, const QString& text) = 0;
  virtual void AppendToDocumentLabel(TSide side, const QString& suffix) = 0;
  virtual QLabel* DocumentLabel(TSide side) const = 0;
  // The wait label above the source pane, shown with a text or hidden.
  virtual void ShowWait(const QString& text) = 0;
  virtual void HideWait() = 0;
  // Extract's wait label and progress bar of one side (the source label takes the caption given).
  virtual void ShowScanWait(TSide side, bool visible, const QString& sourceCaption) = 0;
  virtual void ScanProgress(TSide side, int meter, int max) = 0;
  virtual void HideScanWaits() = 0;
  // The Extract button, and the tools of an open project (context buttons and the toolbar).
  virtual void SetExtractButtonVisible(bool visible) = 0;
  virtual void SetProjectToolsVisible(bool visible) = 0;
  // The panes' change handler (the Extract button's visibility), and the alignment of the documents (Extract's
  // first step when they are not aligned yet; false when no pair survived).
  virtual void PanesChanged() = 0;
  virtual bool AlignDocuments() = 0;
  // What the documents operations need (its program runner also converts a project's documents).
  virtual TDocumentsContext DocumentsContext() = 0;
};

// The Tools page's options as the other areas read and set them (the settings controller implements it).
class IOptionsLink {
 public:
  virtual ~IOptionsLink() = default;
  virtual TOptionControls OptionControls() const = 0;
  virtual QString OptionText(TOptionBox box) const = 0;
  virtual void SetOptionText(TOptionBox box, const QString& text) = 0;
  // The ranking of the target candidates (txtMinOcc, txtMaxMatch).
  virtual TRankSettings RankSettings() const = 0;
  virtual QString MaxContextText() const = 0;
  virtual QString TranslatorText() const = 0;
  virtual bool KeepLower() const = 0;
  virtual bool ShowForms() const = 0;
  virtual bool AddContextOnAccept() const = 0;
  // The names shown by the two language boxes.
  virtual QString SourceLanguageText() const = 0;
  virtual QString TargetLanguageText() const = 0;
  // The extraction options group: plainly switched (Extract), or with its caption's colour (a project).
  virtual void EnableExtractionGroup(bool on) = 0;
  virtual void SetExtractionOptionsEnabled(bool on) = 0;
};

// The candidate lists of the Extraction page as the context pane, Accept and the batch use them, and as a
// project fills and empties them (the extraction controller implements it).
class ICandidateLists {
 public:
  virtual ~ICandidateLists() = default;
  virtual int SourceRowCount() const = 0;
  virtual int SelectedSourceRow() const = 0;
  virtual QString SourceRowTerm(int row) const = 0;
  virtual int SourceRowOccurrences(int row) const = 0;
  virtual void DeleteSourceRow(int row) = 0;
  // The row made current and scrolled into view; an index outside the list clears the current row.
  virtual void SelectSourceRow(int row) = 0;
  virtual void SortSourceRowsByOccurrences() = 0;
  // The pair of the current target row (-1 when none), and the pairs of all target rows.
  virtual int SelectedTargetPair() const = 0;
  virtual std::vector<int> TargetRowPairs() const = 0;
  // The selection handlers: a click on the current source row; the selected source candidate shown.
  virtual void SourceRowClicked() = 0;
  virtual void SelectSourceCandidate() = 0;
  // The list views read their rows again (the term base changed).
  virtual void RefreshSourceRows() = 0;
  virtual void RefreshTargetRows() = 0;
  // The batch's progress bar with its label, and a repaint of the source list.
  virtual void ShowBatchProgress(bool visible) = 0;
  virtual bool BatchProgressHidden() const = 0;
  virtual void SetBatchProgress(int position, int maximum) = 0;
  virtual void UpdateSourceList() = 0;

  // A project's commands. The source list shows the candidates at these indexes of FSourceCandidates; the
  // target list is emptied; the first source row is selected as a click selects it.
  virtual void ShowSourceCandidates(const std::vector<int>& rows) = 0;
  virtual void ClearTargetCandidates() = 0;
  virtual void SelectFirstSourceRow() = 0;
  virtual void EnableMoveButtons() = 0;
  // Closing: the lists emptied and the page shown as for an empty source list (no targets, contexts or
  // selection, the captions reset, the list's buttons off), before the working state is reset; then the page's
  // tab disabled with Find and Change Case.
  virtual void ClearCandidatePage() = 0;
  virtual void ResetSelection() = 0;
  // An opened project: the page's tab enabled, the page shown, the source list focused.
  virtual void ShowProjectPage() = 0;
};

// What a source row's selection needs of the context pane (the context controller implements it).
class IContextLink {
 public:
  virtual ~IContextLink() = default;
  // The pane's model is emptied, or shown again in its widget.
  virtual void ClearPane() = 0;
  virtual void RenderPane() = 0;
  // The contexts of the selected pair, with txtTrgt and Label8.
  virtual void ShowPairContexts() = 0;
  // The pane's text, and its selection collapsed to its start.
  virtual QString PaneText() const = 0;
  virtual void CollapsePaneSelection() = 0;
  // txtSrce's change handler, and its text set without a change event.
  virtual void SourceBoxChanged() = 0;
  virtual void SetSourceText(const QString& text) = 0;
};

// The TermBase page as the other areas use it (the term base controller implements it).
class ITermList {
 public:
  virtual ~ITermList() = default;
  virtual void ShowTermBasePage() = 0;
  // The page's show handler (the list rebuilt when it is stale).
  virtual void RefreshTermList() = 0;
  virtual void ClearEntryList() = 0;
  // lblEntries shows a count of entries read.
  virtual void ShowEntriesRead(int count) = 0;
  // The new-entry dialog of the start-up options, run for an entry to accept; false when it was cancelled.
  virtual bool ExecNewEntryDialog(TNewEntryData& data) = 0;
};

}  // namespace twinlex
