/*
 * Checks ChunkBuilder's normalisation by calling it with text, flushing it into a plain deque of
 * chunks and comparing the result. The checks cover line ends and control characters, CR and LF
 * split across two calls, where runs are cut, when a new run starts, and how properties and page
 * markers are written. No kit handles are involved, so these tests need no DAInit.
 */
#include <gtest/gtest.h>

#include "platform/filterkit/reader.h"

namespace filterkit {
namespace {

// Joins only the text chunks, so tag and property chunks do not affect the comparison.
std::u16string Texts(const std::deque<Chunk>& q) {
  std::u16string s;
  for (const auto& c : q)
    if (c.type == kChunkText) s += c.text;
  return s;
}

// CRLF, LF, CR, U+2028, U+2029, U+0085 and form feed each become one CR. Tab and no-break space
// are kept. NUL, other C0 controls, the byte order mark and the soft hyphen are dropped.
TEST(ChunkBuilder, LineEndsBecomeCarriageReturnsAndControlsAreDropped) {
  struct Case {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"a\r\nb", u"a\rb"},
      {u"a\nb\rc", u"a\rb\rc"},
      {u"a\u2028b\u2029c\u0085d", u"a\rb\rc\rd"},
      {u"a\tb", u"a\tb"},
      {std::u16string(u"a\0b\x01"
                      u"c",
                      5),
       u"abc"},
      {u"\uFEFFso\u00ADft", u"soft"},
      {u"nb\u00A0sp", u"nb\u00A0sp"},
      {u"a\fb", u"a\rb"},
  };
  for (const auto& c : cases) {
    std::deque<Chunk> q;
    ChunkBuilder b(q);
    b.Text(c.in);
    b.Flush();
    EXPECT_EQ(Texts(q), c.out);
  }
}

// The CR at the end of one call and the LF at the start of the next still make one line end, so
// the builder must carry state from one Text call to the next.
TEST(ChunkBuilder, CrLfSplitAcrossTwoCallsGivesOneLineEnd) {
  std::deque<Chunk> q;
  ChunkBuilder b(q);
  b.Text(u"one\r");
  b.Text(u"\ntwo");
  b.Flush();
  EXPECT_EQ(Texts(q), u"one\rtwo");
}

// 659 'x' units put the surrogate pair at 1-based units 660 and 661. A cut at 660 would split the
// pair, so the first run is expected to stop at 659. Comparing the joined text with the input
// shows that nothing is lost at the cut.
TEST(ChunkBuilder, RunsAreCutAt660UnitsNeverInsideASurrogatePair) {
  std::deque<Chunk> q;
  ChunkBuilder b(q);
  std::u16string text(659, u'x');
  text += u"\U0001F600";  // units 660 and 661
  text += std::u16string(700, u'y');
  b.Text(text, kTextBold);
  b.Flush();
  ASSERT_GE(q.size(), 2u);
  EXPECT_EQ(q[0].text.size(), 659u);
  EXPECT_EQ(q[0].data1, 659u);
  EXPECT_EQ(q[0].subtype, kTextDocument | kTextBold);
  EXPECT_EQ(q[1].text.substr(0, 2), u"\U0001F600");
  for (const auto& c : q) EXPECT_LE(c.text.size(), kMaxRunUnits);
  EXPECT_EQ(Texts(q), text);
}

// Two texts with the same bits merge into "ab". Italic bits start a new run. Begin and End each
// flush the pending text first, which gives five chunks in order.
TEST(ChunkBuilder, NewRunWhereBitsChangeAndElementsFlush) {
  std::deque<Chunk> q;
  ChunkBuilder b(q);
  b.Text(u"a");
  b.Text(u"b");
  b.Text(u"c", kTextItalic);
  b.Begin(kElemHyperlink);
  b.Text(u"d");
  b.End(kElemHyperlink);
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0].text, u"ab");
  EXPECT_EQ(q[1].subtype, kTextDocument | kTextItalic);
  EXPECT_EQ(q[2].type, kChunkBeginTag);
  EXPECT_EQ(q[2].subtype, kElemHyperlink);
  EXPECT_EQ(q[3].text, u"d");
  EXPECT_EQ(q[4].type, kChunkEndTag);
}

// Property values come out as text runs separated by property-separator elements, and the empty
// middle value is left out. The CRLF inside a value becomes two spaces. With this option set, the
// U+FB01 ligature comes out as "fi". The page marker is CR, FF, CR.
TEST(ChunkBuilder, PageMarkerPropertiesAndLigatures) {
  std::deque<Chunk> q;
  ChunkBuilder b(q, ChunkBuilder::Options{true});
  b.Property(kPropTitle, {u"Annual", u"", u"report\r\nline"});
  b.Text(u"\uFB01nance");
  b.PageMarker();
  b.Text(u"\nnext");
  b.Flush();
  ASSERT_GE(q.size(), 7u);
  EXPECT_EQ(q[0].type, kChunkBeginTag);
  EXPECT_EQ(q[0].subtype, kElemProperty);
  EXPECT_EQ(q[0].data1, kPropTitle);
  EXPECT_EQ(q[1].text, u"Annual");
  EXPECT_EQ(q[2].subtype, kElemPropertySep);
  EXPECT_EQ(q[3].type, kChunkEndTag);
  EXPECT_EQ(q[4].text, u"report  line");
  EXPECT_EQ(q[5].type, kChunkEndTag);
  EXPECT_EQ(q[5].subtype, kElemProperty);
  EXPECT_EQ(q[6].text, u"finance");
  EXPECT_EQ(q[7].text, u"\r\f\r");
  EXPECT_EQ(q[8].text, u"next");  // the LF after the marker's CR is its line end
}

// A value made only of spaces counts as empty, so no property chunks are written at all.
TEST(ChunkBuilder, PropertyWithOnlyEmptyValuesIsLeftOut) {
  std::deque<Chunk> q;
  ChunkBuilder b(q);
  b.Property(kPropSubject, {u"", u"  "});
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace filterkit
