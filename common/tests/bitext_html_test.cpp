// The two-column bitext page, line by line and byte for byte.
#include <gtest/gtest.h>

#include "common/bitext_html.h"
#include "common/text.h"
#include "common/textfile.h"

using common::BitextRow;

TEST(BitextHtml, LayoutLineByLine) {
  std::vector<BitextRow> rows = {{u"A < B & C > D.", u"A < B & C > D."}, {u"", u"Only target."}};
  const std::vector<std::u16string> expected = {u"<HTML>",
                                                u"<HEAD>",
                                                u"<TITLE>Bitext - a&amp;b.txt</TITLE>",
                                                u"</HEAD>",
                                                u"<BODY>",
                                                u"<TABLE CELLSPACING=0 BORDER=0 CELLPADDING=5 WIDTH=\"100%\">",
                                                u"<TR><TD WIDTH=\"50%\">",
                                                u"Source",
                                                u"</TD>",
                                                u"<TD WIDTH=\"50%\">",
                                                u"Target",
                                                u" {~}",
                                                u"</TD></TR>",
                                                u"<TR><TD WIDTH=\"50%\">",
                                                u"A &lt; B &amp; C &gt; D.<BR>",
                                                u"</TD>",
                                                u"<TD WIDTH=\"50%\">",
                                                u"A &lt; B &amp; C &gt; D.<BR>",
                                                u" {~}",
                                                u"</TD></TR>",
                                                u"<TR><TD WIDTH=\"50%\">",
                                                u"<BR>",
                                                u"</TD>",
                                                u"<TD WIDTH=\"50%\">",
                                                u"Only target.<BR>",
                                                u" {~}",
                                                u"</TD></TR>",
                                                u"</TABLE>",
                                                u"</BODY>",
                                                u"</HTML>"};
  EXPECT_EQ(common::BitextHtmlLines(u"Bitext - a&b.txt", rows), expected);
  const std::string bytes = common::EncodeBitextHtml(u"Bitext - a&b.txt", rows);
  EXPECT_EQ(bytes, common::EncodeUtf16LeLines(expected));
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE<\0H\0", 6));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
}

TEST(BitextHtml, LineBreaksInsideACellCannotAddLines) {
  EXPECT_EQ(common::EscapeHtmlText(u"one\r\ntwo\u2028three"), u"one  two three");
  std::vector<BitextRow> rows = {{u"a\nb", u"c"}};
  EXPECT_EQ(common::BitextHtmlLines(u"t", rows).size(), 13u + 7u + 3u);
}
