/*
 * Tests TSQLTerm, the SQLite term store, on an in-memory database that SetUp makes anew for each
 * test, with CreateTables run before any entry goes in. Entries come from the shared Entry helper.
 * Rows reads the id and Status columns through the store's own binding, so each test checks both
 * what the store's methods return and which rows the table really holds. The tests show that an
 * edit adds a row rather than changing one, and that a deletion only changes the row's status.
 */
#include "workbench/core/workspace/term_base.h"

#include <gtest/gtest.h>

#include "workbench/core/base/qt_text.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

using testing::Entry;

class TermBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own empty in-memory database; the ASSERT ends the test before its body
    // runs if the tables cannot be made.
    store_ = std::make_unique<TSQLTerm>(":memory:", true);
    ASSERT_EQ(store_->CreateTables(), 0);
  }
  // Status of every row with that source term, in id order.
  std::vector<std::pair<int, int>> Rows(const QString& term) {
    std::vector<std::pair<int, int>> rows;
    // The term is quoted with SqlLiteralText, so a term that holds an apostrophe still forms a
    // single SQL literal.
    store_->Binding().Query(
        ToU16("SELECT id, Status FROM terms WHERE SrceTerm = '" + SqlLiteralText(term) + "' ORDER BY id;"),
        [&](sqlite3_stmt* s) {
          rows.emplace_back(store_->Binding().ColumnInt(s, 0), store_->Binding().ColumnInt(s, 1));
          return true;
        });
    return rows;
  }
  std::unique_ptr<TSQLTerm> store_;
};

// One live entry gives a source state of 1, and ids start at 0.
TEST_F(TermBaseTest, ApostropheIsStoredOnceAndFound) {
  ASSERT_EQ(store_->InsertTerm(Entry("l'eau", "water")), 0);
  EXPECT_EQ(store_->SourceTermState("l'eau"), 1);
  const auto list = store_->ListTerms();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Term, "l'eau");
  EXPECT_EQ(list[0].Id.Id, 0);
}

// On the source term, only ASCII letters compare without case, so "WATER" finds "Water" but
// "école" does not find "École". On the target term the comparison is exact.
TEST_F(TermBaseTest, CaseRulesOfTheLookups) {
  store_->InsertTerm(Entry("Water", "Eau"));
  store_->InsertTerm(Entry(QString::fromUtf8("École"), QString::fromUtf8("École")));
  EXPECT_EQ(store_->SourceTermState("WATER"), 1);  // ASCII letters compare without case on the source term
  EXPECT_EQ(store_->TargetTermState("eau"), 0);    // exactly on the target term
  EXPECT_EQ(store_->TargetTermState("Eau"), 1);
  EXPECT_EQ(store_->SourceTermState(QString::fromUtf8("école")), 0);  // É and é differ
  EXPECT_EQ(store_->TargetTermState(QString::fromUtf8("école")), 0);
}

// Each UpdateTerm adds a new row and writes its id back into r.Id, which goes 0, 1, 2. The older
// versions keep status 2 and the newest has status 1. SelectTerm returns null for a superseded id,
// and EntryCount and ListTerms count the entry once.
TEST_F(TermBaseTest, EditsAreVersions) {
  TTermRecord r = Entry("term", "v0");
  store_->InsertTerm(r);
  r.Id = 0;
  r.TrgtTerm = "v1";
  ASSERT_EQ(store_->UpdateTerm(r), 0);
  EXPECT_EQ(r.Id, 1);
  r.TrgtTerm = "v2";
  ASSERT_EQ(store_->UpdateTerm(r), 0);
  EXPECT_EQ(r.Id, 2);
  EXPECT_EQ(Rows("term"), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 1}}));
  EXPECT_EQ(store_->SelectTerm(0), nullptr);
  ASSERT_NE(store_->SelectTerm(2), nullptr);
  EXPECT_EQ(store_->SelectTerm(2)->TrgtTerm, "v2");
  EXPECT_EQ(store_->EntryCount(), 1);
  EXPECT_EQ(store_->ListTerms().size(), 1u);
}

