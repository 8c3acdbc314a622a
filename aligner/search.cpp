/*
 * Provides the parts of the beam search that do not depend on the cost model, and ties
 * AlignSegment to the templated AlignBands. The search fills rows from s1 down to 0. Each row's
 * band comes from the columns of the n-best cells in the row below, widened by the margin.
 * NBestQueue ranks a row's cells to find those columns. BandMatrix stores one band per row and
 * counts cells, throwing MatrixTooLarge before the limit is passed. TraceBack then follows back
 * types from (0,0) to build the links.
 */
#include "aligner/search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace tandal {

namespace {
using detail::kInf;
constexpr int kHeapThreshold = 100;
constexpr size_t kHeapStart = 32;
}  // namespace

// Capacity is raised to at least 1. From kHeapThreshold entries on, the queue runs as an unbounded
// heap.
NBestQueue::NBestQueue(int capacity) : capacity_(std::max(capacity, 1)), heap_(capacity_ >= kHeapThreshold) {
  if (heap_)
    entries_.reserve(kHeapStart);
  else
    entries_.resize(static_cast<size_t>(capacity_));
}

// Sorted mode keeps its storage and only resets the window.
void NBestQueue::Clear() {
  size_ = 0;
  start_ = 0;
  if (heap_) entries_.clear();
}

void NBestQueue::Insert(double cost, int column) {
  if (heap_) {
    entries_.push_back({cost, column});
    size_t k = size_++;
    // Heap mode sifts up, moving parents down until the new cost is no longer smaller.
    while (k > 0 && cost < entries_[(k - 1) / 2].cost) {
      entries_[k] = entries_[(k - 1) / 2];
      k = (k - 1) / 2;
    }
    entries_[k] = {cost, column};
    return;
  }
  const size_t cap = static_cast<size_t>(capacity_);
  // Sorted mode keeps the cheapest capacity_ entries in order; inserts assume start_ is 0, which
  // Clear ensures. Example: capacity 3 holding 1, 4, 7, inserting 2, gives 1, 2, 4, with 7 pushed
  // out.
  size_t k = start_ + size_;
  while (k > start_ && entries_[k - 1].cost > cost) {
    if (k < cap) entries_[k] = entries_[k - 1];
    --k;
  }
  if (k < cap) entries_[k] = {cost, column};
  // The size grows only until the window fills the capacity.
  if (start_ + size_ < cap) ++size_;
}

void NBestQueue::Pop(double& cost, int& column) {
  if (!heap_) {
    cost = entries_[start_].cost;
    column = entries_[start_].column;
    ++start_;
    --size_;
    return;
  }
  cost = entries_[0].cost;
  column = entries_[0].column;
  // Heap mode moves the last entry to the root and sifts it down past smaller children.
  Entry moved = entries_[--size_];
  entries_.pop_back();
  if (size_ == 0) return;
  size_t k = 0;
  for (;;) {
    size_t child = 2 * k + 1;
    if (child >= size_) break;
    if (child + 1 < size_ && entries_[child + 1].cost < entries_[child].cost) ++child;
    if (!(entries_[child].cost < moved.cost)) break;
    entries_[k] = entries_[child];
    k = child;
  }
  entries_[k] = moved;
}

MatrixTooLarge::MatrixTooLarge(Cause cause)
    : std::length_error("the alignment matrix would need more than " + std::to_string(kMaxMatrixCells) + " cells"),
      cause_(cause) {}

BandMatrix::BandMatrix(int rows, int columns) : columns_(columns), rows_(static_cast<size_t>(rows)) {}

void BandMatrix::SetRow(int row, long long from, long long to) {
  from = std::max<long long>(from, 0);
  to = std::min<long long>(to, columns_ - 1);
  Row& r = rows_[static_cast<size_t>(row)];
  // previous is the row's old width, or 0 if the row was never set, so resetting a row keeps the
  // count right.
  const long long previous = r.first < 0 || r.last < r.first ? 0 : r.last - r.first + 1;
  const long long width = to >= from ? to - from + 1 : 0;
  // The limit is checked before anything is allocated.
  if (cells_ - previous + width > kMaxMatrixCells) throw MatrixTooLarge(MatrixTooLarge::Cause::Bands);
  r.first = static_cast<int>(from);
  r.last = static_cast<int>(to);
  const size_t n = static_cast<size_t>(width);
  r.cost.reset(n > 0 ? new double[n] : nullptr);
  r.back.reset(n > 0 ? new int8_t[n] : nullptr);
  std::fill_n(r.cost.get(), n, kInf);
  std::fill_n(r.back.get(), n, static_cast<int8_t>(-1));
  cells_ += width - previous;
}

bool BandMatrix::Has(int row, int column) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return false;
  const Row& r = rows_[static_cast<size_t>(row)];
  // first < 0 means the row's band was never set.
  return r.first >= 0 && column >= r.first && column <= r.last;
}

