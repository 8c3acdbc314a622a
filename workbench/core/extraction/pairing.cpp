// Pairing a source candidate with the target candidates: occurrences mapped to aligned units, pair scores from
// shared units and numbers of forms, and the ranked pairs that make the target list.
#include "workbench/core/extraction/pairing.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "common/text.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {
namespace {

// The segments and units of one side.
struct TSideView {
  const TSegmentTable& segments;
  const TUnitTable& units;
  int unitCount;
  bool source;
};

TSideView SourceSide(const TWorkspace& ws) {
  return {ws.alignment.FSourceSegments(), ws.alignment.FUnits(),
          std::min<int>(ws.alignment.FUnitCount(), static_cast<int>(ws.alignment.FUnits().size())), true};
}
TSideView TargetSide(const TWorkspace& ws) {
  return {ws.alignment.FTargetSegments(), ws.alignment.FUnits(),
          std::min<int>(ws.alignment.FUnitCount(), static_cast<int>(ws.alignment.FUnits().size())), false};
}

// The unit's first and last segment on that side; false when they are not both in the table.
bool UnitSegments(const TSideView& side, int u, int& first, int& last) {
  const TAlignedUnit& unit = side.units[static_cast<size_t>(u)];
  const int64_t f = side.source ? unit.FirstSource : unit.FirstTarget;
  const int64_t l = f + (side.source ? unit.ExtraSource : unit.ExtraTarget);
  const auto count = static_cast<int64_t>(side.segments.size());
  first = static_cast<int>(std::clamp<int64_t>(f, 0, std::max<int64_t>(count - 1, 0)));
  last = static_cast<int>(std::clamp<int64_t>(l, 0, std::max<int64_t>(count - 1, 0)));
  return f >= 0 && l >= f && l < count;
}

int CompareUnit(const TSideView& side, int p, int u) {
  int first = 0, last = 0;
  if (!UnitSegments(side, u, first, last)) {
    // Holds no position: steer the search by what the table has, without reading past it.
    if (side.segments.empty()) return 1;
    return p < side.segments[static_cast<size_t>(first)].StartPos ? -1 : 1;
  }
  if (p > side.segments[static_cast<size_t>(last)].EndPos) return 1;
  if (p < side.segments[static_cast<size_t>(first)].StartPos) return -1;
  return 0;
}

int FindUnit(const TSideView& side, int p) {
  if (side.unitCount <= 0) return -1;
  int lo = 0, hi = side.unitCount - 1;
  int d = 0, mid = 0;
  do {
    mid = (lo + hi) / 2;
    d = CompareUnit(side, p, mid);
    if (d == 0) break;
    if (d < 0)
      hi = mid;
    else
      lo = mid;
  } while (hi - lo > 1);
  const int found = d == 0 ? mid : d > 0 ? hi : lo;
  int first = 0, last = 0;
  return UnitSegments(side, found, first, last) ? found : -1;
}

// Units of each occurrence, filled once per candidate. An occurrence without a position holds no unit.
void FillUnits(const TSideView& side, SemeUnit& c) {
  if (!c.Units.empty()) return;
  c.Units.resize(static_cast<size_t>(std::max(c.Occurrences, 0)));
  for (size_t k = 0; k < c.Units.size(); ++k) c.Units[k] = k < c.Positions.size() ? FindUnit(side, c.Positions[k]) : -1;
}

double PairValue(int shared, const SemeUnit& s, const SemeUnit& t) {
  const int64_t union_ = int64_t{s.Occurrences} + t.Occurrences - shared;
  const double r = static_cast<double>(static_cast<long double>(shared) / static_cast<long double>(union_));
  const auto fs = static_cast<int64_t>(s.Forms.size()), ft = static_cast<int64_t>(t.Forms.size());
  const int64_t most = std::max(fs, ft);
  // Neither candidate has forms (only a project file can say so): no similarity rather than 0/0.
  const double f =
      most == 0 ? 0.0
                : static_cast<double>(static_cast<long double>(std::min(fs, ft)) / static_cast<long double>(most));
  return static_cast<double>(0.95L * static_cast<long double>(r) + 0.05L * static_cast<long double>(f));
}

// Scores one source candidate against target candidates. The shared units of a pair are matched one to one:
// each target occurrence takes a still free source occurrence of the same unit. That count is, per unit, the
// smaller of the two candidates' numbers of occurrences in it; a table of the source's counts per unit gives it
// in one pass over the target's units.
class TPairScorer {
 public:
  TPairScorer(TWorkspace& ws, int i) : ws_(ws), source_(ws.candidates.FSourceCandidates.Unit(i)) {
    if (SourceSide(ws).unitCount <= 0) return;
    FillUnits(SourceSide(ws), source_);
    free_.assign(static_cast<size_t>(SourceSide(ws).unitCount), 0);
    const size_t n = std::min(source_.Units.size(), static_cast<size_t>(std::max(source_.Occurrences, 0)));
    for (size_t k = 0; k < n; ++k)
      if (source_.Units[k] >= 0) ++free_[static_cast<size_t>(source_.Units[k])];
  }

