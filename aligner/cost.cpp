/*
 * Prices one couple of items from the two bound sequences under the strategy chosen in the
 * settings. Each row of the couple table gives a type's item counts on each side, its prior and
 * two cognate probabilities. Bind must be called before Cost: it stores the sequences and, unless
 * a trace or the full model is on, prices every deletion couple once. Cost serves those deletions
 * from the cache and sends all other couples through Compute, which picks a strategy. Costs are
 * -100 times log-probabilities, so a lower cost means a likelier couple.
 */
#include "aligner/cost.h"

#include <algorithm>
#include <cmath>

namespace tandal {

namespace {

// Rows 10 to 19 are the deletions, where one side is empty and the cognate probabilities are 0.
// Row order matters because the search keeps the first type among equal costs.
constexpr CoupleType kTable[kCoupleTypes + 1] = {
    {0, 0, 0, 0, 0},
    {1, 1, 0.8908, 0.33, 0.18},
    {2, 1, 0.0893, 0.33, 0.2},
    {1, 2, 0.0893, 0.33, 0.2},
    {2, 2, 0.0109, 0.33, 0.2},
    {1, 3, 0.0109, 0.33, 0.21},
    {3, 1, 0.0109, 0.33, 0.21},
    {2, 3, 0.0062, 0.33, 0.21},
    {3, 2, 0.0062, 0.33, 0.21},
    {3, 3, 0.0022, 0.33, 0.22},
    {1, 0, 0.0101, 0, 0},
    {2, 0, 0.0101, 0, 0},
    {3, 0, 0.0101, 0, 0},
    {4, 0, 0.0101, 0, 0},
    {5, 0, 0.0101, 0, 0},
    {0, 1, 0.0101, 0, 0},
    {0, 2, 0.0101, 0, 0},
    {0, 3, 0.0101, 0, 0},
    {0, 4, 0.0101, 0, 0},
    {0, 5, 0.0101, 0, 0},
};

// Any k other than 1 or 2 picks span3. Callers only pass 1 to 3.
const KeySet& Span(const SeqItem& item, int k) { return k == 1 ? item.keys : k == 2 ? item.span2 : item.span3; }

// The log of each prior, computed once.
const double* LogPriors() {
  // The static lambda fills the table once, on first use. Row 0 stays 0.
  static const double* table = [] {
    static double values[kCoupleTypes + 1];
    for (int t = 1; t <= kCoupleTypes; ++t) values[t] = SafeLog(kTable[t].prior);
    return values;
  }();
  return table;
}

}  // namespace

const CoupleType& Couple(int type) { return kTable[type]; }

// Clamping x to a tiny positive floor makes zero or negative input give a large finite negative
// log instead of -infinity or NaN.
double SafeLog(double x) { return std::log(std::fmax(x, 1.1754943508222875e-38)); }

double NormalCdf(double x) {
  // This is a polynomial approximation of the standard normal distribution for x >= 0. Every
  // caller passes a nonnegative value.
  double t = 1.0 / (1.0 + 0.2316419 * x);
  double p = 1.0 - 0.3989423 * std::exp(-x * x / 2.0) * t *
                       (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + 1.330274429 * t))));
  // Capping at 1 keeps 1 - NormalCdf from going negative.
  return p >= 1.0 ? 1.0 : p;
}

// This is the log probability of k hits in n tries with hit probability p, without the
// combinatorial term.
double BinomialLog(double n, double p, double k) { return (n - k) * std::log(1.0 - p) + k * std::log(p); }

// This is a merge walk, so both sets must be sorted ascending. Each equal pair counts once. For
// example, {1,3,5} against {3,4,5} gives 2.
int CountCommonKeys(const KeySet& a, const KeySet& b) {
  int common = 0;
  size_t x = 0, y = 0;
  while (x < a.size() && y < b.size()) {
    if (a[x] < b[y])
      ++x;
    else if (b[y] < a[x])
      ++y;
    else {
      ++common;
      ++x;
      ++y;
    }
  }
  return common;
}

int64_t CostModel::SpanLength(const Sequence& seq, int i, int k) const {
  // A side with no items has length 0. Otherwise the result is the prefix difference over items i
  // to i+k-1, so length_prefix needs size()+1 entries.
  if (k <= 0) return 0;
  return seq.length_prefix[static_cast<size_t>(i + k)] - seq.length_prefix[static_cast<size_t>(i)];
}

int64_t CostModel::CountWords(const Sequence& seq, int i, int k) const {
  if (k <= 0) return 0;
  return seq.key_prefix[static_cast<size_t>(i + k)] - seq.key_prefix[static_cast<size_t>(i)];
}

