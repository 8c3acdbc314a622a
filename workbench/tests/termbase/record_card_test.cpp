#include "workbench/core/termbase/record_card.h"

#include <gtest/gtest.h>

#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

// The entries whose target does not matter get the target "t".
TTermRecord CardEntry(const QString& src, const QString& trg = "t") { return testing::Entry(src, trg); }

// Gives each test a fresh workspace and a card bound to it.
class RecordCardTest : public ::testing::Test {
 protected:
  // The formatter turns message n with arguments into "n:a/b", so "29:1/1" below reads as message
  // 29 with the shown position and the entry count.
  RecordCardTest()
      : card_(ws_, [](int n, const QStringList& args) { return QString::number(n) + ':' + args.join('/'); }) {}

  // Each term gets its own text plus "-fr" as target, so target lookups can be told apart from
  // source ones.
  void Add(const QStringList& terms) {
    for (const QString& t : terms) ws_.project.EnsureTermBase().InsertTerm(CardEntry(t, t + "-fr"));
    // A rebuild only reloads the list while this mark is set, so every addition sets it.
    ws_.project.FTermListStale = true;
  }
  // Reads the rows in list order, which is sorted by source term, not by insertion.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < card_.rowCount(); ++i) rows << card_.Term(i);
    return rows;
  }
  QString Shown() const { return card_.Display().Text(TCardField::SrceTerm); }

  TWorkspace ws_;
  TRecordCardModel card_;
};

// With no term base, and again with an empty one, Rebuild reports no change and leaves the stale
// mark for a later rebuild.
TEST_F(RecordCardTest, WithoutEntriesTheCardIsHiddenAndTheListStaysStale) {
  EXPECT_FALSE(card_.Rebuild());
  EXPECT_FALSE(card_.CardVisible());
  EXPECT_FALSE(card_.ListEnabled());
  // No selection gives position 0 (selected -1 plus one), and the missing term base gives count 0.
  EXPECT_EQ(card_.EntriesText(), "29:0/0");
  EXPECT_TRUE(ws_.project.FTermListStale);
  ws_.project.EnsureTermBase();
  EXPECT_FALSE(card_.Rebuild());
  EXPECT_TRUE(ws_.project.FTermListStale);

  Add({"first"});
  // A successful rebuild selects the first row, shows it and clears the stale mark.
  EXPECT_TRUE(card_.Rebuild());
  EXPECT_TRUE(card_.CardVisible());
  EXPECT_TRUE(card_.ListEnabled());
  EXPECT_EQ(card_.Selected(), 0);
  EXPECT_EQ(Shown(), "first");
  EXPECT_EQ(card_.EntriesText(), "29:1/1");
  EXPECT_FALSE(ws_.project.FTermListStale);
}

// Without the stale mark a rebuild keeps both the old rows and the current selection.
TEST_F(RecordCardTest, TheListIsReadOnlyWhenStale) {
  Add({"a", "b"});
  card_.Rebuild();
  card_.Next();
  ws_.project.FTermBase->InsertTerm(CardEntry("c"));  // without marking the list stale
  EXPECT_FALSE(card_.Rebuild());
  EXPECT_EQ(Rows(), (QStringList{"a", "b"}));
  EXPECT_EQ(card_.Selected(), 1);
  ws_.project.FTermListStale = true;
  EXPECT_TRUE(card_.Rebuild());
  EXPECT_EQ(Rows(), (QStringList{"a", "b", "c"}));
}

// Releasing the term base does not drop the rows; only ClearList does, and it also resets the
// selection to -1.
TEST_F(RecordCardTest, EmptyingTheTermBaseKeepsTheRowsUntilTheCallerClearsThem) {
  Add({"a", "b"});
  card_.Rebuild();
  card_.Next();
  ws_.project.ReleaseTermBase();
  ws_.project.FTermListStale = true;
  EXPECT_FALSE(card_.Rebuild());
  EXPECT_EQ(card_.rowCount(), 2);
  // Position 2 is the selected row 1 plus one; the count 0 comes from the released term base, not
  // from the two rows still listed.
  EXPECT_EQ(card_.EntriesText(), "29:2/0");
  card_.ClearList();
  EXPECT_EQ(card_.rowCount(), 0);
  EXPECT_EQ(card_.Selected(), -1);
}

