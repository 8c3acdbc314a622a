// The batch creation: thresholds, progress arithmetic, the values it changes and restores, Esc, and that it
// always gets to its end.
#include "workbench/core/context/batch_creation.h"

#include <gtest/gtest.h>

#include <random>

#include "workbench/tests/support/extraction_page_fake.h"

namespace twinlex {
namespace {

using testing::TFakeExtractionPage;

// Source candidates "s0", "s1", ... with the given occurrences, each paired with its own target "t0", "t1", ...
// at the given score; no aligned text, so the pane stays empty.
class BatchTest : public ::testing::Test {
 protected:
  void Candidates(const std::vector<std::pair<int, double>>& rows) {
    for (size_t k = 0; k < rows.size(); ++k) {
      const QString s = QStringLiteral("s%1").arg(k), t = QStringLiteral("t%1").arg(k);
      SemeUnit source;
      source.Occurrences = rows[k].first;
      ws_.candidates.FSourceCandidates.Add(s, source);
      SemeUnit target;
      target.Occurrences = 1;
      ws_.candidates.FTargetCandidates.Add(t, target);
      page_.scores[{s, t}] = rows[k].second;
    }
    page_.FillSourceRows();
  }
  int Run() { return OkBatch(ws_, pane_, acceptor_, options_, page_); }
  std::vector<int> Maxima() const {
    std::vector<int> maxima;
    for (const auto& [position, maximum] : page_.progress)
      if (maxima.empty() || maxima.back() != maximum) maxima.push_back(maximum);
    return maxima;
  }

