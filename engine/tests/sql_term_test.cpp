/*
 * Tests TSQLTerm, which keeps candidate terms in an SQLite file with the tables terms,
 * deletedterms, positions and lstforms, and the free function FindNestedRows. Each test opens a
 * fresh database in a temporary folder through OpenDb. It writes terms either one at a time with
 * AddTerm and AddOccurrence or all at once with StoreCandidates, then reads them back through the
 * typed readers or through raw SQL with ColumnTexts. Some tests pass the path of a fake SQLite
 * library to the TSQLTerm constructor to force failures. The nesting tests compare
 * RemoveNestedTerms and FindNestedRows against small worked cases and against an all-pairs
 * reference.
 */
#include "engine/sql_term.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "test_util.h"

using cullaro::FindNestedRows;
using cullaro::TNestRow;
using cullaro::TSQLTerm;
using namespace enginetest;

namespace {

// Runs the query through the binding and collects column 0 of each row as text; the callback
// returns true for every row, and the tests rely on getting all rows back, up to 1200 of them.
std::vector<std::u16string> ColumnTexts(TSQLTerm& db, const std::u16string& sql) {
  std::vector<std::u16string> out;
  db.Binding().Query(sql, [&](sqlite3_stmt* s) {
    out.push_back(db.Binding().ColumnText(s, 0));
    return true;
  });
  return out;
}

// The member order matters: dir is built before db, so the folder exists when Create runs, and db
// is destroyed before dir removes the folder.
struct OpenDb {
  TempDir dir;
  TSQLTerm db;
  OpenDb() {
    db.Create(dir.U("FAMW0.DB"));
    // A failure here is recorded, but construction still finishes, so the test goes on with
    // whatever tables exist.
    EXPECT_EQ(db.CreateTables(), 0);
  }
};

}  // namespace

TEST(SqlTerm, SchemaHoldsTheExactCreateTexts) {
  OpenDb o;
  // Rows come back in rowid order, so the order in which tables and indexes are created is checked
  // along with their exact texts.
  EXPECT_EQ(ColumnTexts(o.db, u"SELECT sql FROM sqlite_master ORDER BY rowid;"),
            (std::vector<std::u16string>{
                u"CREATE TABLE terms (id INT, term TEXT, frequency INT, iLen INT)",
                u"CREATE TABLE deletedterms (id INT)",
                u"CREATE INDEX term_index ON terms (term)",
                u"CREATE TABLE positions (id INT, pos INT)",
                u"CREATE INDEX pos_index ON positions (id)",
                u"CREATE TABLE lstforms (id INT, form TEXT)",
                u"CREATE INDEX form_index ON lstforms (id)",
            }));
  // A second CreateTables reports the failure of the first statement that fails.
  EXPECT_EQ(o.db.CreateTables(), common::kSqliteError);
}

// AddTerm(text, id, firstPosition, forms) creates the row and its first position, and each
// AddOccurrence adds one more position: "solar panel" at 5, 30 and 61 gives frequency 3, and
// GetPosition(id, k) returns the k-th position in insertion order.
TEST(SqlTerm, OccurrencesFormsAndReaders) {
  OpenDb o;
  // No row exists yet, so the occurrence is refused.
  EXPECT_FALSE(o.db.AddOccurrence(u"solar panel", 5));
  EXPECT_EQ(o.db.AddTerm(u"solar panel", 0, 5, {u"solar", u"panel"}), 0);
  EXPECT_TRUE(o.db.AddOccurrence(u"solar panel", 30));
  EXPECT_TRUE(o.db.AddOccurrence(u"solar panel", 61));
  EXPECT_EQ(o.db.AddTerm(u"array", 1, 12, {}), 0);
  ASSERT_TRUE(o.db.CommitWork());

  EXPECT_EQ(o.db.GetTerm(0), u"solar panel");
  EXPECT_EQ(o.db.GetTerm(7), u"");
  // A frequency of 3 is the AddTerm call plus the two later occurrences; an id that was never
  // added (2 here) reads as -1.
  EXPECT_EQ(o.db.GetFrequency(0), 3);
  EXPECT_EQ(o.db.GetFrequency(1), 1);
  EXPECT_EQ(o.db.GetFrequency(2), -1);
  EXPECT_EQ(o.db.GetPosition(0, 0), 5);
  EXPECT_EQ(o.db.GetPosition(0, 2), 61);
  EXPECT_EQ(o.db.GetPosition(0, 3), -1);  // occurrence number equal to the frequency
  EXPECT_EQ(o.db.GetPosition(0, -1), -1);
  EXPECT_EQ(o.db.GetPosition(1, 0), 12);
  EXPECT_EQ(o.db.GetPosition(0, 1), 30);  // the cache follows the id
  EXPECT_EQ(o.db.GetPosition(9, 0), -1);
  // Each form is followed by "\r\n", and a term added with no forms gives an empty string.
  EXPECT_EQ(o.db.GetForms(0), u"solar\r\npanel\r\n");
  EXPECT_EQ(o.db.GetForms(1), u"");
  // Stored as integers through the column affinity.
  EXPECT_EQ(ColumnTexts(o.db, u"SELECT typeof(frequency) || typeof(iLen) || typeof(id) FROM terms WHERE id = 0;"),
            std::vector<std::u16string>{u"integerintegerinteger"});
  // iLen holds the length of the term text in UTF-16 units: "solar panel" has 11.
  EXPECT_EQ(ColumnTexts(o.db, u"SELECT iLen FROM terms WHERE id = 0;"), std::vector<std::u16string>{u"11"});
}

