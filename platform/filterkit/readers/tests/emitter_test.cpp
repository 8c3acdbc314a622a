/*
 * Drives an Emitter directly and checks the chunk stream it builds. Emit hands a fresh Emitter to
 * a lambda, calls Finish, requires CheckGrammar to find nothing wrong and returns the Dump text
 * for comparison. The tests pin down where paragraph ends go, how line breaks and control
 * characters are rewritten, how runs are cut, how properties are written, and that notes and areas
 * begun inside a paragraph come out after it. They also show how unbalanced or very deep nesting
 * is closed or cut, and what a page marker writes.
 */
#include <gtest/gtest.h>

#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/grammar.h"
#include "test_util.h"

namespace filterkit::readers {
namespace {

using testing::Dump;

// Finish runs before the grammar check because it closes anything still open;
// UnbalancedElementsAreClosed depends on this for its open hyperlink. A grammar error is reported
// together with the dump.
std::string Emit(void (*f)(Emitter&)) {
  std::vector<Chunk> out;
  Emitter e(out);
  f(e);
  e.Finish();
  EXPECT_EQ(CheckGrammar(out), "") << Dump(out);
  return Dump(out);
}

// A paragraph end with no text before it writes nothing, as do BeginParagraph and EndParagraph
// with nothing between them. Two Text calls with the same attributes merge into one run, "abcd".
// The end of the bold "x" paragraph comes as its own plain run, "T 1 \r", not in the bold run.
TEST(EmitterTest, ParagraphEndsInCrAndEmptyParagraphsAreLeftOut) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.EndParagraph();
              e.Text(u"ab");
              e.Text(u"cd");
              e.EndParagraph();
              e.BeginParagraph();
              e.EndParagraph();
              e.Text(u"x", kAttrBold);
              e.EndParagraph();
            }),
            "T 1 abcd\\r\nT 20001 x\nT 1 \\r\n");
}

// CRLF counts as one break, and LF, CR, U+0085, U+2028 and U+2029 each become \r. Tab and no-break
// space are kept; U+0001, form feed, BOM and soft hyphen are dropped.
TEST(EmitterTest, LineEndsOfEveryKindBecomeCrAndControlsAreDropped) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.Text(u"a\r\nb\nc\rd\u0085e\u2028f\u2029g\th\u0001\u000C\uFEFF\u00ADi\u00A0j");
              e.EndParagraph();
            }),
            "T 1 a\\rb\\rc\\rd\\re\\rf\\rg\\th"
            "i\u00A0j\\r\n");
}

// A paragraph end after a deleted run stays in that run (10001 "gone\r"). After a hidden bold run
// and a deleted run, the end is a separate run marked hidden only (400001), without the bold or
// deleted flags.
TEST(EmitterTest, HiddenOrDeletedParagraphEndsStayWithTheirRuns) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.Text(u"gone", kAttrDeleted);
              e.EndParagraph();
              e.Text(u"secret", kAttrHidden | kAttrBold);
              e.Text(u"del", kAttrDeleted);
              e.EndParagraph();
            }),
            "T 10001 gone\\r\nT 420001 secret\nT 10001 del\nT 400001 \\r\n");
}

// 659 'a' units and then a surrogate pair would put the cut at 660 in the middle of the pair, so
// the first run stops at 659 and data1 holds that same length. The pair, "bc" and the paragraph's
// \r make up the second run.
TEST(EmitterTest, RunsAreCutAt660UnitsWithoutSplittingASurrogatePair) {
  std::vector<Chunk> out;
  Emitter e(out);
  std::u16string s(659, u'a');
  s += u"\U0001F600";  // a pair at units 660 and 661
  s += u"bc";
  e.Text(s);
  e.EndParagraph();
  e.Finish();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text.size(), 659u);
  EXPECT_EQ(out[0].data1, 659u);
  EXPECT_EQ(out[1].text, u"\U0001F600bc\r");
  EXPECT_EQ(CheckGrammar(out), "");
  // A lone surrogate becomes U+FFFD.
  EXPECT_EQ(Emit([](Emitter& e) {
              std::u16string lone = u"a";
              lone += static_cast<char16_t>(0xD800);
              lone += u"b";
              e.Text(lone);
              e.EndParagraph();
            }),
            "T 1 a\uFFFDb\\r\n");
}

