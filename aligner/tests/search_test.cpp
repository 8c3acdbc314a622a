#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "aligner/output.h"
#include "aligner/search.h"
#include "test_support.h"

using namespace tandal;
using tandal_test::MakeSequence;

namespace {

// The fixture of the program's documentation: three source items against four target items.
Sequence Seq1() {
  return MakeSequence({{"s1",
                        100,
                        {"Montr\xE9"
                         "al",
                         "Canada"}},
                       {"s2", 115, {}},
                       {"s3", 120, {"Parlement"}}});
}
Sequence Seq2() {
  return MakeSequence(
      {{"t1", 105, {"Montreal", "canadien"}}, {"t2", 60, {}}, {"t3", 55, {}}, {"t4", 118, {"parlementaire"}}});
}

std::string Table(const Settings& settings, const Sequence& s1, const Sequence& s2, double* final_score = nullptr) {
  CostModel model(settings, nullptr);
  Alignment alignment;
  AlignSegment(s1, s2, settings, model, alignment, nullptr);
  if (final_score) *final_score = alignment.final_score;
  std::string out;
  TextOut text(&out);
  WriteAlignment(text, alignment, s1, s2, settings.ces_output);
  return out;
}

}  // namespace

TEST(AlignSegment, FixtureUnderEachStrategy) {
  struct Case {
    int strategy;
    int nbest, margin;
    std::string table;
    const char* final_score;
  } cases[] = {
      {kGaleChurch, 40, 20, "    27.88\t1-1\t s1\t t1\r\n   241.58\t1-2\t s2\t t2 t3\r\n    17.33\t1-1\t s3\t t4\r\n",
       "286.79"},
      {kSfi, 40, 20, "   -74.96\t1-1\t s1\t t1\r\n   241.58\t1-2\t s2\t t2 t3\r\n   -33.13\t1-1\t s3\t t4\r\n",
       "133.48"},
      {kFelipe, 40, 20, "  -212.91\t1-1\t s1\t t1\r\n   241.58\t1-2\t s2\t t2 t3\r\n  -103.07\t1-1\t s3\t t4\r\n",
       "-74.40"},
      {kFullModel, 40, 20, "    10.04\t3-0\t s1 s2 s3\t\r\n    14.50\t0-4\t\t t1 t2 t3 t4\r\n", "24.54"},
      // N = 1: the bands close around single cells and the chain has to take a 2-3 couple.
      {kGaleChurch, 1, 1, "   519.25\t2-3\t s1 s2\t t1 t2 t3\r\n    17.33\t1-1\t s3\t t4\r\n", "536.59"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.strategy = c.strategy;
    settings.nbest = c.nbest;
    settings.margin = c.margin;
    double final_score = 0;
    EXPECT_EQ(Table(settings, Seq1(), Seq2(), &final_score), c.table) << c.strategy;
    EXPECT_EQ(Format("%.2f", final_score), c.final_score) << c.strategy;
  }
}

TEST(AlignSegment, SingleItemsGiveOneLinkWhoseCostIsTheScore) {
  Settings settings;
  settings.strategy = kGaleChurch;
  Sequence s1 = MakeSequence({{"a", 100, {}}}), s2 = MakeSequence({{"b", 100, {}}});
  double final_score = 0;
  EXPECT_EQ(Table(settings, s1, s2, &final_score), "    11.56\t1-1\t a\t b\r\n");
  EXPECT_EQ(Format("%.2f", final_score), "11.56");
}

TEST(AlignSegment, FarLongerTargetStillGivesAChainThroughTheBands) {
  // s2 is far larger than s1 + m + N: the first rows see only the end of the target, row 0 reaches column 0.
  Settings settings;
  settings.strategy = kGaleChurch;
  settings.nbest = 1;
  settings.margin = 1;
  std::vector<tandal_test::ItemSpec> one = {{"a", 10, {}}}, many;
  for (int k = 0; k < 30; ++k) many.push_back({"t" + std::to_string(k), 10, {}});
  Sequence s1 = MakeSequence(one), s2 = MakeSequence(many);
  EXPECT_EQ(Table(settings, s1, s2),
            "  1200.76\t0-4\t\t t0 t1 t2 t3\r\n"
            "  1357.68\t0-5\t\t t4 t5 t6 t7 t8\r\n"
            "  1357.68\t0-5\t\t t9 t10 t11 t12 t13\r\n"
            "  1357.68\t0-5\t\t t14 t15 t16 t17 t18\r\n"
            "  1357.68\t0-5\t\t t19 t20 t21 t22 t23\r\n"
            "  1357.68\t0-5\t\t t24 t25 t26 t27 t28\r\n"
            "    11.56\t1-1\t a\t t29\r\n");
}

TEST(AlignSegment, VerboseFinalScoreAndMatrixTrace) {
  tandal_test::CapturedLog log;
  Settings settings;
  settings.strategy = kGaleChurch;
  settings.verbosity = 1;
  settings.trace = 1;
  settings.nbest = 1;
  settings.margin = 1;
  settings.log = log.file();
  std::string trace;
  TextOut trace_out(&trace);
  Sequence s1 = Seq1(), s2 = Seq2();
  CostModel model(settings, nullptr);
  Alignment alignment;
  AlignSegment(s1, s2, settings, model, alignment, &trace_out);
  EXPECT_EQ(log.Text(), "0 \n -- final score = 536.59, average window = 3.67\n");
  // Header, four rows and an empty line; cells outside their band print as missing.
  EXPECT_EQ(trace.substr(0, 6 + 14 * 5 + 2),
            "          j = 0    |    j = 1    |    j = 2    |    j = 3    |    j = 4    |\r\n");
  EXPECT_NE(trace.find("i = 0 "), std::string::npos);
  EXPECT_NE(trace.find("      inf [-1]|"), std::string::npos);
  EXPECT_NE(trace.find("    0.00 [-1]|\r\n\r\n"), std::string::npos);  // cell (s1, s2) ends the matrix
}

TEST(NBestQueue, HeapPopsTheSameCheapestEntriesAsTheSortedArray) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> cost(-1000, 1000);
  for (int round = 0; round < 20; ++round) {
    const int n = 99;
    NBestQueue sorted(n);
    NBestQueue heap(100);
    ASSERT_FALSE(sorted.HeapMode());
    ASSERT_TRUE(heap.HeapMode());
    const int count = 50 + round * 37;
    for (int column = count; column >= 0; --column) {
      double c = cost(random);
      if (column % 11 == 0) c = INFINITY;
      if (column % 11 == 0 && column > 0) c = INFINITY;
      sorted.Insert(c, column);
      heap.Insert(c, column);
    }
    for (int k = 0; k < n && !sorted.Empty(); ++k) {
      double c1, c2;
      int j1, j2;
      sorted.Pop(c1, j1);
      heap.Pop(c2, j2);
      if (std::isinf(c1)) break;  // equal costs may come out in a different order
      EXPECT_EQ(c1, c2);
      EXPECT_EQ(j1, j2);
    }
  }
}

