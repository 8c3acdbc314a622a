// Accepting a pair as a term base entry: the cleaning, the dialog's codes, the record field by field, the states
// and the row that comes next.
#include "workbench/core/context/accept_entry.h"

#include <gtest/gtest.h>

#include "workbench/core/documents/document_commands.h"
#include "workbench/tests/support/extraction_page_fake.h"

namespace twinlex {
namespace {

using testing::AddCandidate;
using testing::SetAlignedPair;
using testing::TFakeExtractionPage;

// The fixed date that the fixture's acceptor clock returns; it appears in the History stamp "Ann
// 2009-03-01".
const QDate kToday(2009, 3, 1);

// CleanTermText trims both ends, then turns each run of CR LF pairs, with any blanks between them,
// into one space. A lone CR or a lone LF is kept as it is.
TEST(CleanTermText, TrimsAndJoinsLinesOnlyWhenBothBreakCharactersOccur) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"two\r\nwords", "two words"},
      {"two\nwords", "two\nwords"},  // LF alone keeps the break
      {"two\rwords", "two\rwords"},  // CR alone too
      {"a \r\n \r\n b", "a b"},      // blank pairs collapse until none is left
      {"a\r\n\r\n\r\n\r\nb", "a b"},
      {" \t data base \r\n", "data base"},  // the ends are trimmed first: no CR LF is left
      {"\xC2\xA0"
       "data\xC2\xA0",
       "\xC2\xA0"
       "data\xC2\xA0"},  // U+00A0 is not trimmed
      {"", ""},
  };
  // Decoding from UTF-8 makes the no-break-space case a real U+00A0 character.
  for (const Case& c : cases) EXPECT_EQ(CleanTermText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// PrepareNewEntryDialog turns the default texts into list positions, ignoring case. Gender maps m,
// f, mpl, fpl, n, npl to 0 to 5, and anything else to 6; POS maps n, a, v, adv to 0 to 3, and
// anything else to 4. The text is not trimmed, so " m" matches nothing.
TEST(NewEntryDialog, DefaultsAndTheListPositionsOfTheirCodes) {
  struct Case {
    const char* text;
    int gender, pos;
  } cases[] = {
      {"m", 0, 4}, {"M", 0, 4}, {"f", 1, 4},   {"mpl", 2, 4},  {"FPL", 3, 4}, {"n", 4, 0},  {"npl", 5, 4},
      {"A", 6, 1}, {"v", 6, 2}, {"Adv", 6, 3}, {"noun", 6, 4}, {"", 6, 4},    {" m", 6, 4},
  };
  for (const Case& c : cases) {
    TOptionControls defaults;
    // The same text goes to both defaults, so one case checks both lists; "n", for example, is
    // gender 4 and POS 0.
    defaults.txtAttGender = c.text;
    defaults.txtAttPOS = c.text;
    TEntryAttributes dialog;
    // The synonyms are filled beforehand to show that preparing the dialog empties them.
    dialog.Text(TEntryField::SrceSyn) = "old";
    dialog.Text(TEntryField::TrgtSyn) = "ancien";
    PrepareNewEntryDialog(defaults, dialog);
    EXPECT_EQ(dialog.GenderIndex, c.gender) << c.text;
    EXPECT_EQ(dialog.PosIndex, c.pos) << c.text;
    EXPECT_TRUE(dialog.Text(TEntryField::SrceSyn).isEmpty());
    EXPECT_TRUE(dialog.Text(TEntryField::TrgtSyn).isEmpty());
  }
  // Attributes with no list position chosen give empty POS and Gender values.
  TEntryAttributes none;
  EXPECT_EQ(none.PosValue(), "");
  EXPECT_EQ(none.GenderValue(), "");
}

// The stamp is the translator, a blank, and the date as year, month and day joined by the given
// separator. An empty name still leaves the blank, and the year is padded to four digits (812
// becomes "0812").
TEST(HistoryStamp, TranslatorAndDateWithThePlatformsSeparator) {
  EXPECT_EQ(HistoryStamp("name", kToday, u'-'), "name 2009-03-01");
  EXPECT_EQ(HistoryStamp("Ann Lee", QDate(2024, 12, 31), u'/'), "Ann Lee 2024/12/31");
  EXPECT_EQ(HistoryStamp("", QDate(812, 1, 2), u'.'), " 0812.01.02");
  // The system separator depends on the locale, so the test only checks that it is neither a
  // letter nor a digit.
  const QChar separator = SystemDateSeparator();
  EXPECT_FALSE(separator.isLetterOrNumber());
}

// The names are joined with ", " in this order: documents, bitexts, then memories. A memory entry
// loses everything from its last '|' on, so "/x|y/t.txt|Trados" keeps its inner bar; an entry
// without a bar is kept whole.
TEST(DocumentNames, DocumentsThenBitextsThenMemoryPaths) {
  EXPECT_EQ(DocumentNames({"/d/a.docx", "/d/b.pdf"}, {"/d/pair.htm"}, {"/d/m.tmx|TMX", "/x|y/t.txt|Trados"}),
            "/d/a.docx, /d/b.pdf, /d/pair.htm, /d/m.tmx, /x|y/t.txt");
  EXPECT_EQ(DocumentNames({}, {}, {"/d/m.tmx"}), "/d/m.tmx");
  EXPECT_EQ(DocumentNames({}, {}, {}), "");
}

// After a deletion, the same index holds the next row. The last row wraps to row 0 whether or not
// it was deleted. gotoFirst always gives 0, no selection gives -1, and an empty list gives -1 even
// with gotoFirst.
TEST(NextRowAfterAccept, ByPositionDeletionAndGotoFirst) {
  struct Case {
    int row, before, after;
    bool gotoFirst;
    int expected;
  } cases[] = {
      {0, 5, 4, false, 0},  {2, 5, 4, false, 2}, {3, 5, 4, false, 3},    // the next row moved up
      {4, 5, 4, false, 0},                                               // the last row: back to the first
      {2, 5, 5, false, 2},  {4, 5, 5, false, 0},                         // not deleted: the row itself
      {2, 5, 4, true, 0},   {0, 5, 5, true, 0},  {-1, 5, 5, false, -1},  // no row selected: none
      {0, 1, 0, false, -1}, {0, 1, 0, true, -1},                         // the list is empty now
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextRowAfterAccept(c.row, c.before, c.after, c.gotoFirst), c.expected)
        << c.row << "/" << c.before << " goto " << c.gotoFirst;
}

// The Extraction page after an extraction of a small pair: "data base"/"base de données" in units 0, 1, 3, 4;
// "backup"/"sauvegarde" in unit 3.
class AcceptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlignedPair(ws_,
                   {"The data base is slow.", "A data base holds records.", "No match here.",
                    "Every data base needs a backup.", "The data base was restored."},
                   {QString::fromUtf8("La base de données est lente."),
                    QString::fromUtf8("Une base de données contient des enregistrements."), "Rien ici.",
                    QString::fromUtf8("Toute base de données a besoin d'une sauvegarde."),
                    QString::fromUtf8("La base de données a été restaurée.")});
    // "data base" occurs in units 0, 1, 3 and 4, which the tests later see as 4 occurrences.
    AddCandidate(ws_.candidates.FSourceCandidates, ws_.documents.SourceText, "data base");
    AddCandidate(ws_.candidates.FSourceCandidates, ws_.documents.SourceText, "backup");
    AddCandidate(ws_.candidates.FTargetCandidates, ws_.documents.TargetText, QString::fromUtf8("base de données"));
    AddCandidate(ws_.candidates.FTargetCandidates, ws_.documents.TargetText, "sauvegarde");
    // "data base" pairs with both targets, so the dialog test can offer two targets for it.
    page_.scores = {{{"data base", QString::fromUtf8("base de données")}, 0.9},
                    {{"data base", "sauvegarde"}, 0.3},
                    {{"backup", "sauvegarde"}, 1.0}};
    ws_.candidates.FMinMatch = 25;
    // Every attribute default is set, so each one can be seen in the stored record.
    options_.txtAttSubject = "IT";
    options_.txtAttDomain = "Storage";
    options_.txtAttDesc = "desc";
    options_.txtAttSource = "manual";
    options_.txtAttTranslator = "Ann";
    options_.txtAttNote = "note";
    options_.txtAttClient = "client";
    options_.txtAttPOS = "N";
    options_.txtAttGender = "fpl";
    options_.txtAttProject = "P1";
    options_.txtAttDpt = "Docs";
    ws_.documents.FSourceDocs = {"/d/src.docx"};
    ws_.documents.FTargetDocs = {"/d/trg.docx"};
    ws_.documents.FBitexts = {"/d/pair.htm"};
    // The "|TMX" part of the memory entry is dropped from the stored paths.
    ws_.documents.FMemories = {"/d/mem.tmx|TMX"};
    // Filling the rows and clicking row 0 shows "data base" in the source box. This is the first
    // of the page's rowClicks.
    page_.FillSourceRows();
    page_.ClickSourceRow(0);
  }
  TAcceptResult Accept() { return acceptor_.Accept(ws_, pane_, options_, page_); }
  // The term base is created by the first stored entry. Tests where nothing is stored check that
  // FTermBase is still empty.
  std::unique_ptr<TTermRecord> Entry(int id) { return ws_.project.FTermBase->SelectTerm(id); }

  TWorkspace ws_;
  TContextPane pane_;
  TOptionControls options_;
  TFakeExtractionPage page_{ws_, pane_, options_};
  // A fixed clock and the '-' separator make the History stamp predictable.
  TEntryAcceptor acceptor_{[] { return kToday; }, u'-'};
};