// Ids follow insertion order, so "b" has id 0 and "a" id 1, while sorting puts "a" at row 0.
TEST_F(RecordCardTest, RowsCarryTheirIds) {
  Add({"b", "a"});
  card_.Rebuild();
  EXPECT_EQ(card_.data(card_.index(0), Qt::DisplayRole).toString(), "a");
  EXPECT_EQ(card_.data(card_.index(0), TRecordCardModel::TermIdRole).toInt(), 1);
  EXPECT_EQ(card_.data(card_.index(1), TRecordCardModel::TermIdRole).toInt(), 0);
  EXPECT_EQ(card_.data(card_.index(1), Qt::ToolTipRole).toString(), "b");
  // A row outside the list yields an invalid variant rather than a term.
  EXPECT_FALSE(card_.data(card_.index(5), Qt::DisplayRole).isValid());
}

// The remembered row from the project is clamped into 0..count-1 on each rebuild, so -1 gives 0
// and 7 gives 2.
TEST_F(RecordCardTest, TheRememberedRowIsClamped) {
  Add({"a", "b", "c"});
  struct Case {
    int remembered;
    int selected;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}};
  for (const Case& c : cases) {
    ws_.project.FRecordIndex = c.remembered;
    ws_.project.FTermListStale = true;
    card_.Rebuild();
    EXPECT_EQ(card_.Selected(), c.selected) << c.remembered;
    EXPECT_EQ(card_.EntriesText(), QStringLiteral("29:%1/3").arg(c.selected + 1));
  }
  // The rebuild stores the clamped value back, so the last case leaves 2, not 7.
  EXPECT_EQ(ws_.project.FRecordIndex, 2);
  card_.Select(1);
  // Leaving the page writes the current selection into the project.
  card_.LeavePage();
  EXPECT_EQ(ws_.project.FRecordIndex, 1);
}

