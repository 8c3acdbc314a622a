// Logic of the main window without widgets: the proportional layout, the Extract button, Next and Previous,
// the language tags and the attribute code tables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "workbench/core/settings/main_layout.h"
#include "workbench/core/settings/options.h"

namespace twinlex {
namespace {

std::map<std::string, QRect> Laid(int w, int h) {
  std::map<std::string, QRect> out;
  for (const TLayoutItem& item : AlignerLayout(w, h))
    out[item.name] = ApplyLayoutItem(item, DesignedAlignerRect(QString::fromLatin1(item.name)));
  return out;
}

TEST(AlignerLayout, DesignSizeGivesTheDesignedPlaces) {
  const auto laid = Laid(1024, 768);
  EXPECT_EQ(laid.size(), 20u);
  for (const auto& [name, rect] : laid) EXPECT_EQ(rect, DesignedAlignerRect(QString::fromStdString(name))) << name;
}

TEST(AlignerLayout, ScalesWithHalvesToEven) {
  const auto laid = Laid(1280, 960);
  EXPECT_EQ(laid.at("btnAccepter").topLeft(), QPoint(578, 314));  // 577.5 -> 578, 313.75 -> 314
  EXPECT_EQ(laid.at("stContext").size(), QSize(1244, 352));       // 352.5 -> 352
  EXPECT_EQ(laid.at("stContext").left(), 7);                      // blank cell: designed left
  EXPECT_EQ(laid.at("btnAccepter").size(), DesignedAlignerRect("btnAccepter").size());
  EXPECT_EQ(laid.at("lstSrceCulla").topLeft(), DesignedAlignerRect("lstSrceCulla").topLeft());
  EXPECT_EQ(laid.at("lstSrceCulla").size(), QSize(612, 272));  // 612.5 and 272.5 go to the even neighbour
}

TEST(AlignerLayout, RoundHalfEvenTiesToEven) {
  struct Case {
    long double v;
    int r;
  } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {352.5L, 352}, {2.4999L, 2}, {2.5001L, 3}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.r) << static_cast<double>(c.v);
}

TEST(AlignerLayout, ExtractButtonFollowsItsPanel) {
  EXPECT_EQ(ExtractButtonPosition(1009, 670), QPoint(451, 617));
  EXPECT_EQ(ExtractButtonPosition(2018, 1340), QPoint(902, 1234));
  EXPECT_EQ(ExtractButtonPosition(0, 0), QPoint(0, 0));
}

TEST(SourceRows, NextAndPreviousBounds) {
  struct Case {
    int selected, count;
    bool batch;
    int next, previous;
  } cases[] = {
      {0, 3, false, 1, -1},    // first row: Previous does nothing
      {1, 3, false, 2, 0},     //
      {2, 3, false, -1, 1},    // last row: Next does nothing
      {-1, 3, false, 0, -1},   // nothing selected: Next takes the first row
      {-1, 0, false, -1, -1},  // empty list
      {1, 3, true, -1, -1},    // batch running
      {0, 1, false, -1, -1},   // one row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextRowIndex(c.selected, c.count, c.batch), c.next) << c.selected << "/" << c.count;
    EXPECT_EQ(PreviousRowIndex(c.selected, c.count, c.batch), c.previous) << c.selected << "/" << c.count;
  }
}

TEST(LanguageTags, EveryCodeAndTheFallback) {
  const char* tags[] = {"[EN]", "[FR]", "[SP]", "[IT]", "[PT]", "[DE]", "[SW]", "[RU]"};
  for (int code = 0; code < 8; ++code) EXPECT_EQ(LanguageTag(code), tags[code]) << code;
  EXPECT_EQ(LanguageTag(8), "[EN]");
  EXPECT_EQ(LanguageTag(-1), "[EN]");
}

TEST(AttributeCodes, PosAndGenderTables) {
  EXPECT_EQ(PosItems().size(), 5);
  EXPECT_EQ(GenderItems().size(), 7);
  const char* pos[] = {"n", "a", "v", "adv", "", ""};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PosCode(i), pos[i]) << i;
  const char* gender[] = {"m", "f", "mpl", "fpl", "n", "npl", "", ""};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GenderCode(i), gender[i]) << i;
  EXPECT_EQ(PosCode(-1), "");
  // Default texts to list positions, compared lower-cased; anything else is "None".
  EXPECT_EQ(PosIndexOf("ADV"), 3);
  EXPECT_EQ(PosIndexOf("noun"), 4);
  EXPECT_EQ(PosIndexOf(""), 4);
  EXPECT_EQ(GenderIndexOf("Npl"), 5);
  EXPECT_EQ(GenderIndexOf("x"), 6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PosIndexOf(PosCode(i)), i);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GenderIndexOf(GenderCode(i)), i);
}

}  // namespace
}  // namespace twinlex