int CostModel::CountCognates(int type, int i, int j) const {
  const CoupleType& t = kTable[type];
  if (t.a < 1 || t.b < 1) return 0;
  // For types with a or b of 2 or 3, the precomputed span keys of the starting item are used.
  return CountCommonKeys(Span(seq1_->items[static_cast<size_t>(i)], t.a),
                         Span(seq2_->items[static_cast<size_t>(j)], t.b));
}

double CostModel::LengthLogProb(int type, int i, int j) const {
  const CoupleType& t = kTable[type];
  int64_t l1 = SpanLength(*seq1_, i, t.a);
  int64_t l2 = SpanLength(*seq2_, j, t.b);
  // When both sides are empty the log-probability is 0, which also avoids a division by sqrt(0).
  if (l1 == 0 && l2 == 0) return 0.0;
  int64_t h = (l1 + l2) / 2;
  // Example: l1=100 and l2=110 give h=105 and delta = 10/sqrt(714) ≈ 0.374. Then 2(1-Φ) ≈ 0.708,
  // whose log is about -0.345.
  double delta = static_cast<double>(l1 > l2 ? l1 - l2 : l2 - l1) / std::sqrt(6.8 * static_cast<double>(h));
  return SafeLog(2.0 * (1.0 - NormalCdf(delta)));
}

double CostModel::CognateScore(int type, int i, int j) const {
  const CoupleType& t = kTable[type];
  int64_t w1 = CountWords(*seq1_, i, t.a);
  int64_t w2 = CountWords(*seq2_, j, t.b);
  // n is the rounded-up mean of the two word counts.
  int64_t n = (w1 + w2 + 1) / 2;
  int c = CountCognates(type, i, j);
  if (settings_.trace == 4)
    std::fprintf(settings_.log, "[%d,%d]-[%d,%d]: w1 = %lld, w2 = %lld (n = %lld), c = %d\n", i, j, i + t.a, j + t.b,
                 static_cast<long long>(w1), static_cast<long long>(w2), static_cast<long long>(n), c);
  // Example: c=2 and n=3 give 2.933 - 0.787 ≈ 2.146.
  return 1.466337 * c - 0.262365 * static_cast<double>(n);
}

double CostModel::GcCost(int type, int i, int j) const {
  return -100.0 * (LengthLogProb(type, i, j) + LogPriors()[type]);
}

double CostModel::SfiCost(int type, int i, int j) const {
  const double f = settings_.cognate_factor;
  // With f=0 this equals GcCost; with f=1 the length term drops out.
  return -100.0 * (f * CognateScore(type, i, j) + (1.0 - f) * LengthLogProb(type, i, j) + LogPriors()[type]);
}

double CostModel::FelipeCost(int type, int i, int j) const {
  return -100.0 * (1.0 * CognateScore(type, i, j) + 1.0 * LengthLogProb(type, i, j) + 1.0 * LogPriors()[type]);
}

