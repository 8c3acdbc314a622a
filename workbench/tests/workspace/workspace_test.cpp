// The workspace holds the working state without a window: documents, alignment, candidates and the term base.
#include "workbench/core/workspace/workspace.h"

#include <gtest/gtest.h>

namespace twinlex {
namespace {

TEST(Workspace, StartsWithNothingLoadedAndNoTermBase) {
  TWorkspace ws;
  EXPECT_TRUE(ws.FSourceDocs.isEmpty());
  EXPECT_EQ(ws.FUnitCount, 0);
  EXPECT_EQ(ws.FSourceCandidates.Count(), 0);
  EXPECT_EQ(ws.FTermBase, nullptr);
  EXPECT_FALSE(ws.FProjectOpen);
  EXPECT_TRUE(ws.FProjectSaved);
  EXPECT_EQ(ws.FUndoIndex, -1);
}

TEST(Workspace, AlignmentKeepsTheCountsInStepWithTheTables) {
  TWorkspace ws;
  ws.FSourceDocs = {QStringLiteral("/docs/a.docx")};
  ws.FTargetDocs = {QStringLiteral("/docs/a_fr.odt")};
  ws.SourceText = QStringLiteral("One.\r\nTwo.\r\n");
  ws.SetAlignment({{1, 6, 4}, {7, 12, 4}}, {{1, 4, 2}, {5, 10, 4}}, {{0, 0, 0, 0, 1.0}, {1, 1, 0, 0, 1.0}});
  EXPECT_EQ(ws.FSourceSegCount, 2);
  EXPECT_EQ(ws.FTargetSegCount, 2);
  EXPECT_EQ(ws.FUnitCount, 2);
  EXPECT_EQ(ws.FTargetSegments[1].EndPos, 10);
  ws.ClearAlignment();
  EXPECT_EQ(ws.FUnitCount, 0);
  EXPECT_TRUE(ws.FUnits.empty());
  EXPECT_EQ(ws.FSourceSegCount, 0);
  // Closing the documents keeps the bitexts and memories of the run.
  ws.FMemories = {QStringLiteral("/tm/a.tmx|TMX")};
  ws.ClearDocuments();
  EXPECT_TRUE(ws.FSourceDocs.isEmpty());
  EXPECT_EQ(ws.FMemories.size(), 1);
}

TEST(Workspace, CandidateListsFindTermsIgnoringCaseAndPairsShareOneUnit) {
  TWorkspace ws;
  SemeUnit unit;
  unit.Occurrences = 2;
  unit.Forms = {QStringLiteral("data"), QStringLiteral("base")};
  unit.Positions = {3, 40};
  ws.FSourceCandidates.Add(QStringLiteral("Data Base"), unit);
  ws.FSourceCandidates.Add(QStringLiteral("data bases"), unit);
  EXPECT_EQ(ws.FSourceCandidates.IndexOf(QStringLiteral("DATA BASE")), 0);
  EXPECT_EQ(ws.FSourceCandidates.IndexOf(QStringLiteral("data")), -1);
  EXPECT_EQ(ws.FSourceCandidates.Unit(1).FormsText(), QStringLiteral("data\r\nbase\r\n"));

  const int k = ws.FPairs.Add(QStringLiteral("data base"), QStringLiteral("Base de Données"), {0.5, 3, 0});
  ws.FPairs.Unit(k).Score = 0.75;  // both keyed lists see the same unit
  EXPECT_EQ(ws.FPairs.IndexOfTarget(QStringLiteral("base de données")), k);
  EXPECT_EQ(ws.FPairs.SourceTerm(k), QStringLiteral("data base"));
  EXPECT_DOUBLE_EQ(ws.FPairs.Unit(k).Score, 0.75);
  ws.ClearCandidates();
  EXPECT_EQ(ws.FPairs.Count(), 0);
  EXPECT_TRUE(ws.FTargetCandidates.IsEmpty());
}

TEST(Workspace, TermBaseIsMadeOnFirstUseAndReleased) {
  TWorkspace ws;
  TSQLTerm& base = ws.EnsureTermBase();
  TTermRecord record(0, 1);
  record.SrceTerm = QStringLiteral("term base");
  record.TrgtTerm = QStringLiteral("base terminologique");
  ASSERT_EQ(base.InsertTerm(record), 0);
  EXPECT_EQ(&ws.EnsureTermBase(), &base);  // the same store, not a new one
  EXPECT_EQ(ws.FTermBase->EntryCount(), 1);
  ws.ReleaseTermBase();
  EXPECT_EQ(ws.FTermBase, nullptr);
  EXPECT_EQ(ws.EnsureTermBase().EntryCount(), 0);
}

TEST(Workspace, PathOptionsGoBothWays) {
  TWorkspace ws;
  TPathOptions paths;
  paths.FLastSavePath = QStringLiteral("/home/u/projects");
  paths.FVornexPath = QStringLiteral("/opt/twinlex");
  ws.SetPathOptions(paths);
  EXPECT_EQ(ws.FVornexPath, QStringLiteral("/opt/twinlex"));
  EXPECT_EQ(ws.PathOptions().FLastSavePath, QStringLiteral("/home/u/projects"));
}

}  // namespace
}  // namespace twinlex