  double Score(int j) {
    if (free_.empty()) return -1.0;  // no aligned unit
    SemeUnit& target = ws_.candidates.FTargetCandidates.Unit(j);
    FillUnits(TargetSide(ws_), target);
    int shared = 0;
    const size_t n = std::min(target.Units.size(), static_cast<size_t>(std::max(target.Occurrences, 0)));
    for (size_t k = 0; k < n; ++k) {
      const int u = target.Units[k];
      if (u < 0 || static_cast<size_t>(u) >= free_.size() || free_[static_cast<size_t>(u)] == 0) continue;
      --free_[static_cast<size_t>(u)];
      used_.push_back(u);
      ++shared;
    }
    for (int u : used_) ++free_[static_cast<size_t>(u)];
    used_.clear();
    if (shared == 0) return -1.0;
    return PairValue(shared, source_, target);
  }

 private:
  TWorkspace& ws_;
  SemeUnit& source_;
  std::vector<int> free_;  // per unit: source occurrences not yet matched
  std::vector<int> used_;
};

// Target terms compared ignoring letter case as TPairLists::IndexOfTarget does (equal length, equal under full
// case folding), found through a hash of the folded text.
class TTargetIndex {
 public:
  int Find(const TPairLists& pairs, const QString& term) const {
    auto it = map_.find(Fold(term));
    if (it == map_.end()) return -1;
    for (int k : it->second)
      if (pairs.TargetTerm(k).size() == term.size() &&
          common::CompareNoCase(ToU16(pairs.TargetTerm(k)), ToU16(term)) == 0)
        return k;
    return -1;
  }
  void Add(const QString& term, int k) { map_[Fold(term)].push_back(k); }