  TWorkspace ws_;
  TContextPane pane_;
  TOptionControls options_;
  TFakeExtractionPage page_{ws_, pane_, options_};
  TEntryAcceptor acceptor_{[] { return QDate(2009, 3, 1); }, u'/'};
};

TEST_F(BatchTest, ProgressStartsAtThresholdsTimesRowsAndShrinksWithEachDeletion) {
  // Ten rows reach the batch Minimum Occurrence; the one scoring 0.95 is accepted at threshold 95.
  std::vector<std::pair<int, double>> rows(10, {5, 0.5});
  rows[3] = {5, 0.95};
  rows.push_back({1, 1.0});  // below the minimum occurrence: never visited
  Candidates(rows);
  options_.txtSeuilBatch = "90";
  options_.txtMinOccBatch = "2";
  EXPECT_EQ(Run(), 1);
  ASSERT_FALSE(page_.progress.empty());
  EXPECT_EQ(page_.progress.front(), std::make_pair(0, 110));
  EXPECT_EQ(Maxima(), (std::vector<int>{110, 106}));  // 95 - 90 - 1 taken off
  EXPECT_EQ(page_.progress.back(), std::make_pair(106, 106));
  // Positions: 6 thresholds over 10 rows, then 5 over the 9 rows left (each time the row below the minimum is
  // selected once more before the threshold is left).
  int steps = 0;
  for (size_t k = 1; k + 1 < page_.progress.size(); ++k)
    if (page_.progress[k].first == page_.progress[k - 1].first + 1) ++steps;
  EXPECT_EQ(steps, 6 * 11 + 5 * 10);
  EXPECT_EQ(ws_.project.FTermBase->SourceTermState("s3"), 1);
  EXPECT_EQ(ws_.project.FTermBase->SourceTermState("s10"), 0);
  EXPECT_EQ(page_.progressShown, (std::vector<bool>{true, false}));
}

TEST_F(BatchTest, ThresholdsFallFromOneHundredWithTheMinimumMatchFiveBelow) {
  Candidates({{3, 0.2}});
  options_.txtSeuilBatch = "97";
  ws_.candidates.FMinMatch = 40;
  page_.levelsKnown = false;  // the row is selected at every threshold
  Run();
  EXPECT_EQ(page_.minMatchSeen, (std::vector<int>{95, 94, 93, 92}));
  EXPECT_EQ(ws_.candidates.FMinMatch, 40);

  // Knowing that its only pair (20 %) passes no Minimum Match from 95 down to 92, the batch selects the row once.
  page_.minMatchSeen.clear();
  page_.levelsKnown = true;
  Run();
  EXPECT_EQ(page_.minMatchSeen, (std::vector<int>{95}));
  EXPECT_EQ(ws_.candidates.FMinMatch, 40);
}

TEST_F(BatchTest, ScoresAreRoundedHalvesToEven) {
  Candidates({{3, 0.125}});  // 12.5 rounds to 12
  options_.txtSeuilBatch = "13";
  EXPECT_EQ(Run(), 0);
  options_.txtSeuilBatch = "12";
  EXPECT_EQ(Run(), 1);
}

TEST_F(BatchTest, TargetsAlreadyInTheTermBaseAndRowsWithoutTargetsAreSkipped) {
  Candidates({{4, 1.0}, {3, 1.0}, {2, 1.0}});
  ws_.candidates.FTargetCandidates.Unit(0).TermState = 1;
  ws_.candidates.FTargetCandidates.Unit(1).TermState = 2;
  page_.scores.erase({"s2", "t2"});
  options_.txtSeuilBatch = "99";
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(ws_.project.FTermBase);
}

TEST_F(BatchTest, RowsAreSortedAndAThresholdEndsAtTheFirstRowBelowTheMinimumOccurrence) {
  Candidates({{5, 0.1}, {1, 0.1}, {3, 0.1}, {4, 0.1}});
  options_.txtSeuilBatch = "100";
  options_.txtMinOccBatch = "3";
  Run();
  EXPECT_EQ(page_.progress.front(), std::make_pair(0, 3));  // one threshold, three rows
  EXPECT_EQ(page_.batchRowsSelected, 4);                    // the fourth (1 occurrence) ends the threshold
  QStringList order;
  for (int row = 0; row < page_.SourceRowCount(); ++row) order << page_.SourceRowTerm(row);
  EXPECT_EQ(order, QStringList({"s0", "s3", "s2", "s1"}));
}

TEST_F(BatchTest, TheChangedValuesAreSetForTheRunAndRestored) {
  Candidates({{3, 1.0}, {3, 1.0}});
  options_.txtMaxContext = "7";
  options_.txtMaxMatch = "4";
  options_.txtSeuilBatch = "100";
  ws_.candidates.FMinMatch = 33;
  Run();
  using W = std::pair<TOptionBox, QString>;
  EXPECT_EQ(page_.optionBoxWrites, (std::vector<W>{{TOptionBox::txtMaxContext, "1"},
                                                   {TOptionBox::txtMaxMatch, "2"},
                                                   {TOptionBox::txtMaxContext, "7"},
                                                   {TOptionBox::txtMaxMatch, "4"}}));
  EXPECT_EQ(ws_.candidates.FMinMatch, 33);
  EXPECT_FALSE(ws_.project.busy.IsBatchRunning());

  // With attributes asked for, the number of matches stays as it is.
  page_.optionBoxWrites.clear();
  options_.chkAskAttrib = true;
  Run();
  EXPECT_EQ(page_.optionBoxWrites,
            (std::vector<W>{
                {TOptionBox::txtMaxContext, "1"}, {TOptionBox::txtMaxContext, "7"}, {TOptionBox::txtMaxMatch, "4"}}));
}

TEST_F(BatchTest, EscStopsAfterTheCurrentRowAndRestores) {
  Candidates({{3, 0.5}, {3, 0.5}, {3, 0.5}, {3, 0.5}});
  options_.txtSeuilBatch = "10";
  options_.txtMaxContext = "6";
  ws_.candidates.FMinMatch = 20;
  page_.escAfterRows = 3;
  Run();
  EXPECT_TRUE(page_.escPressed);
  EXPECT_EQ(page_.batchRowsSelected, 3);
  EXPECT_FALSE(ws_.project.busy.IsBatchRunning());
  EXPECT_EQ(options_.txtMaxContext, "6");
  EXPECT_EQ(options_.txtMaxMatch, "5");
  EXPECT_EQ(ws_.candidates.FMinMatch, 20);
  EXPECT_FALSE(page_.progressVisible);
  // The window selects the first row again afterwards (no longer in the batch, so the click shows it).
  EXPECT_EQ(page_.selectedRow, 0);
  EXPECT_EQ(page_.rowClicks, 1);
}

TEST_F(BatchTest, DecliningTheQuestionCountsNoEntry) {
  Candidates({{3, 1.0}});
  ws_.project.EnsureTermBase().InsertTerm(TTermRecord(0, 1));
  page_.batchAnswer = false;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(page_.batchQuestions, 1);
  EXPECT_TRUE(page_.progress.empty());
  EXPECT_TRUE(page_.optionBoxWrites.empty());
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 1);
}

TEST_F(BatchTest, TheCountIsOfNewEntries) {
  Candidates({{4, 1.0}, {3, 0.96}, {2, 0.5}});
  ws_.project.EnsureTermBase().InsertTerm(TTermRecord(0, 1));
  options_.txtSeuilBatch = "95";
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 3);
  EXPECT_EQ(page_.SourceRowCount(), 1);  // accepted rows were deleted
}

TEST_F(BatchTest, WithoutDeletionEachRowIsAcceptedOnce) {
  Candidates({{4, 1.0}, {3, 0.96}});
  options_.chkDeleteAdd = false;
  options_.txtSeuilBatch = "90";
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(page_.SourceRowCount(), 2);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Unit(0).TermState, 1);
}

