// The context pane filled from a workspace, the selection boxes' commands and the Documents toolbar.
#include <gtest/gtest.h>

#include "workbench/core/context/context_show.h"
#include "workbench/core/context/selection_boxes.h"
#include "workbench/core/documents/document_commands.h"
#include "workbench/tests/support/extraction_page_fake.h"

namespace twinlex {
namespace {

using testing::AddCandidate;
using testing::SetAlignedPair;

// A document pair in which "data base" and "base de données" share units 0, 1, 3 and 4.
class ContextsTest : public ::testing::Test {
 protected:
  // Unit 1's source line mixes a TAB and a no-break space and its target writes "Base"
  // capitalised; unit 2 holds neither term. Those differences are what the tests below rely on.
  void SetUp() override {
    SetAlignedPair(ws_,
                   {"The data base is slow.", QStringLiteral("A data base\tholds") + QChar(kNoBreakSpace) + "records.",
                    "No match here.", "Every data base needs a backup.", "The data base was restored."},
                   {QString::fromUtf8("La base de données est lente."),
                    QString::fromUtf8("Une Base de données contient des enregistrements."), "Rien ici.",
                    QString::fromUtf8("Toute base de données a besoin d'une sauvegarde."),
                    QString::fromUtf8("La base de données a été restaurée.")});
    source_ = AddCandidate(ws_.candidates.FSourceCandidates, ws_.documents.SourceText, "data base");
    target_ =
        AddCandidate(ws_.candidates.FTargetCandidates, ws_.documents.TargetText, QString::fromUtf8("base de données"));
    // Both terms occur once in each of units 0, 1, 3 and 4, giving four occurrences per side.
    ASSERT_EQ(ws_.candidates.FSourceCandidates.Unit(source_).Occurrences, 4);
    ASSERT_EQ(ws_.candidates.FTargetCandidates.Unit(target_).Occurrences, 4);
  }
  // By default the boxes hold the candidates' own forms, so both terms are highlighted.
  int Show(int max, const QString& sourceBox = "data base",
           const QString& targetBox = QString::fromUtf8("base de données")) {
    return ShowContexts(pane_, ws_, source_, target_, max, sourceBox, targetBox);
  }