TEST_F(AcceptTest, TheRecordFieldByField) {
  ASSERT_EQ(page_.sourceBox, "data base");
  ASSERT_EQ(Accept().Outcome, TAcceptResult::TOutcome::Stored);
  ASSERT_TRUE(ws_.project.FTermBase);
  const auto r = Entry(0);
  ASSERT_TRUE(r);
  // TrgtLang follows ws_.documents.FTargetLang; the equal-languages test sets it to 0.
  EXPECT_EQ(r->SrceLang, 0);
  EXPECT_EQ(r->TrgtLang, 1);
  EXPECT_EQ(r->SrceTerm, "data base");
  EXPECT_EQ(r->TrgtTerm, QString::fromUtf8("base de données"));
  // The top block (the last of the units shown) is flagged by Accept.
  EXPECT_EQ(r->SrceCtx, " * The data base was restored.");
  EXPECT_EQ(r->TrgtCtx, QString::fromUtf8(" * La base de données a été restaurée."));
  // The path is the side's own documents, then the bitext, then the memory without its type
  // suffix.
  EXPECT_EQ(r->SrcePath, "/d/src.docx, /d/pair.htm, /d/mem.tmx");
  EXPECT_EQ(r->TrgtPath, "/d/trg.docx, /d/pair.htm, /d/mem.tmx");
  // No converted paths are set up here, so both stay empty.
  EXPECT_EQ(r->CoSrcePath, "");
  EXPECT_EQ(r->CoTrgtPath, "");
  // The synonyms stay empty because the defaults have none to give.
  EXPECT_EQ(r->SrceSyn, "");
  EXPECT_EQ(r->TrgtSyn, "");
  EXPECT_EQ(r->Subject, "IT");
  EXPECT_EQ(r->Domain, "Storage");
  EXPECT_EQ(r->Desc, "desc");
  EXPECT_EQ(r->Source, "manual");
  EXPECT_EQ(r->User, "Ann");
  EXPECT_EQ(r->Note, "note");
  EXPECT_EQ(r->Client, "client");
  // The POS default "N" is stored as the list item "n" it matched, not as typed.
  EXPECT_EQ(r->POS, "n");
  EXPECT_EQ(r->Gender, "fpl");
  EXPECT_EQ(r->Project, "P1");
  EXPECT_EQ(r->Dpt, "Docs");
  // The history stamp is the translator default and kToday joined with the acceptor's '-'.
  EXPECT_EQ(r->His, "Ann 2009-03-01");
  EXPECT_TRUE(page_.dialogShown.empty());  // attributes are not asked for
}

