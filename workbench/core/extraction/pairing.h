#pragma once
// Pairing the selected source candidate with the target candidates. Every occurrence position of a candidate is
// mapped to the aligned unit that holds it (kept in SemeUnit::Units); a pair's score blends the share of units
// the two candidates have in common with the similarity of their numbers of forms. The pairs that reach the
// Minimum Match Value go into TWorkspace::FPairs and make the rows of the target list, best first.
//
// Scores are computed as the workbench always has: r and f rounded to double, 0.95·r + 0.05·f in extended
// precision, the percentage round(x·100) in extended precision with halves going to the even number.
#include <optional>
#include <utility>
#include <vector>

#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// -1, 0 or +1: position p lies before, inside or after aligned unit u (its source, or its target, segments).
// A unit whose segments lie beyond the tables holds no position: it compares -1 or +1, never 0.
int CompareSourceUnit(const TWorkspace& ws, int p, int u);
int CompareTargetUnit(const TWorkspace& ws, int p, int u);

// The unit that holds position p, found by binary search over the units (which lie in text order). A position
// outside every unit gets a neighbouring unit. -1 when there is no aligned unit, or when the unit found names
// segments beyond the tables (such a unit holds no position).
int FindSourceUnit(const TWorkspace& ws, int p);
int FindTargetUnit(const TWorkspace& ws, int p);

// The percentage shown for a score: round(x·100), x·100 formed in extended precision, halves to even.
int ScorePercent(double x);

// The score of source candidate i with target candidate j, in (0, 1]; -1 when the two share no aligned unit
// or when there is no aligned unit at all. Fills the Units of both candidates when they are empty.
double PairScore(TWorkspace& ws, int i, int j);

// Keeps the pair (i, j) with score x when ScorePercent(x) reaches FMinMatch: a target term already paired
// (ignoring letter case) takes the larger score; otherwise a new TransUnit, 0.01 lower when exactly one of the
// two candidates is Merged (the threshold is tested before that).
void AddPair(TWorkspace& ws, int i, int j, double x);

// Where a pair goes into the target rows (indexes into FPairs, in descending score): before the first row whose
// score is smaller, after every row of an equal score.
int PairInsertIndex(const TWorkspace& ws, const std::vector<int>& rows, const TransUnit& pair);

struct TRankSettings {
  int MinOcc = 2;    // txtMinOcc
  int MaxMatch = 5;  // txtMaxMatch
};

// Scores every target candidate (in list order, skipping those with no occurrence) against source candidate i,
// rebuilds FPairs and returns the rows of the target list: pair indexes, best first, at most MaxMatch.
// nullopt when the source candidate has fewer than MinOcc occurrences: FPairCount is 0 and FPairs stays as it
// was.
std::optional<std::vector<int>> RankTargets(TWorkspace& ws, int i, const TRankSettings& settings);

// What FMinMatch decides in RankTargets for source candidate i: each target candidate scored against it, with
// ScorePercent of its score, the value FMinMatch is tested against. The ranking at one FMinMatch and at a lower
// one are the same unless a level lies between the two (and the candidates are unchanged). Empty where
// RankTargets gives nullopt.
std::vector<std::pair<int, int>> PairLevels(TWorkspace& ws, int i, const TRankSettings& settings);

}  // namespace twinlex
