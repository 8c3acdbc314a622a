/*
 * Checks the pairing step of term extraction. It finds the aligned unit that holds a text position
 * on each side, rounds a score to a whole percent, scores a source candidate against a target
 * candidate from their shared units and form counts, and ranks a source's targets into pair rows.
 * Each test builds a TWorkspace and sets its alignment, either directly or through GridAlignment.
 * It then adds candidates with the fixture helpers and checks both the returned values and the
 * state left behind in Units, FPairs and FPairCount. PairScore fills a candidate's Units on first
 * use and reuses them afterwards, so the order of calls within one workspace matters.
 */
#include "workbench/core/extraction/pairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "workbench/tests/support/extract_fixtures.h"

namespace twinlex {
namespace {

using testing::Candidate;
using testing::GridAlignment;
using testing::InUnit;

// Segments with gaps between them: segment k covers 20k+10 .. 20k+20, so 20k+5 lies before it and 20k+25 between
// it and the next one.
TSegmentTable GappedSegments(int n) {
  TSegmentTable segments;
  // For n = 3 this gives segments 10..20, 30..40 and 50..60, so positions 5, 25, 45 and 65 each
  // fall outside every segment.
  for (int k = 0; k < n; ++k) segments.push_back(TSegment{20 * k + 10, 20 * k + 20, 9, 1, 0});
  return segments;
}

TEST(FindSourceUnitTest, BinarySearchWithNeighboursForPositionsOutsideUnits) {
  struct Case {
    int units;
    int position;
    int expected;
  };
  // Worked through the search by hand: a position between two units goes to whichever unit the halving lands on.
  const Case cases[] = {
      {1, 5, 0},  {1, 15, 0}, {1, 25, 0},                                         // one unit
      {2, 5, 0},  {2, 15, 0}, {2, 25, 1}, {2, 35, 1},  {2, 45, 1},                // two
      {5, 5, 0},  {5, 15, 0}, {5, 25, 0}, {5, 35, 1},  {5, 45, 2},  {5, 55, 2},   // five: before, in 0, ...
      {5, 65, 2}, {5, 75, 3}, {5, 85, 4}, {5, 95, 4},  {5, 105, 4}, {5, 130, 4},  // ... and after the last
      {5, 10, 0}, {5, 20, 0}, {5, 30, 1}, {5, 100, 4},                            // unit boundaries
  };
  // Each case builds a fresh workspace with identical segments on both sides, so the source and
  // target lookups must agree; the streamed text names the case that failed.
  for (const Case& c : cases) {
    TWorkspace ws;
    ws.alignment.SetAlignment(GappedSegments(c.units), GappedSegments(c.units), testing::OneToOneUnits(c.units));
    EXPECT_EQ(FindSourceUnit(ws, c.position), c.expected) << c.units << " units, position " << c.position;
    EXPECT_EQ(FindTargetUnit(ws, c.position), c.expected) << c.units << " units, position " << c.position;
  }
}

TEST(FindSourceUnitTest, UnitsSpanningSeveralSegmentsAndEachSideItsOwn) {
  TWorkspace ws;
  // Source: unit 0 = segments 0-1, unit 1 = segments 2-4. Target: unit 0 = segment 0, unit 1 = segments 1-2.
  ws.alignment.SetAlignment(GappedSegments(5), GappedSegments(3),
                            {TAlignedUnit{0, 0, 1, 0, 1.0}, TAlignedUnit{2, 1, 2, 1, 1.0}});
  // Position 35 lies in segment 1, which is part of source unit 0 but of target unit 1, so the two
  // sides answer differently for the same number.
  EXPECT_EQ(FindSourceUnit(ws, 35), 0);
  EXPECT_EQ(FindSourceUnit(ws, 55), 1);
  EXPECT_EQ(FindTargetUnit(ws, 35), 1);
  // Position 45 lies between segment 1 (ending at 40) and segment 2 (starting at 50). It is
  // therefore after source unit 0, which is 1 here, before source unit 1, which is -1, and inside
  // target unit 1, which spans segments 1-2 (30..60), which is 0.
  EXPECT_EQ(CompareSourceUnit(ws, 45, 0), 1);
  EXPECT_EQ(CompareSourceUnit(ws, 45, 1), -1);
  EXPECT_EQ(CompareTargetUnit(ws, 45, 1), 0);
}

TEST(FindSourceUnitTest, NoUnitAndUnitsBeyondTheSegmentTablesHoldNoPosition) {
  // A workspace whose alignment was never set has no unit, so every lookup answers -1.
  TWorkspace none;
  EXPECT_EQ(FindSourceUnit(none, 15), -1);
  EXPECT_EQ(FindTargetUnit(none, 15), -1);

  // A project file may name segments the tables do not have: such a unit is never read past the table and never
  // holds a position; the others still do.
  TWorkspace ws;
  ws.alignment.SetAlignment(
      GappedSegments(3), GappedSegments(3),
      {TAlignedUnit{0, 0, 0, 0, 1.0}, TAlignedUnit{1, 1, 5, 0, 1.0}, TAlignedUnit{7, 2, 0, 0, 1.0}});
  EXPECT_EQ(FindSourceUnit(ws, 15), 0);
  // Source segment 1 (30..40) holds 35, yet no unit is expected, because the unit that covers it
  // reaches past the three-segment table. On the target side, 35 and 55 still find units 1 and 2.
  EXPECT_EQ(FindSourceUnit(ws, 35), -1);
  EXPECT_EQ(FindSourceUnit(ws, 200), -1);
  EXPECT_EQ(FindTargetUnit(ws, 35), 1);
  EXPECT_EQ(FindTargetUnit(ws, 55), 2);
  TWorkspace negative;
  // A unit that starts at a negative segment index holds no position either.
  negative.alignment.SetAlignment(GappedSegments(2), GappedSegments(2), {TAlignedUnit{-1, 0, 0, 0, 1.0}});
  EXPECT_EQ(FindSourceUnit(negative, 15), -1);
}

TEST(ScorePercentTest, ExtendedPrecisionAndHalvesToEven) {
  struct Case {
    double x;
    int percent;
  };
  // The percent comes from x·100 computed in extended precision, so a double just below or just
  // above the half keeps its side. An exact half goes to the even percent.
  const Case cases[] = {
      {0.125, 12},  // exactly halfway: to even
      {0.135, 14},  // 13.500000000000000888 in extended
      {0.375, 38},  // halfway, to even upwards
      {0.975, 97},  // 0.97499999999999998 · 100 stays below the half in extended (double arithmetic gives 98)
      {0.525, 53},  // 0.52500000000000002 · 100 stays above the half (double arithmetic gives 52)
      {1.0, 100},  {0.41333333333333333, 41},
  };
  for (const Case& c : cases) EXPECT_EQ(ScorePercent(c.x), c.percent) << c.x;
}

// One parameter row for PairScoreTest. The unit lists give the aligned unit of each occurrence,
// and the form counts go to Candidate.
struct ScoreCase {
  const char* what;
  std::vector<int> sourceUnits;
  int sourceForms;
  std::vector<int> targetUnits;
  int targetForms;
  double score;  // -1: no pair
  int percent;
};

// Lets googletest print a failing parameter by its label instead of dumping its bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.what; }

class PairScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(PairScoreTest, Score) {
  const ScoreCase& c = GetParam();
  TWorkspace ws;
  // A ten-unit grid alignment; all the unit numbers used in the cases below lie inside it.
  GridAlignment(ws, 10);
  ws.candidates.FSourceCandidates.Add("source", Candidate(c.sourceUnits, c.sourceForms));
  ws.candidates.FTargetCandidates.Add("target", Candidate(c.targetUnits, c.targetForms));
  // Scores source candidate 0 against target candidate 0; -1.0 means the two make no pair.
  const double x = PairScore(ws, 0, 0);
  if (c.score < 0) {
    EXPECT_EQ(x, -1.0);
    return;
  }
  // The expected scores are double expressions, so the score is compared to within 1e-15, while
  // the percent must match exactly.
  EXPECT_NEAR(x, c.score, 1e-15);
  EXPECT_EQ(ScorePercent(x), c.percent);
}

// The score is 0.95·r + 0.05·f. Here r is shared / (source occurrences + target occurrences −
// shared), and f is the smaller form count over the larger. For example, {3, 3, 5} against {3, 5,
// 5} shares one 3 and one 5, so r = 2/(3+3−2) = 1/2 and f = 1, which gives 0.525. "Forms one and
// two" has r = 1 and f = 1/2, which gives 0.975.
INSTANTIATE_TEST_SUITE_P(Cases, PairScoreTest,
                         ::testing::Values(
                             // 4 occurrences and 2 forms against 3 and 3, sharing 2 units: r = 2/5, f = 2/3.
                             ScoreCase{"worked example", {0, 1, 2, 3}, 2, {0, 1, 7}, 3, 0.41333333333333333, 41},
                             ScoreCase{"all shared, equal forms", {2, 4}, 2, {4, 2}, 2, 1.0, 100},
                             // Two target occurrences in the unit of one source occurrence: one shared unit, r = 1/2.
                             ScoreCase{"one source occurrence used once", {3}, 1, {3, 3}, 1, 0.525, 53},
                             ScoreCase{"two and two in one unit", {3, 3}, 1, {3, 3}, 1, 1.0, 100},
                             ScoreCase{"matching is per occurrence", {3, 3, 5}, 2, {3, 5, 5}, 2, 0.95 * 0.5 + 0.05, 53},
                             ScoreCase{"forms one and two", {1}, 1, {1}, 2, 0.975, 97},
                             ScoreCase{"no shared unit", {0, 1}, 2, {2, 3}, 2, -1, 0},
                             ScoreCase{"target without occurrences", {0}, 2, {}, 2, -1, 0},
                             // Only a project file can give a candidate no forms: no similarity instead of 0/0.
                             ScoreCase{"neither has forms", {0}, 0, {0}, 0, 0.95, 95}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                           // Test names may hold only letters, digits and underscores, so "worked
                           // example" becomes "worked_example".
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(PairScoreTest, UnitsAreFoundOnceAndKept) {
  TWorkspace ws;
  GridAlignment(ws, 4);
  ws.candidates.FSourceCandidates.Add("s", Candidate({1, 2}, 2));
  ws.candidates.FTargetCandidates.Add("t", Candidate({2}, 2));
  // The first call finds each occurrence's unit and stores it in the candidate's Units, one entry
  // per occurrence in order.
  const double first = PairScore(ws, 0, 0);
  EXPECT_GT(first, 0);
  EXPECT_EQ(ws.candidates.FSourceCandidates.Unit(0).Units, (std::vector<int>{1, 2}));
  EXPECT_EQ(ws.candidates.FTargetCandidates.Unit(0).Units, (std::vector<int>{2}));
  // Later pairings use the kept units, not the positions.
  ws.candidates.FTargetCandidates.Unit(0).Positions = {InUnit(3)};
  // The target position was moved to unit 3, but the score is unchanged because the stored Units
  // are reused rather than rebuilt.
  EXPECT_EQ(PairScore(ws, 0, 0), first);
}

TEST(PairScoreTest, OccurrencesWithoutAPositionHoldNoUnit) {
  TWorkspace ws;
  GridAlignment(ws, 4);
  SemeUnit s = Candidate({1}, 1);
  s.Occurrences = 3;  // more occurrences than positions (a project file can say so)
  ws.candidates.FSourceCandidates.Add("s", s);
  ws.candidates.FTargetCandidates.Add("t", Candidate({0, 1}, 1));
  // Only one of the three source occurrences has a position. So shared = 1 and r = 1/(3+2−1) =
  // 1/4, while f = 1.
  EXPECT_NEAR(PairScore(ws, 0, 0), 0.95 * (1.0 / 4.0) + 0.05, 1e-15);
  // Occurrences without a position get unit -1, which matches no target unit.
  EXPECT_EQ(ws.candidates.FSourceCandidates.Unit(0).Units, (std::vector<int>{1, -1, -1}));
}

// The matching of the scoring, written as the workbench always described it: each target occurrence takes the
// first still free source occurrence of the same unit.
int SharedByFreeList(const std::vector<int>& s, const std::vector<int>& t) {
  // Each matched source entry is overwritten with -1 so it can serve only one target occurrence.
  // Drawn units are never negative, so -1 never matches again.
  std::vector<int> free = s;
  int shared = 0;
  for (int u : t) {
    auto it = std::find(free.begin(), free.end(), u);
    if (it != free.end()) ++shared, *it = -1;
  }
  return shared;
}

TEST(PairScoreTest, CountingPerUnitEqualsTheFreeListMatching) {
  // A fixed seed keeps the 2000 random rounds identical from run to run.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    TWorkspace ws;
    GridAlignment(ws, 8);
    // Each side gets 1 to 9 occurrences drawn from only six units, so repeated units, the case the
    // per-unit counting must get right, are frequent.
    std::vector<int> su(1 + rng() % 9), tu(1 + rng() % 9);
    for (int& u : su) u = static_cast<int>(rng() % 6);
    for (int& u : tu) u = static_cast<int>(rng() % 6);
    const int sf = 1 + static_cast<int>(rng() % 4), tf = 1 + static_cast<int>(rng() % 4);
    ws.candidates.FSourceCandidates.Add("s", Candidate(su, sf));
    ws.candidates.FTargetCandidates.Add("t", Candidate(tu, tf));
    const int shared = SharedByFreeList(su, tu);
    const double x = PairScore(ws, 0, 0);
    if (shared == 0) {
      EXPECT_EQ(x, -1.0);
      continue;
    }
    // The reference computes r and f in long double, rounds each to double, and combines them in
    // long double. The exact comparison below then requires PairScore to produce the same bits.
    const double r = static_cast<double>(static_cast<long double>(shared) / (su.size() + tu.size() - shared));
    const double f = static_cast<double>(static_cast<long double>(std::min(sf, tf)) / std::max(sf, tf));
    EXPECT_EQ(x, static_cast<double>(0.95L * r + 0.05L * f)) << "round " << round;
  }
}

// --- AddPair and RankTargets --------------------------------------------------------------------------------------

class RankTargetsTest : public ::testing::Test {
 protected:
  // Every test in this fixture starts from a 20-unit grid; a test that needs a different alignment
  // builds its own TWorkspace.
  RankTargetsTest() { GridAlignment(ws_, 20); }
  // The fixture's single source candidate is always named "source term", which the pair rows
  // report as their source.
  void Source(const std::vector<int>& units, int forms, bool merged = false) {
    ws_.candidates.FSourceCandidates.Add("source term", Candidate(units, forms, merged));
  }
  // state is passed through to Candidate and is later read back as a pair's TargetState.
  void Target(const QString& term, const std::vector<int>& units, int forms, bool merged = false, int state = 0) {
    ws_.candidates.FTargetCandidates.Add(term, Candidate(units, forms, merged, state));
  }
  // Maps the pair row indices returned by RankTargets to their target terms, in row order.
  std::vector<QString> Terms(const std::vector<int>& rows) const {
    std::vector<QString> terms;
    for (int k : rows) terms.push_back(ws_.candidates.FPairs.TargetTerm(k));
    return terms;
  }
  TWorkspace ws_;
};

TEST_F(RankTargetsTest, TheThresholdIsTestedBeforeTheMergedPenalty) {
  struct Case {
    bool sourceMerged, targetMerged;
    int minMatch;
    int shown;  // -1: no row
  };
  // x = 0.95 · 1/2 + 0.05 · 1/2 = 0.5 exactly.
  const Case cases[] = {
      {true, false, 50, 49}, {false, true, 50, 49}, {true, true, 50, 50}, {false, false, 50, 50}, {true, false, 51, -1},
  };
  // The threshold is compared with the unlowered 50, and one point comes off only when exactly one
  // side is merged. So 50 passes at Minimum Match 50 and then shows as 49, while 51 drops the pair
  // whatever the flags.
  for (const Case& c : cases) {
    TWorkspace ws;
    GridAlignment(ws, 4);
    ws.candidates.FMinMatch = c.minMatch;
    ws.candidates.FSourceCandidates.Add("s", Candidate({0}, 1, c.sourceMerged));
    ws.candidates.FTargetCandidates.Add("t", Candidate({0, 1}, 2, c.targetMerged));
    ASSERT_EQ(PairScore(ws, 0, 0), 0.5);
    // The braces hold a minimum occurrence and a row limit, as the later tests that cut to five
    // rows show.
    const auto rows = RankTargets(ws, 0, {1, 5});
    ASSERT_TRUE(rows);
    if (c.shown < 0) {
      EXPECT_TRUE(rows->empty());
      continue;
    }
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(ScorePercent(ws.candidates.FPairs.Unit(rows->front()).Score), c.shown)
        << c.sourceMerged << c.targetMerged << " at " << c.minMatch;
  }
}

TEST_F(RankTargetsTest, HalfwayScoresFollowTheEvenRuleAtTheThreshold) {
  // 0.125 shows 12: kept at Minimum Match 12, dropped at 13.
  for (auto [minMatch, kept] : {std::pair{12, true}, std::pair{13, false}}) {
    TWorkspace ws;
    GridAlignment(ws, 2);
    ws.candidates.FMinMatch = minMatch;
    ws.candidates.FSourceCandidates.Add("s", Candidate({0}, 1));
    ws.candidates.FTargetCandidates.Add("t", Candidate({0}, 1));
    // AddPair compares the rounded percent with FMinMatch, so the 12 that 0.125 rounds to passes
    // at 12 and fails at 13.
    AddPair(ws, 0, 0, 0.125);
    EXPECT_EQ(ws.candidates.FPairs.Count(), kept ? 1 : 0) << minMatch;
  }
}

TEST_F(RankTargetsTest, DescendingScoresTiesInTargetOrderCutToTheMaximum) {
  ws_.candidates.FMinMatch = 0;
  Source({0, 1, 2, 3}, 2);
  // Scores by the number of shared units (1..4); equal numbers give equal scores.
  Target("one a", {0, 10, 11, 12}, 2);
  // Every target has four occurrences and two forms, so f = 1 and r = shared/(8 − shared). Four
  // shared give 1.0, three give 0.62, two give about 0.367 and one about 0.186.
  Target("four", {0, 1, 2, 3}, 2);
  Target("two a", {0, 1, 10, 11}, 2);
  Target("none", {15}, 2);
  Target("two b", {2, 3, 10, 11}, 2);
  Target("three", {1, 2, 3, 10}, 2);
  Target("one b", {3, 10, 11, 12}, 2);
  Target("two c", {0, 3, 12, 13}, 2);
  Target("zero occurrences", {}, 2);
  Target("one c", {1, 12, 13, 14}, 2);
  // "none" shares no unit and "zero occurrences" has none, so 8 of the 10 targets become pairs,
  // and Minimum Match 0 keeps them all.
  const auto all = RankTargets(ws_, 0, {2, 100});
  ASSERT_TRUE(all);
  EXPECT_EQ(Terms(*all), (std::vector<QString>{"four", "three", "two a", "two b", "two c", "one a", "one b", "one c"}));
  EXPECT_EQ(ws_.candidates.FPairCount, 8);
  // A second ranking of the same source rebuilds the same 8 pairs, and only the returned row list
  // is cut to the limit.
  const auto five = RankTargets(ws_, 0, {2, 5});
  ASSERT_TRUE(five);
  EXPECT_EQ(Terms(*five), (std::vector<QString>{"four", "three", "two a", "two b", "two c"}));
  EXPECT_EQ(ws_.candidates.FPairs.Count(), 8);  // the pairs stay; the list is cut
  for (size_t r = 1; r < five->size(); ++r)
    EXPECT_GE(ws_.candidates.FPairs.Unit((*five)[r - 1]).Score, ws_.candidates.FPairs.Unit((*five)[r]).Score);
}

TEST_F(RankTargetsTest, TargetsDifferingOnlyInCaseMakeOneRowWithTheLargerScore) {
  ws_.candidates.FMinMatch = 0;
  Source({0, 1, 2, 3}, 2);
  // This first case variant shares one unit, which scores about 0.186. Its row keeps its term, its
  // state and its occurrences.
  Target("Panneau solaire", {0, 10, 11, 12}, 2, false, 2);
  Target("other", {0, 1, 10, 11}, 2);
  // This variant shares all four units, which scores 1.0. That maximum moves onto the first
  // variant's row.
  Target("PANNEAU SOLAIRE", {0, 1, 2, 3}, 2, true, 0);  // merged: would be lowered if it made its own pair
  // Case folding also covers non-ASCII letters: "été" folds into "ÉTÉ", and the row keeps ÉTÉ's
  // 0.62 rather than été's 0.186.
  Target("ÉTÉ", {0, 1, 2, 10}, 2);
  Target("été", {0, 10, 11, 12}, 2);
  const auto rows = RankTargets(ws_, 0, {2, 10});
  ASSERT_TRUE(rows);
  EXPECT_EQ(Terms(*rows), (std::vector<QString>{"Panneau solaire", "ÉTÉ", "other"}));
  const TransUnit& first = ws_.candidates.FPairs.Unit(rows->front());
  // The score is the maximum taken from a merged variant, and it is not lowered, because the row
  // belongs to the unmerged first pair.
  EXPECT_EQ(first.Score, 1.0);      // the maximum, not lowered
  EXPECT_EQ(first.TargetState, 2);  // the first pair's other fields
  EXPECT_EQ(first.TargetOccurrences, 4);
  EXPECT_EQ(ws_.candidates.FPairCount, 3);
  EXPECT_EQ(ws_.candidates.FPairs.SourceTerm(rows->front()), "source term");
}

TEST_F(RankTargetsTest, BelowMinimumOccurrenceNothingChanges) {
  ws_.candidates.FMinMatch = 0;
  Source({0, 1}, 2);
  // "rare" has one occurrence, below the minimum of 2 that is passed next.
  ws_.candidates.FSourceCandidates.Add("rare", Candidate({0}, 2));
  Target("t", {0, 1}, 2);
  ASSERT_TRUE(RankTargets(ws_, 0, {2, 5}));
  ASSERT_EQ(ws_.candidates.FPairs.Count(), 1);
  // Below the minimum occurrence, RankTargets returns no list at all. It resets FPairCount but
  // leaves FPairs as it was.
  EXPECT_FALSE(RankTargets(ws_, 1, {2, 5}));
  EXPECT_EQ(ws_.candidates.FPairCount, 0);
  EXPECT_EQ(ws_.candidates.FPairs.Count(), 1);  // the previous candidate's pairs stay
  EXPECT_EQ(ws_.candidates.FPairs.SourceTerm(0), "source term");
}

TEST_F(RankTargetsTest, NoAlignedUnitGivesNoPair) {
  TWorkspace ws;
  ws.candidates.FMinMatch = 0;
  ws.candidates.FSourceCandidates.Add("s", Candidate({0}, 1));
  ws.candidates.FTargetCandidates.Add("t", Candidate({0}, 1));
  const auto rows = RankTargets(ws, 0, {1, 5});
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
  // Without an aligned unit, the source candidate's Units are left empty and no pair forms.
  EXPECT_TRUE(ws.candidates.FSourceCandidates.Unit(0).Units.empty());
}

TEST_F(RankTargetsTest, TheRankingChangesWithTheMinimumMatchOnlyAtAPairLevel) {
  // Levels 30 to 100 with ties, case variants (one of them merged, one marked) and a target without occurrences.
  Source({0, 1, 2, 3}, 2);
  // Case variants, one merged and one marked, together with ties and a target without occurrences,
  // give several distinct levels to cross.
  Target("Panneau", {0, 10, 11, 12}, 2, false, 1);
  Target("four", {0, 1, 2, 3}, 2);
  Target("panneau", {0, 1, 2, 3}, 1, true);
  Target("two a", {0, 1, 10, 11}, 2, true);
  Target("zero occurrences", {}, 2);
  Target("two b", {2, 3, 10, 11}, 3);
  Target("three", {1, 2, 3, 10}, 2);
  Target("far", {15}, 2);
  Target("one", {3, 10, 11, 12, 13, 14}, 1);
  std::vector<int> levels;
  // PairLevels gives one level per target that can pair: the rounded raw score, taken before any
  // merged penalty.
  for (const auto& [target, level] : PairLevels(ws_, 0, {2, 3})) {
    EXPECT_EQ(level, ScorePercent(PairScore(ws_, 0, target))) << target;
    levels.push_back(level);
  }
  // "far" shares no unit and "zero occurrences" has none, which leaves seven of the nine targets.
  EXPECT_EQ(levels.size(), 7u);  // every target sharing a unit and having occurrences
  // Sets FMinMatch as a side effect and returns the rows shown together with FPairCount, so two
  // rankings compare as whole values.
  auto ranking = [&](int minMatch) {
    ws_.candidates.FMinMatch = minMatch;
    const auto rows = RankTargets(ws_, 0, {2, 3});
    std::vector<std::tuple<QString, double, int>> shown;
    for (int k : *rows)
      shown.emplace_back(ws_.candidates.FPairs.TargetTerm(k), ws_.candidates.FPairs.Unit(k).Score,
                         ws_.candidates.FPairs.Unit(k).TargetState);
    return std::make_pair(shown, ws_.candidates.FPairCount);
  };
  int changes = 0;
  // The rankings at m and m + 1 may differ only if m is one of the levels. The loop runs to 101 so
  // that 100 is also checked against 101.
  for (int minMatch = 0; minMatch <= 101; ++minMatch) {
    const bool atLevel = std::find(levels.begin(), levels.end(), minMatch) != levels.end();
    const auto here = ranking(minMatch), above = ranking(minMatch + 1);
    if (!atLevel) {
      EXPECT_EQ(here, above) << minMatch;
    }
    if (here != above) ++changes;
  }
  // Several levels must actually change the list; otherwise the loop above would pass trivially.
  EXPECT_GE(changes, 4);
  // Below the Minimum Occurrence nothing is ranked, whatever the Minimum Match.
  EXPECT_TRUE(PairLevels(ws_, 0, {5, 3}).empty());
}

TEST_F(RankTargetsTest, PairInsertIndexGoesAfterEqualScores) {
  ws_.candidates.FMinMatch = 0;
  Source({0}, 1);
  for (const char* t : {"a", "b", "c"}) Target(t, {0}, 1);
  // These rows are added directly with descending scores 0.9, 0.5 and 0.5, which is the order
  // PairInsertIndex expects to search.
  ws_.candidates.FPairs.Add("s", "a", TransUnit{0.9, 1, 0});
  ws_.candidates.FPairs.Add("s", "b", TransUnit{0.5, 1, 0});
  ws_.candidates.FPairs.Add("s", "c", TransUnit{0.5, 1, 0});
  const std::vector<int> rows{0, 1, 2};
  // A new score is placed after every row with an equal or greater score. 0.9 goes after the 0.9
  // row at index 1, and 0.5 goes after both 0.5 rows at index 3.
  EXPECT_EQ(PairInsertIndex(ws_, rows, TransUnit{0.95, 1, 0}), 0);
  EXPECT_EQ(PairInsertIndex(ws_, rows, TransUnit{0.9, 1, 0}), 1);
  // An empty row list always gives index 0.
  EXPECT_EQ(PairInsertIndex(ws_, rows, TransUnit{0.5, 1, 0}), 3);
  EXPECT_EQ(PairInsertIndex(ws_, rows, TransUnit{0.7, 1, 0}), 1);
  EXPECT_EQ(PairInsertIndex(ws_, {}, TransUnit{0.7, 1, 0}), 0);
}

}  // namespace
}  // namespace twinlex
