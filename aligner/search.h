#pragma once
// Beam-limited dynamic programme over two segments.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "aligner/cost.h"
#include "aligner/sequence.h"
#include "aligner/settings.h"
#include "aligner/textout.h"

namespace tandal {

struct Link {
  int first1;   // first item in seq1
  int first2;   // first item in seq2
  int type;     // couple type 1 to 19
  double cost;  // this couple's share of the total
};

struct Alignment {
  std::vector<Link> links;
  double final_score = 0;
  double average_window = 0;
};

// The cheapest cells of one row. Below 100 entries a sorted array that keeps only the cheapest; from 100 on a
// binary heap that holds every entry (it starts small and grows).
class NBestQueue {
 public:
  explicit NBestQueue(int capacity);
  void Clear();
  void Insert(double cost, int column);
  bool Empty() const { return size_ == 0; }
  // The cheapest entry; the queue must not be empty.
  void Pop(double& cost, int& column);
  bool HeapMode() const { return heap_; }

 private:
  struct Entry {
    double cost;
    int column;
  };
  int capacity_;
  bool heap_;
  size_t size_ = 0;
  size_t start_ = 0;
  std::vector<Entry> entries_;
};

// Thrown when one segment pair's matrix would need more than kMaxMatrixCells cells (a beam as wide as the
// segments makes the whole matrix, whose memory grows with the product of their lengths).
class MatrixTooLarge : public std::length_error {
 public:
  // What makes the beam that wide: the margins alone, the n-best count, or the bands met while aligning.
  enum class Cause { Margin, NBest, Bands };
  explicit MatrixTooLarge(Cause cause);
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};
inline constexpr long long kMaxMatrixCells = 1LL << 28;

// A matrix whose rows hold cells only inside one band of columns each. Each row has its own storage, made when
// its band is set: the memory is the cells of the bands, never more (no growing block that is copied).
class BandMatrix {
 public:
  BandMatrix(int rows, int columns);
  // Sets row's band to [from, to] clipped to the columns; the cells start at +infinity, back -1. Throws
  // MatrixTooLarge when the matrix would then hold more than kMaxMatrixCells cells.
  void SetRow(int row, long long from, long long to);
  int First(int row) const { return rows_[static_cast<size_t>(row)].first; }
  int Last(int row) const { return rows_[static_cast<size_t>(row)].last; }
  // Whether the cell exists: inside the matrix and its row's band.
  bool Has(int row, int column) const;
  // The cell's cost (+infinity for a cell that does not exist) and back type (-1 for none).
  double Cost(int row, int column) const;
  int Back(int row, int column) const;
  // Sets an existing cell.
  void Set(int row, int column, double cost, int back);
  long long CellCount() const { return cells_; }

 private:
  struct Row {
    int first = -1;
    int last = -1;
    std::unique_ptr<double[]> cost;
    std::unique_ptr<int8_t[]> back;  // couple types are 1 to 19
  };
  int columns_;
  long long cells_ = 0;
  std::vector<Row> rows_;
};

// Aligns the two segments. trace_out receives the matrix at trace level 1 (may be null). Throws MatrixTooLarge
// when the bands would make a matrix of more than kMaxMatrixCells cells: at once when the margins alone make it
// that large, otherwise when a row's band would pass the limit.
void AlignSegment(const Sequence& seq1, const Sequence& seq2, const Settings& settings, CostModel& model,
                  Alignment& alignment, TextOut* trace_out);

// The same search over s1 items against s2 items under any cost model: model.Types() lists the couple types to
// try at each cell, in the order of preference among equal costs (numbers of the couple table), and
// model.Cost(type, i, j) prices one couple; the model is bound to its items already. AlignSegment is this search
// under CostModel with every type of the table.
template <class Model>
void AlignBands(int s1, int s2, const Settings& settings, Model& model, Alignment& alignment, TextOut* trace_out);

namespace detail {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Checks the size the bands may reach; the parts of the search that do not depend on the cost model.
void CheckMatrixSize(int s1, int s2, const Settings& settings);
// Fills the alignment from the matrix's back types and writes what the settings ask for.
void TraceBack(const BandMatrix& matrix, int s1, int s2, double window_sum, const Settings& settings,
               Alignment& alignment, TextOut* trace_out);
}  // namespace detail

template <class Model>
void AlignBands(int s1, int s2, const Settings& settings, Model& model, Alignment& alignment, TextOut* trace_out) {
  const long long margin = settings.margin;
  // Every couple cost is computed even where its successor cell is missing when a trace prints the computations.
  const bool cost_every_try = settings.trace == 3 || settings.trace == 4;
  detail::CheckMatrixSize(s1, s2, settings);
  BandMatrix matrix(s1 + 1, s2 + 1);
  NBestQueue queue(settings.nbest);
  long long lo = static_cast<long long>(s2) - settings.nbest / 2;
  long long hi = static_cast<long long>(s2) + settings.nbest / 2;
  double window_sum = 0;
  const auto& types = model.Types();

  for (int i = s1; i >= 0; --i) {
    if (settings.verbosity == 1 && i % 100 == 0) std::fprintf(settings.log, "%d ", i);
    matrix.SetRow(i, i == 0 ? 0 : lo - margin, hi + margin);
    const int first = matrix.First(i);
    const int last = matrix.Last(i);
    window_sum += last - first + 1;
    queue.Clear();
    for (int j = last; j >= first; --j) {
      double cost = detail::kInf;
      int back = -1;
      if (i == s1 && j == s2) {
        cost = 0;
      } else {
        for (const int t : types) {
          const CoupleType& couple = Couple(t);
          if (i + couple.a > s1 || j + couple.b > last) continue;
          const bool next = matrix.Has(i + couple.a, j + couple.b);
          if (!next && !cost_every_try) continue;
          const double c = model.Cost(t, i, j) + matrix.Cost(i + couple.a, j + couple.b);
          if (c < cost) {
            cost = c;
            back = t;
          }
        }
      }
      matrix.Set(i, j, cost, back);
      queue.Insert(cost, j);
    }
    lo = static_cast<long long>(s2) + 1;
    hi = 0;
    for (int k = 0; k < settings.nbest && !queue.Empty(); ++k) {
      double cost;
      int column;
      queue.Pop(cost, column);
      lo = std::min<long long>(lo, column);
      hi = std::max<long long>(hi, column);
    }
    if (settings.verbosity == 2) {
      std::fprintf(settings.log, " row %4d n-best min and max index: <%-4d (%10.2f),%4d (%10.2f)>\n", i,
                   static_cast<int>(lo), matrix.Cost(i, static_cast<int>(lo)), static_cast<int>(hi),
                   matrix.Cost(i, static_cast<int>(hi)));
    }
  }
  if (settings.verbosity == 1) std::fputs("\n", settings.log);
  detail::TraceBack(matrix, s1, s2, window_sum, settings, alignment, trace_out);
}

}  // namespace tandal
