// TRecordCardModel: the TermBase page's entry list, selection, search, navigation and deletion over the term
// base, the card's texts, and finding an entry's term in a document.
#include "workbench/core/termbase/record_card.h"

#include <algorithm>

#include "common/text.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// Clamps searchLength to 0..text.size(), so a negative length searches nothing and a longer one
// searches the whole text. It lower-cases both strings and takes the first match of the term in
// that range.
std::optional<TDocumentMatch> FindTermInDocument(const QString& text, int searchLength, const QString& term) {
  if (term.isEmpty()) return std::nullopt;
  const qsizetype range = std::clamp<qsizetype>(searchLength, 0, text.size());
  const std::u16string haystack = common::ToLowerSimple(ToU16(text.left(range)));
  const std::u16string needle = common::ToLowerSimple(ToU16(term));
  const size_t at = haystack.find(needle);
  if (at == std::u16string::npos) return std::nullopt;
  TDocumentMatch m;
  m.Start = static_cast<int>(at);
  m.Length = static_cast<int>(needle.size());
  // The caret goes 128 code units past the match start, or to the end of the text. For a match at
  // 5 in a 1000-unit text: Caret 133, CaretLength 1. For a match at 10 in a 100-unit text: Caret
  // 100, CaretLength 0.
  m.Caret = static_cast<int>(std::min<qsizetype>(m.Start + 128, text.size()));
  m.CaretLength = m.Caret < text.size() ? 1 : 0;
  return m;
}

TRecordCardModel::TRecordCardModel(TWorkspace& ws, TMessage message, QObject* parent)
    : QAbstractListModel(parent), ws_(ws), message_(std::move(message)) {}

int TRecordCardModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TRecordCardModel::data(const QModelIndex& index, int role) const {
  // Out-of-range rows and unknown roles answer an empty QVariant.
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const TTermLine& line = rows_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return ShownText(line.Term);
  if (role == TermIdRole) return line.Id.Id;
  return {};
}

void TRecordCardModel::SetEntriesText(int position, int count) {
  entriesText_ = message_(msgEntryPosition, {QString::number(position), QString::number(count)});
}

bool TRecordCardModel::Rebuild() {
  // A list that is not stale is left untouched; false tells the page no rebuild happened.
  if (!ws_.project.FTermListStale) return false;
  if (!ws_.project.FTermBase || ws_.project.FTermBase->EntryCount() == 0) {
    // The rows stay (whoever empties the term base clears them) and the list stays stale.
    cardVisible_ = false;
    listEnabled_ = false;
    SetEntriesText(selected_ + 1, 0);
    return false;
  }
  // The reset brackets the replacement of rows_ so that attached views drop every old row before
  // reading the new ones.
  beginResetModel();
  rows_ = ws_.project.FTermBase->ListTerms();
  lowered_.clear();
  lowered_.reserve(rows_.size());
  // lowered_ stays parallel to rows_ by index; Search reads it instead of lower-casing each term
  // again.
  for (const TTermLine& line : rows_) lowered_.push_back(common::ToLowerSimple(ToU16(line.Term)));
  selected_ = -1;
  endResetModel();
  cardVisible_ = true;
  // Look in context needs both document texts.
  lookEnabled_ = !ws_.documents.SourceText.isEmpty() && !ws_.documents.TargetText.isEmpty();
  listEnabled_ = true;
  // This returns true while FTermListStale stays set, so the next Rebuild reads the list again.
  if (rows_.empty()) {  // the count said entries exist, but none could be listed
    SetEntriesText(0, 0);
    return true;
  }
  const int last = static_cast<int>(rows_.size()) - 1;
  // With 5 rows, an FRecordIndex of 9 becomes 4, and -1 selects row 0.
  if (ws_.project.FRecordIndex > last) ws_.project.FRecordIndex = last;
  Select(ws_.project.FRecordIndex < 0 ? 0 : ws_.project.FRecordIndex);
  SetEntriesText(selected_ + 1, rowCount());
  // The stale flag is cleared only after the selection, because a failing Select sets it again and
  // rebuilds first.
  ws_.project.FTermListStale = false;
  return true;
}

void TRecordCardModel::SetSelection(int row) {
  selected_ = (row >= 0 && row < rowCount()) ? row : -1;
  prevEnabled_ = selected_ != 0;
  nextEnabled_ = selected_ != rowCount() - 1;
}

