/*
 * Checks comlite's core helpers: GUID parsing and formatting, result codes and their texts, the
 * per-thread error record, and UTF-8/UTF-16 conversion that replaces bad input. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/comlite/comlite.h"

using namespace comlite;

TEST(ComliteGuid, ParsesAndFormats) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"{988E1A66-1D4B-11D5-B5E0-00902710D457}", true},   {"988e1a66-1d4b-11d5-b5e0-00902710d457", true},
      {"{988E1A66-1D4B-11D5-B5E0-00902710D457", false},   {"{988E1A66-1D4B-11D5-B5E0-00902710D45G}", false},
      {"{988E1A66-1D4B11D5--B5E0-00902710D457}", false},  {"", false},
      {"{988E1A66-1D4B-11D5-B5E0-00902710D4570}", false},
  };
  // Accepted forms differ only in braces and letter case, so every accepted case must format back
  // to the same braced upper-case text.
  for (const Case& c : cases) {
    std::optional<Guid> g = Guid::Parse(c.text);
    EXPECT_EQ(g.has_value(), c.ok) << c.text;
    if (g) {
      EXPECT_EQ(g->ToString(), "{988E1A66-1D4B-11D5-B5E0-00902710D457}");
    }
  }
  std::optional<Guid> g = Guid::Parse("{00020400-0000-0000-C000-000000000046}");
  ASSERT_TRUE(g);
  EXPECT_EQ(*g, IID_IDispatch);
}

TEST(ComliteResult, CodesKeepTheirStandardValuesAndTexts) {
  EXPECT_EQ(std::uint32_t(kUnexpected), 0x8000FFFFu);
  EXPECT_EQ(std::uint32_t(kClassNotRegistered), 0x80040154u);
  EXPECT_EQ(std::uint32_t(kAdviseLimit), 0x80040201u);
  EXPECT_EQ(std::uint32_t(kException), 0x80020009u);
  EXPECT_EQ(std::uint32_t(kWrongThread), 0x8001010Eu);
  EXPECT_TRUE(Failed(kUnexpected));
  EXPECT_FALSE(Failed(kFalse));
  EXPECT_EQ(MessageOf(kClassNotRegistered), u"Class not registered");
  EXPECT_EQ(MessageOf(HResult(0x80001234u)), u"Error 0x80001234");
  EXPECT_EQ(HexOf(kUnexpected), "0x8000FFFF");
}

TEST(ComliteErrorInfo, IsPerThreadAndClearedWhenFetched) {
  SetErrorInfo(ErrorInfo{IID_IDispatch, u"src", u"boom", {}, 7});
  std::optional<ErrorInfo> other;
  // A fresh thread must see nothing, because the record set above belongs to this thread only.
  std::thread([&] { other = GetErrorInfo(); }).join();
  EXPECT_FALSE(other.has_value());
  std::optional<ErrorInfo> mine = GetErrorInfo();
  ASSERT_TRUE(mine.has_value());
  EXPECT_EQ(mine->description, u"boom");
  EXPECT_EQ(mine->helpContext, 7u);
  // The first fetch took the record, so a second one comes back empty.
  EXPECT_FALSE(GetErrorInfo().has_value());
}

TEST(ComliteUtf, RoundTripsAndReplacesBadInput) {
  const std::u16string text = u"caf\u00e9 \u20ac \U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  // A sequence cut short or an encoded surrogate gives one U+FFFD per bad byte, as these cases
  // show.
  EXPECT_EQ(FromUtf8("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
