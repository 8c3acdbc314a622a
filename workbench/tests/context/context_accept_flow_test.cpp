// A whole session without a window: a small aligned document pair and its candidates, a source term chosen,
// one of its contexts flagged by hand and accepted with Enter, then the batch over the rest.
#include <gtest/gtest.h>

#include "workbench/core/context/batch_creation.h"
#include "workbench/tests/support/extraction_page_fake.h"

namespace twinlex {
namespace {

using testing::AddCandidate;
using testing::SetAlignedPair;
using testing::SharedUnitScore;
using testing::TFakeExtractionPage;

// Fixture for a whole session: eight aligned lines per side, four source and four target
// candidates added in matching order, a score table from SharedUnitScore, and rows filled from
// that table. The attribute and Minimum Match values are set before FillSourceRows.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each source line is paired with the target line at the same index; the test below finds
    // "data base" and "base de données" together in units 0, 1 and 4.
    SetAlignedPair(ws_,
                   {"The data base stores every record.", "A backup of the data base runs at night.",
                    "The server sends each record to the backup.", "Restart the server after the backup.",
                    "The data base was restored from the backup.", "Every record has a key.", "The server is slow.",
                    "Nothing else."},
                   {QString::fromUtf8("La base de données conserve chaque enregistrement."),
                    QString::fromUtf8("Une sauvegarde de la base de données a lieu la nuit."),
                    QString::fromUtf8("Le serveur envoie chaque enregistrement à la sauvegarde."),
                    QString::fromUtf8("Redémarrez le serveur après la sauvegarde."),
                    QString::fromUtf8("La base de données a été restaurée depuis la sauvegarde."),
                    QString::fromUtf8("Chaque enregistrement a une clé."), "Le serveur est lent.",
                    QString::fromUtf8("Rien d'autre.")});
    for (const char* term : {"data base", "backup", "record", "server"})
      AddCandidate(ws_.candidates.FSourceCandidates, ws_.documents.SourceText, term);
    for (const char* term : {"base de données", "sauvegarde", "enregistrement", "serveur"})
      AddCandidate(ws_.candidates.FTargetCandidates, ws_.documents.TargetText, QString::fromUtf8(term));
    for (int i = 0; i < ws_.candidates.FSourceCandidates.Count(); ++i)
      for (int j = 0; j < ws_.candidates.FTargetCandidates.Count(); ++j) {
        const double score = SharedUnitScore(ws_, i, j);
        // Pairs scoring zero stay out of the table, so the page never ranks them as a row's
        // target.
        if (score > 0)
          page_.scores[{ws_.candidates.FSourceCandidates.Term(i), ws_.candidates.FTargetCandidates.Term(j)}] = score;
      }
    ws_.candidates.FMinMatch = 25;
    // Together with the acceptor's fixed date and '/' separator, this gives the history "Ann
    // 2009/03/01" checked after Accept.
    options_.txtAttTranslator = "Ann";
    page_.FillSourceRows();
  }

  // Relies on the two candidate lists having been filled in matching order, so index i on each
  // side is a term and its translation. A term that is no source candidate gives an empty string.
  QString TranslationOf(const QString& source) {
    const int i = ws_.candidates.FSourceCandidates.IndexOf(source);
    return i >= 0 ? ws_.candidates.FTargetCandidates.Term(i) : QString();
  }

  TWorkspace ws_;
  TContextPane pane_;
  TOptionControls options_;
  TFakeExtractionPage page_{ws_, pane_, options_};
  TEntryAcceptor acceptor_{[] { return QDate(2009, 3, 1); }, u'/'};
};

