/*
 * Tests the record card's edit rules and the edit model over a real workspace. The pure rules
 * (keys, history stamps, edit decisions, opening an editor) are checked from case tables. The
 * fixture loads entries into the term base, rebuilds the card model and calls
 * TCardEditModel::Enter. The model takes its date from a lambda that reads today_, and it can
 * throw on demand to stop an edit midway. Results are read back by the selected row's term id, and
 * by counting rows whose Status is '2'.
 */
#include "workbench/core/termbase/card_edit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "workbench/core/project/tagged_block.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

using testing::Entry;

class CardEditTest : public ::testing::Test {
 protected:
  // The card model gets a formatter that writes a number and its arguments as "3:x/y". The date
  // lambda captures this, so today_ and failToday_ can change between calls.
  CardEditTest()
      : card_(ws_, [](int n, const QStringList& a) { return QString::number(n) + ':' + a.join('/'); }),
        edit_(ws_, card_, [this] {
          if (failToday_) throw std::runtime_error("no date");
          return today_;
        }) {}

  // Marks the term list stale before Rebuild, so the card's rows come from the store with the new
  // entries.
  void Load(const std::vector<TTermRecord>& records) {
    for (const TTermRecord& r : records) ws_.project.EnsureTermBase().InsertTerm(r);
    ws_.project.FTermListStale = true;
    card_.Rebuild();
  }
  // Expects an entry to be selected; the pointer SelectTerm returns is used unchecked.
  TTermRecord Current() { return *ws_.project.FTermBase->SelectTerm(card_.TermId(card_.Selected())); }
  // Versions of the entries in the store: rows replaced by an edit.
  int Superseded() {
    int n = 0;
    ws_.project.FTermBase->Binding().Query(u"SELECT id FROM terms WHERE Status = '2';", [&](sqlite3_stmt*) {
      ++n;
      return true;
    });
    return n;
  }
  QString Label(TCardField f) const { return card_.Display().Text(f); }

  // The fixed date that every stamp carries, written 2009/05/01 in the expected histories.
  QDate today_{2009, 5, 1};
  bool failToday_ = false;  // the date of a stamp cannot be had: the edit fails midway
  TWorkspace ws_;
  TRecordCardModel card_;
  TCardEditModel edit_;
};

// Return and Enter commit, Escape cancels, and every other key goes on to the editor.
TEST(CardEditRules, Keys) {
  EXPECT_EQ(EditorKeyAction(Qt::Key_Return), TEditorKeyAction::Commit);
  EXPECT_EQ(EditorKeyAction(Qt::Key_Enter), TEditorKeyAction::Commit);
  EXPECT_EQ(EditorKeyAction(Qt::Key_Escape), TEditorKeyAction::Cancel);
  EXPECT_EQ(EditorKeyAction(Qt::Key_A), TEditorKeyAction::PassOn);
  EXPECT_EQ(EditorKeyAction(Qt::Key_Tab), TEditorKeyAction::PassOn);
}

// The translator's name is trimmed (second case). An empty name still leaves the blank before the
// date, and the separator between year, month and day is the one given.
TEST(CardEditRules, Stamp) {
  EXPECT_EQ(CardHistoryStamp("Ann", QDate(2009, 5, 1), u'/'), "Ann 2009/05/01");
  EXPECT_EQ(CardHistoryStamp("  Ann \t", QDate(2009, 12, 31), u'/'), "Ann 2009/12/31");
  EXPECT_EQ(CardHistoryStamp("", QDate(2009, 5, 1), u'/'), " 2009/05/01");
  // The platform's separator, as Accept writes it: a card edit on the day of the Accept finds its stamp.
  EXPECT_EQ(CardHistoryStamp("Ann", QDate(2009, 5, 1), u'.'), HistoryStamp("Ann", QDate(2009, 5, 1), u'.'));
}