TEST_F(BatchTest, ARowThatIsNeitherDeletedNorMarkedDoesNotHoldTheBatch) {
  // The row's caption is not in lower case (so Accept does not delete it) and its best target is no candidate
  // (so nothing marks it): the row would be accepted again and again until Esc.
  SemeUnit source;
  source.Occurrences = 3;
  ws_.candidates.FSourceCandidates.Add("Data Base", source);
  page_.scores[{"Data Base", "banque"}] = 1.0;
  page_.FillSourceRows();
  options_.txtSeuilBatch = "98";
  page_.escAfterRows = 100;  // a safety net: the batch must end before
  EXPECT_EQ(Run(), 3);       // once per threshold 100, 99, 98
  EXPECT_FALSE(page_.escPressed);
  EXPECT_FALSE(ws_.project.busy.IsBatchRunning());
}

TEST_F(BatchTest, AFailureInsideTheBatchStillRestores) {
  Candidates({{3, 1.0}});
  options_.chkAskAttrib = true;
  options_.txtMaxContext = "6";
  ws_.candidates.FMinMatch = 20;
  page_.dialogEdit = [](TNewEntryData&) { throw std::runtime_error("dialog failed"); };
  EXPECT_THROW(RunBatchCreation(ws_, pane_, acceptor_, options_, page_), std::runtime_error);
  EXPECT_FALSE(ws_.project.busy.IsBatchRunning());
  EXPECT_EQ(options_.txtMaxContext, "6");
  EXPECT_EQ(ws_.candidates.FMinMatch, 20);
  EXPECT_FALSE(page_.progressVisible);
}

// --- Rows skipped at thresholds they cannot reach --------------------------------------------------------------

// A batch over a generated document pair: source terms of 1 to 5 occurrences (those with 1 end each threshold),
// each scored against a few of a smaller set of target terms (so accepting one marks a target others rank
// too), with ties, halves, scores just above and below the thresholds, targets that are no candidate, a term in
// two rows and a row Accept neither deletes nor marks. The batch that skips rows must store what the batch that
// selects every row stores.
struct TSkipCase {
  const char* name;
  bool deleteAdd;
  const char* lowest;
  bool askAttrib;
  bool pairing;  // ranked by the pairing itself rather than from a table of scores
};

struct TBatchTrace {
  int accepted = 0;
  int rowsSelected = 0;
  std::vector<QStringList> entries;  // id, terms, contexts, history and attributes of each entry, in id order
  std::vector<std::pair<int, int>> progress;
  QStringList rowsLeft;
  std::vector<int> termStates;  // source then target candidates
  std::vector<std::pair<TOptionBox, QString>> optionBoxWrites;
  int minMatchAfter = 0;
  int dialogs = 0;
};

