// The Qt models of the two candidate lists: the source list with its collated sorting, row removal and undo, and
// the target list of ranked pairs; rows hold indexes and read texts and states from the workspace.
#include "workbench/core/extraction/candidate_models.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/extraction/pairing.h"

namespace twinlex {
namespace {

qsizetype FormsTextLength(const QStringList& forms) {
  qsizetype n = 2 * forms.size();
  for (const QString& f : forms) n += f.size();
  return n;
}

// The forms texts (each line ended by CR LF) of two candidates compared, building them only when the lists
// differ and the texts are as long.
bool SameFormsText(const SemeUnit& a, const SemeUnit& b) {
  if (a.Forms == b.Forms) return true;
  if (FormsTextLength(a.Forms) != FormsTextLength(b.Forms)) return false;
  return a.FormsText() == b.FormsText();
}

}  // namespace

// The row that followed the removed one now has the removed row's number, so it is kept when it
// exists. For example, removing row 2 with 5 rows left gives 2, removing row 5 with 5 left gives
// 0, and with 0 rows left the result is -1.
int RowAfterRemoval(int removedRow, int rowsLeft) {
  if (removedRow >= 0 && removedRow < rowsLeft) return removedRow;
  return rowsLeft > 0 ? 0 : -1;
}

// Rows count from 0 but are shown from 1: row 2 of 120 gives "3/120".
QString SourcePositionText(int row, int rowCount) {
  return QString::number(row + 1) + u'/' + QString::number(rowCount);
}

// Takes only the first candidate equal to term ignoring case as the selected one. Others that
// differ from it only in letter case are still tested like any other candidate.
QStringList SourceVariants(const TCandidateList& candidates, const QString& term, bool batchRunning) {
  QStringList items{term};
  const int i = candidates.IndexOf(term);
  // While the batch runs, or when the term is no candidate, the list is just the term itself.
  if (batchRunning || i < 0) return items;
  const SemeUnit& selected = candidates.Unit(i);
  for (int k = 0; k < candidates.Count(); ++k) {
    if (k == i) continue;
    // The substring test is cheap, so the forms comparison runs only when the caption test fails.
    if (candidates.Term(k).contains(term, Qt::CaseSensitive) || SameFormsText(candidates.Unit(k), selected))
      items.append(candidates.Term(k));
  }
  return items;
}

// An empty text would be found at position 0 of any context, so it is refused first.
std::optional<QString> CapitalisationFromContext(const QString& contextText, const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const qsizetype at = contextText.indexOf(text, 0, Qt::CaseInsensitive);
  if (at < 0) return std::nullopt;
  // Copies the context's own spelling over the found span: context "The Red Car" and text "red
  // car" give "Red Car".
  return TrimCtl(contextText.mid(at, text.size()));
}

// --- source list ------------------------------------------------------------------------------------------------

TCaptionCollator::TCaptionCollator(const QLocale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  // When opening fails, the collator stays null and Key falls back to case-folded code units, so
  // the list still sorts.
  collator_ = ucol_open(locale.name().toLatin1().constData(), &status);  // an unknown locale gets the root order
  if (U_FAILURE(status)) {
    collator_ = nullptr;
    return;
  }
  // Secondary strength compares base letters and accents but not letter case, so "Apple" and
  // "apple" get equal keys.
  ucol_setStrength(collator_, UCOL_SECONDARY);
}

TCaptionCollator::~TCaptionCollator() {
  if (collator_ != nullptr) ucol_close(collator_);
}

// A null collator is cloned as null, so the clone falls back to the same order as the original.
std::unique_ptr<TCaptionCollator> TCaptionCollator::Clone() const {
  std::unique_ptr<TCaptionCollator> clone(new TCaptionCollator());
  if (collator_ != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    clone->collator_ = ucol_clone(collator_, &status);
    if (U_FAILURE(status)) throw std::runtime_error("Cannot copy the collation of the list");
  }
  return clone;
}

// Returns a byte string whose plain byte order is the list's order; SortByColumn and Compare rely
// on this.
std::string TCaptionCollator::Key(const QString& caption) const {
  // constData, not utf16: it never writes to the string, which other threads may read at the same time.
  const auto* text = reinterpret_cast<const UChar*>(caption.constData());
  const auto length = static_cast<int32_t>(caption.size());
  if (collator_ == nullptr) {
    // No collation to be had: the code units, in order.
    std::string key;
    // Each case-folded UTF-16 code unit is written high byte first, so byte order equals code-unit
    // order.
    for (QChar c : caption.toCaseFolded())
      key += static_cast<char>(c.unicode() >> 8), key += static_cast<char>(c.unicode());
    return key;
  }
  // Four bytes per code unit plus 16 covers most keys in one call. When ucol_getSortKey reports a
  // larger length n, the buffer grows to n and the key is made again.
  std::string key(static_cast<size_t>(length) * 4 + 16, '\0');
  int32_t n = ucol_getSortKey(collator_, text, length, reinterpret_cast<uint8_t*>(key.data()),
                              static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(n));
    n = ucol_getSortKey(collator_, text, length, reinterpret_cast<uint8_t*>(key.data()), n);
  }
  // n counts the key's terminating zero byte; a result of 0 gives an empty key.
  key.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);  // without the terminating zero
  return key;
}

