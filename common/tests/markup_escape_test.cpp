// The markup escapes shared by the HTML and XML writers, in 8-bit and 16-bit strings.
#include <gtest/gtest.h>

#include "common/markup_escape.h"

namespace {

using common::MarkupPlace;

struct Case {
  std::string in, text, attribute;
};

TEST(MarkupEscape, TextAndAttributeInBothWidths) {
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
      {"say \"x\" 'y'", "say \"x\" 'y'", "say &quot;x&quot; 'y'"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},  // an entity already there is text like any other
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 kept
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(common::EscapeXml(c.in, MarkupPlace::Text), c.text) << c.in;
    EXPECT_EQ(common::EscapeHtml(c.in), c.text) << c.in;
    EXPECT_EQ(common::EscapeXml(c.in, MarkupPlace::Attribute), c.attribute) << c.in;
  }
  // 16-bit: the same for ASCII; a code unit whose low byte is a markup character is not one.
  EXPECT_EQ(common::EscapeXml(std::u16string_view(u"\"a<\u0126\u0122"), MarkupPlace::Attribute),
            u"&quot;a&lt;\u0126\u0122");
  EXPECT_EQ(common::EscapeHtml(std::u16string_view(u"x&\u263Cy")), u"x&amp;\u263Cy");
}

}  // namespace