  TWorkspace ws_;
  TContextPane pane_;
  int source_ = -1, target_ = -1;
};

// Expected runs from consecutive pieces of text.
std::vector<TPaneRun> RunsOf(const std::vector<std::pair<QString, TPaneAttr>>& pieces) {
  // Each run starts where the previous piece ended. For example, pieces "ab" then "cde" give runs
  // {0, 2} and {2, 3}.
  std::vector<TPaneRun> runs;
  int at = 0;
  for (const auto& [text, attr] : pieces) {
    runs.push_back({at, static_cast<int>(text.size()), attr});
    at += static_cast<int>(text.size());
  }
  return runs;
}

// Max 2 takes units 0 and 1, the first two that qualify, and writes the later one on top. Unit 1's
// TAB and no-break space become single blanks. Labels are black, source text maroon and target
// text navy. The highlight takes each term as the line writes it ("Base de données").
TEST_F(ContextsTest, TheFirstQualifyingUnitsUpToTheMaximumWithTheLastOnTop) {
  EXPECT_EQ(Show(2), 2);
  const QString dbFr = QString::fromUtf8("base de données");
  const QString expected = QStringLiteral("[~]\r\n[EN] A data base holds records.\r\n") +
                           QString::fromUtf8("[FR] Une Base de données contient des enregistrements.\r\n") +
                           QStringLiteral("[~]\r\n[EN] The data base is slow.\r\n") +
                           QString::fromUtf8("[FR] La base de données est lente.\r\n");
  EXPECT_EQ(pane_.Text(), expected);

  const TPaneAttr black = PaneText(TPaneColour::Black), maroon = PaneText(TPaneColour::Maroon),
                  navy = PaneText(TPaneColour::Navy), red = PaneHighlight(TPaneColour::Red),
                  blue = PaneHighlight(TPaneColour::Blue);
  EXPECT_EQ(pane_.Runs(), RunsOf({{"[~]\r\n[EN] ", black},
                                  {"A ", maroon},
                                  {"data base", red},
                                  {" holds records.\r\n", maroon},
                                  {"[FR] ", black},
                                  {"Une ", navy},
                                  {QString::fromUtf8("Base de données"), blue},
                                  {" contient des enregistrements.\r\n", navy},
                                  {"[~]\r\n[EN] ", black},
                                  {"The ", maroon},
                                  {"data base", red},
                                  {" is slow.\r\n", maroon},
                                  {"[FR] ", black},
                                  {"La ", navy},
                                  {dbFr, blue},
                                  {" est lente.\r\n", navy}}));
}

// A zero or negative maximum shows nothing, and 9 is capped at the four qualifying units; each
// block is three lines. MaxContexts reads the box and gives 0 for empty or non-numeric text.
TEST_F(ContextsTest, TheMaximumCountsBlocksAndZeroShowsNothing) {
  struct Case {
    int max, blocks;
  } cases[] = {{0, 0}, {-1, 0}, {1, 1}, {4, 4}, {9, 4}};
  for (const Case& c : cases) {
    pane_.Clear();
    EXPECT_EQ(Show(c.max), c.blocks) << c.max;
    EXPECT_EQ(pane_.Lines().size(), 3 * c.blocks) << c.max;
  }
  EXPECT_EQ(MaxContexts("5"), 5);
  EXPECT_EQ(MaxContexts(""), 0);
  EXPECT_EQ(MaxContexts("x"), 0);
  // Four blocks: units 4, 3, 1, 0 from the top (unit 2 holds neither term).
  EXPECT_TRUE(pane_.Lines()[1].contains("was restored"));
  EXPECT_TRUE(pane_.Lines()[10].contains("is slow"));
}

// Removing the second target position takes unit 1 out of the qualifying units. The first two
// shown are then units 0 and 3, with unit 3 on top.
TEST_F(ContextsTest, AUnitQualifiesOnlyWithBothTermsAndUnitsOutsideTheTablesAreSkipped) {
  // Unit 1's target line loses its term; two units naming segments that do not exist come first.
  ws_.candidates.FTargetCandidates.Unit(target_).Positions.erase(
      ws_.candidates.FTargetCandidates.Unit(target_).Positions.begin() + 1);
  TUnitTable units = ws_.alignment.FUnits();
  units.insert(units.begin(), {TAlignedUnit{0, 9, 0, 0, 1.0}, TAlignedUnit{3, 3, 4, 0, 1.0}});
  ws_.alignment.SetAlignment(ws_.alignment.FSourceSegments(), ws_.alignment.FTargetSegments(), units);
  EXPECT_EQ(Show(2), 2);
  EXPECT_TRUE(pane_.Lines()[1].contains("needs a backup"));
  EXPECT_TRUE(pane_.Lines()[4].contains("is slow"));
}

// The block count comes from the candidates' positions, so a block is still shown. The highlight
// searches for the box text, which the line lacks, so no run is bold.
TEST_F(ContextsTest, ATermMissingFromItsRangeStaysUnhighlighted) {
  EXPECT_EQ(Show(1, "nowhere", ""), 1);
  for (const TPaneRun& run : pane_.Runs()) EXPECT_FALSE(run.Attr.Bold) << run.Start;
}

TEST(ContextCleaning, TabsNoBreakSpacesAndLineBreaksBecomeSingleBlanks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\tb", "a b"},    {"a\u00A0b", "a b"},
      {"a\r\nb", "a b"},  {"a \r\n b", "a  b"},  // three blanks: one pass of pair collapsing leaves two
      {"a    b", "a  b"},                        // one pass of pair collapsing
      {"  a b\r", "a b"},                        // trimmed, the CR of the span's break included
      {"a\rb", "a\rb"},                          // a lone CR stays
  };
  // CR followed by LF becomes one blank, while a CR on its own is kept; a trailing CR is trimmed
  // along with the outer blanks.
  for (const Case& c : cases) EXPECT_EQ(CleanContextText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ContextRanges, TheTargetSearchStartsFromTheUncleanedSourceLength) {
  // The source line is 6 characters longer before cleaning (ten TABs become five blanks, and the CR of its line
  // break is trimmed): the target search starts one character into the target text and misses the term at its
  // very start, finding the next one.
  TWorkspace ws;
  SetAlignedPair(ws, {"x\t\t\t\t\t\t\t\t\t\ty"}, {"terme puis terme"});
  const int s = AddCandidate(ws.candidates.FSourceCandidates, ws.documents.SourceText, "x");
  const int t = AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, "terme");
  TContextPane pane;
  ASSERT_EQ(ShowContexts(pane, ws, s, t, 1, "x", "terme"), 1);
  const int L = ws.alignment.FSourceSegments()[0].Length + 1;
  const int targetText = static_cast<int>(pane.Text().indexOf("terme"));
  ASSERT_LT(targetText, L + 12);  // the first occurrence lies before the search start
  std::vector<int> blue;
  for (const TPaneRun& run : pane.Runs())
    if (run.Attr.Colour == TPaneColour::Blue) blue.push_back(run.Start);
  // Only the second "terme" is highlighted; it starts 11 characters ("terme puis ") after the
  // first.
  EXPECT_EQ(blue, std::vector<int>{targetText + 11});