TEST_F(SessionTest, AFlaggedContextIsStoredAndTheBatchAcceptsTheRest) {
  // Selecting row 0 fills the boxes with the row's term and its best-scoring target, then shows
  // their shared contexts in the pane.
  page_.ClickSourceRow(0);
  ASSERT_EQ(page_.sourceBox, "data base");
  ASSERT_EQ(page_.targetBox, QString::fromUtf8("base de données"));
  // Units 0, 1 and 4 hold both terms: three blocks, each with both terms highlighted.
  ASSERT_EQ(pane_.Lines().size(), 9);
  // Each block highlights the source term in red and the target term in blue, so three blocks give
  // three runs of each.
  int red = 0, blue = 0;
  for (const TPaneRun& run : pane_.Runs()) {
    red += run.Attr == PaneHighlight(TPaneColour::Red);
    blue += run.Attr == PaneHighlight(TPaneColour::Blue);
  }
  EXPECT_EQ(red, 3);
  EXPECT_EQ(blue, 3);

  // The user flags the middle block's source line and presses Enter.
  options_.chkAddContext = false;
  // The caret lands three characters into "A backup", inside the middle block's source line, so
  // Flag marks that line alone.
  pane_.SetSelection(static_cast<int>(pane_.Text().indexOf("A backup")) + 3);
  pane_.Flag("[EN]", "[FR]");
  // With chkAddContext off, only flagged lines become contexts: the source context is the one
  // flagged line after " * ", and nothing was flagged on the target side.
  ASSERT_EQ(acceptor_.Accept(ws_, pane_, options_, page_).Outcome, TAcceptResult::TOutcome::Stored);
  const auto first = ws_.project.FTermBase->SelectTerm(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->SrceTerm, "data base");
  EXPECT_EQ(first->TrgtTerm, QString::fromUtf8("base de données"));
  EXPECT_EQ(first->SrceCtx, " * A backup of the data base runs at night.");
  EXPECT_EQ(first->TrgtCtx, "");
  EXPECT_EQ(first->His, "Ann 2009/03/01");
  // Accept removed the stored row, leaving three of four, and the page moved on to the next row.
  EXPECT_EQ(page_.SourceRowCount(), 3);
  EXPECT_EQ(page_.sourceBox, "backup");  // the next row is shown

  // The batch over the three rows left, each with its translation scoring 100.
  options_.chkAddContext = true;
  options_.txtSeuilBatch = "90";
  // The three remaining rows all pass threshold 90, so the term base ends with 1 + 3 = 4 entries.
  EXPECT_EQ(OkBatch(ws_, pane_, acceptor_, options_, page_), 3);
  EXPECT_EQ(page_.SourceRowCount(), 0);
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 4);
  for (const TTermLine& line : ws_.project.FTermBase->ListTerms()) {
    const auto entry = ws_.project.FTermBase->SelectTerm(line.Id.Id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->TrgtTerm, TranslationOf(entry->SrceTerm)) << entry->SrceTerm.toStdString();
    // The first entry's contexts came from the hand-flagged line and were checked above.
    if (entry->SrceTerm == "data base") continue;
    // One context per side: the batch shows a single block and Accept flags it.
    EXPECT_EQ(entry->SrceCtx.count(" * "), 1) << entry->SrceCtx.toStdString();
    EXPECT_EQ(entry->TrgtCtx.count(" * "), 1) << entry->TrgtCtx.toStdString();
    EXPECT_TRUE(entry->SrceCtx.contains(entry->SrceTerm, Qt::CaseInsensitive));
    EXPECT_TRUE(entry->TrgtCtx.contains(entry->TrgtTerm, Qt::CaseInsensitive));
  }
  // Each source candidate, whether stored by hand or by the batch, ends with TermState 1.
  for (int i = 0; i < ws_.candidates.FSourceCandidates.Count(); ++i)
    EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(i).TermState, 1);
  // The batch changes txtMaxContext for its run; afterwards the box is back at the value it held
  // before.
  EXPECT_EQ(options_.txtMaxContext, "5");
  EXPECT_FALSE(ws_.project.busy.IsBatchRunning());
}

}  // namespace
}  // namespace twinlex