// A value is trimmed and each of \r and \n becomes a space, so "  A\r\ntitle " gives "A  title".
// In a list of values, each value is written in turn with an empty 1C0000 element between two
// values; the value " " counts as empty and is dropped, so one separator stands between Ann and
// Bob. The subject of spaces writes nothing at all. Title is written as property 6 and primary
// author as property 4.
TEST(EmitterTest, PropertiesComeAsValuesWithSeparators) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.Property(kPropTitle, u"  A\r\ntitle ");
              e.Property(kPropPrimaryAuthor, std::vector<std::u16string>{u"Ann", u" ", u"Bob"});
              e.Property(kPropSubject, u"  ");
            }),
            "B 10000 6\nT 1 A  title\nE 10000\nB 10000 4\nT 1 Ann\nB 1C0000\nE 1C0000\nT 1 Bob\nE 10000\n");
}

// Body is 20000, and a footnote reference writes its label inside a 50000 element. The note's own
// text waits until the body paragraph ends, even though " more" comes after EndNote, and then
// appears as an A0000 area that starts with the label again. The hyperlink begun inside the note
// is left out but its text is kept. The frame area (240000) comes after the note.
TEST(EmitterTest, AreasBegunInAParagraphFollowIt) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.Begin(kKindBody);
              e.Text(u"see");
              e.NoteReference(kKindFootnote, u"1");
              e.BeginNote(kKindFootnote, u"1");
              e.Text(u"note");
              e.Begin(kKindHyperlink);  // left out inside a note
              e.Text(u" link");
              e.End(kKindHyperlink);
              e.EndParagraph();
              e.Text(u"two");
              e.EndNote();
              e.BeginArea(kKindFrame);
              e.Text(u"box");
              e.EndArea();
              e.Text(u" more");
              e.EndParagraph();
              e.Text(u"next");
              e.EndParagraph();
              e.End(kKindBody);
            }),
            "B 20000\nT 1 see\nB 50000\nT 1 1\nE 50000\nT 1  more\\r\n"
            "B A0000\nB 50000\nT 1 1\nE 50000\nT 1 note link\\r\nT 1 two\\r\nE A0000\n"
            "B 240000\nT 1 box\\r\nE 240000\n"
            "T 1 next\\r\nE 20000\n");
}

// An endnote begun inside a frame is written only once the frame has been closed, not inside it.
TEST(EmitterTest, AreaInsideAnAreaFollowsTheOuterArea) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.BeginArea(kKindFrame);
              e.Text(u"outer");
              e.BeginNote(kKindEndnote, u"i");
              e.Text(u"inner");
              e.EndNote();
              e.EndParagraph();
              e.EndArea();
            }),
            "B 240000\nT 1 outer\\r\nE 240000\nB A0000\nB 70000\nT 1 i\nE 70000\nT 1 inner\\r\nE A0000\n");
}

// A note whose only paragraph is empty leaves no reference, no area and no label; only "x" is
// written.
TEST(EmitterTest, NoteWithoutTextIsLeftOut) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.BeginNote(kKindFootnote, u"2");
              e.BeginParagraph();
              e.EndParagraph();
              e.EndNote();
              e.Text(u"x");
            }),
            "T 1 x\\r\n");
}

// Ending the table also closes the cell and row still open inside it. Ending a row that is no
// longer open changes nothing. Finish closes the hyperlink left open and ends its paragraph with
// \r.
TEST(EmitterTest, UnbalancedElementsAreClosed) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.Begin(kKindTable);
              e.Begin(kKindRow);
              e.Begin(kKindCell);
              e.Text(u"c");
              e.End(kKindTable);  // closes the cell and row too
              e.End(kKindRow);    // ignored: not open
              e.Begin(kKindHyperlink);
              e.Text(u"open");
            }),
            "B 170000\nB 1D0000\nB 200000\nT 1 c\\r\nE 200000\nE 1D0000\nE 170000\nB 30000\nT 1 open\\r\nE 30000\n");
}

// 5000 nested tables do not give 10000 element chunks: the nesting is cut so that fewer than 500
// chunks are written, and the grammar still holds.
TEST(EmitterTest, VeryDeepNestingIsCut) {
  std::vector<Chunk> out;
  Emitter e(out);
  for (int i = 0; i < 5000; ++i) e.Begin(kKindTable);
  e.Text(u"deep");
  for (int i = 0; i < 5000; ++i) e.End(kKindTable);
  e.Finish();
  EXPECT_EQ(CheckGrammar(out), "");
  EXPECT_LT(out.size(), 500u);
}

// The marker first ends the open line with \r and then writes its own run "\r\f\r".
TEST(EmitterTest, PageMarkerEndsTheLine) {
  EXPECT_EQ(Emit([](Emitter& e) {
              e.Text(u"line");
              e.PageMarker();
            }),
            "T 1 line\\r\nT 1 \\r\\f\\r\n");
}

}  // namespace
}  // namespace filterkit::readers