  // Without the extra length the first occurrence is found.
  SetAlignedPair(ws, {"x y"}, {"terme puis terme"});
  pane.Clear();
  ShowContexts(pane, ws, s, t, 1, "x", "terme");
  // With no characters removed by cleaning, the search starts at the target line and highlights
  // its first word.
  EXPECT_EQ(pane.AttrAt(static_cast<int>(pane.Text().indexOf("terme"))), PaneHighlight(TPaneColour::Blue));
}

// The target box takes the form written in the top block. Occurrences come from the candidate (4),
// and the shown count is limited by the maximum (2).
TEST_F(ContextsTest, ChoosingATargetTakesItsFormInThePane) {
  TTargetChoice choice =
      SelectTargetCandidate(pane_, ws_, "DATA base", QString::fromUtf8("base de données"), "data base", 2, false);
  EXPECT_EQ(choice.TargetBox, QString::fromUtf8("Base de données"));  // as the top block (unit 1) writes it
  EXPECT_EQ(choice.TargetOccurrences, 4);
  EXPECT_EQ(choice.ContextsShown, 2);

  pane_.Clear();
  // With the final argument true, the target box keeps the form it was given.
  choice = SelectTargetCandidate(pane_, ws_, "data base", QString::fromUtf8("base de données"), "data base", 5, true);
  EXPECT_EQ(choice.TargetBox, QString::fromUtf8("base de données"));

  pane_.Clear();
  // Terms that are no candidates show nothing: the box keeps the typed text and reports zero
  // occurrences.
  choice = SelectTargetCandidate(pane_, ws_, "unknown", "also unknown", "unknown", 5, false);
  EXPECT_EQ(choice.TargetBox, "also unknown");
  EXPECT_EQ(choice.TargetOccurrences, 0);
  EXPECT_TRUE(pane_.IsEmpty());
}

// The cycle runs lower, then upper, then capitalised, then lower again, with the capitalised form
// taken from the pane. After the replace, the top block writes "Data base", which makes that form
// available. With the final argument true, no next form is given.
TEST_F(ContextsTest, TheCapitalisationCycle) {
  ws_.documents.SourceText.replace("A data base", "A Data base");  // the top block writes the source term capitalised
  Show(2);
  const QString donnees = QString::fromUtf8("base de données");
  struct Case {
    QString source, target, nextSource, nextTarget;
  } cases[] = {
      {"data base", donnees, "DATA BASE", QString::fromUtf8("BASE DE DONNÉES")},
      {"DATA BASE", QString::fromUtf8("BASE DE DONNÉES"), "Data base", QString::fromUtf8("Base de données")},
      {"Data base", QString::fromUtf8("Base de données"), "data base", donnees},
      {"ZZZ", "YYY", "zzz", "yyy"},  // upper, but the pane lacks it: lower case
      {"123", "456", "123", "456"},  // no letters: both forms at once
  };
  for (const Case& c : cases) {
    const auto next = CycleCapitalisation(pane_, {c.source, c.target}, false);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->Source, c.nextSource) << c.source.toStdString();
    EXPECT_EQ(next->Target, c.nextTarget) << c.source.toStdString();
  }
  EXPECT_FALSE(CycleCapitalisation(pane_, {"data base", donnees}, true).has_value());
}