TEST(SqlTerm, QuoteInsideTermRoundTrips) {
  OpenDb o;
  const std::u16string term = u"rock'n roll";
  EXPECT_FALSE(o.db.AddOccurrence(term, 1));
  EXPECT_EQ(o.db.AddTerm(term, 0, 1, {u"rock'", u"roll"}), 0);
  EXPECT_TRUE(o.db.AddOccurrence(term, 13));
  // It is called with the number of terms added; with a single term nothing can be nested, so the
  // frequency of 2 survives.
  ASSERT_TRUE(o.db.RemoveNestedTerms(1));
  EXPECT_EQ(o.db.GetTerm(0), term);
  EXPECT_EQ(o.db.GetFrequency(0), 2);
  EXPECT_EQ(o.db.GetForms(0), u"rock'\r\nroll\r\n");
}

// Gathered rows over several statements: texts with quotes anywhere come back unchanged, frequencies and lengths
// are the given ones, and the page cache the terms were written with is given back.
TEST(SqlTerm, StoreCandidatesRoundTripsAndKeepsTheCacheSize) {
  OpenDb o;
  // The cache size is read before the store so that it can be compared after StoreCandidates has
  // restored it.
  const std::u16string initialCache = ColumnTexts(o.db, u"PRAGMA cache_size;").at(0);
  const std::u16string shapes[] = {u"'", u"''", u"'a", u"a'", u"a''b'c", u"plain", u"\u00e9t\u00e9'"};
  std::vector<std::u16string> texts;
  // The 1200 texts cycle through the seven quote shapes, each followed by a blank and its index: k
  // = 8 gives shapes[1] + " 8", which is "'' 8".
  for (size_t k = 0; k < 1200; ++k) texts.push_back(shapes[k % std::size(shapes)] + u" " + U(std::to_string(k)));
  cullaro::TCandidateRows rows;
  for (size_t k = 0; k < texts.size(); ++k) {
    const auto id = static_cast<int32_t>(k);
    // A term row is {text, id, frequency}, and here the frequency id % 5 + 1 runs from 1 to 5;
    // each id also gets one position row and one form row.
    rows.terms.push_back({texts[k], id, id % 5 + 1});
    rows.positions.push_back({id, id * 7 + 1});
    rows.forms.push_back({id, texts[k]});
  }
  // An empty result is the success case.
  EXPECT_TRUE(o.db.StoreCandidates(rows).empty());
  EXPECT_EQ(ColumnTexts(o.db, u"PRAGMA cache_size;").at(0), initialCache);
  // The SQL joins each row into one text with '|', so whole rows can be compared; ordering by
  // rowid checks that the insertion order is kept.
  const auto stored = ColumnTexts(o.db, u"SELECT term || '|' || frequency || '|' || iLen FROM terms ORDER BY rowid;");
  const auto forms = ColumnTexts(o.db, u"SELECT id || '|' || form FROM lstforms ORDER BY rowid;");
  const auto positions = ColumnTexts(o.db, u"SELECT id || '|' || pos FROM positions ORDER BY rowid;");
  ASSERT_EQ(stored.size(), texts.size());
  ASSERT_EQ(forms.size(), texts.size());
  ASSERT_EQ(positions.size(), texts.size());
  for (size_t k = 0; k < texts.size(); ++k) {
    const std::u16string n = U(std::to_string(k));
    // The expected iLen is the UTF-16 length of the text: k = 5 gives "plain 5", so iLen is 7.
    EXPECT_EQ(stored[k], texts[k] + u"|" + U(std::to_string(k % 5 + 1)) + u"|" + U(std::to_string(texts[k].size())));
    EXPECT_EQ(forms[k], n + u"|" + texts[k]);
    EXPECT_EQ(positions[k], n + u"|" + U(std::to_string(k * 7 + 1)));
  }
}

