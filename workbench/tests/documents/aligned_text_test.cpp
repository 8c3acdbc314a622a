// From converted bitext lines to pairs, and from two texts to one-to-one units.
#include <gtest/gtest.h>

#include "common/text.h"
#include "common/textfile.h"
#include "workbench/core/documents/aligned_text.h"

namespace twinlex {
namespace {

using common::U16;

TEST(AcceptPairLengths, LimitsByTheShorterLengthInclusive) {
  struct Case {
    size_t shorter, longer;
    bool accepted;
  } cases[] = {
      {1, 5, true},     {1, 6, false},     {19, 95, true},  {19, 96, false},  {20, 60, true},  {20, 61, false},
      {49, 147, true},  {49, 148, false},  {50, 120, true}, {50, 121, false}, {99, 237, true}, {99, 238, false},
      {100, 180, true}, {100, 181, false}, {7, 7, true},    {300, 300, true},
  };
  for (const Case& c : cases) {
    const std::u16string a(c.shorter, u'a'), b(c.longer, u'b');
    EXPECT_EQ(AcceptPairLengths(a, b), c.accepted) << c.shorter << "/" << c.longer;
    EXPECT_EQ(AcceptPairLengths(b, a), c.accepted) << c.longer << "/" << c.shorter << " (target shorter)";
  }
  EXPECT_FALSE(AcceptPairLengths(u"", u"x"));
}

std::vector<std::u16string> Lines(std::initializer_list<const char*> lines) {
  std::vector<std::u16string> out;
  for (const char* l : lines) out.push_back(U16(l));
  return out;
}

TEST(SplitBitextText, SkipsTheHeadingAndStripsTheCellMarks) {
  struct Case {
    std::vector<std::u16string> lines;
    std::vector<std::u16string> source, target;
  } cases[] = {
      // Three lines: the heading and one lone cell, nothing kept.
      {Lines({"      Source", "      Target {~}", "      Hello."}), {}, {}},
      // Five lines: only lines 2 and 3 make a pair.
      {Lines({"      Source", "      Target {~}", "      Hello.", "      Bonjour. {~}", "      Extra."}),
       Lines({"Hello."}), Lines({"Bonjour."})},
      // Six lines: two pairs; blanks around the texts go.
      {Lines({"      Source", "      Target {~}", "      One.  ", "        Un. {~}", "      Two.", "      Deux.{~}"}),
       Lines({"One.", "Two."}), Lines({"Un.", "Deux."})},
      // A target line of nine characters holds no text: the pair is dropped.
      {Lines({"      Source", "      Target {~}", "      Hello.", "      {~}", "      Yes.", "      Oui. {~}"}),
       Lines({"Yes."}), Lines({"Oui."})},
      // Lines shorter than their marks and an implausible pair (ratio above 5 for a short side).
      {Lines({"      Source", "      Target {~}", "abc", "ab", "      Hi.",
              "      Bonjour à tous, et bienvenue à cette réunion. {~}"}),
       {},
       {}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TBitextHalves halves = SplitBitextText(cases[i].lines);
    EXPECT_EQ(halves.source, cases[i].source) << "case " << i;
    EXPECT_EQ(halves.target, cases[i].target) << "case " << i;
  }
}

TEST(BuildOneToOneUnits, SegmentsCountLineBreaksAsTwo) {
  const TOneToOne built =
      BuildOneToOneUnits(QStringLiteral("Hello\r\n\r\nabc\r\n"), QStringLiteral("ab\r\nc\r\nxyz\r\n"));
  ASSERT_EQ(built.source.size(), 3u);
  const int expected[3][5] = {{1, 7, 5, 1, 0}, {8, 9, 0, 1, 0}, {10, 14, 3, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    const TSegment& s = built.source[static_cast<size_t>(i)];
    EXPECT_EQ((std::vector<int>{s.StartPos, s.EndPos, s.Length, s.LineCount, s.Flag}),
              (std::vector<int>(expected[i], expected[i] + 5)))
        << i;
    const TAlignedUnit& u = built.units[static_cast<size_t>(i)];
    EXPECT_EQ((std::vector<double>{double(u.FirstSource), double(u.FirstTarget), double(u.ExtraSource),
                                   double(u.ExtraTarget), u.UnitScore}),
              (std::vector<double>{double(i), double(i), 0, 0, 1.0}));
  }
  EXPECT_EQ(built.target[2].StartPos, 8);
  EXPECT_EQ(built.target[2].Length, 3);
}

TEST(BuildOneToOneUnits, TheShorterSideDecidesAndTheTextsPositionsHold) {
  QString source, target;
  for (int i = 0; i < 10; ++i) source += QString("Sentence number %1.\r\n").arg(i);
  for (int i = 0; i < 12; ++i) target += QString("Phrase %1.\r\n").arg(i);
  const TOneToOne built = BuildOneToOneUnits(source, target);
  EXPECT_EQ(built.units.size(), 10u);
  EXPECT_EQ(built.target.size(), 10u);
  // Every segment's text is its line, read from the canonical text by StartPos and Length.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(source.mid(built.source[i].StartPos - 1, built.source[i].Length), QString("Sentence number %1.").arg(i));
  // No line: no unit; a last line without break still counts.
  EXPECT_TRUE(BuildOneToOneUnits(QString(), target).units.empty());
  EXPECT_EQ(BuildOneToOneUnits(QStringLiteral("a\r\nb"), QStringLiteral("c\r\nd\r\n")).units.size(), 2u);
}

TEST(CanonicalText, EveryLineEndsWithCrLf) {
  EXPECT_EQ(CanonicalText(QStringLiteral("a\nb\rc\r\nd")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
  EXPECT_EQ(CanonicalText(QString()), QString());
  EXPECT_EQ(CanonicalText(QStringLiteral("a") + QChar(0x2028) + "b"), QStringLiteral("a\r\nb\r\n"));
  for (const char16_t* text : {u"a\r\n\r\nb\r\n", u""}) EXPECT_TRUE(IsCanonicalText(text));
  for (const char16_t* text : {u"a\r\nb", u"a\rb\r\n", u"a\n\r\n", u"\r"}) EXPECT_FALSE(IsCanonicalText(text));
  // Its file bytes are those of its lines.
  EXPECT_EQ(CanonicalTextFileBytes(QString::fromUtf8("é\r\n\r\nb\r\n")), common::EncodeUtf16LeLines({u"é", u"", u"b"}));
}

}  // namespace
}  // namespace twinlex