// Search selects the first row whose term is not below the text, ignoring case, and the last row
// when every term is below it.
TEST_F(RecordCardTest, PrefixSearch) {
  Add({"Cherry", "banana", "Apple"});
  card_.Rebuild();
  ASSERT_EQ(Rows(), (QStringList{"Apple", "banana", "Cherry"}));
  struct Case {
    const char* text;
    int row;
  } cases[] = {{"b", 1}, {"z", 2}, {"", 0}, {"B", 1}, {"ch", 2}, {"bz", 2}, {"apple pie", 1}, {"APP", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(card_.Search(c.text), c.row) << c.text;
    EXPECT_EQ(Shown(), Rows()[c.row]);
  }
}

TEST_F(RecordCardTest, SearchMapsCasePerCodePoint) {
  // U+0130 lower-cases to "i" in the simple mapping, to "i" and U+0307 in the full one.
  Add({QString::fromUtf8("\u0130stanbul"), QString::fromUtf8("\u03a9mega")});
  card_.Rebuild();
  ASSERT_EQ(card_.Term(0), QString::fromUtf8("\u0130stanbul"));
  EXPECT_EQ(card_.Search(QString::fromUtf8("\u0130S")), 0);
  EXPECT_EQ(card_.Search("is"), 0);
  EXPECT_EQ(card_.Search("it"), 1);  // "is" is below "it"; the full mapping's "i\u0307s" would not be
}

// Next and Previous stop at the ends instead of wrapping, and each enabling flag is false at its
// own end.
TEST_F(RecordCardTest, PreviousAndNextEnabling) {
  Add({"a", "b", "c"});
  card_.Rebuild();
  EXPECT_FALSE(card_.PrevEnabled());
  EXPECT_TRUE(card_.NextEnabled());
  card_.Next();
  EXPECT_TRUE(card_.PrevEnabled());
  EXPECT_TRUE(card_.NextEnabled());
  card_.Next();
  EXPECT_EQ(Shown(), "c");
  EXPECT_FALSE(card_.NextEnabled());
  card_.Next();
  EXPECT_EQ(card_.Selected(), 2);
  card_.Previous();
  card_.Previous();
  card_.Previous();
  EXPECT_EQ(card_.Selected(), 0);
  EXPECT_FALSE(card_.PrevEnabled());
  EXPECT_TRUE(card_.NextEnabled());

  // With a single entry both directions are disabled; the formatter here returns empty text, which
  // the card does not depend on.
  TWorkspace one;
  TRecordCardModel single(one, [](int, const QStringList&) { return QString(); });
  one.project.EnsureTermBase().InsertTerm(CardEntry("only"));
  single.Rebuild();
  EXPECT_FALSE(single.PrevEnabled());
  EXPECT_FALSE(single.NextEnabled());
}

// Deletion first asks for confirmation; the selection then stays at the same index, moves to the
// new last row, or becomes -1 with the card hidden.
TEST_F(RecordCardTest, Delete) {
  struct Case {
    const char* name;
    QStringList terms;
    int row;
    QStringList after;
    int selected;
  } cases[] = {
      {"in the middle: the next row", {"a", "b", "c"}, 1, {"a", "c"}, 1},
      {"the last: the new last", {"a", "b", "c"}, 2, {"a", "b"}, 1},
      {"the only one: card hidden", {"a"}, 0, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorkspace ws;
    TRecordCardModel card(ws, [](int n, const QStringList& a) { return QString::number(n) + ':' + a.join('/'); });
    for (const QString& t : c.terms) ws.project.EnsureTermBase().InsertTerm(CardEntry(t));
    card.Rebuild();
    card.Select(c.row);
    QString asked;
    // A declined confirmation returns false and changes neither the rows nor the saved flag.
    EXPECT_FALSE(card.DeleteSelected([&](const QString& q) {
      asked = q;
      return false;
    }));
    // Message 30 with no arguments is the confirmation question, so only the number and colon
    // remain.
    EXPECT_EQ(asked, "30:");
    EXPECT_EQ(card.rowCount(), c.terms.size());
    EXPECT_TRUE(ws.project.FProjectSaved);

    // An accepted deletion removes the entry from both the list and the term base and marks the
    // project unsaved.
    EXPECT_TRUE(card.DeleteSelected([](const QString&) { return true; }));
    QStringList rows;
    for (int i = 0; i < card.rowCount(); ++i) rows << card.Term(i);
    EXPECT_EQ(rows, c.after);
    EXPECT_EQ(card.Selected(), c.selected);
    EXPECT_EQ(card.CardVisible(), !c.after.isEmpty());
    if (c.selected >= 0) {
      EXPECT_EQ(card.Display().Text(TCardField::SrceTerm), c.after[c.selected]);
    }
    EXPECT_FALSE(ws.project.FProjectSaved);
    EXPECT_EQ(ws.project.FTermBase->EntryCount(), c.after.size());
  }
}

// A filled record shows its field texts unchanged, leading spaces and asterisk included.
TEST_F(RecordCardTest, DisplayRules) {
  TTermRecord full = CardEntry("src", "trg");
  full.Subject = "IT";
  full.SrceCtx = " * ctx";
  full.SrcePath = "a.doc";
  full.His = "Ann 2009/05/01";
  full.CoSrcePath = "not shown";
  const TCardDisplay shown = CardDisplay(full);
  EXPECT_EQ(shown.Text(TCardField::Subject), "IT");
  EXPECT_EQ(shown.Text(TCardField::SrceCtx), " * ctx");
  EXPECT_EQ(shown.Text(TCardField::SrcePath), "a.doc");
  EXPECT_EQ(shown.Text(TCardField::His), "Ann 2009/05/01");

  // An empty record shows a placeholder for most fields, "N/A" for both paths and nothing for
  // history and both terms.
  const TCardDisplay empty = CardDisplay(TTermRecord(0, 1));
  for (TCardField f :
       {TCardField::SrceSyn, TCardField::TrgtSyn, TCardField::Subject, TCardField::Domain, TCardField::Desc,
        TCardField::Source, TCardField::User, TCardField::Note, TCardField::Client, TCardField::POS, TCardField::Gender,
        TCardField::Project, TCardField::Dpt, TCardField::SrceCtx, TCardField::TrgtCtx})
    EXPECT_EQ(empty.Text(f), "*****") << CardFieldInfo(f).ValueLabel;
  EXPECT_EQ(empty.Text(TCardField::SrcePath), "N/A");
  EXPECT_EQ(empty.Text(TCardField::TrgtPath), "N/A");
  EXPECT_EQ(empty.Text(TCardField::His), "");
  EXPECT_EQ(empty.Text(TCardField::SrceTerm), "");
  EXPECT_EQ(empty.Text(TCardField::TrgtTerm), "");

  // The table's own consistency: every field of the card once, in the order of the places; only the path and
  // history rows stay dark.
  ASSERT_EQ(std::ssize(kCardFields), kCardFieldCount);
  for (int i = 0; i < kCardFieldCount; ++i) {
    const TCardField field = kCardFields[static_cast<size_t>(i)];
    const TCardFieldInfo& info = CardFieldInfo(field);
    EXPECT_EQ(info.Place, i);
    // Only the two path fields and history have neither a light nor an editor.
    const bool dark = field == TCardField::SrcePath || field == TCardField::TrgtPath || field == TCardField::His;
    EXPECT_EQ(info.Light == TCardLight::None, dark) << info.ValueLabel;
    EXPECT_EQ(info.Editor == nullptr, dark) << info.ValueLabel;
  }
}

// Showing an entry clears the history-stamp flag, except while the project's commit guard is
// alive.
TEST_F(RecordCardTest, ShowingAnEntryClearsTheStampFlagOutsideACommit) {
  Add({"a", "b"});
  card_.Rebuild();
  ws_.project.FHistoryStamped = true;
  {
    const auto committing = ws_.project.busy.Committing();
    card_.Select(1);
    EXPECT_TRUE(ws_.project.FHistoryStamped);
  }
  card_.Select(0);
  EXPECT_FALSE(ws_.project.FHistoryStamped);
}

// Selecting a row whose id no longer matches the term base rebuilds the list once and then shows
// the current version.
TEST_F(RecordCardTest, AStaleIdRebuildsTheListOnce) {
  Add({"a", "b", "c"});
  card_.Rebuild();
  // Behind the card's back: b gets a new version, c is deleted.
  TTermRecord b = *ws_.project.FTermBase->SelectTerm(1);
  b.TrgtTerm = "new";
  ws_.project.FTermBase->UpdateTerm(b);
  ws_.project.FTermBase->DeleteTerm(2);
  // "c" was deleted and "b" changed behind the card, so the rebuilt list has two rows and row 1
  // shows the new target.
  card_.Select(1);
  EXPECT_EQ(Rows(), (QStringList{"a", "b"}));
  EXPECT_EQ(card_.Selected(), 1);
  EXPECT_EQ(card_.TermId(1), b.Id);
  EXPECT_EQ(card_.Display().Text(TCardField::TrgtTerm), "new");
  EXPECT_FALSE(ws_.project.FTermListStale);
}

// When the id cannot be found even after the rebuild, the card keeps the rows and selection but
// shows every field empty.
TEST_F(RecordCardTest, AnEntryThatCannotBeReadLeavesTheCardEmpty) {
  Add({"a", "b"});
  card_.Rebuild();
  EXPECT_EQ(Shown(), "a");
  // An id that the list reads as 0 but that no lookup by id finds: the rebuild cannot mend it.
  ws_.project.FTermBase->Binding().ExecStatement(u"UPDATE terms SET id = 'x' WHERE SrceTerm = 'a';");
  // The altered id is read as 0 by the list, yet no lookup by id matches it.
  card_.Select(0);
  EXPECT_EQ(card_.rowCount(), 2);
  EXPECT_EQ(card_.Selected(), 0);
  for (const QString& text : card_.Display().Texts) EXPECT_TRUE(text.isEmpty());
  // Other rows are unaffected and still display normally.
  card_.Select(1);
  EXPECT_EQ(Shown(), "b");
}

// Locates the selected term in the source and target documents, matching case per code point.
TEST_F(RecordCardTest, ShowInContext) {
  Add({QString::fromUtf8("Stra\u00dfe")});
  ws_.documents.SourceText = QString::fromUtf8("xx STRASSE and stra\u00dfe here\r\n");
  ws_.documents.TargetText = "t-fr";
  // Each searched length is one more than the text, which is why the caret below is clamped to the
  // text size.
  ws_.documents.FSourceLength = static_cast<int>(ws_.documents.SourceText.size()) + 1;
  ws_.documents.FTargetLength = static_cast<int>(ws_.documents.TargetText.size()) + 1;
  card_.Rebuild();
  EXPECT_TRUE(card_.LookInContextEnabled());
  const auto source = card_.SourceInDocument();
  ASSERT_TRUE(source);
  // "STRASSE" does not match "Straße" because ß does not fold to SS, so the match is "straße" at
  // index 15.
  EXPECT_EQ(source->Start, 15);
  EXPECT_EQ(source->Length, 6);
  EXPECT_EQ(source->Caret, ws_.documents.SourceText.size());  // clamped to the text
  EXPECT_EQ(source->CaretLength, 0);
  EXPECT_FALSE(card_.TargetInDocument());  // "Straße-fr" does not occur: nothing happens for that side

  // An empty term is never found.
  EXPECT_FALSE(FindTermInDocument("abc", 100, ""));
  EXPECT_FALSE(FindTermInDocument("abc def", 5, "def"));  // beyond the searched length
  // Matching ignores case here too, so "TERM" finds "term" after the 300 leading characters.
  const auto far = FindTermInDocument(QString(300, 'x') + "term" + QString(300, 'y'), 1000, "TERM");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->Start, 300);
  EXPECT_EQ(far->Caret, 428);
  EXPECT_EQ(far->CaretLength, 1);

  // With no target text the look-in-context action is disabled after the rebuild.
  ws_.documents.TargetText.clear();
  ws_.project.FTermListStale = true;
  card_.Rebuild();
  EXPECT_FALSE(card_.LookInContextEnabled());
}

}  // namespace
}  // namespace twinlex
