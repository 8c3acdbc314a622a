/*
 * Tests the extraction helpers and the two list models that show candidates. SourceVariants,
 * CapitalisationFromContext, RowAfterRemoval and SourcePositionText are pure functions checked
 * against tables. TSourceListModel and TTargetListModel read the workspace's candidate lists live
 * through row-to-candidate indexes set by SetRows. Removing a row writes the term to the
 * deleted-terms store and keeps a one-step undo in the workspace, and sorting reorders only the
 * rows. A QAbstractItemModelTester watches each model as a test changes it.
 */
#include "workbench/core/extraction/candidate_models.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTemporaryDir>

#include "workbench/core/extraction/pairing.h"
#include "workbench/tests/support/extract_fixtures.h"

namespace twinlex {
namespace {

// Builds a candidate unit from the occurrence count, the forms and the term state; the term state
// defaults to 0.
SemeUnit Unit(int occurrences, const QStringList& forms, int state = 0) {
  SemeUnit u;
  u.Occurrences = occurrences;
  u.Forms = forms;
  u.TermState = state;
  return u;
}

TEST(SourceVariantsTest, SubstringsAndIdenticalFormsInListOrder) {
  TCandidateList list;
  list.Add("data base", Unit(5, {"data", "base"}));
  list.Add("database", Unit(4, {"databas"}));
  list.Add("data base system", Unit(3, {"data", "base", "system"}));
  list.Add("Data Base Tool", Unit(3, {"data", "base", "tool"}));  // the substring test is case-sensitive
  list.Add("base of data", Unit(2, {"data", "base"}));            // identical forms
  list.Add("data bases", Unit(0, {"data", "basis"}));             // removed candidates count too
  struct Case {
    const char* term;
    bool batch;
    QStringList items;
  };
  const Case cases[] = {
      {"data base", false, {"data base", "data base system", "base of data", "data bases"}},
      {"data base", true, {"data base"}},
      // Found ignoring case; the substring test then uses the text as given.
      {"Data base", false, {"Data base", "base of data"}},
      {"database", false, {"database"}},
      {"no such term", false, {"no such term"}},
  };
  // A term not in the list still comes back as the only item; "no such term" shows this.
  for (const Case& c : cases) EXPECT_EQ(SourceVariants(list, c.term, c.batch), c.items) << c.term << c.batch;
}

TEST(SourceVariantsTest, TheSpecExampleGivesThreeItems) {
  TCandidateList list;
  list.Add("database", Unit(4, {"databas"}));
  list.Add("data base", Unit(3, {"data", "base"}));
  list.Add("data base system", Unit(3, {"data", "base", "system"}));
  list.Add("data bases", Unit(2, {"data", "basis"}));
  const QStringList items = SourceVariants(list, "data base", false);
  // "database" has different forms and is no superstring, so it is left out; "data bases" is kept.
  EXPECT_EQ(items, (QStringList{"data base", "data base system", "data bases"}));
}

TEST(CapitalisationTest, TakenFromTheFirstContext) {
  struct Case {
    const char* context;
    const char* text;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"[EN] The Solar Panel converts light. A solar panel...", "solar panel", QString("Solar Panel")},
      {"[EN] SOLAR PANEL", "solar panel", QString("SOLAR PANEL")},
      {"[EN] The Solar Panel\tis", "solar panel\t", QString("Solar Panel")},  // trimmed
      {"[EN] The Été season", "été", QString("Été")},
      {"[EN] Nothing here", "solar panel", std::nullopt},
      {"[EN] anything", "", std::nullopt},
  };
  // Gives the capitalised form found in the first context, and nullopt when the text is empty or
  // does not occur there.
  for (const Case& c : cases) EXPECT_EQ(CapitalisationFromContext(c.context, c.text), c.expected) << c.context;
}

TEST(SourceListTest, RowAfterRemoval) {
  struct Case {
    int removed, left, next;
  };
  // Five rows: removing the last selects row 0; the last-but-one, the row that was last; a middle one keeps the
  // index; the only row leaves nothing to select.
  const Case cases[] = {{4, 4, 0}, {3, 4, 3}, {1, 4, 1}, {0, 4, 0}, {0, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(RowAfterRemoval(c.removed, c.left), c.next) << c.removed;
  // The position is zero-based in and one-based out: row 2 of 120 reads "3/120".
  EXPECT_EQ(SourcePositionText(2, 120), "3/120");
}

// Five candidates are listed in descending occurrences, and the rows map to candidate indexes 0 to
// 4. The deleted-terms store is opened in the temporary folder, and the source language is 1;
// removals are recorded under that language.
class SourceListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Terms with their occurrences, in reading order (descending occurrences).
    for (auto [term, occ] : std::initializer_list<std::pair<const char*, int>>{
             {"alpha", 5}, {"beta", 3}, {"gamma", 3}, {"delta", 2}, {"epsilon", 1}})
      ws_.candidates.FSourceCandidates.Add(term, Unit(occ, {term}));
    // The store is built, bound and then opened, in that order.
    ws_.project.FDeletedDb = std::make_unique<TDelTermStore>([](const QString&) {});
    ws_.project.FDeletedDb->BindSqlite();
    ws_.project.FDeletedDb->OpenDelTermStore(dir_.path() + u'/');
    ws_.documents.FSourceLang = 1;
    model_.SetRows({0, 1, 2, 3, 4});
  }
  QStringList Captions() const {
    QStringList out;
    for (int r = 0; r < model_.rowCount(); ++r) out.append(model_.Caption(r));
    return out;
  }
  QTemporaryDir dir_;
  TWorkspace ws_;
  // ws_ is declared before the model, so it is built first; the tester is declared after the
  // model, so it watches a model that already exists.
  TSourceListModel model_{ws_};
  QAbstractItemModelTester tester_{&model_, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(SourceListModelTest, RemoveThenUndoPutsTheRowBeforeEqualCounts) {
  ws_.project.FProjectSaved = true;
  // RemoveRow returns the row to select next. The project is marked unsaved, the term is recorded
  // under language 1 only, its occurrences are set to 0, and the undo keeps the index 2 and the
  // count 3.
  ASSERT_EQ(model_.RemoveRow(2), 2);  // gamma; delta now stands at row 2
  EXPECT_EQ(Captions(), (QStringList{"alpha", "beta", "delta", "epsilon"}));
  EXPECT_FALSE(ws_.project.FProjectSaved);
  EXPECT_EQ(ws_.project.FDeletedDb->FindDelTerm("gamma", 1), 1);
  EXPECT_EQ(ws_.project.FDeletedDb->FindDelTerm("gamma", 0), 0);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(2).Occurrences, 0);
  EXPECT_EQ(ws_.candidates.FUndoIndex, 2);
  EXPECT_EQ(ws_.candidates.FUndoOccurrences, 3);
  EXPECT_TRUE(model_.CanUndo());

  // Undo puts the row before the first row whose count is at most the restored one. gamma has 3,
  // and beta at row 1 has 3, so gamma goes to row 1.
  EXPECT_EQ(model_.Undo(), 1);  // before beta, which has as many
  EXPECT_EQ(Captions(), (QStringList{"alpha", "gamma", "beta", "delta", "epsilon"}));
  EXPECT_EQ(model_.Occurrences(1), 3);
  EXPECT_EQ(model_.FormCount(1), 1);
  EXPECT_EQ(ws_.candidates.FUndoIndex, -1);
  EXPECT_EQ(ws_.candidates.FUndoOccurrences, -1);
  EXPECT_FALSE(model_.CanUndo());
  EXPECT_EQ(model_.Undo(), std::nullopt);
  EXPECT_EQ(ws_.project.FDeletedDb->FindDelTerm("gamma", 1), 1);  // Undo leaves the store as it is
}

TEST_F(SourceListModelTest, UndoRestoresOnlyTheLastRemoval) {
  // Only the latest removal is kept for undo, and beta's occurrences stay at 0.
  model_.RemoveRow(1);                // beta
  EXPECT_EQ(model_.RemoveRow(3), 0);  // epsilon, the last row: row 0 is next
  // epsilon has 1; alpha 5, gamma 3 and delta 2 are all larger, so it goes to the end, row 3.
  EXPECT_EQ(model_.Undo(), 3);        // after delta (2)
  EXPECT_EQ(Captions(), (QStringList{"alpha", "gamma", "delta", "epsilon"}));
  EXPECT_EQ(model_.Undo(), std::nullopt);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(1).Occurrences, 0);  // beta stays removed
}

TEST_F(SourceListModelTest, UndoFollowsOccurrencesWhileSortedByName) {
  // Sorting by name needs a collation locale.
  model_.SetCollationLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  model_.SortByColumn(0);
  EXPECT_EQ(Captions(), (QStringList{"alpha", "beta", "delta", "epsilon", "gamma"}));
  model_.RemoveRow(0);          // alpha (5)
  EXPECT_EQ(model_.Undo(), 0);  // the first row with at most 5 occurrences
  model_.RemoveRow(3);          // epsilon (1)
  EXPECT_EQ(model_.Undo(), 4);  // no row has at most 1: the end, not its place by name
  EXPECT_EQ(Captions(), (QStringList{"alpha", "beta", "delta", "gamma", "epsilon"}));
}

TEST_F(SourceListModelTest, RemovalIsIgnoredDuringTheBatchAndOutsideTheRows) {
  // During a batch, and for rows outside 0 to 4, RemoveRow returns nullopt and changes nothing:
  // the rows, the saved flag and the store stay as they were.
  ws_.project.busy.BeginBatch();
  EXPECT_EQ(model_.RemoveRow(0), std::nullopt);
  ws_.project.busy.EndBatch();
  EXPECT_EQ(model_.RemoveRow(-1), std::nullopt);
  EXPECT_EQ(model_.RemoveRow(5), std::nullopt);
  EXPECT_EQ(model_.rowCount(), 5);
  EXPECT_TRUE(ws_.project.FProjectSaved);
  EXPECT_EQ(ws_.project.FDeletedDb->FindDelTerm("alpha", 1), 0);
}

TEST_F(SourceListModelTest, ACaptionThatIsNoCandidateKeepsThePreviousUndo) {
  // Six rows, with the new candidate at row 5.
  ws_.candidates.FSourceCandidates.Add(" padded ", Unit(1, {"pad"}));  // its trimmed caption is no candidate
  model_.SetRows({0, 1, 2, 3, 4, 5});
  model_.RemoveRow(3);  // delta
  ASSERT_EQ(ws_.candidates.FUndoIndex, 3);
  // The trimmed caption "padded" is still recorded in the store, but no candidate has that
  // caption, so its occurrences stay 1 and the undo still holds delta with 2.
  EXPECT_EQ(model_.RemoveRow(4), 0);
  EXPECT_EQ(ws_.project.FDeletedDb->FindDelTerm("padded", 1), 1);
  EXPECT_EQ(ws_.candidates.FUndoIndex, 3);  // still delta
  EXPECT_EQ(ws_.candidates.FUndoOccurrences, 2);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(5).Occurrences, 1);
}

