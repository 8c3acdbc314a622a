#pragma once
// The two lists of the Extraction page as Qt models over the workspace: the source list (lstSrceCulla) shows
// candidates of FSourceCandidates, the target list (lstTrgtCulla) the ranked pairs of FPairs. A row holds an
// index into its list and nothing else; the texts, numbers and states are read from the workspace when a view
// asks, so that a change of state (an accepted pair, an undone removal) shows at the next repaint.
//
// Colours are the view's: TermStateRole gives the state (1 green italic, 2 purple italic, 0 as designed).
#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workbench/core/workspace/workspace.h"

struct UCollator;

namespace twinlex {

enum TCandidateRole : int {
  TermStateRole = Qt::UserRole + 1,  // source rows: SemeUnit::TermState; target rows: TransUnit::TargetState
  ItemIndexRole,                     // source rows: the candidate index; target rows: the pair index
};

// The row to select after row removedRow was deleted and rowsLeft rows remain: the row that followed it, else
// row 0, else none (-1).
int RowAfterRemoval(int removedRow, int rowsLeft);

// The caption of lblSrceCulla's message: the row's number from 1, "/", the number of rows ("3/120").
QString SourcePositionText(int row, int rowCount);

// The items of txtSrce for a selected term: the term, then (unless the batch creation runs) the term of every
// other candidate, in list order and once, whose term contains the selected term (case-sensitive) or whose forms
// text equals the selected candidate's. The selected candidate is the first one equal to term ignoring case;
// removed and merged candidates count as well.
QStringList SourceVariants(const TCandidateList& candidates, const QString& term, bool batchRunning);

// The capitalisation of the selection taken from its first context: the first occurrence of text in the
// context pane's text, found ignoring letter case, trimmed of blanks; nullopt when there is none.
std::optional<QString> CapitalisationFromContext(const QString& contextText, const QString& text);

// Sort keys of captions: the locale's collation, letter case ignored (accents count). Keys compare as bytes.
class TCaptionCollator {
 public:
  explicit TCaptionCollator(const QLocale& locale);
  ~TCaptionCollator();
  TCaptionCollator(const TCaptionCollator&) = delete;
  TCaptionCollator& operator=(const TCaptionCollator&) = delete;
  std::string Key(const QString& caption) const;
  // A collator of the same order, for another thread: one collator serves one thread at a time.
  std::unique_ptr<TCaptionCollator> Clone() const;

 private:
  TCaptionCollator() = default;
  ::UCollator* collator_ = nullptr;
};

// A three-column list whose rows are indexes into a list of the workspace.
class TIndexListModel : public QAbstractTableModel {
 public:
  TIndexListModel(TWorkspace& ws, QStringList heads, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // A horizontal head's text (the window localises the heads this way); other heads are refused.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
  // The localised column heads.
  void SetHeaders(const QStringList& heads);

  // No rows (before the list they index is replaced).
  void Clear() { SetRows({}); }
  // The rows, in display order.
  void SetRows(std::vector<int> rows);
  const std::vector<int>& Rows() const { return rows_; }
  // Deletes one row (nothing outside the rows); the entry it showed stays in its list.
  void DeleteRow(int row);
  // What the rows show changed (states, numbers): every row is repainted.
  void Refresh();

 protected:
  // The rows were replaced.
  virtual void RowsReplaced() {}
  TWorkspace& ws_;
  std::vector<int> rows_;

 private:
  QStringList heads_;
};

// lstSrceCulla: rows are candidate indexes into FSourceCandidates; columns "Expression", "Occurence", "N-Gram".
class TSourceListModel : public TIndexListModel {
 public:
  explicit TSourceListModel(TWorkspace& ws, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The locale whose collation orders the captions (by default the program's locale).
  void SetCollationLocale(const QLocale& locale);

  // The candidate of a row; -1 outside the rows.
  int CandidateAt(int row) const;
  QString Caption(int row) const;
  // The numbers of the columns "Occurence" and "N-Gram".
  int Occurrences(int row) const;
  int FormCount(int row) const;

  // lstSrceCullaColumnClick: FSortColumn := column, then a stable sort of the rows by Compare.
  void SortByColumn(int column);
  // lstSrceCullaCompare with FSortColumn: column 0 the captions, locale-aware and ignoring letter case,
  // ascending; any other column its number, descending. Negative, 0 or positive.
  int Compare(int rowA, int rowB) const;

  // btnRemoveFoundClick, its model part: nothing (nullopt) while the batch runs or when row is not a row.
  // Otherwise deletes the row, marks the project unsaved, stores the trimmed caption in the removed-terms store
  // for FSourceLang, keeps the candidate for one undo (FUndoIndex, FUndoOccurrences; skipped when the term is no
  // candidate) and sets its Occurrences to 0. Returns the row to select next (-1 when the list is empty).
  std::optional<int> RemoveRow(int row);
  // mnuEditClick: Undo is possible.
  bool CanUndo() const;
  // mnuEditUndoClick, its model part: restores the occurrences of the last removed candidate and inserts its row
  // before the first row whose occurrences are at most as many (at the end when none); returns that row.
  // nullopt when there is nothing to undo.
  std::optional<int> Undo();

 protected:
  void RowsReplaced() override;

 private:
  const std::string& SortKey(int candidate) const;
  // The keys of all rows still without one, made on several threads when there are many.
  void MakeSortKeys() const;
  // The row's number in a numeric column.
  int Number(int row, int column) const;
  std::unique_ptr<TCaptionCollator> collator_;
  // Sort keys by candidate index, made at the first sort by name after the rows were set.
  mutable std::vector<std::string> keys_;
  mutable std::vector<char> made_;
};

// lstTrgtCulla: rows are pair indexes into FPairs, as RankTargets returns them; columns "Expression", "%",
// "Occurence".
class TTargetListModel : public TIndexListModel {
 public:
  explicit TTargetListModel(TWorkspace& ws, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The pair of a row; -1 outside the rows.
  int PairAt(int row) const;
};

}  // namespace twinlex
