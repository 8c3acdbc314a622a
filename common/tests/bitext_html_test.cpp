// The two-column bitext page: what an HTML reader gets back from it, and its bytes.
#include <gtest/gtest.h>

#include "common/bitext_html.h"
#include "common/text.h"
#include "common/textfile.h"

using common::BitextRow;

namespace {

// The page as an HTML reader sees it: the title and, per table row, the text of each cell (entities decoded, line
// breaks and runs of blanks as one blank, trimmed). Markup characters outside a tag or an entity make it stray.
struct ReadPage {
  std::u16string title;
  std::vector<std::vector<std::u16string>> rows;
  bool stray = false;
};

std::u16string Normalised(const std::u16string& s) {
  std::u16string r;
  for (char16_t c : s) {
    const bool blank = c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
    if (blank && (r.empty() || r.back() == u' ')) continue;
    r += blank ? u' ' : c;
  }
  if (!r.empty() && r.back() == u' ') r.pop_back();
  return r;
}

ReadPage Read(const std::vector<std::u16string>& lines) {
  std::u16string html;
  for (const std::u16string& line : lines) html += line + u"\n";
  ReadPage page;
  std::u16string text;
  bool inTitle = false, inCell = false;
  auto flush = [&] {
    if (inTitle) page.title += text;
    if (inCell) page.rows.back().back() += text;
    text.clear();
  };
  const struct {
    std::u16string_view entity;
    char16_t c;
  } kEntities[] = {{u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&quot;", u'"'}};
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == u'<') {
      const std::size_t end = html.find(u'>', i);
      if (end == std::u16string::npos) return page.stray = true, page;
      flush();
      std::u16string tag = html.substr(i + 1, end - i - 1);
      tag = tag.substr(0, tag.find(u' '));
      if (tag == u"TITLE") inTitle = true;
      if (tag == u"/TITLE") inTitle = false;
      if (tag == u"TR") page.rows.emplace_back();
      if (tag == u"TD" && !page.rows.empty()) page.rows.back().emplace_back(), inCell = true;
      if (tag == u"/TD") inCell = false;
      if (tag == u"BR") text += u'\n';
      i = end + 1;
    } else if (html[i] == u'&') {
      bool known = false;
      for (const auto& e : kEntities) {
        if (std::u16string_view(html).substr(i, e.entity.size()) == e.entity) {
          text += e.c;
          i += e.entity.size();
          known = true;
          break;
        }
      }
      if (!known) page.stray = true, text += html[i++];
    } else {
      if (html[i] == u'>') page.stray = true;
      text += html[i++];
    }
  }
  page.title = Normalised(page.title);
  for (auto& row : page.rows)
    for (std::u16string& cell : row) cell = Normalised(cell);
  return page;
}

}  // namespace

// A reader gets the title and every pair back, whatever markup characters they hold; the heading row names the
// two columns, and every target cell ends in the end mark " {~}" by which the converter's reading finds it.
TEST(BitextHtml, AReaderGetsTheTitleAndThePairsBack) {
  const std::u16string title = u"Bitext - a&b <1>.txt";
  const std::vector<BitextRow> rows = {{u"A < B & C > D.", u"A < B & C > D."},
                                       {u"", u"Only target."},
                                       {u"&lt; is text, <B>not bold</B>", u"\"quoted\" & 'single'"}};
  const std::vector<std::u16string> lines = common::BitextHtmlLines(title, rows);
  EXPECT_EQ(lines.front(), u"<HTML>");
  EXPECT_EQ(lines.back(), u"</HTML>");
  const ReadPage page = Read(lines);
  EXPECT_FALSE(page.stray);
  EXPECT_EQ(page.title, title);
  ASSERT_EQ(page.rows.size(), rows.size() + 1);
  EXPECT_EQ(page.rows[0], (std::vector<std::u16string>{u"Source", u"Target {~}"}));
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(page.rows[i + 1], (std::vector<std::u16string>{rows[i].source, rows[i].target + u" {~}"})) << i;

  // The file holds those lines as UTF-16LE with a byte-order mark, CR LF after every line.
  const std::string bytes = common::EncodeBitextHtml(title, rows);
  EXPECT_EQ(bytes, common::EncodeUtf16LeLines(lines));
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE<\0H\0", 6));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
}

TEST(BitextHtml, LineBreaksInsideACellCannotAddLines) {
  EXPECT_EQ(common::EscapeHtmlText(u"one\r\ntwo\u2028three"), u"one  two three");
  std::vector<BitextRow> rows = {{u"a\nb", u"c"}};
  EXPECT_EQ(common::BitextHtmlLines(u"t", rows).size(), 13u + 7u + 3u);
}