TIndexListModel::TIndexListModel(TWorkspace& ws, QStringList heads, QObject* parent)
    : QAbstractTableModel(parent), ws_(ws), heads_(std::move(heads)) {}

int TIndexListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, and each row is one entry of rows_.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TIndexListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TIndexListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display heads are served, and only for sections that have a text.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= heads_.size()) return {};
  return heads_[section];
}

bool TIndexListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
      section >= heads_.size())
    return false;
  heads_[section] = value.toString();
  emit headerDataChanged(Qt::Horizontal, section, section);
  return true;
}

void TIndexListModel::SetHeaders(const QStringList& heads) {
  heads_ = heads;
  // Covers all three columns, 0 to 2.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TIndexListModel::SetRows(std::vector<int> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // Called inside the reset so that a subclass drops caches tied to the old rows before views read
  // again.
  RowsReplaced();
  endResetModel();
}

void TIndexListModel::DeleteRow(int row) {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void TIndexListModel::Refresh() {
  // With no rows there is no valid last index, so no signal is sent.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

TSourceListModel::TSourceListModel(TWorkspace& ws, QObject* parent)
    : TIndexListModel(ws, {QStringLiteral("Expression"), QStringLiteral("Occurence"), QStringLiteral("N-Gram")},
                      parent),
      collator_(std::make_unique<TCaptionCollator>(QLocale())) {}

int TSourceListModel::CandidateAt(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return -1;
  const int c = rows_[static_cast<size_t>(row)];
  // The stored index is checked against the current count. A row left over from a replaced list
  // reads as -1 and shows nothing, instead of reading out of range.
  return c >= 0 && c < ws_.candidates.FSourceCandidates.Count() ? c : -1;
}

QString TSourceListModel::Caption(int row) const {
  const int c = CandidateAt(row);
  return c < 0 ? QString() : ws_.candidates.FSourceCandidates.Term(c);
}

int TSourceListModel::Occurrences(int row) const {
  const int c = CandidateAt(row);
  return c < 0 ? 0 : ws_.candidates.FSourceCandidates.Unit(c).Occurrences;
}

int TSourceListModel::FormCount(int row) const {
  const int c = CandidateAt(row);
  return c < 0 ? 0 : static_cast<int>(ws_.candidates.FSourceCandidates.Unit(c).Forms.size());
}

QVariant TSourceListModel::data(const QModelIndex& index, int role) const {
  const int c = index.isValid() ? CandidateAt(index.row()) : -1;
  if (c < 0) return {};
  const SemeUnit& unit = ws_.candidates.FSourceCandidates.Unit(c);
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case 0: return ws_.candidates.FSourceCandidates.Term(c);
        case 1: return QString::number(unit.Occurrences);
        case 2: return QString::number(unit.Forms.size());
        default: return {};
      }
    case TermStateRole: return unit.TermState;
    case ItemIndexRole: return c;
    default: return {};
  }
}

void TSourceListModel::SetCollationLocale(const QLocale& locale) {
  collator_ = std::make_unique<TCaptionCollator>(locale);
  // Keys made with the old collation would mix two orders, so all are dropped.
  keys_.clear();
  made_.clear();
}

void TSourceListModel::RowsReplaced() {
  keys_.clear();
  made_.clear();
}

const std::string& TSourceListModel::SortKey(int candidate) const {
  const auto count = static_cast<size_t>(ws_.candidates.FSourceCandidates.Count());
  // The caches are sized to the candidate count. Any change of that count drops every key, since
  // indexes may now mean other candidates.
  if (keys_.size() != count) keys_.assign(count, std::string()), made_.assign(count, 0);
  const auto c = static_cast<size_t>(candidate);
  // made_ is kept apart from keys_ because an empty key is valid (an empty caption). The caller
  // must pass a valid candidate index.
  if (!made_[c]) keys_[c] = collator_->Key(ws_.candidates.FSourceCandidates.Term(candidate)), made_[c] = 1;
  return keys_[c];
}