// chkDeleteAdd is left at its default here; the next test turns it off to keep the row.
TEST_F(AcceptTest, TheStatesAfterAnAcceptWithDeletion) {
  ws_.project.FTermListStale = false;
  Accept();
  // Storing an entry marks the project unsaved, makes the TermBase page's list stale, and clears
  // that list once.
  EXPECT_FALSE(ws_.project.FProjectSaved);
  EXPECT_TRUE(ws_.project.FTermListStale);
  EXPECT_EQ(page_.termListCleared, 1);
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 1);
  // The accepted source and target candidates are marked as terms, and their occurrences drop to
  // 0, which removes the row.
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).TermState, 1);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).Occurrences, 0);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Unit(0).TermState, 1);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Unit(0).Occurrences, 0);
  // The row is gone; the next one is selected and shown.
  ASSERT_EQ(page_.SourceRowCount(), 1);
  EXPECT_EQ(page_.selectedRow, 0);
  EXPECT_EQ(page_.sourceBox, "backup");
  // Two clicks: the fixture's click on row 0, and Accept's click on the row that comes next.
  EXPECT_EQ(page_.rowClicks, 2);
}

TEST_F(AcceptTest, WithoutDeletionTheRowStaysAndItsPairIsMarked) {
  options_.chkDeleteAdd = false;
  page_.clickRuns = false;  // keep the pairs as Accept left them
  Accept();
  EXPECT_EQ(page_.SourceRowCount(), 2);
  EXPECT_EQ(page_.selectedRow, 0);
  // Without deletion the source candidate keeps its 4 occurrences and is only marked.
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).Occurrences, 4);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).TermState, 1);
  // Only the pair of the accepted target is marked. The other pair of "data base", with
  // "sauvegarde", stays at 0.
  const int pair = ws_.candidates.FPairs.IndexOfTarget(QString::fromUtf8("BASE DE DONNÉES"));
  ASSERT_GE(pair, 0);
  EXPECT_EQ(ws_.candidates.FPairs.Unit(pair).TargetState, 1);
  EXPECT_EQ(ws_.candidates.FPairs.Unit(ws_.candidates.FPairs.IndexOfTarget("sauvegarde")).TargetState, 0);
}

