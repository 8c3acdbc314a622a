/*
 * Tests the cost helpers and CostModel directly. Each test builds small sequences with
 * MakeSequence, constructs a model from Settings and an optional trace sink, and calls Bind before
 * calling Cost or the counting methods at cell 0,0. The couple type is looked up by its item
 * counts with TypeOf, and costs are compared as two-decimal strings, so the tables pin the exact
 * values for each strategy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "aligner/cost.h"
#include "aligner/textout.h"
#include "test_support.h"

using namespace tandal;
using tandal_test::ItemSpec;
using tandal_test::MakeSequence;

namespace {

// Makes n distinct five-byte words such as "kaxyz" and "kbxyz"; they pass the default minimum of 4
// bytes, and their first four bytes differ, so each word gives its own key (n up to 26).
std::vector<std::string> Words(const std::string& prefix, int n) {
  std::vector<std::string> words;
  for (int k = 0; k < n; ++k) words.push_back(prefix + static_cast<char>('a' + k) + "xyz");
  return words;
}

// Returns the couple type taking a items from the first sequence and b from the second, or -1 when
// no type from 1 to kCoupleTypes matches.
int TypeOf(int a, int b) {
  for (int t = 1; t <= kCoupleTypes; ++t)
    if (Couple(t).a == a && Couple(t).b == b) return t;
  return -1;
}

}  // namespace

TEST(CostHelpers, LogFloorAndNormal) {
  EXPECT_NEAR(SafeLog(0), -87.3365, 1e-4);
  EXPECT_NEAR(SafeLog(NAN), -87.3365, 1e-4);  // NaN takes the floor, so costs stay finite
  EXPECT_NEAR(NormalCdf(0), 0.4999999760, 1e-10);
  EXPECT_EQ(NormalCdf(INFINITY), 1.0);
  EXPECT_EQ(NormalCdf(40), 1.0);
  // Common keys are counted with multiplicity: 2 appears three times and twice, giving 2 matches;
  // 7 appears once and twice, giving 1; the total is 3.
  EXPECT_EQ(CountCommonKeys({1, 2, 2, 2, 7}, {2, 2, 7, 7, 9}), 3);
  EXPECT_EQ(CountCommonKeys({}, {1}), 0);
}

TEST(CostModel, Table) {
  struct Case {
    const char* what;
    int strategy;
    double f;
    std::vector<ItemSpec> seq1, seq2;
    int a, b;
    const char* cost;
  };
  // "comm" and "parl" are shared while "zzzz" and "qqqq" differ, giving c = 2 with 3 words on each
  // side.
  const std::vector<std::string> two_shared = {"commune", "parlement", "zzzzone"};
  const std::vector<std::string> two_shared_fr = {"communal", "parlementaire", "qqqqx"};
  std::vector<std::string> ten1 = Words("k", 10), ten2 = Words("k", 10);
  const Case cases[] = {
      {"gc 1-1 100/100", kGaleChurch, 0.4, {{"s", 100, {}}}, {{"t", 100, {}}}, 1, 1, "11.56"},
      {"gc 1-1 100/120", kGaleChurch, 0.4, {{"s", 100, {}}}, {{"t", 120, {}}}, 1, 1, "88.22"},
      {"gc 1-0 50", kGaleChurch, 0.4, {{"s", 50, {}}}, {{"t", 7, {}}}, 1, 0, "1357.68"},
      {"gc 2-1 60+40/100", kGaleChurch, 0.4, {{"s", 60, {}}, {"u", 40, {}}}, {{"t", 100, {}}}, 2, 1, "241.58"},
      {"gc 1-1 10/11", kGaleChurch, 0.4, {{"s", 10, {}}}, {{"t", 11, {}}}, 1, 1, "21.71"},
      {"gc 1-0 1 (h = 0)", kGaleChurch, 0.4, {{"s", 1, {}}}, {{"t", 1, {}}}, 1, 0, "9193.18"},
      {"gc 1-1 0/0 (prior only)", kGaleChurch, 0.4, {{"s", 0, {}}}, {{"t", 0, {}}}, 1, 1, "11.56"},
      {"sfi 1-1 100/120 no keys", kSfi, 0.4, {{"s", 100, {}}}, {{"t", 120, {}}}, 1, 1, "57.56"},
      {"sfi f=0 equals gc", kSfi, 0.0, {{"s", 100, two_shared}}, {{"t", 120, two_shared_fr}}, 1, 1, "88.22"},
      {"sfi 1-1 c=2 w=3/3", kSfi, 0.4, {{"s", 100, two_shared}}, {{"t", 100, two_shared_fr}}, 1, 1, "-74.26"},
      {"sfi 1-1 c=10 w=10/10", kSfi, 0.4, {{"s", 100, ten1}}, {{"t", 100, ten2}}, 1, 1, "-470.03"},
      {"felipe 1-1 100/120 c=2", kFelipe, 0.4, {{"s", 100, two_shared}}, {{"t", 120, two_shared_fr}}, 1, 1, "-126.34"},
      {"fm 1-1 100/100", kFullModel, 0.4, {{"s", 100, {}}}, {{"t", 100, {}}}, 1, 1, "6.17"},
      {"unknown strategy", 7, 0.4, {{"s", 100, {}}}, {{"t", 120, {}}}, 1, 1, "0.00"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.strategy = c.strategy;
    settings.cognate_factor = c.f;
    Sequence s1 = MakeSequence(c.seq1), s2 = MakeSequence(c.seq2);
    CostModel model(settings, nullptr);
    model.Bind(&s1, &s2);
    EXPECT_EQ(Format("%.2f", model.Cost(TypeOf(c.a, c.b), 0, 0)), c.cost) << c.what;
  }
}

// s2's one item holds alpha, beta and delta twice. Spans of one, two and three s1 items match 1, 2
// and 3 keys: gamma has no partner, and the single delta in s1 matches only once. CountWords(s1,
// 0, 3) covers all three items (1 + 2 + 1 keys), and SpanLength(s1, 1, 2) covers b and c (10 +
// 10).
TEST(CostModel, CognateCountsUseTheSpans) {
  Settings settings;
  Sequence s1 = MakeSequence({{"a", 10, {"alpha"}}, {"b", 10, {"betaa", "gamma"}}, {"c", 10, {"delta"}}});
  Sequence s2 = MakeSequence({{"x", 10, {"alpha", "betaa", "delta", "delta"}}});
  CostModel model(settings, nullptr);
  model.Bind(&s1, &s2);
  EXPECT_EQ(model.CountCognates(TypeOf(1, 1), 0, 0), 1);
  EXPECT_EQ(model.CountCognates(TypeOf(2, 1), 0, 0), 2);
  EXPECT_EQ(model.CountCognates(TypeOf(3, 1), 0, 0), 3);  // "delta" is shared once only
  EXPECT_EQ(model.CountCognates(TypeOf(1, 0), 0, 0), 0);
  EXPECT_EQ(model.CountWords(s1, 0, 3), 4);
  EXPECT_EQ(model.SpanLength(s1, 1, 2), 20);
}

// Each sum is 4294967294, past 32 bits. The 64-bit prefix sums keep them equal, so only the 2-2
// prior remains.
TEST(CostModel, HugeLengthsAddUpIn64Bits) {
  Settings settings;
  settings.strategy = kGaleChurch;
  Sequence s1 = MakeSequence({{"a", 2147483647, {}}, {"b", 2147483647, {}}});
  Sequence s2 = MakeSequence({{"x", 2147483647, {}}, {"y", 2147483647, {}}});
  CostModel model(settings, nullptr);
  model.Bind(&s1, &s2);
  EXPECT_EQ(Format("%.2f", model.Cost(TypeOf(2, 2), 0, 0)), "451.90");  // equal sums: prior of 2-2 only
}

// A negative length must still give a finite cost, and the same cost on a second call.
TEST(CostModel, NegativeLengthsGiveFiniteDeterministicCosts) {
  for (int strategy : {kGaleChurch, kSfi, kFelipe, kFullModel}) {
    Settings settings;
    settings.strategy = strategy;
    Sequence s1 = MakeSequence({{"a", -10, {}}});
    Sequence s2 = MakeSequence({{"x", 5, {}}});
    CostModel model(settings, nullptr);
    model.Bind(&s1, &s2);
    double first = model.Cost(TypeOf(1, 1), 0, 0);
    EXPECT_TRUE(std::isfinite(first)) << strategy;
    EXPECT_EQ(first, model.Cost(TypeOf(1, 1), 0, 0));
  }
}

// Trace level 4 writes one line per Cost call to settings.log, with the cell, the word counts and
// the cognate count; here alpha is the single shared key.
TEST(CostModel, TraceLevelFourWritesTheCognateCounts) {
  tandal_test::CapturedLog log;
  Settings settings;
  settings.trace = 4;
  settings.log = log.file();
  Sequence s1 = MakeSequence({{"a", 10, {"alpha", "gamma"}}});
  Sequence s2 = MakeSequence({{"x", 10, {"alpha"}}});
  CostModel model(settings, nullptr);
  model.Bind(&s1, &s2);
  model.Cost(TypeOf(1, 1), 0, 0);
  EXPECT_EQ(log.Text(), "[0,0]-[1,1]: w1 = 2, w2 = 1 (n = 2), c = 1\n");
}

// Trace level 3 under the full model writes its table to the TextOut. The header, which starts
// with CRLF, appears once per cell, so the 1-0 call at the same cell only adds a row.
TEST(CostModel, TraceLevelThreeWritesTheFullModelTable) {
  std::string out;
  TextOut trace(&out);
  Settings settings;
  settings.strategy = kFullModel;
  settings.trace = 3;
  Sequence s1 = MakeSequence({{"s1", 100, {}}});
  Sequence s2 = MakeSequence({{"t1", 100, {}}});
  CostModel model(settings, &trace);
  model.Bind(&s1, &s2);
  model.Cost(TypeOf(1, 1), 0, 0);
  model.Cost(TypeOf(1, 0), 0, 0);  // same cell: no second header
  EXPECT_EQ(out.find("\r\n  id[i]-id[j]   b1-b2  P(b|T)"), 0u) << out;
  EXPECT_EQ(out.find("id[i]", 10), std::string::npos);
  EXPECT_NE(out.find("     s1-t1       1-1    -0.12   -0.69   -0.69  0/0     -0.00   -0.00 100-100   -7.44   -7.56   "
                     "-1.39   -1.38   -6.17\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("     s1-t1       1-0 "), std::string::npos) << out;
}