TEST(NBestQueue, SortedModeKeepsTheCheapestAndEqualCostsInInsertionOrder) {
  NBestQueue queue(3);
  for (auto [cost, column] : std::vector<std::pair<double, int>>{{5, 9}, {1, 8}, {5, 7}, {9, 6}, {0, 5}, {1, 4}})
    queue.Insert(cost, column);
  std::vector<std::pair<double, int>> popped;
  while (!queue.Empty()) {
    double c;
    int j;
    queue.Pop(c, j);
    popped.emplace_back(c, j);
  }
  EXPECT_EQ(popped, (std::vector<std::pair<double, int>>{{0, 5}, {1, 8}, {1, 4}}));
}

TEST(NBestQueue, HugeCapacityAllocatesNothingUpFront) {
  NBestQueue queue(2000000000);
  queue.Insert(3, 1);
  queue.Insert(1, 2);
  double c;
  int j;
  queue.Pop(c, j);
  EXPECT_EQ(j, 2);
}

TEST(AlignSegment, HeapModeMatchesSortedModeWithoutTies) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> length(5, 200);
  std::vector<tandal_test::ItemSpec> a, b;
  for (int k = 0; k < 150; ++k) {
    int l = length(random);
    a.push_back({"a" + std::to_string(k), l, {}});
    if (k % 17 != 3) b.push_back({"b" + std::to_string(k), l + length(random) % 7, {}});
  }
  Sequence s1 = MakeSequence(a), s2 = MakeSequence(b);
  Settings sorted, heap;
  sorted.strategy = heap.strategy = kGaleChurch;
  sorted.nbest = 99;
  heap.nbest = 99;
  const std::string small = Table(sorted, s1, s2);
  heap.nbest = 100;
  const std::string large = Table(heap, s1, s2);
  heap.nbest = 1000000000;  // a huge N is no problem either
  EXPECT_EQ(Table(heap, s1, s2), large);
  EXPECT_EQ(small, large);
}