// The rows come in the order data base, backup, record, slow. The two extra terms pair with
// "sauvegarde" at 0.5.
TEST_F(AcceptTest, TheNextRowByPositionDeletionAndGotoFirst) {
  // Four rows, each with its own target.
  for (const char* extra : {"record", "slow"}) {
    AddCandidate(ws_.candidates.FSourceCandidates, ws_.documents.SourceText, extra);
    page_.scores[{extra, "sauvegarde"}] = 0.5;
  }
  struct Case {
    bool deleteAdd, gotoFirst;
    int row;
    const char* expected;  // the selected row's term afterwards, "" for none
  } cases[] = {
      {true, false, 0, "backup"},    {true, false, 2, "slow"},       {true, false, 3, "data base"},
      {false, false, 1, "backup"},   {false, false, 3, "data base"}, {true, true, 2, "data base"},
      {false, true, 1, "data base"},
  };
  for (const Case& c : cases) {
    // Rows deleted in an earlier case had their occurrences set to 0. Putting every count back to
    // 1 and refilling restores all four rows before each case.
    for (int i = 0; i < ws_.candidates.FSourceCandidates.Count(); ++i)
      ws_.candidates.FSourceCandidates.Unit(i).Occurrences = 1;
    page_.FillSourceRows();
    page_.ClickSourceRow(c.row);
    options_.chkDeleteAdd = c.deleteAdd;
    options_.chkGotoFirst = c.gotoFirst;
    ASSERT_EQ(Accept().Outcome, TAcceptResult::TOutcome::Stored);
    // A deletion leaves three rows; otherwise all four stay.
    EXPECT_EQ(page_.SourceRowCount(), c.deleteAdd ? 3 : 4);
    ASSERT_GE(page_.selectedRow, 0);
    EXPECT_EQ(page_.SourceRowTerm(page_.selectedRow), c.expected) << c.row << c.deleteAdd << c.gotoFirst;
  }
}