// The gathered writer carries its rows in other statements than AddTerm and AddOccurrence: it must store the same
// rows with the same values and types, whatever the texts hold (what JSON or SQL escape, a NUL, characters outside
// the BMP), over more than one statement. Rows that the bulk form cannot carry (ids with a gap, a negative
// position) go through VALUES lists; the other run makes every VALUES statement fail, so that the bulk form must
// have stored everything.
TEST(SqlTerm, StoreCandidatesStoresWhatSingleStatementsStore) {
  // The fake library is opened here only to reach its control function; the gathered TSQLTerm
  // below is built over the same library path.
  void* fake = ::dlopen(FAKE_SQLITE_FAILING, RTLD_NOW);
  ASSERT_NE(fake, nullptr);
  const auto failOn = reinterpret_cast<void (*)(const char*, int, int)>(::dlsym(fake, "fake_sqlite_fail_on"));
  ASSERT_NE(failOn, nullptr);
  const std::u16string shapes[] = {u"plain",
                                   u"'",
                                   u"\"",
                                   u"\\",
                                   u"\\u0041",
                                   u"a\tb",
                                   u"\x01",
                                   u"\x1f\x7f",
                                   std::u16string(u"a\0b", 3),
                                   u"\U0001F600",
                                   u"\uFFFD\uFFFF",
                                   u"\u2028",
                                   u"",
                                   u" lead",
                                   u"x y",
                                   u"[1,{\"a\":2}]",
                                   u"caf\u00e9's"};
  // Forty rows more than one bulk statement holds force the gathered writer to use at least two
  // statements.
  const size_t count = TSQLTerm::kRowsPerBulkStatement + 40;
  std::vector<std::u16string> texts;
  for (size_t k = 0; k < count; ++k) texts.push_back(shapes[k % std::size(shapes)] + U(std::to_string(k)));
  for (const bool bulkOnly : {true, false}) {
    SCOPED_TRACE(bulkOnly ? "VALUES statements fail" : "some rows through VALUES");
    // model is a plain TSQLTerm fed row by row, and its tables are the reference for the gathered
    // store.
    OpenDb model;
    TempDir dir;
    TSQLTerm gathered(FAKE_SQLITE_FAILING);
    gathered.Create(dir.U("FAMW1.DB"));
    ASSERT_EQ(gathered.CreateTables(), 0);
    cullaro::TCandidateRows rows;
    for (size_t k = 0; k < count; ++k) {
      // In the VALUES run, ids from k = 100 on are shifted by three: k = 100 gets id 103, so ids
      // 100 to 102 are never used.
      const auto id = static_cast<int32_t>(k < 100 || bulkOnly ? k : k + 3);  // a gap of three ids
      const std::u16string& form = shapes[(k + 3) % std::size(shapes)];
      // The frequency cycles from 1 to 3; the first position comes from AddTerm and the remaining
      // frequency − 1 positions from AddOccurrence.
      const int32_t frequency = static_cast<int32_t>(k % 3) + 1;
      ASSERT_EQ(model.db.AddTerm(texts[k], id, static_cast<int32_t>(k) * 10, {form, texts[k]}), 0);
      rows.terms.push_back({texts[k], id, frequency});
      rows.positions.push_back({id, static_cast<int32_t>(k) * 10});
      for (int32_t n = 1; n < frequency; ++n) {
        // In the VALUES run candidate 50 has frequency 50 % 3 + 1 = 3, so its extra positions are
        // -1 and -2.
        const int32_t pos = k == 50 && !bulkOnly ? -n : static_cast<int32_t>(k) * 10 + n;
        ASSERT_TRUE(model.db.AddOccurrence(texts[k], pos));
        rows.positions.push_back({id, pos});
      }
      rows.forms.push_back({id, form});
      rows.forms.push_back({id, texts[k]});
    }
    // AddTerm writes positions and forms candidate by candidate; the gathered rows above are in the same order.
    if (bulkOnly) failOn("VALUES", common::kSqliteError, 0);
    EXPECT_TRUE(gathered.StoreCandidates(rows).empty());
    // The failure rule is reset with an empty text and zero code before the rows are read back.
    failOn("", 0, 0);
    // typeof shows the stored types, and hex compares the exact code units of the texts, including
    // a NUL, rather than text that passes through a conversion.
    for (const char16_t* sql :
         {u"SELECT typeof(id) || typeof(term) || typeof(frequency) || typeof(iLen) || '|' || id || '|' || hex(term) "
          u"|| '|' || frequency || '|' || iLen FROM terms ORDER BY rowid;",
          u"SELECT typeof(id) || typeof(pos) || '|' || id || '|' || pos FROM positions ORDER BY rowid;",
          u"SELECT typeof(id) || typeof(form) || '|' || id || '|' || hex(form) FROM lstforms ORDER BY rowid;"}) {
      SCOPED_TRACE(N(sql));
      std::vector<std::u16string> stored;
      gathered.Binding().Query(sql, [&](sqlite3_stmt* st) {
        stored.push_back(gathered.Binding().ColumnText(st, 0));
        return true;
      });
      const auto expected = ColumnTexts(model.db, sql);
      // This guards against two empty results passing the comparison below.
      EXPECT_GE(expected.size(), count);
      EXPECT_EQ(stored, expected);
    }
  }
}