TEST_F(SourceListModelTest, SortOrders) {
  ws_.candidates.FSourceCandidates.Clear();
  model_.Clear();
  struct Entry {
    const char* term;
    int occ, forms;
  };
  // Each entry gives a caption, an occurrence count and a number of forms; the forms are
  // placeholder strings 0 to n-1.
  for (const Entry& e : {Entry{"Zeta", 2, 1}, Entry{"été", 7, 2}, Entry{"alpha", 2, 3}, Entry{"Beta", 9, 1},
                         Entry{"ete", 2, 2}, Entry{"Alpha", 1, 1}}) {
    QStringList forms;
    for (int f = 0; f < e.forms; ++f) forms.append(QString::number(f));
    ws_.candidates.FSourceCandidates.Add(e.term, Unit(e.occ, forms));
  }
  model_.SetRows({0, 1, 2, 3, 4, 5});
  model_.SetCollationLocale(QLocale(QLocale::French, QLocale::France));
  struct Case {
    int column;
    QStringList order;
  };
  const Case cases[] = {
      // Letter case ignored (alpha and Alpha keep their order), accents after the plain letter, locale order.
      {0, {"alpha", "Alpha", "Beta", "ete", "été", "Zeta"}},
      // Numbers descending; equal numbers keep the order they had.
      {1, {"Beta", "été", "alpha", "ete", "Zeta", "Alpha"}},
      {2, {"alpha", "été", "ete", "Beta", "Zeta", "Alpha"}},
      {0, {"alpha", "Alpha", "Beta", "ete", "été", "Zeta"}},
  };
  for (const Case& c : cases) {
    model_.SortByColumn(c.column);
    EXPECT_EQ(ws_.candidates.FSortColumn, c.column);
    EXPECT_EQ(Captions(), c.order) << c.column;
  }
  // After sorting by occurrences the rows are Beta 9, été 7, alpha 2 and ete 2. Compare follows
  // the column: 9 before 7 gives a negative result, and the equal 2s give 0.
  model_.SortByColumn(1);
  EXPECT_LT(model_.Compare(0, 1), 0);
  EXPECT_GT(model_.Compare(1, 0), 0);
  EXPECT_EQ(model_.Compare(2, 3), 0);
}