TEST_F(AcceptTest, TheDialogShowsTheEntryAndItsChangesAreStored) {
  options_.chkAskAttrib = true;
  // These edits stand in for the user. Per the list positions above, PosIndex 2 is "v" and
  // GenderIndex 5 is "npl", and the padded target must come out trimmed.
  page_.dialogEdit = [](TNewEntryData& d) {
    d.TrgtTerm = "  sauvegarde ";
    d.Attributes.Text(TEntryField::Subject) = "typed";
    d.Attributes.PosIndex = 2;
    d.Attributes.GenderIndex = 5;
    d.Attributes.Text(TEntryField::SrceSyn) = "db";
    d.Attributes.Text(TEntryField::TrgtSyn) = "bd";
  };
  page_.clickRuns = false;
  Accept();
  ASSERT_EQ(page_.dialogShown.size(), 1u);
  const TNewEntryData& shown = page_.dialogShown[0];
  EXPECT_EQ(shown.SrceTerm, "data base");
  // The dialog offers every target paired with the source term, so the user can switch to
  // "sauvegarde".
  EXPECT_EQ(shown.TargetItems, QStringList({QString::fromUtf8("base de données"), "sauvegarde"}));
  const auto r = Entry(0);
  EXPECT_EQ(r->TrgtTerm, "sauvegarde");
  EXPECT_EQ(r->Subject, "typed");
  EXPECT_EQ(r->POS, "v");
  EXPECT_EQ(r->Gender, "npl");
  EXPECT_EQ(r->SrceSyn, "db");
  EXPECT_EQ(r->TrgtSyn, "bd");
  // The pair of the target the dialog gave is marked; the candidate of the box's target too.
  EXPECT_EQ(ws_.candidates.FPairs.Unit(ws_.candidates.FPairs.IndexOfTarget("sauvegarde")).TargetState, 1);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Unit(0).TermState, 1);
  // Synonyms go once: the boxes are emptied, the other attributes stay for the next entry.
  EXPECT_TRUE(acceptor_.Dialog()->Attributes.Text(TEntryField::SrceSyn).isEmpty());
  EXPECT_EQ(acceptor_.Dialog()->Attributes.Text(TEntryField::Subject), "typed");
}

// What was typed in the dialog is reused when the dialog is not shown, but synonyms never are.
// Only a changed default, reported through AttributeDefaultsChanged, replaces the typed values.
TEST_F(AcceptTest, TheDialogKeepsItsStateUntilADefaultChanges) {
  options_.chkAskAttrib = true;
  options_.chkDeleteAdd = false;
  page_.dialogEdit = [](TNewEntryData& d) {
    d.Attributes.Text(TEntryField::Subject) = "typed";
    d.Attributes.Text(TEntryField::SrceSyn) = "unseen later";
  };
  page_.dialogAnswers = {false};  // cancelled: the synonym stays in its box
  Accept();
  // A cancelled dialog stores nothing, so no term base is created.
  EXPECT_FALSE(ws_.project.FTermBase);
  // The row is still there: deletion is off, and a cancel outside a batch keeps it.
  page_.ClickSourceRow(0);
  options_.chkAskAttrib = false;  // the dialog is not shown now
  Accept();
  auto r = Entry(0);
  EXPECT_EQ(r->Subject, "typed");  // what was typed for the previous entry
  EXPECT_EQ(r->SrceSyn, "");       // but never a synonym the user did not see

  options_.txtAttSubject = "new default";
  acceptor_.AttributeDefaultsChanged(options_);
  page_.ClickSourceRow(0);
  Accept();
  // Entry(1) is the third Accept's entry, which takes the new default instead of the earlier typed
  // "typed".
  EXPECT_EQ(Entry(1)->Subject, "new default");
}

// Outside a batch a cancel changes nothing. The project stays saved, the row and its 4 occurrences
// stay, and the row is clicked again to refill the boxes.
TEST_F(AcceptTest, CancellingStoresNothingAndOutsideTheBatchKeepsTheRow) {
  options_.chkAskAttrib = true;
  page_.dialogAnswers = {false};
  EXPECT_EQ(Accept().Outcome, TAcceptResult::TOutcome::Cancelled);
  EXPECT_FALSE(ws_.project.FTermBase);
  EXPECT_TRUE(ws_.project.FProjectSaved);
  EXPECT_EQ(page_.SourceRowCount(), 2);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).Occurrences, 4);
  EXPECT_EQ(page_.rowClicks, 2);  // the row is shown again
  EXPECT_EQ(page_.sourceBox, "data base");
}

// Inside a batch a cancel drops the row: its occurrences go to 0 and the project counts as
// unsaved, though no entry is stored.
TEST_F(AcceptTest, CancellingInTheBatchDropsTheRow) {
  options_.chkAskAttrib = true;
  page_.dialogAnswers = {false};
  ws_.project.busy.BeginBatch();
  Accept();
  EXPECT_FALSE(ws_.project.FTermBase);
  EXPECT_FALSE(ws_.project.FProjectSaved);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).Occurrences, 0);
  EXPECT_EQ(page_.SourceRowCount(), 1);
  EXPECT_EQ(page_.SourceRowTerm(0), "backup");
}

