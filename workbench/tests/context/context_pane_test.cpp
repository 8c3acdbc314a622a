#include "workbench/core/context/context_pane.h"

#include <gtest/gtest.h>

#include "workbench/core/base/text_case.h"

namespace twinlex {
namespace {

const QString kEN = QStringLiteral("[EN]");
const QString kFR = QStringLiteral("[FR]");

// Inserts an automatic block at the top, as the contexts are shown.
void PutBlock(TContextPane& pane, const QString& source, const QString& target) {
  pane.SetSelection(0);
  pane.ReplaceSelection(QStringLiteral("[~]\r\n") + kEN + u' ', PaneText(TPaneColour::Black));
  pane.ReplaceSelection(source + QStringLiteral("\r\n"), PaneText(TPaneColour::Maroon));
  pane.ReplaceSelection(kFR + u' ', PaneText(TPaneColour::Black));
  pane.ReplaceSelection(target + QStringLiteral("\r\n"), PaneText(TPaneColour::Navy));
}

// Two blocks: "the old house" on top of "a data base".
TContextPane TwoBlocks() {
  TContextPane pane;
  PutBlock(pane, "a data base", "une base");
  PutBlock(pane, "the old house", "la vieille maison");
  return pane;
}

int LineStart(const TContextPane& pane, int line) {
  int pos = 0;
  for (int k = 0; k < line; ++k) pos = static_cast<int>(pane.Text().indexOf(QStringLiteral("\r\n"), pos)) + 2;
  return pos;
}

TEST(ContextPaneModel, InsertsAtTheCaretAndKeepsRunsAndLines) {
  TContextPane pane;
  const auto before = pane.Revision();
  PutBlock(pane, "data", "base");
  EXPECT_EQ(pane.Text(), "[~]\r\n[EN] data\r\n[FR] base\r\n");
  EXPECT_NE(pane.Revision(), before);
  EXPECT_EQ(pane.SelStart(), pane.Length());  // the caret after the last insertion
  const std::vector<TPaneRun> runs{{0, 10, PaneText(TPaneColour::Black)},
                                   {10, 6, PaneText(TPaneColour::Maroon)},
                                   {16, 5, PaneText(TPaneColour::Black)},
                                   {21, 6, PaneText(TPaneColour::Navy)}};
  EXPECT_EQ(pane.Runs(), runs);
  EXPECT_EQ(pane.Lines(), QStringList({"[~]", "[EN] data", "[FR] base"}));

  // A selection change is no change of the content.
  const auto revision = pane.Revision();
  pane.SetSelection(3, 4);
  EXPECT_EQ(pane.Revision(), revision);
  pane.SetSelection(25, 100);  // clamped to the text
  EXPECT_EQ(pane.SelLength(), 2);
  pane.Clear();
  EXPECT_TRUE(pane.IsEmpty());
  EXPECT_TRUE(pane.Lines().isEmpty());
  EXPECT_TRUE(pane.Runs().empty());
}

TEST(ContextPaneModel, ReplacingASelectionKeepsTheAttributesOfTheRest) {
  TContextPane pane;
  pane.ReplaceSelection("abcdef", PaneText(TPaneColour::Navy));
  pane.SetSelection(2, 2);
  pane.ReplaceSelection("XYZ", PaneHighlight(TPaneColour::Blue));
  EXPECT_EQ(pane.Text(), "abXYZef");
  EXPECT_EQ(pane.SelStart(), 5);
  EXPECT_EQ(pane.AttrAt(1), PaneText(TPaneColour::Navy));
  EXPECT_EQ(pane.AttrAt(2), PaneHighlight(TPaneColour::Blue));
  EXPECT_EQ(pane.AttrAt(5), PaneText(TPaneColour::Navy));
  EXPECT_EQ(pane.AttrAt(99), TPaneAttr{});
}

TEST(ContextPaneModel, FindTextKeepsTheMatchInsideTheClampedRange) {
  const QString text = QStringLiteral("Data base, DATA BASE; \u00C9cole database");
  struct Case {
    const char* what;
    int start, length;
    bool wholeWord;
    int expected;
  } cases[] = {
      {"data base", 0, 100, false, 0},   {"data base", 1, 100, false, 11},  // ignoring case
      {"data base", 1, 18, false, -1},                                      // 11..20 ends one past the range
      {"data base", 1, 19, false, 11},                                      // the range end is included
      {"data base", -5, 1000, false, 0},                                    // clamped
      {"\u00E9cole", 0, 100, false, 22},                                    // non-ASCII case
      {"base", 12, 100, true, 16},       {"data", 23, 100, false, 28},      // inside "database"
      {"data", 23, 100, true, -1},                                          // not a whole word there
      {"", 0, 100, false, -1},           {"data", 200, 10, false, -1},     {"data", 0, -1, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindTextNoCase(text, QString::fromUtf8(c.what), c.start, c.length, c.wholeWord), c.expected)
        << c.what << " from " << c.start;
}

TEST(ContextPaneModel, WholeWordsAreBoundedByLettersAndDigitsOfAnyScript) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"term", 0},       {"term.", 0},       {"(term)", 1}, {"terms term", 6},
      {"2term term", 6}, {"\u00E9term", -1}, {"term_x", 0}, {"\U00010400term", -1},  // a letter outside the BMP
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(FindTextNoCase(text, "term", 0, static_cast<int>(text.size()), true), c.expected) << c.text;
  }
}