// Matching ignores case and begins at the start row. "base" from row 3 wraps to row 2 but finds
// nothing without wrapping. An empty prefix matches the start row itself, and a start of 9 past
// the end wraps to row 0.
TEST(SelectionBoxes, FindRowByPrefixWithAndWithoutWrapping) {
  const QStringList rows{"data", "database", "base", "data base"};
  const TRowTerm term = [&](int row) { return rows[row]; };
  struct Case {
    const char* prefix;
    int start;
    bool wrap;
    int expected;
  } cases[] = {
      {"DATA", 0, true, 0},   {"data", 1, false, 1}, {"data ", 0, true, 3}, {"base", 3, true, 2},
      {"base", 3, false, -1}, {"x", 0, true, -1},    {"", 2, false, 2},     {"data", 9, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindRowByPrefix(static_cast<int>(rows.size()), term, c.prefix, c.start, c.wrap), c.expected)
        << c.prefix << " " << c.start;
  EXPECT_EQ(FindRowByPrefix(0, term, "data", 0, true), -1);
  // Row 1 is the first row that begins with "database" when case is ignored.
  EXPECT_EQ(FindSourceRow(static_cast<int>(rows.size()), term, "DATABASE"), 1);
}

// ChCase and FindText need a source; Accepter needs both boxes; FullText needs either one. Blanks,
// TABs and line breaks trim to nothing, but a no-break space is kept as text.
TEST(SelectionBoxes, ButtonStatesFollowTheTrimmedBoxes) {
  struct Case {
    QString source, target;
    TSelectionButtons expected;  // ChCase, FindText, Accepter, FullText
  } cases[] = {
      {"", "", {false, false, false, false}},
      {"a", "", {true, true, false, true}},
      {"", "b", {false, false, false, true}},
      {"a", "b", {true, true, true, true}},
      {" \t", "\r\n", {false, false, false, false}},
      {QString(QChar(kNoBreakSpace)), "b", {true, true, true, true}},  // U+00A0 is not trimmed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SourceBoxChanged({c.source, c.target}, 1, true, true).Buttons, c.expected) << c.source.toStdString();
    // The target box drives only Accepter and FullText, so only those two are compared.
    const TSelectionButtons target = TargetBoxChanged({c.source, c.target});
    EXPECT_EQ(target.btnAccepter, c.expected.btnAccepter);
    EXPECT_EQ(target.btnFullText, c.expected.btnFullText);
  }
}

// The list drops down only with more than one item, forms shown and the Extraction page shown. The
// count is capped at 5, so 7 items show 5.
TEST(SelectionBoxes, VariantsDropDownAtOnce) {
  struct Case {
    int items;
    bool showForms, extractionShown, dropDown;
    int count;
  } cases[] = {{3, true, true, true, 3},
               {7, true, true, true, 5},
               {1, true, true, false, 0},
               {3, false, true, false, 0},
               {3, true, false, false, 0}};
  for (const Case& c : cases) {
    const TSourceChange change = SourceBoxChanged({"a", "b"}, c.items, c.showForms, c.extractionShown);
    EXPECT_EQ(change.DropDown, c.dropDown) << c.items;
    EXPECT_EQ(change.DropDownCount, c.count) << c.items;
  }
}

// "data base SYSTEM" is lowered to a candidate, and row 2 is the first row that begins with it;
// the count is the three items. "databank" is no candidate. Choice 7 lies beyond the items, so no
// row is selected. Off the Extraction page nothing happens.
TEST(SelectionBoxes, AChosenVariantSelectsItsRow) {
  TCandidateList candidates;
  for (const char* term : {"data base", "data base system", "data bases"}) candidates.Add(term, SemeUnit{});
  const QStringList rows{"base", "data base", "data base system", "data bases"};
  const TRowTerm term = [&](int row) { return rows[row]; };
  const QStringList items{"Data base", "data base SYSTEM", "databank"};
  struct Case {
    bool shown, dropped;
    int chosen, count, row;
  } cases[] = {
      {true, true, 1, 3, 2},                               // lower-cased, then the first row it begins
      {true, false, 0, -1, 1},  {true, false, 2, -1, -1},  // no such candidate
      {false, true, 1, -1, -1},                            // only on the Extraction page
      {true, true, 7, 3, -1},
  };
  for (const Case& c : cases) {
    const TSourceClick click =
        SourceBoxClicked(c.shown, c.dropped, items, c.chosen, candidates, static_cast<int>(rows.size()), term);
    EXPECT_EQ(click.DropDownCount, c.count) << c.chosen;
    EXPECT_EQ(click.Row, c.row) << c.chosen;
  }
  EXPECT_EQ(SourceBoxClicked(true, true, {}, 0, candidates, 4, term).DropDownCount, 0);
}

TEST(DocumentsToolbar, AContextBlockOfTheTwoSelectionsIsFlaggedFromTheStart) {
  TContextPane pane;
  pane.ReplaceSelection("[~]\r\n[EN] older\r\n[FR] ancien\r\n", PaneText(TPaneColour::Black));
  // An empty source selection adds no block.
  EXPECT_FALSE(AddContextBlock(pane, "", "x", "[EN]", "[FR]"));
  ASSERT_TRUE(AddContextBlock(pane, QStringLiteral(" two\r\nwords\tand  more") + QChar(kNoBreakSpace) + "!", "deux",
                              "[EN]", "[FR]"));
  // The new block goes above the existing one, with "+" before each label and a no-break space
  // after it. The source selection is cleaned: line break, TAB and doubled blank become one blank,
  // and the outer blanks are trimmed.
  const QString top = QStringLiteral("[~]\r\n+[EN]") + QChar(kNoBreakSpace) + " two words and more !\r\n+[FR]" +
                      QChar(kNoBreakSpace) + "deux\r\n";
  EXPECT_TRUE(pane.Text().startsWith(top));
  EXPECT_EQ(pane.Text().mid(top.size()), "[~]\r\n[EN] older\r\n[FR] ancien\r\n");
  const std::vector<TPaneRun> runs = pane.Runs();
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], (TPaneRun{0, 10, PaneText(TPaneColour::Black)}));
  // The maroon run is 24 characters: the no-break space, " two words and more !" (21) and CRLF.
  // The navy run is 7: the no-break space, "deux" and CRLF.
  EXPECT_EQ(runs[1], (TPaneRun{10, 24, PaneText(TPaneColour::Maroon)}));
  EXPECT_EQ(runs[2], (TPaneRun{34, 5, PaneText(TPaneColour::Black)}));
  EXPECT_EQ(runs[3], (TPaneRun{39, 7, PaneText(TPaneColour::Navy)}));
  EXPECT_EQ(pane.FlaggedContexts("[EN]", "[FR]").TrgtCtx, QStringLiteral(" * ") + QChar(kNoBreakSpace) + "deux");
}