// A long list is keyed on several threads: the order is still the one a single collator gives, with every row
// kept.
TEST(SourceListSortTest, ALongListSortedByNameFollowsTheCollation) {
  TWorkspace ws;
  const char* const words[] = {"été", "Ete", "zeta", "Alpha", "alpha", "œuvre", "Beta", "ça"};
  constexpr int kCount = 60000;
  std::vector<int> rows;
  for (int k = 0; k < kCount; ++k) {
    // 7919 shares no factor with 60000, so k*7919 % 60000 gives each number once. Every caption is
    // therefore distinct, and a lost or doubled row would show as a wrong count or a duplicate.
    const QString term = QString::fromUtf8(words[k % 8]) + u' ' + QString::number(k * 7919 % kCount);
    ws.candidates.FSourceCandidates.Add(term, Unit(2, {term}));
    rows.push_back(k);
  }
  TSourceListModel model(ws);
  const QLocale french(QLocale::French, QLocale::France);
  model.SetCollationLocale(french);
  model.SetRows(rows);
  model.SortByColumn(0);
  const TCaptionCollator collator(french);
  QStringList captions;
  for (int r = 0; r < model.rowCount(); ++r) captions.append(model.Caption(r));
  ASSERT_EQ(captions.size(), kCount);
  // Each caption's key must be no greater than the next one's, as one collator orders them.
  for (int r = 1; r < kCount; ++r)
    ASSERT_LE(collator.Key(captions[r - 1]), collator.Key(captions[r])) << r << " " << captions[r].toStdString();
  captions.sort();
  // Sorting by plain string order and removing duplicates finds none, so every row is present
  // exactly once.
  EXPECT_EQ(captions.removeDuplicates(), 0);
}