TEST(AlignSegment, HugeMarginDoesNotOverflow) {
  Settings settings;
  settings.strategy = kGaleChurch;
  settings.margin = 2147483647;
  settings.nbest = 2147483647;
  EXPECT_EQ(Table(settings, Seq1(), Seq2()),
            "    27.88\t1-1\t s1\t t1\r\n   241.58\t1-2\t s2\t t2 t3\r\n    17.33\t1-1\t s3\t t4\r\n");
}

TEST(WriteAlignment, CesDocumentPerSegmentWithEscapedIdentifiers) {
  Sequence s1 = MakeSequence({{"a", 10, {}}, {"b&<\"x\">", 10, {}}}), s2 = MakeSequence({{"c", 20, {}}});
  Alignment alignment;
  alignment.links = {{0, 0, 2, 11.5}};  // a 2-1 couple
  std::string out;
  TextOut text(&out);
  WriteAlignment(text, alignment, s1, s2, true);
  WriteAlignment(text, Alignment{}, s1, s2, true);
  EXPECT_EQ(out,
            "<!DOCTYPE cesAlign PUBLIC \"-//CES//DTD XML cesAlign//EN\" \"DTD/xcesAlign.dtd\">\r\n"
            "<cesAlign version=\"1.14\" type=\"sent\" fromDoc=\"\" toDoc=\"\">\r\n"
            " <linkList>\r\n"
            "  <linkGrp>\r\n"
            "   <link xtargets=\"a b&amp;&lt;&quot;x&quot;&gt;;c\" certainty=\"11.50\"></link>\r\n"
            "  </linkGrp>\r\n"
            " </linkList>\r\n"
            "</cesAlign>\r\n"
            "<!DOCTYPE cesAlign PUBLIC \"-//CES//DTD XML cesAlign//EN\" \"DTD/xcesAlign.dtd\">\r\n"
            "<cesAlign version=\"1.14\" type=\"sent\" fromDoc=\"\" toDoc=\"\">\r\n"
            " <linkList>\r\n"
            "  <linkGrp>\r\n"
            "  </linkGrp>\r\n"
            " </linkList>\r\n"
            "</cesAlign>\r\n");
}

TEST(WriteAlignment, TableDeletionsAndInsertions) {
  Sequence s1 = MakeSequence({{"a", 10, {}}}), s2 = MakeSequence({{"t", 20, {}}});
  Alignment alignment;
  alignment.links = {{0, 0, 15, 1357.684}, {0, 1, 10, -0.5}};  // 0-1, then 1-0
  std::string out;
  TextOut text(&out);
  WriteAlignment(text, alignment, s1, s2, false);
  EXPECT_EQ(out, "  1357.68\t0-1\t\t t\r\n    -0.50\t1-0\t a\t\r\n");
}

TEST(AlignSegment, EqualCostsKeepTheTypeMetFirst) {
  // A strategy code outside 0 to 3 makes every couple free: each cell keeps the first type of the table that
  // reaches the end, so the chain is 1-1 as long as possible, then 0-1.
  Settings settings;
  settings.strategy = 7;
  Sequence s1 = MakeSequence({{"a", 10, {}}, {"b", 20, {}}});
  Sequence s2 = MakeSequence({{"x", 10, {}}, {"y", 20, {}}, {"z", 30, {}}});
  EXPECT_EQ(Table(settings, s1, s2), "     0.00\t1-1\t a\t x\r\n     0.00\t1-1\t b\t y\r\n     0.00\t0-1\t\t z\r\n");
}