TEST(ContextPaneSelection, IsCutRightAfterItsFirstControlCharacter) {
  TContextPane pane = TwoBlocks();
  const int sourceLine = LineStart(pane, 1);
  struct Case {
    int start, length;
    bool changed;
    int expectedLength;
  } cases[] = {
      {sourceLine, 17, false, 17},  // "[EN] the old house" short of its break
      {sourceLine, 24, true, 19},   // across the break: up to and with the CR
      {sourceLine + 18, 1, false, 1},
      {sourceLine, 0, false, 0},
  };
  for (const Case& c : cases) {
    pane.SetSelection(c.start, c.length);
    EXPECT_EQ(pane.CutSelectionAtControl(), c.changed) << c.length;
    EXPECT_EQ(pane.SelLength(), c.expectedLength) << c.length;
  }
}

TEST(ContextPaneSelection, GoesToTheBoxOfItsFirstCharactersColour) {
  TContextPane pane;
  PutBlock(pane, "  the old house", "la vieille maison");
  pane.SetAttributes(10 + 6, 3, PaneHighlight(TPaneColour::Red));  // "old"
  // A manual block on top: "+[EN]" U+00A0 "text".
  pane.SetSelection(0);
  pane.ReplaceSelection(QStringLiteral("[~]\r\n+") + kEN, PaneText(TPaneColour::Black));
  pane.ReplaceSelection(QString(QChar(kNoBreakSpace)) + "manual text\r\n", PaneText(TPaneColour::Maroon));
  pane.ReplaceSelection(QStringLiteral("+") + kFR, PaneText(TPaneColour::Black));
  pane.ReplaceSelection(QString(QChar(kNoBreakSpace)) + "texte manuel\r\n", PaneText(TPaneColour::Navy));
  const QString text = pane.Text();
  auto at = [&](const char* s) { return static_cast<int>(text.indexOf(QString::fromUtf8(s))); };

  struct Case {
    int start, length;
    TPaneBox box;
    QString expected;
  } cases[] = {
      {at("vieille"), 7, TPaneBox::Target, "vieille"},
      {at("la vieille"), 3, TPaneBox::Target, "la"},       // trimmed
      {at("old"), 3, TPaneBox::Source, "old"},             // red
      {at("old") - 1, 10, TPaneBox::Source, "old house"},  // maroon blank first
      {at("[FR] la"), 7, TPaneBox::None, ""},              // black tag
      {at("manual") - 1, 7, TPaneBox::Source, "manual"},   // from the U+00A0: the part after it
      {at("texte") - 1, 13, TPaneBox::Target, "texte manuel"},
      {at("vieille"), 0, TPaneBox::None, ""},
  };
  for (const Case& c : cases) {
    pane.SetSelection(c.start, c.length);
    const TPaneRoute route = pane.SelectionRoute();
    EXPECT_EQ(route.Box, c.box) << c.start;
    EXPECT_EQ(route.Text, c.expected) << c.start;
  }
}