TEST_F(SourceListModelTest, ASelectionFollowsItsRowThroughASort) {
  const QPersistentModelIndex selected = model_.index(3, 0);  // delta
  model_.SetCollationLocale(QLocale(QLocale::English));
  model_.SortByColumn(0);
  // delta, at row 3, is at row 2 after sorting by name, and the persistent index follows it.
  EXPECT_EQ(selected.row(), 2);
  EXPECT_EQ(selected.data().toString(), "delta");
}

TEST_F(SourceListModelTest, RowsShowTheCandidateAsItIsNow) {
  // The model reads the candidates when asked, so these changes show without resetting it.
  ws_.candidates.FSourceCandidates.Unit(1).TermState = 1;
  ws_.candidates.FSourceCandidates.Unit(2).TermState = 2;
  ws_.candidates.FSourceCandidates.Unit(0).Forms = {"a", "b", "c"};
  EXPECT_EQ(model_.data(model_.index(0, 0)).toString(), "alpha");
  EXPECT_EQ(model_.data(model_.index(0, 1)).toString(), "5");
  EXPECT_EQ(model_.data(model_.index(0, 2)).toString(), "3");
  // The term state is given through TermStateRole on any column; here rows 0 to 2 have states 0, 1
  // and 2.
  for (int row : {0, 1, 2}) EXPECT_EQ(model_.data(model_.index(row, 1), TermStateRole).toInt(), row);
  EXPECT_EQ(model_.data(model_.index(4, 0), ItemIndexRole).toInt(), 4);
  EXPECT_EQ(model_.headerData(1, Qt::Horizontal).toString(), "Occurence");
  model_.SetHeaders({"Expression", "Occurrences", "N-gramme"});
  EXPECT_EQ(model_.headerData(2, Qt::Horizontal).toString(), "N-gramme");
  // Rows whose candidates went away show nothing rather than reading past the list.
  ws_.candidates.FSourceCandidates.Clear();
  // Rows left over after the list was cleared give an invalid value, and CandidateAt gives -1.
  EXPECT_FALSE(model_.data(model_.index(0, 0)).isValid());
  EXPECT_EQ(model_.CandidateAt(0), -1);
}

TEST(TargetListModelTest, PairsWithScoreAndState) {
  TWorkspace ws;
  TTargetListModel model(ws);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  // TransUnit holds the score, the count shown in column 2 and the state given by TermStateRole.
  ws.candidates.FPairs.Add("solar panel", "panneau solaire", TransUnit{0.975, 4, 2});
  ws.candidates.FPairs.Add("solar panel", "panneau", TransUnit{0.41333333333333333, 9, 1});
  ws.candidates.FPairs.Add("solar panel", "toit", TransUnit{0.125, 2, 0});
  model.SetRows({0, 1, 2});
  // The score is shown as a whole percent, truncated: 0.975 gives "97", not 98, and 0.125 gives
  // "12".
  const char* expected[3][3] = {{"panneau solaire", "97", "4"}, {"panneau", "41", "9"}, {"toit", "12", "2"}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(model.data(model.index(r, c)).toString(), expected[r][c]);
    EXPECT_EQ(model.data(model.index(r, 0), TermStateRole).toInt(), 2 - r);
    EXPECT_EQ(model.PairAt(r), r);
  }
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "%");
  // Setting TargetState changes the role value at once, since the model reads the pair live.
  ws.candidates.FPairs.Unit(2).TargetState = 1;  // accepted
  EXPECT_EQ(model.data(model.index(2, 0), TermStateRole).toInt(), 1);
  ws.candidates.FPairs.Clear();
  EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace twinlex