TBatchTrace RunGeneratedBatch(const TSkipCase& c, bool levelsKnown) {
  constexpr int kSources = 48, kTargets = 18, kLines = 60;
  std::mt19937 random(20090301);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  QStringList sourceLines, targetLines;
  for (int line = 0; line < kLines; ++line) {
    sourceLines << QStringLiteral("line %1 of the source").arg(line);
    targetLines << QStringLiteral("ligne %1 de la cible").arg(line);
  }
  std::vector<QString> sources, targets;
  for (int j = 0; j < kTargets; ++j) {
    targets.push_back(QStringLiteral("cible%1").arg(j));
    for (int o = 0; o < 1 + j % 3; ++o) targetLines[pick(kLines)] += QStringLiteral(" cible%1").arg(j);
  }
  // For the pairing's own ranking: each source term mostly shares its lines with one or two target terms.
  for (int k = 0; k < kSources; ++k) {
    sources.push_back(QStringLiteral("srcterm%1").arg(k));
    const int partners[] = {pick(kTargets), pick(kTargets)};
    const int occurrences = 1 + k % 5;
    for (int o = 0; o < occurrences; ++o) {
      const int line = pick(kLines);
      sourceLines[line] += QStringLiteral(" srcterm%1").arg(k);
      if (pick(10) < 7) targetLines[line] += QStringLiteral(" cible%1").arg(partners[0]);
      if (pick(10) < 3) targetLines[line] += QStringLiteral(" cible%1").arg(partners[1]);
    }
  }
  TWorkspace ws;
  testing::SetAlignedPair(ws, sourceLines, targetLines);
  for (const QString& s : sources) testing::AddCandidate(ws.candidates.FSourceCandidates, ws.documents.SourceText, s);
  for (const QString& t : targets) testing::AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, t);
  // A target differing only in letter case, merged: one row of the ranking with the other.
  ws.candidates.FTargetCandidates
      .Unit(testing::AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, "Cible2"))
      .Merged = true;
  // The same term once more, in a row of its own.
  SemeUnit twin = ws.candidates.FSourceCandidates.Unit(ws.candidates.FSourceCandidates.IndexOf("srcterm7"));
  ws.candidates.FSourceCandidates.Add("srcterm7", twin);
  SemeUnit mixed;
  mixed.Occurrences = 4;
  ws.candidates.FSourceCandidates.Add("Mixed Case", mixed);

  TContextPane pane;
  TOptionControls options;
  options.chkDeleteAdd = c.deleteAdd;
  options.chkAskAttrib = c.askAttrib;
  options.txtSeuilBatch = c.lowest;
  options.txtMinOccBatch = "2";
  testing::TFakeExtractionPage page(ws, pane, options);
  page.levelsKnown = levelsKnown;
  page.pairingRanks = c.pairing;
  const double special[] = {1.0, 0.995, 0.965, 0.955, 0.9, 0.875, 0.865, 0.625, 0.615, 0.5};
  for (int k = 0; k < kSources; ++k) {
    const int pairs = 1 + pick(3);
    for (int n = 0; n < pairs; ++n) {
      const double score = pick(3) == 0 ? special[pick(10)] : 0.3 + 0.01 * pick(71);
      const QString target =
          pick(12) == 0 ? QStringLiteral("absent%1").arg(k) : targets[static_cast<size_t>(pick(kTargets))];
      page.scores[{sources[static_cast<size_t>(k)], target}] = score;
    }
  }
  page.scores[{"Mixed Case", "absent"}] = 0.9;
  page.FillSourceRows();
  TEntryAcceptor acceptor([] { return QDate(2009, 3, 1); }, u'/');

  TBatchTrace trace;
  trace.accepted = RunBatchCreation(ws, pane, acceptor, options, page).Accepted;
  trace.rowsSelected = page.batchRowsSelected;
  if (ws.project.FTermBase) {
    ws.project.FTermBase->ForEachCurrent("id", [&](const TTermRecord& r) {
      trace.entries.push_back({QString::number(r.Id), r.SrceTerm, r.TrgtTerm, r.SrceCtx, r.TrgtCtx, r.His, r.Subject,
                               r.Note, QString::number(r.Status)});
      return true;
    });
  }
  trace.progress = page.progress;
  for (int row = 0; row < page.SourceRowCount(); ++row) trace.rowsLeft << page.SourceRowTerm(row);
  for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i)
    trace.termStates.push_back(ws.candidates.FSourceCandidates.Unit(i).TermState);
  for (int j = 0; j < ws.candidates.FTargetCandidates.Count(); ++j)
    trace.termStates.push_back(ws.candidates.FTargetCandidates.Unit(j).TermState);
  trace.optionBoxWrites = page.optionBoxWrites;
  trace.minMatchAfter = ws.candidates.FMinMatch;
  trace.dialogs = static_cast<int>(page.dialogShown.size());
  return trace;
}

TEST(BatchSkipTest, SkippingRowsStoresWhatSelectingEveryRowStores) {
  const TSkipCase cases[] = {
      {"removal after adding", true, "60", false, false},    {"rows kept", false, "60", false, false},
      {"removal, high threshold", true, "88", false, false}, {"rows kept, low threshold", false, "30", false, false},
      {"attributes asked", true, "70", true, false},         {"pairing, removal after adding", true, "20", false, true},
      {"pairing, rows kept", false, "20", false, true},      {"pairing, attributes asked", true, "20", true, true},
  };
  for (const TSkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TBatchTrace every = RunGeneratedBatch(c, false);
    const TBatchTrace skipping = RunGeneratedBatch(c, true);
    ASSERT_GT(every.accepted, 10);
    EXPECT_EQ(skipping.accepted, every.accepted);
    EXPECT_EQ(skipping.entries, every.entries);
    EXPECT_EQ(skipping.progress, every.progress);
    EXPECT_EQ(skipping.rowsLeft, every.rowsLeft);
    EXPECT_EQ(skipping.termStates, every.termStates);
    EXPECT_EQ(skipping.optionBoxWrites, every.optionBoxWrites);
    EXPECT_EQ(skipping.minMatchAfter, every.minMatchAfter);
    EXPECT_EQ(skipping.dialogs, every.dialogs);
    // The rows were skipped indeed.
    EXPECT_LT(skipping.rowsSelected * 3, every.rowsSelected) << skipping.rowsSelected << " of " << every.rowsSelected;
  }
}

}  // namespace
}  // namespace twinlex
