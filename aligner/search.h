#pragma once
// Beam-limited dynamic programme over two segments.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "aligner/cost.h"
#include "aligner/sequence.h"
#include "aligner/settings.h"
#include "aligner/textout.h"

namespace tandal {

struct Link {
  int first1;  // first item in seq1
  int first2;  // first item in seq2
  int type;    // couple type 1 to 19
  double cost; // this couple's share of the total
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
  struct Entry { double cost; int column; };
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

}  // namespace tandal
