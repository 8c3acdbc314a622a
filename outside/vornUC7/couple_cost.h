#pragma once
// The costs by which vornUC7 aligns units of text (sentences or paragraphs) with the aligner's search: how well
// the lengths of a couple match, how many cognate keys its sides share, and a fixed price for a unit left
// without partner.
#include <array>
#include <cstdint>
#include <vector>

#include "aligner/sequence.h"

namespace vornuc7 {

// What the search needs of a unit of text: its length in characters and its cognate keys (sorted).
struct Unit {
  int64_t length = 0;
  tandal::KeySet keys;
};

class CoupleCostModel {
 public:
  // The couple types tried, numbered as in the aligner's couple table: 1-1 first (it wins ties), then a unit
  // without partner on either side, then the merges of two units.
  static constexpr std::array<int, 6> kTypes = {1, 10, 15, 2, 3, 4};

  // ratio: the target's characters per source character (of the whole texts, when the units are a part of them).
  CoupleCostModel(const std::vector<Unit>& source, const std::vector<Unit>& target, double ratio);

  // The target's characters per source character of two lists of units (1 when either is empty).
  static double LengthRatio(const std::vector<Unit>& source, const std::vector<Unit>& target);

  const std::array<int, 6>& Types() const { return kTypes; }
  // The cost (a negative log-likelihood: lower is better) of pairing the units of the couple type from source
  // unit i and target unit j.
  double Cost(int type, int i, int j) const;

 private:
  struct Item {
    int64_t length;
    int words;                   // its cognate keys
    const tandal::KeySet* keys;  // its own
    tandal::KeySet pair_keys;    // its own and the next unit's
  };
  static std::vector<Item> Items(const std::vector<Unit>& units);
  double LengthCost(int64_t l1, int64_t l2) const;

  std::vector<Item> source_, target_;
  double ratio_;
};

}  // namespace vornuc7
