// The workspace holds the working state without a window: documents, alignment, candidates and the term base.
#include "workbench/core/workspace/workspace.h"

#include <gtest/gtest.h>

namespace twinlex {
namespace {

// A new workspace has no documents, units, candidates, term base or open project. It counts as
// saved, and its undo index starts at -1.
TEST(Workspace, StartsWithNothingLoadedAndNoTermBase) {
  TWorkspace ws;
  EXPECT_TRUE(ws.documents.FSourceDocs.isEmpty());
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_EQ(ws.candidates.FSourceCandidates.Count(), 0);
  EXPECT_EQ(ws.project.FTermBase, nullptr);
  EXPECT_FALSE(ws.project.FProjectOpen);
  EXPECT_TRUE(ws.project.FProjectSaved);
  EXPECT_EQ(ws.candidates.FUndoIndex, -1);
}

TEST(Workspace, AlignmentKeepsTheCountsInStepWithTheTables) {
  TWorkspace ws;
  ws.documents.FSourceDocs = {QStringLiteral("/docs/a.docx")};
  ws.documents.FTargetDocs = {QStringLiteral("/docs/a_fr.odt")};
  ws.documents.SourceText = QStringLiteral("One.\r\nTwo.\r\n");
  // The three tables are the source segments, the target segments and the units. Each count
  // follows the size of its table, here 2, and the second target triple's end, 10, becomes EndPos.
  ws.alignment.SetAlignment({{1, 6, 4}, {7, 12, 4}}, {{1, 4, 2}, {5, 10, 4}}, {{0, 0, 0, 0, 1.0}, {1, 1, 0, 0, 1.0}});
  EXPECT_EQ(ws.alignment.FSourceSegCount(), 2);
  EXPECT_EQ(ws.alignment.FTargetSegCount(), 2);
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);
  EXPECT_EQ(ws.alignment.FTargetSegments()[1].EndPos, 10);
  ws.alignment.ClearAlignment();
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_TRUE(ws.alignment.FUnits().empty());
  EXPECT_EQ(ws.alignment.FSourceSegCount(), 0);
  // Closing the documents keeps the bitexts and memories of the run.
  ws.documents.FMemories = {QStringLiteral("/tm/a.tmx|TMX")};
  // ClearDocuments empties the document lists but keeps the memories.
  ws.documents.ClearDocuments();
  EXPECT_TRUE(ws.documents.FSourceDocs.isEmpty());
  EXPECT_EQ(ws.documents.FMemories.size(), 1);
}

TEST(Workspace, CandidateListsFindTermsIgnoringCaseAndPairsShareOneUnit) {
  TWorkspace ws;
  SemeUnit unit;
  unit.Occurrences = 2;
  unit.Forms = {QStringLiteral("data"), QStringLiteral("base")};
  unit.Positions = {3, 40};
  ws.candidates.FSourceCandidates.Add(QStringLiteral("Data Base"), unit);
  ws.candidates.FSourceCandidates.Add(QStringLiteral("data bases"), unit);
  // IndexOf matches the whole key without case, so "DATA BASE" finds entry 0. "data" is only a
  // prefix, so it gives -1.
  EXPECT_EQ(ws.candidates.FSourceCandidates.IndexOf(QStringLiteral("DATA BASE")), 0);
  EXPECT_EQ(ws.candidates.FSourceCandidates.IndexOf(QStringLiteral("data")), -1);
  // FormsText puts CRLF after every form, including the last one.
  EXPECT_EQ(ws.candidates.FSourceCandidates.Unit(1).FormsText(), QStringLiteral("data\r\nbase\r\n"));

  // Add returns the pair's index. A change made through Unit(k) is then seen through the source
  // key and the target key alike.
  const int k = ws.candidates.FPairs.Add(QStringLiteral("data base"), QStringLiteral("Base de Données"), {0.5, 3, 0});
  ws.candidates.FPairs.Unit(k).Score = 0.75;  // both keyed lists see the same unit
  EXPECT_EQ(ws.candidates.FPairs.IndexOfTarget(QStringLiteral("base de données")), k);
  EXPECT_EQ(ws.candidates.FPairs.SourceTerm(k), QStringLiteral("data base"));
  EXPECT_DOUBLE_EQ(ws.candidates.FPairs.Unit(k).Score, 0.75);
  ws.candidates.ClearCandidates();
  EXPECT_EQ(ws.candidates.FPairs.Count(), 0);
  EXPECT_TRUE(ws.candidates.FTargetCandidates.IsEmpty());
}

// EnsureTermBase makes the store on its first call and returns that same store on later calls.
// After ReleaseTermBase, the next call makes a new, empty store.
TEST(Workspace, TermBaseIsMadeOnFirstUseAndReleased) {
  TWorkspace ws;
  TSQLTerm& base = ws.project.EnsureTermBase();
  TTermRecord record(0, 1);
  record.SrceTerm = QStringLiteral("term base");
  record.TrgtTerm = QStringLiteral("base terminologique");
  ASSERT_EQ(base.InsertTerm(record), 0);
  EXPECT_EQ(&ws.project.EnsureTermBase(), &base);  // the same store, not a new one
  EXPECT_EQ(ws.project.FTermBase->EntryCount(), 1);
  ws.project.ReleaseTermBase();
  EXPECT_EQ(ws.project.FTermBase, nullptr);
  EXPECT_EQ(ws.project.EnsureTermBase().EntryCount(), 0);
}

// SetPathOptions copies the struct into the folder fields, and PathOptions builds the struct again
// from those fields.
TEST(Workspace, PathOptionsGoBothWays) {
  TWorkspace ws;
  TPathOptions paths;
  paths.FLastSavePath = QStringLiteral("/home/u/projects");
  paths.FVornexPath = QStringLiteral("/opt/twinlex");
  ws.folders.SetPathOptions(paths);
  EXPECT_EQ(ws.folders.FVornexPath, QStringLiteral("/opt/twinlex"));
  EXPECT_EQ(ws.folders.PathOptions().FLastSavePath, QStringLiteral("/home/u/projects"));
}

}  // namespace
}  // namespace twinlex