// When store is true, each case also gives the text to store and the label to show. " Law "
// differs from "IT", so it is stored as typed. " IT " trimmed equals "IT", so nothing is stored.
// Blanks store empty and show "*****". "\r\n" becomes one blank. Terms are compared trimmed and
// are never stored empty.
TEST(CardEditRules, Decisions) {
  using F = TCardField;
  struct Case {
    const char* name;
    F field;
    QString editor, label;
    bool store;
    QString stored, shown;
  } cases[] = {
      {"changed attribute", F::Subject, "Law", "IT", true, "Law", "Law"},
      {"stored as typed", F::Subject, "  Law ", "IT", true, "  Law ", "  Law "},
      {"only blanks around the same text", F::Subject, " IT ", "IT", false, "", ""},
      {"cleared attribute", F::Domain, "   ", "Tech", true, "", "*****"},
      {"empty editor on an empty attribute", F::Domain, "", "*****", false, "", ""},
      {"the text ***** on an empty attribute", F::Note, "*****", "*****", false, "", ""},
      {"context with a pasted line break", F::SrceCtx, " * one\r\ntwo", "*****", true, " * one two", " * one two"},
      {"line breaks only clear the field", F::TrgtCtx, "\r\n\n", " * x", true, "", "*****"},
      {"terms cannot be cleared", F::TrgtTerm, "", "chien", false, "", ""},
      {"blanks around a term", F::SrceTerm, "  dog  ", "dog", false, "", ""},
      {"a changed term", F::TrgtTerm, "chiens", "chien", true, "chiens", "chiens"},
      {"a target term of blanks is empty", F::TrgtTerm, "  ", "chien", false, "", ""},
      {"a source term of blanks and a line break is empty", F::SrceTerm, " \t\r\n ", "dog", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TEditDecision d = DecideEdit(c.field, c.editor, c.label);
    EXPECT_EQ(d.Store, c.store);
    if (c.store) {
      EXPECT_EQ(d.StoredText, c.stored);
      EXPECT_EQ(d.LabelText, c.shown);
    }
  }
}

// Every case opens with the source term "term" and the target term "chien". The term is found in
// its context ignoring letter case: "Chien" in " * le Chien dort" gives start 6, length 5. A
// "*****" label opens an attribute or context empty, but a source term keeps the text.
TEST(CardEditRules, OpeningAnEditor) {
  using F = TCardField;
  struct Case {
    const char* name;
    F field;
    QString label;
    QString text;
    int start, length;
  } cases[] = {
      {"attribute showing *****", F::Subject, "*****", "", 0, 0},
      {"source term keeps its text", F::SrceTerm, "*****", "*****", 0, 0},
      {"attribute", F::Subject, "IT", "IT", 0, 0},
      {"simple upper-casing keeps positions", F::SrceCtx, QString::fromUtf8("Stra\u00dfe TERM"),
       QString::fromUtf8("Stra\u00dfe TERM"), 7, 4},
      {"target context uses the target term", F::TrgtCtx, " * le Chien dort", " * le Chien dort", 6, 5},
      {"term not in the context", F::SrceCtx, " * nothing", " * nothing", 0, 0},
      {"empty context", F::SrceCtx, "*****", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TEditorOpening o = OpenEditor(c.field, c.label, "term", "chien");
    EXPECT_EQ(o.Text, c.text);
    EXPECT_EQ(o.SelectionStart, c.start);
    EXPECT_EQ(o.SelectionLength, c.length);
  }
}

// The first change of a showing adds " Ann 2009/05/01", with a leading blank because the history
// was empty. The second change stores a version without a stamp. Two stores leave two superseded
// rows and still one entry.
TEST_F(CardEditTest, TwoChangesGiveTwoVersionsAndOneStamp) {
  Load({Entry("dog", "chien")});
  const auto first = edit_.Enter(TCardField::Subject, "Animals", "Ann");
  EXPECT_TRUE(first.Stored);
  EXPECT_TRUE(first.StampAdded);
  EXPECT_EQ(Label(TCardField::His), " Ann 2009/05/01");  // shown again after the first change
  const auto second = edit_.Enter(TCardField::Domain, "Pets", "Ann");
  EXPECT_TRUE(second.Stored);
  EXPECT_FALSE(second.StampAdded);
  EXPECT_EQ(Superseded(), 2);
  const TTermRecord r = Current();
  EXPECT_EQ(r.Subject, "Animals");
  EXPECT_EQ(r.Domain, "Pets");
  EXPECT_EQ(r.His, " Ann 2009/05/01");
  EXPECT_EQ(Label(TCardField::Domain), "Pets");
  EXPECT_FALSE(ws_.project.FProjectSaved);
  EXPECT_FALSE(ws_.project.busy.IsCommitting());
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 1);
}

// Once the attribute is empty, an empty editor, "*****" or " ***** " store nothing, and
// FProjectSaved stays true.
TEST_F(CardEditTest, ClearingAndUnchangedAttributes) {
  TTermRecord r = Entry("dog", "chien");
  r.Subject = "Animals";
  Load({r});
  EXPECT_TRUE(edit_.Enter(TCardField::Subject, "  ", "Ann").Stored);
  EXPECT_EQ(Label(TCardField::Subject), "*****");
  EXPECT_EQ(Current().Subject, "");
  ws_.project.FProjectSaved = true;
  for (const QString& text : {QString(), QString("*****"), QString(" ***** ")}) {
    const auto res = edit_.Enter(TCardField::Subject, text, "Ann");
    EXPECT_FALSE(res.Stored) << text.toStdString();
    EXPECT_EQ(res.LabelText, "*****");
  }
  EXPECT_EQ(Superseded(), 1);
  EXPECT_TRUE(ws_.project.FProjectSaved);
}

// A target-term change joins its stamp with "; ", other fields with a blank. A target edit leaves
// the history label as it was.
TEST_F(CardEditTest, Separators) {
  Load({Entry("cat", "chat", "Bob 2009/04/30"), Entry("dog", "chien", "Bob 2009/04/30")});
  edit_.Enter(TCardField::TrgtTerm, "chatte", "Ann");
  EXPECT_EQ(Current().His, "Bob 2009/04/30; Ann 2009/05/01");
  EXPECT_EQ(Label(TCardField::TrgtTerm), "chatte");
  EXPECT_EQ(Label(TCardField::His), "Bob 2009/04/30");  // the target edit does not show the stored history
  card_.Next();
  edit_.Enter(TCardField::Note, "loyal", "Ann");
  EXPECT_EQ(Current().His, "Bob 2009/04/30 Ann 2009/05/01");
}

// A stamp already in the history is not added again, even in a new showing. After the date
// changes, the stamp comes only at the next showing, which card_.Select(0) starts.
TEST_F(CardEditTest, OneStampPerShowingAndNoCopyOfAnExistingStamp) {
  Load({Entry("dog", "chien", "Ann 2009/05/01")});
  EXPECT_FALSE(edit_.Enter(TCardField::Note, "a", "Ann").StampAdded);
  EXPECT_EQ(Current().His, "Ann 2009/05/01");
  card_.Select(0);  // shown again: the next change may stamp again, but the same stamp is already there
  EXPECT_FALSE(edit_.Enter(TCardField::Note, "b", "Ann").StampAdded);
  today_ = QDate(2009, 5, 2);
  EXPECT_FALSE(edit_.Enter(TCardField::Note, "c", "Ann").StampAdded);  // same showing
  card_.Select(0);
  EXPECT_TRUE(edit_.Enter(TCardField::Note, "d", "Ann").StampAdded);
  EXPECT_EQ(Current().His, "Ann 2009/05/01 Ann 2009/05/02");
}

// An empty name gives the stamp " 2009/05/01", joined to the empty history with a blank: two
// blanks in front.
TEST_F(CardEditTest, EmptyTranslator) {
  Load({Entry("dog", "chien")});
  edit_.Enter(TCardField::Client, "ACME", "");
  EXPECT_EQ(Current().His, "  2009/05/01");
}

// Terms are compared trimmed and cannot be cleared, so no version is stored and no stamp is taken.
TEST_F(CardEditTest, TermsThatDoNotChangeStoreNothing) {
  Load({Entry("dog", "chien")});
  for (auto [field, text] :
       {std::pair{TCardField::SrceTerm, QString(" dog ")}, std::pair{TCardField::TrgtTerm, QString("chien\t")},
        std::pair{TCardField::SrceTerm, QString()}, std::pair{TCardField::TrgtTerm, QString()}})
    EXPECT_FALSE(edit_.Enter(field, text, "Ann").Stored);
  EXPECT_EQ(Superseded(), 0);
  EXPECT_FALSE(ws_.project.FHistoryStamped);
}

// The date lambda throws inside the edit. No commit stays open afterwards, and the next entry's
// first change is still stamped.
TEST_F(CardEditTest, AnEditThatFailsMidwayLeavesTheNextEntryItsStamp) {
  Load({Entry("apple", "pomme"), Entry("banana", "banane")});
  ASSERT_EQ(card_.Selected(), 0);
  failToday_ = true;
  EXPECT_THROW(edit_.Enter(TCardField::SrceTerm, "zebra", "Ann"), std::runtime_error);
  EXPECT_FALSE(ws_.project.busy.IsCommitting());
  failToday_ = false;
  // Another entry shown is a new showing: its first change is stamped.
  card_.Select(1);
  ASSERT_EQ(card_.Term(1), "banana");
  edit_.Enter(TCardField::Subject, "Fruit", "Ann");
  EXPECT_EQ(Current().His, " Ann 2009/05/01");
}

// "zebra" sorts after "cherry", so the entry moves from row 0 to row 2 and is selected there. Its
// labels, history included, show its new values. The later change in the same showing adds no
// second stamp.
TEST_F(CardEditTest, ASourceTermChangeMovesAndReselectsTheEntry) {
  Load({Entry("apple", "pomme"), Entry("banana", "banane"), Entry("cherry", "cerise")});
  ASSERT_EQ(card_.Selected(), 0);
  const auto res = edit_.Enter(TCardField::SrceTerm, "zebra", "Ann");
  EXPECT_TRUE(res.Stored);
  EXPECT_TRUE(res.Reselected);
  EXPECT_EQ(card_.rowCount(), 3);
  EXPECT_EQ(card_.Selected(), 2);
  EXPECT_EQ(card_.Term(2), "zebra");
  EXPECT_EQ(Label(TCardField::SrceTerm), "zebra");
  EXPECT_EQ(Label(TCardField::TrgtTerm), "pomme");
  EXPECT_EQ(Label(TCardField::His), " Ann 2009/05/01");
  EXPECT_TRUE(ws_.project.FHistoryStamped);  // the reselection happened inside the commit
  EXPECT_FALSE(ws_.project.busy.IsCommitting());
  // A second change of the same showing adds no stamp.
  edit_.Enter(TCardField::Subject, "Zoo", "Ann");
  EXPECT_EQ(Current().His, " Ann 2009/05/01");
}

// Each line break, "\r\n" or "\n", becomes one blank, so every tagged line of the record stays a
// single line.
TEST_F(CardEditTest, ALineBreakInAnEditorKeepsTheBlockValid) {
  Load({Entry("dog", "chien")});
  edit_.Enter(TCardField::SrceCtx, " * first\r\nsecond\nthird", "Ann");
  const TTermRecord r = Current();
  EXPECT_EQ(r.SrceCtx, " * first second third");
  for (const QString& line : ToTaggedLines(r)) EXPECT_FALSE(line.contains('\r') || line.contains('\n'));
}

// The entry is deleted from the store without a rebuild. With nothing to select, Enter stores
// nothing and the label shows "*****".
TEST_F(CardEditTest, NothingIsStoredWithoutASelectedEntry) {
  Load({Entry("dog", "chien")});
  ws_.project.FTermBase->DeleteTerm(card_.TermId(0));
  const auto res = edit_.Enter(TCardField::Subject, "x", "Ann");
  EXPECT_FALSE(res.Stored);
  EXPECT_EQ(Label(TCardField::Subject), "*****");
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 0);
}

}  // namespace
}  // namespace twinlex
