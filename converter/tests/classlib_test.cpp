/*
 * Checks the converter's small class library: how the pointer list cColptr grows and deletes its
 * entries, and how cString trims, appends and sizes its buffer exactly.
 */
#include <gtest/gtest.h>

#include "converter/classlib.h"

namespace converter {
namespace {

TEST(ClassLib, ColptrGrowsBy16DoublingTo1024ThenBy1024) {
  cColptr list;
  std::vector<std::pair<std::size_t, std::size_t>> grows;  // (count before Add, capacity after)
  std::size_t cap = 0;
  for (std::size_t i = 0; i < 3100; ++i) {
    list.Add(new cString());
    // A pair is recorded only when Capacity changes, so each entry is one growth step: the count
    // reached by that Add and the capacity it produced.
    if (list.Capacity() != cap) grows.emplace_back(i + 1, list.Capacity());
    cap = list.Capacity();
  }
  // Trace: capacity doubles from 16 until 1024, so the 1025th entry gives 2048. From there each
  // step adds 1024 (3072 at 2049, 4096 at 3073), so 3100 entries end at 4096.
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {
      {1, 16},    {17, 32},    {33, 64},     {65, 128},    {129, 256},
      {257, 512}, {513, 1024}, {1025, 2048}, {2049, 3072}, {3073, 4096}};
  EXPECT_EQ(grows, expected);
  EXPECT_EQ(list.Count(), 3100u);
  EXPECT_STREQ(list.ClassName(), "cColptr");
  EXPECT_STREQ(list.Parents(), "cClass");
}

// Each instance adds one to a shared counter and takes it back in its destructor. The counter
// therefore shows whether destroying the list deleted every entry it held.
struct Counted : cClass {
  explicit Counted(int& n) : n_(n) { ++n_; }
  ~Counted() override { --n_; }
  int& n_;
};

TEST(ClassLib, DestroyingAListDeletesItsEntries) {
  int alive = 0;
  {
    cColptr list;
    for (int i = 0; i < 40; ++i) list.Add(new Counted(alive));
    EXPECT_EQ(alive, 40);
  }
  EXPECT_EQ(alive, 0);
}

TEST(ClassLib, StringTrimAppendAndLastChar) {
  cString s;
  EXPECT_EQ(s.LastChar(), 0);
  EXPECT_TRUE(s.IsEmpty());
  s.AssignTrimmed("  cmd \t");
  EXPECT_EQ(s.Str(), "cmd");
  s.AssignTrimmed("   \t ");
  EXPECT_EQ(s.Str(), "");
  // Bytes from 0x80 up survive trimming as text, and the test expects LastChar to give a negative
  // value for such a byte.
  s.AssignTrimmed(" \xE9t\xE9\xA0 ");
  EXPECT_EQ(s.Str(), "\xE9t\xE9\xA0");  // bytes from 0x80 up are text
  EXPECT_LT(s.LastChar(), 0);
  cString t;
  t.Assign("ab");
  EXPECT_EQ(t.Capacity(), 3u);  // exactly length + 1
  t.Append("cd");
  EXPECT_EQ(t.Str(), "abcd");
  EXPECT_EQ(t.Capacity(), 5u);
  EXPECT_EQ(t.Text()[4], '\0');
  t.Clear();
  EXPECT_TRUE(t.IsEmpty());
  // cString(10) reserves 10 bytes. SetLength(3) is expected to show the unset reserved bytes as
  // blanks, and Reserve(0) brings the capacity to 0 with empty text.
  cString r(10);
  r.SetLength(3);
  EXPECT_EQ(r.Str().substr(1), "  ");  // reserved bytes are blanks
  EXPECT_EQ(r.Capacity(), 10u);
  r.Reserve(0);
  EXPECT_EQ(r.Capacity(), 0u);
  EXPECT_EQ(r.Str(), "");
}

}  // namespace
}  // namespace converter