// The trigger makes the new version's insert fail. The record keeps id 0, the old row stays
// current, and NextId stays at 1, so the failed attempt uses up no id.
TEST_F(TermBaseTest, AFailedEditKeepsTheEntry) {
  TTermRecord r = Entry("keep", "old");
  store_->InsertTerm(r);
  // Any insert of the target "refused" fails at its step.
  ASSERT_EQ(
      store_->Binding().ExecStatement(u"CREATE TRIGGER refuse BEFORE INSERT ON terms WHEN NEW.TrgtTerm = 'refused' "
                                      u"BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
      0);
  r.Id = 0;
  r.TrgtTerm = "refused";
  EXPECT_NE(store_->UpdateTerm(r), 0);
  EXPECT_EQ(r.Id, 0);
  ASSERT_NE(store_->SelectTerm(0), nullptr);
  EXPECT_EQ(store_->SelectTerm(0)->TrgtTerm, "old");
  EXPECT_EQ(store_->SourceTermState("keep"), 1);
  EXPECT_EQ(store_->NextId(), 1);
  // The next insert still gets the next id.
  r.TrgtTerm = "new";
  EXPECT_EQ(store_->UpdateTerm(r), 0);
  EXPECT_EQ(r.Id, 1);
}

// The deleted row stays in the table with status 0. EntryCount, ListTerms and SourceTermState all
// pass over it.
TEST_F(TermBaseTest, DeletionMarksTheRow) {
  store_->InsertTerm(Entry("a", "x"));
  store_->InsertTerm(Entry("b", "y"));
  EXPECT_EQ(store_->DeleteTerm(0), 0);
  EXPECT_EQ(Rows("a"), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(store_->EntryCount(), 1);
  const auto list = store_->ListTerms();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Term, "b");
  EXPECT_EQ(store_->SourceTermState("a"), 0);
}

// A history that begins with "[I]" gives state 2 on both the source and the target lookup. The
// same mark later in the text gives the usual 1.
TEST_F(TermBaseTest, ImportedHistoryMarksState2OnlyAtTheStart) {
  store_->InsertTerm(Entry("imported", "x", "[I] Ann 2009/01/02"));
  store_->InsertTerm(Entry("later", "y", "Ann 2009/01/02 [I]"));
  EXPECT_EQ(store_->SourceTermState("imported"), 2);
  EXPECT_EQ(store_->TargetTermState("x"), 2);
  EXPECT_EQ(store_->SourceTermState("later"), 1);
}

// The order ignores case, so "B" falls between "a" and "c" and does not come first as it would in
// plain code order.
TEST_F(TermBaseTest, ListOrderAndEmptyStore) {
  EXPECT_TRUE(store_->ListTerms().empty());
  for (const char* t : {"c", "B", "a"}) store_->InsertTerm(Entry(t, "x"));
  std::vector<QString> terms;
  for (const auto& l : store_->ListTerms()) terms.push_back(l.Term);
  EXPECT_EQ(terms, (std::vector<QString>{"a", "B", "c"}));
}

TEST_F(TermBaseTest, AllFieldsRoundTrip) {
  TTermRecord r(3, 5);
  QString* fields[] = {&r.SrceTerm, &r.TrgtTerm,   &r.SrceCtx, &r.TrgtCtx, &r.SrcePath, &r.CoSrcePath,
                       &r.TrgtPath, &r.CoTrgtPath, &r.SrceSyn, &r.TrgtSyn, &r.Subject,  &r.Domain,
                       &r.Desc,     &r.Source,     &r.User,    &r.Note,    &r.Client,   &r.POS,
                       &r.Gender,   &r.Project,    &r.Dpt,     &r.His};
  int i = 0;
  // Each of the 22 fields gets its own index along with an apostrophe, a non-ASCII letter and a
  // no-break space, so a swapped column or a lost character shows up as a mismatch at that index.
  for (QString* f : fields) *f = QString::fromUtf8("v%1 ' ł\u00A0").arg(i++);
  ASSERT_EQ(store_->InsertTerm(r), 0);
  auto back = store_->SelectTerm(0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->SrceLang, 3);
  EXPECT_EQ(back->TrgtLang, 5);
  EXPECT_EQ(back->Status, 1);
  const QString* got[] = {&back->SrceTerm,   &back->TrgtTerm, &back->SrceCtx,    &back->TrgtCtx, &back->SrcePath,
                          &back->CoSrcePath, &back->TrgtPath, &back->CoTrgtPath, &back->SrceSyn, &back->TrgtSyn,
                          &back->Subject,    &back->Domain,   &back->Desc,       &back->Source,  &back->User,
                          &back->Note,       &back->Client,   &back->POS,        &back->Gender,  &back->Project,
                          &back->Dpt,        &back->His};
  for (size_t k = 0; k < std::size(fields); ++k) EXPECT_EQ(*got[k], *fields[k]) << k;
  // The converted paths sit in their own table columns (9 and 10), after both paths.
  QString co;
  // The column is read by its name, which shows that the converted source path is stored in a
  // column of its own.
  store_->Binding().Query(u"SELECT CoSrcePath FROM terms;", [&](sqlite3_stmt* s) {
    co = FromU16(store_->Binding().ColumnText(s, 0));
    return false;
  });
  EXPECT_EQ(co, r.CoSrcePath);
}

// A NUL inside the text neither cuts the statement nor makes the insert fail. The lookup with the
// NUL still finds the entry, and the listed term comes back without the NUL.
TEST_F(TermBaseTest, NulCharactersDoNotCutTheStatement) {
  TTermRecord r = Entry(QString("bad") + QChar(u'\0') + "term", QString("x") + QChar(u'\0'));
  ASSERT_EQ(store_->InsertTerm(r), 0);
  EXPECT_EQ(store_->SourceTermState(QString("bad") + QChar(u'\0') + "term"), 1);
  EXPECT_EQ(store_->ListTerms().at(0).Term, "badterm");
}

TEST(TermBase, EmptyingStartsIdsAgain) {
  auto store = std::make_unique<TSQLTerm>(":memory:", true);
  store->CreateTables();
  store->InsertTerm(Entry("a", "b"));
  store->InsertTerm(Entry("c", "d"));
  // Replacing the pointer destroys the first store. The new in-memory database holds only the new
  // entry, and its ids start again at 0.
  store = std::make_unique<TSQLTerm>(":memory:", true);
  store->CreateTables();
  store->InsertTerm(Entry("e", "f"));
  EXPECT_EQ(store->ListTerms().at(0).Id.Id, 0);
  EXPECT_EQ(store->ListTerms().size(), 1u);
}

}  // namespace
}  // namespace twinlex