void TRecordCardModel::Select(int row) {
  SetSelection(row);
  if (selected_ < 0) return;
  std::unique_ptr<TTermRecord> record;
  // The entry is looked up by the id the row carries, not by the row index.
  if (ws_.project.FTermBase) record = ws_.project.FTermBase->SelectTerm(TermId(selected_));
  if (!record) {
    // The row's id names no current entry: read the list again once; still nothing, the card shows no text.
    if (!recovering_) {
      recovering_ = true;
      ws_.project.FRecordIndex = selected_;
      ws_.project.FTermListStale = true;
      Rebuild();
      recovering_ = false;
    } else {
      display_ = TCardDisplay{};
    }
    return;
  }
  ShowTermRecord(*record);
  SetEntriesText(selected_ + 1, rowCount());
}

void TRecordCardModel::ShowTermRecord(const TTermRecord& record) {
  // Showing an entry outside a committing edit clears the history stamp; during a commit the stamp
  // is kept.
  if (!ws_.project.busy.IsCommitting()) ws_.project.FHistoryStamped = false;
  display_ = CardDisplay(record);
}

int TRecordCardModel::Search(const QString& text) {
  if (rows_.empty()) return -1;
  const std::u16string t = common::ToLowerSimple(ToU16(text));
  // The scan stops at the last row, so any text selects a row. With lowered terms apple, banana,
  // cherry: "b" selects row 1, "z" row 2, and an empty text row 0.
  const size_t last = rows_.size() - 1;
  size_t row = 0;
  while (row < last && std::u16string_view(lowered_[row]).substr(0, t.size()) < t) ++row;
  Select(static_cast<int>(row));
  return selected_;
}

void TRecordCardModel::Previous() {
  // Moving back always leaves a following row, so Next is enabled before the move.
  nextEnabled_ = true;
  if (selected_ > 0) Select(selected_ - 1);
  prevEnabled_ = selected_ != 0;
}

void TRecordCardModel::Next() {
  // Moving forward always leaves a preceding row.
  prevEnabled_ = true;
  if (selected_ < rowCount() - 1) Select(selected_ + 1);
  nextEnabled_ = selected_ != rowCount() - 1;
}

bool TRecordCardModel::DeleteSelected(const std::function<bool(const QString&)>& confirm) {
  if (selected_ < 0 || !ws_.project.FTermBase) return false;
  if (!confirm(message_(msgDeleteEntry, {}))) return false;
  ws_.project.MarkChanged();
  const int index = selected_;
  // Deletion goes by the selected row's entry id.
  ws_.project.FTermBase->DeleteTerm(TermId(index));
  ws_.project.FTermListStale = true;
  // Clearing first empties the view; Rebuild then reads the changed term base.
  ClearList();
  Rebuild();
  // Re-selects the deleted row's index, clamped to the new last row. With 3 rows, deleting row 2
  // selects row 1; an emptied term base selects nothing.
  if (!rows_.empty()) Select(std::min(index, rowCount() - 1));
  return true;
}

// The next Rebuild restores this row.
void TRecordCardModel::LeavePage() { ws_.project.FRecordIndex = selected_; }

void TRecordCardModel::ClearList() {
  beginResetModel();
  rows_.clear();
  lowered_.clear();
  selected_ = -1;
  endResetModel();
}

void TRecordCardModel::SetRowId(int row, int id) {
  if (row < 0 || row >= rowCount()) return;
  // Only the id changes, so views are told of TermIdRole alone.
  rows_[static_cast<size_t>(row)].Id.Id = id;
  const QModelIndex i = index(row);
  emit dataChanged(i, i, {TermIdRole});
}

std::optional<TDocumentMatch> TRecordCardModel::TargetInDocument() const {
  // Searches the term the card currently shows, within the document's search length.
  return FindTermInDocument(ws_.documents.TargetText, ws_.documents.FTargetLength, display_.Text(TCardField::TrgtTerm));
}

std::optional<TDocumentMatch> TRecordCardModel::SourceInDocument() const {
  return FindTermInDocument(ws_.documents.SourceText, ws_.documents.FSourceLength, display_.Text(TCardField::SrceTerm));
}

}  // namespace twinlex