 private:
  static std::u16string Fold(const QString& term) {
    std::u16string out(static_cast<size_t>(term.size()) * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(term.utf16()), static_cast<int32_t>(term.size()),
                                    U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return ToU16(term);  // same key for equal texts at least; Find checks the rest
    out.resize(static_cast<size_t>(n));
    return out;
  }
  std::unordered_map<std::u16string, std::vector<int>> map_;
};

void AddPairTo(TWorkspace& ws, int i, int j, double x, TTargetIndex* index) {
  if (ScorePercent(x) < ws.candidates.FMinMatch) return;
  const QString& t = ws.candidates.FTargetCandidates.Term(j);
  const int k = index != nullptr ? index->Find(ws.candidates.FPairs, t) : ws.candidates.FPairs.IndexOfTarget(t);
  if (k >= 0) {
    TransUnit& pair = ws.candidates.FPairs.Unit(k);
    pair.Score = std::max(pair.Score, x);
    return;
  }
  const SemeUnit& s = ws.candidates.FSourceCandidates.Unit(i);
  const SemeUnit& target = ws.candidates.FTargetCandidates.Unit(j);
  ++ws.candidates.FPairCount;
  TransUnit pair;
  pair.Score = x;
  pair.TargetOccurrences = target.Occurrences;
  pair.TargetState = target.TermState;
  if (s.Merged != target.Merged) pair.Score = static_cast<double>(static_cast<long double>(x) - 0.01L);
  const int added = ws.candidates.FPairs.Add(ws.candidates.FSourceCandidates.Term(i), t, pair);
  if (index != nullptr) index->Add(t, added);
}

}  // namespace

int CompareSourceUnit(const TWorkspace& ws, int p, int u) { return CompareUnit(SourceSide(ws), p, u); }
int CompareTargetUnit(const TWorkspace& ws, int p, int u) { return CompareUnit(TargetSide(ws), p, u); }
int FindSourceUnit(const TWorkspace& ws, int p) { return FindUnit(SourceSide(ws), p); }
int FindTargetUnit(const TWorkspace& ws, int p) { return FindUnit(TargetSide(ws), p); }

int ScorePercent(double x) {
  // nearbyintl rounds in the current mode, which the program never changes from round-to-nearest-even.
  const long double v = std::nearbyintl(static_cast<long double>(x) * 100.0L);
  if (!(v > -2147483648.0L)) return INT32_MIN;
  if (!(v < 2147483647.0L)) return INT32_MAX;
  return static_cast<int>(v);
}

double PairScore(TWorkspace& ws, int i, int j) { return TPairScorer(ws, i).Score(j); }

void AddPair(TWorkspace& ws, int i, int j, double x) { AddPairTo(ws, i, j, x, nullptr); }

int PairInsertIndex(const TWorkspace& ws, const std::vector<int>& rows, const TransUnit& pair) {
  // The rows are in descending score: the first smaller score is found by binary search.
  auto it = std::upper_bound(rows.begin(), rows.end(), pair.Score,
                             [&](double score, int row) { return ws.candidates.FPairs.Unit(row).Score < score; });
  return static_cast<int>(it - rows.begin());
}

namespace {

// Calls f(j, x) for every target candidate j the ranking scores against source candidate i (in list order,
// skipping those with no occurrence) whose score x is a score at all.
template <typename F>
void ForEachScoredTarget(TWorkspace& ws, int i, F f) {
  TPairScorer scorer(ws, i);
  for (int j = 0; j < ws.candidates.FTargetCandidates.Count(); ++j) {
    if (ws.candidates.FTargetCandidates.Unit(j).Occurrences == 0) continue;
    const double x = scorer.Score(j);
    if (x >= 0) f(j, x);
  }
}

}  // namespace

std::vector<std::pair<int, int>> PairLevels(TWorkspace& ws, int i, const TRankSettings& settings) {
  std::vector<std::pair<int, int>> levels;
  if (ws.candidates.FSourceCandidates.Unit(i).Occurrences < settings.MinOcc) return levels;
  ForEachScoredTarget(ws, i, [&](int j, double x) { levels.emplace_back(j, ScorePercent(x)); });
  return levels;
}

std::optional<std::vector<int>> RankTargets(TWorkspace& ws, int i, const TRankSettings& settings) {
  ws.candidates.FPairCount = 0;
  if (ws.candidates.FSourceCandidates.Unit(i).Occurrences < settings.MinOcc) return std::nullopt;
  ws.candidates.FPairs.Clear();
  TTargetIndex index;
  ForEachScoredTarget(ws, i, [&](int j, double x) { AddPairTo(ws, i, j, x, &index); });
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(ws.candidates.FPairCount));
  for (int k = 0; k < ws.candidates.FPairCount; ++k)
    rows.insert(rows.begin() + PairInsertIndex(ws, rows, ws.candidates.FPairs.Unit(k)), k);
  if (rows.size() > static_cast<size_t>(std::max(settings.MaxMatch, 0)))
    rows.resize(static_cast<size_t>(std::max(settings.MaxMatch, 0)));
  return rows;
}

}  // namespace twinlex