TEST(DocumentsToolbar, AnEntryFromTheTwoSelections) {
  // Both selections are trimmed, and either one being empty gives no entry.
  EXPECT_EQ(EntryFromSelections(" data base\r\n", "base "), (TSelectionTexts{"data base", "base"}));
  EXPECT_FALSE(EntryFromSelections("", "base").has_value());
  EXPECT_FALSE(EntryFromSelections("data", "").has_value());
}

// Only whole words are matched, ignoring case. From "base" at 0, the next is at 20, because the
// "base" inside "database" is skipped. From 38, the search wraps to 0. "bases" at 32 has no other
// occurrence, so it stays selected, and an empty selection gives nothing.
TEST(DocumentsToolbar, NextOccurrenceAsAWholeWordWrapping) {
  const QString doc = "base data; database base.\r\nBASE bases base";
  const int length = static_cast<int>(doc.size());
  struct Case {
    TDocumentSelection selection;
    int documentLength;
    std::optional<TDocumentSelection> expected;
  } cases[] = {
      {{0, 4}, length, TDocumentSelection{20, 4}},
      {{20, 4}, length, TDocumentSelection{27, 4}},  // ignoring case, over the line break
      {{27, 4}, length, TDocumentSelection{38, 4}},  // not inside "bases"
      {{38, 4}, length, TDocumentSelection{0, 4}},   // wraps
      {{15, 4}, length, TDocumentSelection{20, 4}},  // "base" inside "database" selected
      {{32, 5}, length, TDocumentSelection{32, 5}},  // the only one
      {{0, 4}, 10, TDocumentSelection{0, 4}},        // the document length bounds the search
      {{5, 0}, length, std::nullopt},
      {{38, 10}, length, TDocumentSelection{0, 4}},  // a selection past the end is clamped
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextContext(doc, c.selection, c.documentLength), c.expected) << c.selection.Start;
}