TEST(SqlTerm, NulNeverReachesAStatement) {
  // The shared quoting drops U+0000, so the statement is never cut short and the term is stored without it.
  OpenDb o;
  EXPECT_EQ(o.db.AddTerm(std::u16string(u"a\0b", 3), 0, 1, {}), 0);
  EXPECT_TRUE(o.db.AddOccurrence(std::u16string(u"a\0b", 3), 1));
  // Both the row from AddTerm and the match by AddOccurrence use the text without the NUL, so one
  // row "ab" is stored.
  EXPECT_EQ(ColumnTexts(o.db, u"SELECT term FROM terms;"), std::vector<std::u16string>{u"ab"});
}

// Each case gives the frequencies of both terms and whether the inner term ends up marked; both
// terms have the same positions, so only the frequencies decide.
TEST(SqlTerm, NestingOnlyWithinOneFrequency) {
  struct Case {
    const char* name;
    int freqOuter, freqInner;
    bool innerMarked;
  };
  for (const Case& c :
       {Case{"same frequency", 2, 2, true}, Case{"3 and 2", 2, 3, false}, Case{"2 and 3", 3, 2, false}}) {
    SCOPED_TRACE(c.name);
    OpenDb o;
    // "solar panel array" at 1 and 24, "solar panel" inside it each time.
    ASSERT_EQ(o.db.AddTerm(u"solar panel", 0, 1, {}), 0);
    ASSERT_EQ(o.db.AddTerm(u"solar panel array", 1, 1, {}), 0);
    // Further occurrences are at 24, 48 and so on; "solar panel" (length 11) starts where "solar
    // panel array" (length 17) starts, so it lies inside each time the longer term occurs.
    for (int k = 1; k < c.freqInner; ++k) ASSERT_TRUE(o.db.AddOccurrence(u"solar panel", 24 * k));
    for (int k = 1; k < c.freqOuter; ++k) ASSERT_TRUE(o.db.AddOccurrence(u"solar panel array", 24 * k));
    ASSERT_TRUE(o.db.CommitWork());
    ASSERT_TRUE(o.db.RemoveNestedTerms(2));
    // TermCount is unchanged, because marking does not delete the row.
    EXPECT_EQ(o.db.TermCount(), 2);
    EXPECT_EQ(o.db.GetFrequency(0), c.innerMarked ? -1 : c.freqInner);
    EXPECT_EQ(o.db.GetFrequency(1), c.freqOuter);
    EXPECT_EQ(o.db.GetTerm(0), u"solar panel");  // a marked term keeps its row
  }
}