double BandMatrix::Cost(int row, int column) const {
  if (!Has(row, column)) return kInf;
  const Row& r = rows_[static_cast<size_t>(row)];
  return r.cost[static_cast<size_t>(column - r.first)];
}

int BandMatrix::Back(int row, int column) const {
  if (!Has(row, column)) return -1;
  const Row& r = rows_[static_cast<size_t>(row)];
  return r.back[static_cast<size_t>(column - r.first)];
}

void BandMatrix::Set(int row, int column, double cost, int back) {
  Row& r = rows_[static_cast<size_t>(row)];
  // There are no checks here: the row must be set and the column must lie in its band.
  r.cost[static_cast<size_t>(column - r.first)] = cost;
  r.back[static_cast<size_t>(column - r.first)] = static_cast<int8_t>(back);
}

namespace detail {

void CheckMatrixSize(int s1, int s2, const Settings& settings) {
  // The narrowest band a row can have: the margin beside the cheapest cell of the row below (or the whole row).
  // When a row keeps all of its cells (N at least a whole row), the next band holds the whole band below it, so
  // no row is narrower than the first. When the matrix passes the limit even so, say so before computing a cell.
  const long long margin = settings.margin;
  const long long rows = static_cast<long long>(s1) + 1;
  const long long whole_row = static_cast<long long>(s2) + 1;
  // Example: s1=100000 with margin 5000 and a wider row needs about 100001 × 5001 ≈ 5.0e8 cells,
  // more than 2^28.
  if (rows * std::min(whole_row, margin + 1) > kMaxMatrixCells) throw MatrixTooLarge(MatrixTooLarge::Cause::Margin);
  if (settings.nbest >= whole_row && rows * std::min(whole_row, settings.nbest / 2 + margin + 1) > kMaxMatrixCells)
    throw MatrixTooLarge(MatrixTooLarge::Cause::NBest);
}

void TraceBack(const BandMatrix& matrix, int s1, int s2, double window_sum, const Settings& settings,
               Alignment& alignment, TextOut* trace_out) {
  alignment.links.clear();
  alignment.links.reserve(static_cast<size_t>(s1) + static_cast<size_t>(s2));
  // The cost at (0,0) is the cost of the whole alignment.
  alignment.final_score = matrix.Cost(0, 0);
  int i = 0, j = 0;
  // The end cell and cells with no path have back -1, which stops the walk.
  for (int back = matrix.Back(0, 0); back > 0; back = matrix.Back(i, j)) {
    const CoupleType& couple = Couple(back);
    // A link's cost is the drop in remaining cost across its couple.
    const double cost = matrix.Cost(i, j) - matrix.Cost(i + couple.a, j + couple.b);
    alignment.links.push_back({i, j, back, cost});
    i += couple.a;
    j += couple.b;
  }
  // Dividing by s1 only when it is positive avoids division by zero for an empty seq1.
  alignment.average_window = s1 > 0 ? window_sum / s1 : window_sum;
  if (settings.verbosity >= 1)
    std::fprintf(settings.log, " -- final score = %.2f, average window = %.2f\n", alignment.final_score,
                 alignment.average_window);

  // Trace level 1 prints every cell, and cells outside the bands show inf and -1.
  if (settings.trace == 1 && trace_out) {
    trace_out->Write("      ");
    for (int c = 0; c <= s2; ++c) trace_out->Printf("    j = %-2d   |", c);
    trace_out->Write("\n");
    for (int r = 0; r <= s1; ++r) {
      trace_out->Printf("i = %-2d", r);
      for (int c = 0; c <= s2; ++c) {
        trace_out->Printf(" %8.2f [%2d]|", matrix.Cost(r, c), matrix.Back(r, c));
      }
      trace_out->Write("\n");
    }
    trace_out->Write("\n");
  }
}

}  // namespace detail

namespace {

// The model of the program: every type of the couple table, in table order.
class TableModel {
 public:
  explicit TableModel(CostModel& model) : model_(model) {
    for (int t = 1; t <= kCoupleTypes; ++t) types_[static_cast<size_t>(t - 1)] = t;
  }
  const std::array<int, kCoupleTypes>& Types() const { return types_; }
  double Cost(int type, int i, int j) { return model_.Cost(type, i, j); }

 private:
  CostModel& model_;
  std::array<int, kCoupleTypes> types_{};
};

}  // namespace

void AlignSegment(const Sequence& seq1, const Sequence& seq2, const Settings& settings, CostModel& model,
                  Alignment& alignment, TextOut* trace_out) {
  // Bind must come first, since it fills the deletion cache that Cost reads.
  model.Bind(&seq1, &seq2);
  TableModel table(model);
  AlignBands(seq1.size(), seq2.size(), settings, table, alignment, trace_out);
}

}  // namespace tandal