// StartPos is one past the document offset, so selections start at StartPos - 1. A caret at either
// end of segment 3 selects target segment 3 and the whole of source segment 3. A selection of some
// length inside segment 1 selects only the target.
TEST_F(ContextsTest, SlopeSyncSelectsTheTargetSegmentOfTheSourceCaret) {
  const TSegment& s3 = ws_.alignment.FSourceSegments()[3];
  const TSegment& t3 = ws_.alignment.FTargetSegments()[3];
  const TSegment& t1 = ws_.alignment.FTargetSegments()[1];
  struct Case {
    TDocumentSelection source;
    TDocumentSelection target;
    std::optional<TDocumentSelection> sourceAfter;
  } cases[] = {
      {{s3.StartPos - 1, 0}, {t3.StartPos - 1, t3.Length}, TDocumentSelection{s3.StartPos - 1, s3.Length}},
      {{s3.StartPos - 1 + s3.Length, 0}, {t3.StartPos - 1, t3.Length}, TDocumentSelection{s3.StartPos - 1, s3.Length}},
      {{ws_.alignment.FSourceSegments()[1].StartPos + 3, 5}, {t1.StartPos - 1, t1.Length}, std::nullopt},
      {{0, 0},
       {0, ws_.alignment.FTargetSegments()[0].Length},
       TDocumentSelection{0, ws_.alignment.FSourceSegments()[0].Length}},
  };
  for (const Case& c : cases) {
    const auto sync = SlopeSync(ws_.alignment, c.source);
    ASSERT_TRUE(sync.has_value()) << c.source.Start;
    EXPECT_EQ(sync->Target, c.target) << c.source.Start;
    EXPECT_EQ(sync->Source, c.sourceAfter) << c.source.Start;
  }
  // Past the last unit: the last one.
  EXPECT_EQ(SlopeSync(ws_.alignment, {ws_.documents.FSourceLength, 0})->Target.Start,
            ws_.alignment.FTargetSegments()[4].StartPos - 1);
}

TEST_F(ContextsTest, SlopeSyncWithoutAUsableUnitDoesNothing) {
  TWorkspace empty;
  EXPECT_FALSE(SlopeSync(empty.alignment, {0, 0}).has_value());
  TUnitTable units = ws_.alignment.FUnits();
  // Target 40 lies beyond the five target segments, so a caret in source segment 2 selects
  // nothing, while segment 3 still does.
  units[2].FirstTarget = 40;
  ws_.alignment.SetAlignment(ws_.alignment.FSourceSegments(), ws_.alignment.FTargetSegments(), units);
  EXPECT_FALSE(SlopeSync(ws_.alignment, {ws_.alignment.FSourceSegments()[2].StartPos, 0}).has_value());
  EXPECT_TRUE(SlopeSync(ws_.alignment, {ws_.alignment.FSourceSegments()[3].StartPos, 0}).has_value());
}

TEST_F(ContextsTest, TheEntryShownInTheDocuments) {
  // The source box is found ignoring case, at its first occurrence with length 9. A target the
  // document lacks gives no target selection. With the final argument true, nothing is given at
  // all.
  const auto full = FullText(ws_.documents.SourceText, ws_.documents.TargetText, {"DATA BASE", "absent"}, false);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->Source, (TDocumentSelection{static_cast<int>(ws_.documents.SourceText.indexOf("data base")), 9}));
  EXPECT_FALSE(full->Target.has_value());
  EXPECT_FALSE(FullText(ws_.documents.SourceText, ws_.documents.TargetText, {"", ""}, false)->Source.has_value());
  EXPECT_FALSE(FullText(ws_.documents.SourceText, ws_.documents.TargetText, {"data", "base"}, true).has_value());
}

TEST(DocumentViews, TheExtractButtonShowsWhenBothDocumentsHoldText) {
  struct Case {
    bool loading, projectOpen;
    const char *source, *target;
    std::optional<bool> expected;
  } cases[] = {
      {false, false, "a", "b", true},        {false, false, "a", "", false},        {false, false, "", "b", false},
      {true, false, "a", "b", std::nullopt}, {false, true, "a", "b", std::nullopt},
  };
  // While loading or with a project open, the result is empty; otherwise the button shows only
  // when both documents hold text.
  for (const Case& c : cases) EXPECT_EQ(ExtractButtonVisible(c.loading, c.projectOpen, c.source, c.target), c.expected);
}

}  // namespace
}  // namespace twinlex