// A pane whose caret was put on a line (by line index and offset) and then flagged or unflagged.
struct FlagCase {
  const char* name;
  int line, offset;
  bool unflag;
  QStringList expected;
  int caretShift;  // the caret's place afterwards, relative to where it was put
};

TEST(ContextPaneFlags, FlagTheCaretsTagLineOrBothLinesOfASeparator) {
  const QStringList plain = TwoBlocks().Lines();
  auto with = [&](std::initializer_list<int> flagged) {
    QStringList lines = plain;
    for (int k : flagged) lines[k].prepend(u'+');
    return lines;
  };
  const FlagCase cases[] = {
      {"source line", 1, 7, false, with({1}), 1},
      {"target line", 2, 0, false, with({2}), 1},
      {"separator of the top block", 0, 1, false, with({1, 2}), 0},
      {"separator of the lower block", 3, 3, false, with({4, 5}), 0},
      {"empty line after the last break", 6, 0, false, with({5}), 1},
  };
  for (const FlagCase& c : cases) {
    TContextPane pane = TwoBlocks();
    const int caret = c.line < plain.size() ? LineStart(pane, c.line) + c.offset : pane.Length();
    pane.SetSelection(caret, 2);
    pane.Flag(kEN, kFR);
    EXPECT_EQ(pane.Lines(), c.expected) << c.name;
    EXPECT_EQ(pane.SelStart(), caret + c.caretShift) << c.name;
    EXPECT_EQ(pane.SelLength(), 0) << c.name;
  }
}

TEST(ContextPaneFlags, AFlaggedLineStaysAndUnflagTakesTheFlagOff) {
  TContextPane pane = TwoBlocks();
  pane.SetSelection(1);
  pane.Flag(kEN, kFR);  // both lines of the top block
  const QString flagged = pane.Text();
  pane.SetSelection(LineStart(pane, 1) + 4);
  pane.Flag(kEN, kFR);
  EXPECT_EQ(pane.Text(), flagged);
  EXPECT_EQ(pane.AttrAt(LineStart(pane, 1)), PaneText(TPaneColour::Black));

  pane.SetSelection(LineStart(pane, 2) + 6);
  pane.Unflag(kEN, kFR);
  EXPECT_EQ(pane.Lines().mid(1, 2), QStringList({"+[EN] the old house", "[FR] la vieille maison"}));
  EXPECT_EQ(pane.SelStart(), LineStart(pane, 2));
  pane.Unflag(kEN, kFR);  // nothing left to take off
  EXPECT_EQ(pane.Lines().mid(1, 2), QStringList({"+[EN] the old house", "[FR] la vieille maison"}));

  pane.SetSelection(0);
  pane.Unflag(kEN, kFR);  // the separator: both lines
  EXPECT_EQ(pane.Text(), TwoBlocks().Text());
  EXPECT_EQ(pane.SelStart(), 0);
}

TEST(ContextPaneFlags, ATagInsideTheTextIsNotTakenForTheLinesTag) {
  TContextPane pane;
  PutBlock(pane, "see [FR] below", "voir [EN] dessous");
  pane.SetSelection(LineStart(pane, 2) + 16);  // after "[EN]" inside the target text
  pane.Flag(kEN, kFR);
  EXPECT_EQ(pane.Lines(), QStringList({"[~]", "[EN] see [FR] below", "+[FR] voir [EN] dessous"}));
}

