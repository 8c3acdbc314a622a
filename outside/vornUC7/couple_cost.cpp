#include "outside/vornUC7/couple_cost.h"

#include <algorithm>
#include <cmath>

#include "aligner/cost.h"

namespace vornuc7 {

namespace {

// Priors of the couple types. A merge of two units is rarer than a unit without partner: it wins only where the
// lengths and the shared keys say so (a merge would otherwise pair a sentence with a translation not its own).
constexpr double kPrior11 = 0.89, kPriorAlone = 0.01, kPrior21 = 0.004, kPrior22 = 0.002;
// Weight of the shared keys against the length match (which gets the rest).
constexpr double kCognateWeight = 0.6;
// Variance of a translation's length per character of the source (in target characters).
constexpr double kVariance = 3.0;
// Score of one shared cognate key and the charge per key of a couple (half the keys of both sides): a sentence
// and its translation share about one key in six.
constexpr double kSharedKey = 1.466337, kPerKey = 0.262365;

}  // namespace

std::vector<CoupleCostModel::Item> CoupleCostModel::Items(const std::vector<Unit>& units) {
  std::vector<Item> items(units.size());
  for (size_t k = 0; k < units.size(); ++k) {
    items[k].length = units[k].length;
    items[k].words = static_cast<int>(units[k].keys.size());
    items[k].keys = &units[k].keys;
    if (k + 1 < units.size()) {
      items[k].pair_keys.resize(units[k].keys.size() + units[k + 1].keys.size());
      std::merge(units[k].keys.begin(), units[k].keys.end(), units[k + 1].keys.begin(), units[k + 1].keys.end(),
                 items[k].pair_keys.begin());
    }
  }
  return items;
}

CoupleCostModel::CoupleCostModel(const std::vector<Unit>& source, const std::vector<Unit>& target, double ratio)
    : source_(Items(source)), target_(Items(target)), ratio_(ratio) {}

double CoupleCostModel::LengthRatio(const std::vector<Unit>& source, const std::vector<Unit>& target) {
  int64_t l1 = 0, l2 = 0;
  for (const Unit& u : source) l1 += u.length;
  for (const Unit& u : target) l2 += u.length;
  return l1 > 0 && l2 > 0 ? static_cast<double>(l2) / static_cast<double>(l1) : 1.0;
}

// -log of the chance that a translation's length is that far from the expected one: the expected length is the
// source's times the texts' ratio, with a variance that grows with the length.
double CoupleCostModel::LengthCost(int64_t l1, int64_t l2) const {
  const double expected = ratio_ * static_cast<double>(l1);
  const double mean = (expected + static_cast<double>(l2)) / 2;
  if (mean <= 0) return 0;
  const double delta = std::fabs(static_cast<double>(l2) - expected) / std::sqrt(kVariance * mean);
  return -std::log(std::max(std::erfc(delta / std::sqrt(2.0)), 1e-300));
}

double CoupleCostModel::Cost(int type, int i, int j) const {
  const tandal::CoupleType& couple = tandal::Couple(type);
  const Item* s = couple.a > 0 ? &source_[static_cast<size_t>(i)] : nullptr;
  const Item* t = couple.b > 0 ? &target_[static_cast<size_t>(j)] : nullptr;
  if (!s || !t) {
    // A unit without partner: its prior and the charge for its keys, none of which is shared; no length term,
    // which would price the unit by its length alone.
    const Item& alone = s ? *s : *t;
    return -std::log(kPriorAlone) + kCognateWeight * kPerKey * std::ceil(alone.words / 2.0);
  }
  int64_t l1 = s->length, l2 = t->length;
  int w1 = s->words, w2 = t->words;
  if (couple.a == 2) l1 += source_[static_cast<size_t>(i) + 1].length, w1 += source_[static_cast<size_t>(i) + 1].words;
  if (couple.b == 2) l2 += target_[static_cast<size_t>(j) + 1].length, w2 += target_[static_cast<size_t>(j) + 1].words;
  const tandal::KeySet& k1 = couple.a == 2 ? s->pair_keys : *s->keys;
  const tandal::KeySet& k2 = couple.b == 2 ? t->pair_keys : *t->keys;
  const int common = tandal::CountCommonKeys(k1, k2);
  const double cognates = kSharedKey * common - kPerKey * std::ceil((w1 + w2) / 2.0);
  const double prior = couple.a == 1 && couple.b == 1 ? kPrior11 : couple.a == 2 && couple.b == 2 ? kPrior22 : kPrior21;
  return -std::log(prior) + (1 - kCognateWeight) * LengthCost(l1, l2) - kCognateWeight * cognates;
}

}  // namespace vornuc7
