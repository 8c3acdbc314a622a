#pragma once
// Couple types and the four scoring strategies.
#include <cstdint>
#include <vector>

#include "aligner/sequence.h"
#include "aligner/settings.h"
#include "aligner/textout.h"

namespace tandal {

struct CoupleType {
  int a;                    // items of seq1
  int b;                    // items of seq2
  double prior;             // P
  double p_cognate_true;    // P(c|T)
  double p_cognate_chance;  // P(c)
};

constexpr int kCoupleTypes = 19;
// Rows 1 to 19 are the couple types in the order the search tries them; row 0 is (0, 0) and unused.
const CoupleType& Couple(int type);

double SafeLog(double x);
double NormalCdf(double x);
double BinomialLog(double n, double p, double k);
int CountCommonKeys(const KeySet& a, const KeySet& b);

class CostModel {
 public:
  // trace_out receives the full-model table (trace level 3); may be null.
  CostModel(const Settings& settings, TextOut* trace_out) : settings_(settings), trace_out_(trace_out) {}

  // Binds the two segments; costs of the deletion types, which depend on one side only, are computed here once.
  void Bind(const Sequence* seq1, const Sequence* seq2);
  double Cost(int type, int i, int j);

  int64_t SpanLength(const Sequence& seq, int i, int k) const;
  int64_t CountWords(const Sequence& seq, int i, int k) const;
  int CountCognates(int type, int i, int j) const;
  double LengthLogProb(int type, int i, int j) const;
  double CognateScore(int type, int i, int j) const;

 private:
  double GcCost(int type, int i, int j) const;
  double SfiCost(int type, int i, int j) const;
  double FelipeCost(int type, int i, int j) const;
  double FmCost(int type, int i, int j);
  double Compute(int type, int i, int j);

  const Settings& settings_;
  TextOut* trace_out_;
  const Sequence* seq1_ = nullptr;
  const Sequence* seq2_ = nullptr;
  // deletion_cost_[type - 10][item]: the cost of a 1-0 ... 0-5 couple from that item of its side.
  std::vector<double> deletion_cost_[10];
  bool deletions_cached_ = false;
  bool have_last_ = false;
  int last_i_ = 0;
  int last_j_ = 0;
};

}  // namespace tandal
