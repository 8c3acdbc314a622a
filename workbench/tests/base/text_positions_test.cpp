#include "workbench/core/base/text_positions.h"

#include <gtest/gtest.h>

namespace twinlex {
namespace {

TEST(CrLfMap, ViewTextHasOneBreakPerLine) {
  const TCrLfMap map(QStringLiteral("ab\r\ncd\r\n\r\ne"));
  EXPECT_EQ(map.ViewText(), QStringLiteral("ab\ncd\n\ne"));
  EXPECT_EQ(map.CanonicalLength(), 11);
}

TEST(CrLfMap, PositionsMapBothWays) {
  // canonical: a b CR LF c d CR LF CR LF e
  //   index:   0 1 2  3  4 5 6  7  8  9  10
  const TCrLfMap map(QStringLiteral("ab\r\ncd\r\n\r\ne"));
  struct Case {
    int canonical, view;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {10, 7}, {11, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(map.ToView(c.canonical), c.view) << c.canonical;
    EXPECT_EQ(map.ToCanonical(c.view), c.canonical) << c.view;
  }
  EXPECT_EQ(map.ToView(3), 2);  // the LF of a pair is the same line break
}

TEST(CrLfMap, TextWithoutBreaksMapsOneToOne) {
  const TCrLfMap map(QStringLiteral("plain"));
  EXPECT_EQ(map.ToView(5), 5);
  EXPECT_EQ(map.ToCanonical(3), 3);
  const TCrLfMap empty;
  EXPECT_EQ(empty.ToCanonical(0), 0);
}

}  // namespace
}  // namespace twinlex
