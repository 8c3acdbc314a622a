#pragma once
// Beam-limited dynamic programme over two segments.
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

// A matrix whose rows hold cells only inside one band of columns each.
class BandMatrix {
 public:
  struct Cell { double cost; int back; };
  BandMatrix(int rows, int columns);
  // Sets row's band to [from, to] clipped to the columns; the cells start at +infinity, back -1.
  void SetRow(int row, long long from, long long to);
  int First(int row) const { return rows_[static_cast<size_t>(row)].first; }
  int Last(int row) const { return rows_[static_cast<size_t>(row)].last; }
  // The cell, or null when it lies outside the matrix or its row's band.
  Cell* At(int row, int column);

 private:
  struct Row { int first = -1; int last = -1; size_t offset = 0; };
  int columns_;
  std::vector<Row> rows_;
  std::vector<Cell> cells_;
};

// Aligns the two segments. trace_out receives the matrix at trace level 1 (may be null).
void AlignSegment(const Sequence& seq1, const Sequence& seq2, const Settings& settings, CostModel& model,
                  Alignment& alignment, TextOut* trace_out);

}  // namespace tandal