// Only the calling thread writes made_ and resizes the caches. Worker threads write only keys_
// entries, each into a distinct element.
void TSourceListModel::MakeSortKeys() const {
  const auto count = static_cast<size_t>(ws_.candidates.FSourceCandidates.Count());
  if (keys_.size() != count) keys_.assign(count, std::string()), made_.assign(count, 0);
  std::vector<int> missing;
  for (int row = 0; row < rowCount(); ++row) {
    const int c = CandidateAt(row);
    // A candidate is marked when it is collected, so one shown in several rows is keyed once and
    // no two threads write the same key.
    if (c >= 0 && !made_[static_cast<size_t>(c)]) missing.push_back(c), made_[static_cast<size_t>(c)] = 1;
  }
  // A key takes about a microsecond: a list of 100,000 rows is keyed by four threads, each with its own
  // collator, each writing keys of its own candidates only.
  constexpr size_t kPerThread = 25000;
  // One thread per full 25,000 missing keys, at least 1 and at most min(4, cores); a core count of
  // 0 counts as 1. For example, 60,000 missing keys give 2 threads, 100,000 give 4 on four cores,
  // and 10,000 give 1.
  const size_t threads = std::clamp<size_t>(missing.size() / kPerThread, 1,
                                            std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
  auto make = [&](const TCaptionCollator& collator, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const auto c = static_cast<size_t>(missing[k]);
      keys_[c] = collator.Key(ws_.candidates.FSourceCandidates.Term(missing[k]));
    }
  };
  std::vector<std::unique_ptr<TCaptionCollator>> collators;
  // Worker t uses clone t-1; the calling thread keeps collator_, so no collator serves two
  // threads.
  for (size_t t = 1; t < threads; ++t) collators.push_back(collator_->Clone());
  std::vector<std::thread> workers;
  // The share is rounded up, and the last range is cut at the end. For 60,000 keys and 2 threads,
  // the calling thread keys 0 to 30,000 and the worker keys 30,000 to 60,000.
  const size_t share = (missing.size() + threads - 1) / threads;
  for (size_t t = 1; t < threads; ++t)
    workers.emplace_back(make, std::cref(*collators[t - 1]), std::min(missing.size(), t * share),
                         std::min(missing.size(), (t + 1) * share));
  make(*collator_, 0, std::min(missing.size(), share));
  // All workers finish before returning, so the sort reads only complete keys.
  for (std::thread& w : workers) w.join();
}

int TSourceListModel::Number(int row, int column) const {
  return column == 1 ? Occurrences(row) : column == 2 ? FormCount(row) : 0;
}

int TSourceListModel::Compare(int rowA, int rowB) const {
  const int a = CandidateAt(rowA), b = CandidateAt(rowB);
  if (a < 0 || b < 0) return 0;
  // Captions ascend by key bytes; numbers descend. Rows outside the list compare equal.
  if (ws_.candidates.FSortColumn == 0) return SortKey(a).compare(SortKey(b));
  const int x = Number(rowA, ws_.candidates.FSortColumn), y = Number(rowB, ws_.candidates.FSortColumn);
  return x > y ? -1 : x < y ? 1 : 0;
}