// A target that trims to nothing gives EmptyTerm. Nothing is stored or marked, and the row is not
// clicked again (rowClicks stays 1).
TEST_F(AcceptTest, AnEmptyTermAfterTheDialogChangesNothing) {
  options_.chkAskAttrib = true;
  page_.dialogEdit = [](TNewEntryData& d) { d.TrgtTerm = " \t"; };
  ws_.project.FTermListStale = false;
  EXPECT_EQ(Accept().Outcome, TAcceptResult::TOutcome::EmptyTerm);
  EXPECT_FALSE(ws_.project.FTermBase);
  EXPECT_TRUE(ws_.project.FProjectSaved);
  EXPECT_FALSE(ws_.project.FTermListStale);
  EXPECT_EQ(page_.SourceRowCount(), 2);
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).TermState, 0);
  EXPECT_EQ(page_.rowClicks, 1);
  EXPECT_TRUE(page_.sourceBox.isEmpty());  // the boxes were emptied at the start
}

TEST_F(AcceptTest, TermsOnTwoLinesAreJoinedAndStillFindTheirRow) {
  // CleanTermText joins the CR LF into one space, so the stored term and the row lookup both see
  // "data base".
  page_.sourceBox = "data\r\nbase";
  Accept();
  EXPECT_EQ(Entry(0)->SrceTerm, "data base");
  EXPECT_EQ(page_.SourceRowCount(), 1);  // the row was recognised and deleted
}

TEST_F(AcceptTest, AManualBlockOnTopIsStoredWithItsNoBreakSpace) {
  // A block added by hand goes on top of the pane. Its lines begin with a no-break space, which
  // the stored contexts keep after the " * " flag.
  ASSERT_TRUE(AddContextBlock(pane_, "my data base", "ma base", "[EN]", "[FR]"));
  Accept();
  const auto r = Entry(0);
  // The automatic flag acted on the top block, which was flagged already; the blocks below stay unflagged.
  EXPECT_EQ(r->SrceCtx, QStringLiteral(" * ") + QChar(kNoBreakSpace) + "my data base");
  EXPECT_EQ(r->TrgtCtx, QStringLiteral(" * ") + QChar(kNoBreakSpace) + "ma base");
}

TEST_F(AcceptTest, OnlyTheUsersFlagsWithoutAutomaticContexts) {
  // With automatic contexts and document names off, only lines the user flagged become contexts,
  // and both paths stay empty.
  options_.chkAddContext = false;
  options_.chkKeepDocName = false;
  // The caret on the second block's target line.
  const int line = static_cast<int>(pane_.Text().indexOf(QString::fromUtf8("[FR] Toute")));
  // The caret goes 8 characters into the target line of the second block. Flag marks only that
  // line, so SrceCtx stays empty.
  pane_.SetSelection(line + 8);
  pane_.Flag("[EN]", "[FR]");
  Accept();
  const auto r = Entry(0);
  EXPECT_EQ(r->SrceCtx, "");
  EXPECT_EQ(r->TrgtCtx, QString::fromUtf8(" * Toute base de données a besoin d'une sauvegarde."));
  EXPECT_EQ(r->SrcePath, "");
  EXPECT_EQ(r->TrgtPath, "");

  page_.ClickSourceRow(0);  // "backup"
  // With the pane cleared, nothing is flagged, so the second entry has no contexts at all.
  pane_.Clear();
  Accept();
  EXPECT_EQ(Entry(1)->SrceCtx, "");
  EXPECT_EQ(Entry(1)->TrgtCtx, "");
}

TEST_F(AcceptTest, WithEqualLanguagesAFlaggedLineIsAContextOfBothSides) {
  // With the target language equal to the source language, each flagged line counts for both
  // sides. Each context is the source line followed by the target line.
  ws_.documents.FTargetLang = 0;
  pane_.Clear();
  // The pane is cleared and the row clicked again, so the contexts are built anew under the
  // changed language.
  page_.ClickSourceRow(0);
  Accept();
  const auto r = Entry(0);
  EXPECT_EQ(r->TrgtLang, 0);
  const QString both =
      QStringLiteral(" * The data base was restored.") + QString::fromUtf8(" * La base de données a été restaurée.");
  EXPECT_EQ(r->SrceCtx, both);
  EXPECT_EQ(r->TrgtCtx, both);
}

}  // namespace
}  // namespace twinlex