// As spans of start plus length: "ab cd" is [1,6), "cd ef" is [4,9) and "cd" is [4,6); the two
// long terms overlap but neither contains the other, while "cd" lies inside both.
TEST(SqlTerm, EqualLengthsNeverMarkEachOther) {
  OpenDb o;
  ASSERT_EQ(o.db.AddTerm(u"ab cd", 0, 1, {}), 0);
  ASSERT_EQ(o.db.AddTerm(u"cd ef", 1, 4, {}), 0);
  ASSERT_EQ(o.db.AddTerm(u"cd", 2, 4, {}), 0);
  ASSERT_TRUE(o.db.RemoveNestedTerms(3));
  EXPECT_EQ(o.db.GetFrequency(0), 1);
  EXPECT_EQ(o.db.GetFrequency(1), 1);
  EXPECT_EQ(o.db.GetFrequency(2), -1);  // inside both; marked once
  EXPECT_EQ(ColumnTexts(o.db, u"SELECT id FROM deletedterms;"), std::vector<std::u16string>{u"2"});
}

// A library without a working prepare makes Create throw the initialization message; a file in a
// folder that does not exist makes it throw "Cannot create " followed by the path.
TEST(SqlTerm, BindingFailuresReachCreate) {
  TempDir dir;
  {
    TSQLTerm db(FAKE_SQLITE_NOPREPARE);
    try {
      db.Create(dir.U("FAMW0.DB"));
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Cannot initialize sqlite functions.");
    }
  }
  {
    TSQLTerm db;
    const std::string name = (dir.path / "no-such-folder" / "FAMW0.DB").string();
    try {
      db.Create(U(name));
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create " + name);
    }
  }
}

// The sweep must give exactly the marks of comparing all pairs in query order.
TEST(SqlTerm, SweepEqualsAllPairsRule) {
  // The fixed seed makes every run draw the same 300 rounds.
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::vector<TNestRow> rows;
    const int count = 1 + static_cast<int>(rng() % 40);
    for (int k = 0; k < count; ++k) {
      TNestRow r;
      r.id = k;
      r.frequency = 1 + static_cast<int>(rng() % 3);
      r.iLen = 1 + static_cast<int>(rng() % 12);
      // About one row in ten gets firstPos -1.
      r.firstPos = (rng() % 10 == 0) ? -1 : static_cast<int>(rng() % 20);
      rows.push_back(r);
    }
    // This is the query order FindNestedRows expects: frequency descending, then iLen descending,
    // with stable ties.
    std::stable_sort(rows.begin(), rows.end(), [](const TNestRow& a, const TNestRow& b) {
      return a.frequency != b.frequency ? a.frequency > b.frequency : a.iLen > b.iLen;
    });
    std::vector<bool> mark(rows.size());
    // Reference rule: each row a marks every later, unmarked row b of the same frequency whose
    // span [firstPos, firstPos + iLen) lies within a's span. For example, a at 2 with length 5
    // ends at 7 and contains b at 3 with length 4. The sums are taken in int64_t so they cannot
    // overflow, and a row that is already marked still marks later rows.
    for (size_t a = 0; a < rows.size(); ++a)
      for (size_t b = a + 1; b < rows.size() && rows[b].frequency == rows[a].frequency; ++b)
        if (!mark[b] && rows[a].firstPos <= rows[b].firstPos &&
            int64_t{rows[b].firstPos} + rows[b].iLen <= int64_t{rows[a].firstPos} + rows[a].iLen)
          mark[b] = true;
    // The expected result is the list of indexes into the sorted rows.
    std::vector<size_t> expected;
    for (size_t k = 0; k < mark.size(); ++k)
      if (mark[k]) expected.push_back(k);
    ASSERT_EQ(FindNestedRows(rows), expected) << "round " << round;
  }
}