void TSourceListModel::SortByColumn(int column) {
  ws_.candidates.FSortColumn = column;
  // The order of the rows, by Compare, found on (key, row) pairs so that each comparison is a plain one.
  const size_t n = rows_.size();
  std::vector<int> order(n);
  if (column == 0) {
    // Made before the loop, so SortKey there only reads the cache.
    MakeSortKeys();
    // The keys' first eight bytes, as a number, decide most comparisons without reading the keys themselves
    // (keys hold no zero byte, so the zeros after a short key order it first, as the bytes do).
    struct TKeyed {
      std::uint64_t head;
      const std::string* key;
      int row;
    };
    std::vector<TKeyed> keyed(n);
    // Rows with no valid candidate get an empty key and sort first.
    static const std::string none;
    for (size_t k = 0; k < n; ++k) {
      const int c = CandidateAt(static_cast<int>(k));
      const std::string* key = c >= 0 ? &SortKey(c) : &none;
      std::uint64_t head = 0;
      // The head is the key's first eight bytes, high byte first, padded with zeros: key bytes 2A
      // 31 give 0x2A31000000000000.
      for (size_t b = 0; b < 8; ++b) head = head << 8 | (b < key->size() ? static_cast<unsigned char>((*key)[b]) : 0u);
      keyed[k] = {head, key, static_cast<int>(k)};
    }
    // Equal heads fall back to the full keys. The sort is stable, so equal keys keep their current
    // row order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
      return a.head != b.head ? a.head < b.head : *a.key < *b.key;
    });
    for (size_t k = 0; k < n; ++k) order[k] = keyed[k].row;
  } else {
    std::vector<std::pair<int, int>> numbered(n);
    for (size_t k = 0; k < n; ++k) numbered[k] = {Number(static_cast<int>(k), column), static_cast<int>(k)};
    // Descending by number; stable, so equal numbers keep their current order.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < n; ++k) order[k] = numbered[k].second;
  }
  std::vector<int> sorted(n);
  // New row k shows what old row order[k] showed.
  for (size_t k = 0; k < n; ++k) sorted[k] = rows_[static_cast<size_t>(order[k])];
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The persistent indexes are read after layoutAboutToBeChanged, as Qt's layout protocol expects,
  // and moved before layoutChanged.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> newRowOf(n);
  // Inverts the permutation: order {2,0,1} gives newRowOf {1,2,0}, so old row 0 is now row 1.
  for (size_t k = 0; k < n; ++k) newRowOf[static_cast<size_t>(order[k])] = static_cast<int>(k);
  rows_ = std::move(sorted);
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before) after.append(index(newRowOf[static_cast<size_t>(i.row())], i.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::optional<int> TSourceListModel::RemoveRow(int row) {
  // Nothing is removed while the batch runs or for a row outside the list.
  if (ws_.project.busy.IsBatchRunning() || row < 0 || static_cast<size_t>(row) >= rows_.size()) return std::nullopt;
  // The caption is read before the row is erased, as CandidateAt would then see another row.
  const QString term = TrimCtl(Caption(row));
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  ws_.project.MarkChanged();
  if (ws_.project.FDeletedDb) ws_.project.FDeletedDb->AddDelTerm(term, ws_.documents.FSourceLang);
  // Computed on the rows left: removing row 4 of 5 leaves 4 rows, so selection goes to row 0.
  const int next = RowAfterRemoval(row, static_cast<int>(rows_.size()));
  // The lookup ignores letter case, as every lookup by term does; a caption that is no candidate leaves the
  // previous undo as it was.
  const int i = ws_.candidates.FSourceCandidates.IndexOf(term);
  // Only one removal is kept for undo; each removal of a candidate replaces the one before.
  // Occurrences 0 marks it removed until Undo restores the saved count.
  if (i >= 0) {
    SemeUnit& unit = ws_.candidates.FSourceCandidates.Unit(i);
    ws_.candidates.FUndoIndex = i;
    ws_.candidates.FUndoOccurrences = unit.Occurrences;
    unit.Occurrences = 0;  // removed
  }
  return next;
}

bool TSourceListModel::CanUndo() const {
  // -1 in either field means no undo is pending.
  return ws_.candidates.FUndoIndex != -1 && ws_.candidates.FUndoOccurrences != -1;
}

std::optional<int> TSourceListModel::Undo() {
  if (!CanUndo()) return std::nullopt;
  const int i = ws_.candidates.FUndoIndex;
  const int occurrences = ws_.candidates.FUndoOccurrences;
  // The undo is cleared before the range check, so an index left from replaced lists is dropped
  // and not tried again.
  ws_.candidates.FUndoIndex = -1;
  ws_.candidates.FUndoOccurrences = -1;
  if (i < 0 || i >= ws_.candidates.FSourceCandidates.Count()) return std::nullopt;  // the lists were replaced since
  ws_.candidates.FSourceCandidates.Unit(i).Occurrences = occurrences;
  int r = 0;
  while (r < rowCount() && Occurrences(r) > occurrences) ++r;
  beginInsertRows(QModelIndex(), r, r);
  rows_.insert(rows_.begin() + r, i);
  endInsertRows();
  return r;
}

// --- target list ------------------------------------------------------------------------------------------------

TTargetListModel::TTargetListModel(TWorkspace& ws, QObject* parent)
    : TIndexListModel(ws, {QStringLiteral("Expression"), QStringLiteral("%"), QStringLiteral("Occurence")}, parent) {}

int TTargetListModel::PairAt(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return -1;
  const int k = rows_[static_cast<size_t>(row)];
  // Same check as CandidateAt: a row is valid only while its index is inside FPairs.
  return k >= 0 && k < ws_.candidates.FPairs.Count() ? k : -1;
}

QVariant TTargetListModel::data(const QModelIndex& index, int role) const {
  const int k = index.isValid() ? PairAt(index.row()) : -1;
  if (k < 0) return {};
  const TransUnit& pair = ws_.candidates.FPairs.Unit(k);
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case 0: return ws_.candidates.FPairs.TargetTerm(k);
        // The score column shows ScorePercent of the pair's Score as a whole number.
        case 1: return QString::number(ScorePercent(pair.Score));
        case 2: return QString::number(pair.TargetOccurrences);
        default: return {};
      }
    case TermStateRole: return pair.TargetState;
    case ItemIndexRole: return k;
    default: return {};
  }
}

}  // namespace twinlex
