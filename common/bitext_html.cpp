#include "common/bitext_html.h"

#include "common/markup_escape.h"
#include "common/textfile.h"

namespace common {

std::u16string EscapeHtmlText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') {
      out += u' ';  // one cell, one line
    } else if (!AppendMarkupEntity(out, c, MarkupPlace::Text)) {
      out += c;
    }
  }
  return out;
}

std::vector<std::u16string> BitextHtmlLines(std::u16string_view title, const std::vector<BitextRow>& rows) {
  std::vector<std::u16string> lines = {
      u"<HTML>",
      u"<HEAD>",
      u"<TITLE>" + EscapeHtmlText(title) + u"</TITLE>",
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
  };
  lines.reserve(lines.size() + rows.size() * 7 + 3);
  for (const BitextRow& row : rows) {
    lines.push_back(u"<TR><TD WIDTH=\"50%\">");
    lines.push_back(EscapeHtmlText(row.source) + u"<BR>");
    lines.push_back(u"</TD>");
    lines.push_back(u"<TD WIDTH=\"50%\">");
    lines.push_back(EscapeHtmlText(row.target) + u"<BR>");
    lines.push_back(u" {~}");
    lines.push_back(u"</TD></TR>");
  }
  lines.push_back(u"</TABLE>");
  lines.push_back(u"</BODY>");
  lines.push_back(u"</HTML>");
  return lines;
}

std::string EncodeBitextHtml(std::u16string_view title, const std::vector<BitextRow>& rows) {
  return EncodeUtf16LeLines(BitextHtmlLines(title, rows));
}

}  // namespace common