TEST(ContextPaneFlags, NothingHappensInAnEmptyPaneOrWithoutATagLine) {
  TContextPane pane;
  pane.Flag(kEN, kFR);
  pane.Unflag(kEN, kFR);
  EXPECT_TRUE(pane.IsEmpty());
  PutBlock(pane, "data", "base");
  pane.SetSelection(LineStart(pane, 1));
  pane.Flag(QStringLiteral("[DE]"), QStringLiteral("[SP]"));  // tags of other languages
  EXPECT_EQ(pane.Lines(), QStringList({"[~]", "[EN] data", "[FR] base"}));
}

TEST(ContextPaneFlags, FlaggedLinesBecomeTheContexts) {
  TContextPane pane = TwoBlocks();
  pane.SetSelection(0);
  pane.Flag(kEN, kFR);
  pane.SetSelection(0);
  pane.ReplaceSelection(
      QStringLiteral("[~]\r\n+[EN]") + QChar(kNoBreakSpace) + "manual  \r\n+[FR]" + QChar(kNoBreakSpace) + "manuel\r\n",
      PaneText(TPaneColour::Black));
  const TPaneContexts contexts = pane.FlaggedContexts(kEN, kFR);
  // Trimming takes only code units up to U+0020: the U+00A0 of a manual line stays.
  EXPECT_EQ(contexts.SrceCtx, QStringLiteral(" * ") + QChar(kNoBreakSpace) + "manual * the old house");
  EXPECT_EQ(contexts.TrgtCtx, QStringLiteral(" * ") + QChar(kNoBreakSpace) + "manuel * la vieille maison");

  // With both languages equal every flagged line goes to both sides.
  const TPaneContexts same = pane.FlaggedContexts(kEN, kEN);
  EXPECT_EQ(same.SrceCtx, same.TrgtCtx);
  EXPECT_EQ(same.SrceCtx, QStringLiteral(" * ") + QChar(kNoBreakSpace) + "manual * the old house");

  TContextPane odd;
  odd.ReplaceSelection("+[E\r\n+[EN]x\r\n[EN] unflagged\r\n", PaneText(TPaneColour::Black));
  EXPECT_EQ(odd.FlaggedContexts(kEN, kFR).SrceCtx, " * x");  // a 3-character line is no context
}

TEST(ContextPaneWidget, PositionsMapBothWaysAroundLineBreaks) {
  TContextPane pane;
  pane.ReplaceSelection("ab\r\ncd\r\n\r\ne", PaneText(TPaneColour::Black));
  // model:  a0 b1 CR2 LF3 c4 d5 CR6 LF7 CR8 LF9 e10 (end 11)
  // widget: a0 b1 |2    c3 d4 |5    |6    e7 (end 8)
  const int model[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const int widget[] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 6, 7, 8};
  for (size_t k = 0; k < std::size(model); ++k) EXPECT_EQ(pane.WidgetPosition(model[k]), widget[k]) << model[k];
  const int back[] = {0, 1, 2, 4, 5, 6, 8, 10, 11, 11};
  for (int w = 0; w < static_cast<int>(std::size(back)); ++w) EXPECT_EQ(pane.ModelPosition(w), back[w]) << w;
}

TEST(ContextPaneModel, ColoursAsRgb) {
  EXPECT_EQ(PaneColourRgb(TPaneColour::Black), 0x000000u);
  EXPECT_EQ(PaneColourRgb(TPaneColour::Maroon), 0x800000u);
  EXPECT_EQ(PaneColourRgb(TPaneColour::Navy), 0x000080u);
  EXPECT_EQ(PaneColourRgb(TPaneColour::Red), 0xFF0000u);
  EXPECT_EQ(PaneColourRgb(TPaneColour::Blue), 0x0000FFu);
}

}  // namespace
}  // namespace twinlex
