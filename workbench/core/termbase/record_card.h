#pragma once
// TRecordCardModel: the TermBase page without widgets. The entry list (one row per current entry of the term
// base, in ListTerms order, each row carrying the entry's id), the selected row, the texts of the card's value
// labels and the page's enabling. The page binds a list view to the model and its labels to Display(); after
// each call it shows Selected() and the state below.
//
// The list is read from the term base only when the workspace's FTermListStale is set (Rebuild); moving
// through it reads one entry by id. While the term base holds no entry the card is hidden, the list and search
// box disabled, the rows left as they were and the list stays stale.
#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "workbench/core/termbase/card_fields.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

class TWorkspace;

// A term found in a document text: select Start..Start+Length. Before that the page puts the caret at Caret
// with a selection of CaretLength (0 or 1) so that the view scrolls past the match.
struct TDocumentMatch {
  int Start = 0;
  int Length = 0;
  int Caret = 0;
  int CaretLength = 0;
};

// Searches term in the first searchLength code units of text, letter case ignored by simple per-code-point
// mapping (so positions in the mapped text are positions in text). Positions count from 0. Nothing for an
// empty or absent term.
std::optional<TDocumentMatch> FindTermInDocument(const QString& text, int searchLength, const QString& term);

class TRecordCardModel : public QAbstractListModel {
 public:
  enum Roles { TermIdRole = Qt::UserRole + 1 };
  // message(number, arguments): a localised message (the window passes TLocalizeClass::LocalizedMessage).
  using TMessage = std::function<QString(int number, const QStringList& args)>;

  TRecordCardModel(TWorkspace& ws, TMessage message, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // DisplayRole and ToolTipRole: the source term; TermIdRole: the entry's id.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The page is shown: rebuilds the list when FTermListStale is set and selects the row at FRecordIndex
  // (clamped to the last row; the first row for -1). Returns true when the list was rebuilt; the page then
  // empties the search box without searching and gives the list the focus.
  bool Rebuild();
  // A row is selected (the list's click): shows its entry. A row whose id no longer names a current entry
  // rebuilds the list once; if the entry is still missing the card shows no text.
  void Select(int row);
  // Prefix search: the first row whose lower-cased beginning is not below the lower-cased text, or the last
  // row. Returns the row selected (-1 on an empty list).
  int Search(const QString& text);
  void Previous();
  void Next();
  // Deletes the selected entry after confirm(message 30) says yes: FProjectSaved cleared, the list rebuilt and
  // the same row index selected (the new last row when beyond). Returns true when deleted.
  bool DeleteSelected(const std::function<bool(const QString& question)>& confirm);
  // The focus leaves the page: FRecordIndex := the selected row (-1 when none).
  void LeavePage();
  // Empties the list (Close, Empty TermBase; the source-term edit before its rebuild). Selection -1.
  void ClearList();
  // After a stored edit the row carries the entry's new id.
  void SetRowId(int row, int id);
  // Show in context: the target and the source term in their document texts (each may be absent).
  std::optional<TDocumentMatch> TargetInDocument() const;
  std::optional<TDocumentMatch> SourceInDocument() const;

  int Selected() const { return selected_; }
  int TermId(int row) const { return rows_[static_cast<size_t>(row)].Id.Id; }
  const QString& Term(int row) const { return rows_[static_cast<size_t>(row)].Term; }
  bool CardVisible() const { return cardVisible_; }  // card, its source label and the four buttons
  bool ListEnabled() const { return listEnabled_; }  // list and search box
  bool PrevEnabled() const { return prevEnabled_; }
  bool NextEnabled() const { return nextEnabled_; }
  bool LookInContextEnabled() const { return lookEnabled_; }
  const QString& EntriesText() const { return entriesText_; }  // lblEntries (message 29)
  const TCardDisplay& Display() const { return display_; }
  // An edit sets a label itself (the card holds no record: its labels are its state).
  void SetDisplayText(TCardField field, const QString& text) { display_.Text(field) = text; }

 private:
  void ShowTermRecord(const TTermRecord& record);
  void SetEntriesText(int position, int count);
  void SetSelection(int row);

  TWorkspace& ws_;
  TMessage message_;
  std::vector<TTermLine> rows_;
  std::vector<std::u16string> lowered_;  // lower-cased terms for the prefix search
  int selected_ = -1;
  bool cardVisible_ = false;
  bool listEnabled_ = false;
  bool prevEnabled_ = false;
  bool nextEnabled_ = false;
  bool lookEnabled_ = false;
  bool recovering_ = false;
  QString entriesText_;
  TCardDisplay display_;
};

}  // namespace twinlex