// This method is not const because it records the last cell priced, which the trace header uses.
double CostModel::FmCost(int type, int i, int j) {
  const CoupleType& t = kTable[type];
  const double s1 = seq1_->size(), s2 = seq2_->size();
  const double A = SafeLog(t.prior);
  // s1+1-a is the number of start positions for an a-item span among s1 items.
  const double B1 = SafeLog((t.a != 0 ? s1 + 1 - t.a : s2) / (s1 * (s1 + 1) / 2 + s2));
  const double B2 = SafeLog((t.b != 0 ? s2 + 1 - t.b : s1) / (s2 * (s2 + 1) / 2 + s1));
  // w is the smaller of the two word counts.
  const int64_t w = std::min(CountWords(*seq1_, i, t.a), CountWords(*seq2_, j, t.b));
  const int c = CountCognates(type, i, j);
  double C1 = 0, C2 = 0;
  const bool both = t.a >= 1 && t.b >= 1;
  if (both) {
    C1 = BinomialLog(static_cast<double>(w), t.p_cognate_true, c);
    C2 = BinomialLog(static_cast<double>(w), t.p_cognate_chance, c);
  }
  const int64_t len1 = SpanLength(*seq1_, i, t.a);
  const int64_t len2 = SpanLength(*seq2_, j, t.b);
  const double l1 = static_cast<double>(len1);
  const double l2 = static_cast<double>(len2);
  double e, g;
  // When seq1's side is empty (l1 < 1), the gap e is -l2 measured against l2. Otherwise e = l2-l1
  // measured against l1.
  if (l1 < 1) {
    e = l1 - l2;
    g = l2;
  } else {
    e = l2 - l1;
    g = l1;
  }
  const double d = e / std::sqrt(6.8 * g);
  const double d2 = (e + 1) / std::sqrt(6.8 * g);
  double LT = 0;
  // LT is set only when both sides have items. It is the log of the normal probability between d
  // and d2, one length unit apart, plus the log of that step's width.
  if (both) LT = SafeLog(std::fabs(NormalCdf(std::fabs(d)) - NormalCdf(std::fabs(d2)))) + SafeLog(std::fabs(d - d2));
  const double PET = LT + C1 + A;
  const double PEnT = SafeLog(s1) + SafeLog(s2) + C2 + B1 + B2;
  // PE = log(e^PET + e^PEnT), written relative to PET.
  const double PE = PET + SafeLog(1 + std::exp(PEnT - PET));
  if (settings_.trace == 3 && trace_out_) {
    if (!have_last_ || last_i_ != i || last_j_ != j)
      trace_out_->Printf("\n%7s-%-7s %2s-%-2s %7s %7s %7s %2s/%-3s %7s %7s %3s-%-3s %7s %7s %7s %7s %7s\n", "id[i]",
                         "id[j]", "b1", "b2", "P(b|T)", "P(b1)", "P(b2)", "c", "n", "P(c|T)", "P(c)", "l1", "l2",
                         "P(l|T)", "P(E,T)", "P(E,~T)", "P(E)", "P(T|E)");
    // Positions past the end of a sequence print an empty id.
    const char* id1 = i < seq1_->size() ? seq1_->items[static_cast<size_t>(i)].id.c_str() : "";
    const char* id2 = j < seq2_->size() ? seq2_->items[static_cast<size_t>(j)].id.c_str() : "";
    trace_out_->Printf(
        "%7s-%-7s %2d-%-2d %7.2f %7.2f %7.2f %2d/%-3lld %7.2f %7.2f %3lld-%-3lld %7.2f %7.2f %7.2f %7.2f "
        "%7.2f\n",
        id1, id2, t.a, t.b, A, B1, B2, c, static_cast<long long>(w), C1, C2, static_cast<long long>(len1),
        static_cast<long long>(len2), LT, PET, PEnT, PE, PET - PE);
  }
  // The last cell is recorded even with tracing off. This state is why Bind never caches
  // full-model costs.
  have_last_ = true;
  last_i_ = i;
  last_j_ = j;
  // PE - PET is -log P(T|E); it is scaled by the larger side's item count.
  return std::max(t.a, t.b) * (PE - PET);
}

void CostModel::Bind(const Sequence* seq1, const Sequence* seq2) {
  seq1_ = seq1;
  seq2_ = seq2;
  // Traces print every computation, and fm keeps the cell of its last one: those compute each time.
  deletions_cached_ = settings_.trace != 3 && settings_.trace != 4 && settings_.strategy != kFullModel;
  if (!deletions_cached_) return;
  for (int t = 10; t <= kCoupleTypes; ++t) {
    const CoupleType& couple = kTable[t];
    std::vector<double>& costs = deletion_cost_[t - 10];
    // items is the count of the non-empty side; span is how many items the couple deletes.
    const int items = couple.a > 0 ? seq1->size() : seq2->size();
    const int span = std::max(couple.a, couple.b);
    // There is one entry per start from 0 to items-span. Example: 4 items and type 12 (3-0) give
    // starts 0 and 1. A side shorter than the span gets no entries.
    costs.assign(static_cast<size_t>(std::max(items - span + 1, 0)), 0.0);
    for (int k = 0; k + span <= items; ++k)
      costs[static_cast<size_t>(k)] = couple.a > 0 ? Compute(t, k, 0) : Compute(t, 0, k);
  }
}

double CostModel::Cost(int type, int i, int j) {
  if (deletions_cached_ && type >= 10) {
    // k is the start position on the side that has items.
    const int k = kTable[type].a > 0 ? i : j;
    return deletion_cost_[type - 10][static_cast<size_t>(k)];
  }
  return Compute(type, i, j);
}

double CostModel::Compute(int type, int i, int j) {
  switch (settings_.strategy) {
    case kGaleChurch: return GcCost(type, i, j);
    case kSfi: return SfiCost(type, i, j);
    case kFelipe: return FelipeCost(type, i, j);
    case kFullModel: return FmCost(type, i, j);
    // An unknown strategy prices every couple at 0.
    default: return 0.0;
  }
}

}  // namespace tandal
