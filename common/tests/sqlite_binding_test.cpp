/*
 * Tests TSQLiteBinding, which loads SQLite by library name and runs UTF-16 statements against it.
 * The tests cover in-memory and file databases, the transaction that the open begins and
 * CommitWork ends, and how quoted and bound text is stored. They also check the texts thrown when
 * loading or opening fails, and that statements are finalised when a row callback throws or a
 * TSQLiteStatement goes away. OpenStatements counts unfinalised statements straight from SQLite's
 * own list, so the checks do not rely on the wrapper's bookkeeping.
 */
#include "common/sqlite_binding.h"
#include "common/tests/temp_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/tests/open_statements.h"
#include "common/text.h"

namespace fs = std::filesystem;
using common::TSQLiteBinding;
using common::testing::TempDir;

namespace {

// Returns -1 when the query yields no row. The callback returns false, so only the single count(*)
// row is read.
int CountRows(TSQLiteBinding& db, const std::u16string& table) {
  int n = -1;
  db.Query(u"SELECT count(*) FROM " + table + u";", [&](sqlite3_stmt* s) {
    n = db.ColumnInt(s, 0);
    return false;
  });
  return n;
}

using sqlitetest::OpenStatements;

// Returns what() of a std::exception thrown by f, or an empty string when f returns normally.
// Other exception types pass through.
std::string ThrownText(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(SQLiteBinding, MemoryDatabaseOpensWithDeleteSet) {
  TSQLiteBinding db;
  db.OpenDatabase(u":memory:", true);
  EXPECT_EQ(db.ExecStatement(u"CREATE TABLE t(a INT, b TEXT);"), 0);
  EXPECT_EQ(db.ExecStatement(u"INSERT INTO t VALUES(1, 'x');"), 0);
  EXPECT_EQ(CountRows(db, u"t"), 1);
  // Opening ":memory:" must not create a file of that name.
  EXPECT_FALSE(fs::exists(":memory:"));
  db.CloseDatabase();
  // After closing, the loaded functions are released, so Api().Bound() turns false.
  EXPECT_FALSE(db.Api().Bound());
}

TEST(SQLiteBinding, ExistingFileIsReplacedByEmptyDatabase) {
  TempDir dir{"sqlbind-"};
  fs::path file = dir.path / "FAMW0.DB";
  {
    std::ofstream out(file);
    out << "not a database at all";
  }
  TSQLiteBinding db;
  // Because the second argument is true, the junk file is replaced by a new database rather than
  // rejected.
  db.OpenDatabase(common::Utf8ToUtf16(file.string()), true);
  EXPECT_EQ(db.ExecStatement(u"CREATE TABLE t(a INT);"), 0);
  // This succeeds because the open began a transaction.
  EXPECT_TRUE(db.CommitWork());
  db.CloseDatabase();
  EXPECT_GT(fs::file_size(file), 0u);
}

TEST(SQLiteBinding, NonAsciiPathOpensTheRightFile) {
  TempDir dir{"sqlbind-"};
  // The folder name is UTF-8 here and is passed to OpenDatabase as UTF-16, so the file must land
  // under these exact bytes.
  fs::path sub = dir.path / "\xC3\x87\xC3\xA9";  // "Çé"
  fs::create_directories(sub);
  std::u16string name = common::Utf8ToUtf16((sub / "FAMW0.DB").string());
  TSQLiteBinding db;
  db.OpenDatabase(name, true);
  db.ExecStatement(u"CREATE TABLE t(a INT);");
  EXPECT_TRUE(db.CommitWork());
  db.CloseDatabase();
  EXPECT_TRUE(fs::exists(sub / "FAMW0.DB"));
}

TEST(SQLiteBinding, CommittedRowsSurviveAndUncommittedOnesAreLost) {
  TempDir dir{"sqlbind-"};
  std::u16string name = common::Utf8ToUtf16((dir.path / "x.db").string());
  {
    TSQLiteBinding db;
    db.OpenDatabase(name, true);
    db.ExecStatement(u"CREATE TABLE t(a INT);");
    db.ExecStatement(u"INSERT INTO t VALUES(1);");
    ASSERT_TRUE(db.CommitWork());
    // After the commit every statement runs in autocommit mode.
    db.ExecStatement(u"INSERT INTO t VALUES(2);");
    db.CloseDatabase();
  }
  {
    TSQLiteBinding db;
    // False opens the existing file instead of replacing it.
    db.OpenDatabase(name, false);
    EXPECT_EQ(CountRows(db, u"t"), 2);
    db.ExecStatement(u"INSERT INTO t VALUES(3);");  // inside the BEGIN of the open, never committed
    db.CloseDatabase();
  }
  TSQLiteBinding db;
  db.OpenDatabase(name, false);
  // Row 3 is gone: 1 and 2 remain.
  EXPECT_EQ(CountRows(db, u"t"), 2);
  db.CloseDatabase();
}

// A value quoted into a statement is stored whole and read back as UTF-16: quotes doubled, characters beyond the
// BMP kept, a NUL dropped (it would end the statement's text).
TEST(SQLiteBinding, QuotedValuesComeBackAsStored) {
  // SqlQuote only doubles quotes, so the lambda adds the outer quotes; SqlLiteral returns the
  // whole literal itself.
  auto quoted = [](std::u16string_view v) { return u"'" + common::SqlQuote(v) + u"'"; };
  auto literal = [](std::u16string_view v) { return common::SqlLiteral(v); };
  struct Case {
    const char* what;
    std::u16string value;
    std::function<std::u16string(std::u16string_view)> quote;
    std::u16string stored;
  } cases[] = {
      {"quote and UTF-16 text", u"rock'n roll \u00e9\u4e2d\U0001F600", quoted, u"rock'n roll \u00e9\u4e2d\U0001F600"},
      {"NUL in a literal", std::u16string(u"a\0'b", 4), literal, u"a'b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own in-memory database, so exactly one row is read back.
    TSQLiteBinding db;
    db.OpenDatabase(u":memory:", true);
    db.ExecStatement(u"CREATE TABLE t(s TEXT);");
    ASSERT_EQ(db.ExecStatement(u"INSERT INTO t VALUES(" + c.quote(c.value) + u");"), 0);
    std::u16string got;
    db.Query(u"SELECT s FROM t;", [&](sqlite3_stmt* s) {
      got = db.ColumnText(s, 0);
      return true;
    });
    EXPECT_EQ(got, c.stored);
    db.CloseDatabase();
  }
}

TEST(SQLiteBinding, InMemoryDatabaseLeavesAFileOfThatNameAlone) {
  // A file called ":memory:" in the current folder is a user's file; the in-memory database never touches it.
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sqlite_memory_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // With the current folder changed, a ":memory:" name taken as a relative path would hit the
  // user's file here.
  std::filesystem::current_path(folder);
  { std::ofstream(":memory:") << "x\n"; }
  {
    TSQLiteBinding db;
    db.OpenDatabase(u":memory:", true);
    EXPECT_EQ(db.ExecStatement(u"CREATE TABLE t(s TEXT);"), 0);
    db.CloseDatabase();
  }
  EXPECT_TRUE(std::filesystem::exists(folder / ":memory:"));
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

// A value reaches the store as it will come back: a lone surrogate is U+FFFD (SQLite would join it with the code
// unit after it), U+0000 is dropped, a surrogate pair stays; alike whether it is quoted into the statement or
// bound to a statement kept prepared.
TEST(SQLiteBinding, LiteralAndBoundValuesAreStoredAsTheyComeBack) {
  // For example, 0xDBFF followed by 0xD800 is a lone high surrogate and becomes U+FFFD, while
  // 0xD800 0xDC00 is a pair that stays as U+10000.
  struct Case {
    std::u16string value, stored;
  } cases[] = {
      {u"lone" + std::u16string(1, 0xD800) + u"x", u"lone\uFFFDx"},
      {std::u16string(1, 0xDC00) + u"'" + std::u16string(1, 0xD800), u"\uFFFD'\uFFFD"},
      {std::u16string(1, 0xDBFF) + std::u16string(1, 0xD800) + std::u16string(1, 0xDC00), u"\uFFFD\U00010000"},
      {std::u16string(u"\0\0", 2), u""},
      {std::u16string(u"a\0'\U0001F600", 5), u"a'\U0001F600"},
      {u"", u""},
  };
  TSQLiteBinding db;
  db.OpenDatabase(u":memory:", true);
  ASSERT_EQ(db.ExecStatement(u"CREATE TABLE t(k INT, s TEXT);"), 0);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(db.Prepare(u"INSERT INTO t VALUES(?1, ?2);", &insert), 0);
  int k = 0;
  for (const Case& c : cases) {
    // Literal rows get keys 0 to 5 and bound rows get 100 to 105. The single-digit key u'0' + k
    // only works while there are fewer than ten cases.
    ASSERT_EQ(db.ExecStatement(u"INSERT INTO t VALUES(" + std::u16string(1, u'0' + k) + u", " +
                               common::SqlLiteral(c.value) + u");"),
              0);
    ASSERT_EQ(db.BindInt(insert, 1, k + 100), 0);
    std::string utf8;
    ASSERT_EQ(db.BindText(insert, 2, c.value, utf8), 0);
    ASSERT_EQ(db.Step(insert), common::kSqliteDone);
    // Reset lets the same prepared statement run again with the next case's values.
    ASSERT_EQ(db.Reset(insert), 0);
    ++k;
  }
  // The statement is finalised before the Query and the close.
  db.Finalize(insert);
  std::vector<std::u16string> literal, bound;
  // ORDER BY k keeps each group in case order, and the key splits literal rows from bound ones.
  db.Query(u"SELECT k, s FROM t ORDER BY k;", [&](sqlite3_stmt* s) {
    (db.ColumnInt(s, 0) >= 100 ? bound : literal).push_back(db.ColumnText(s, 1));
    return true;
  });
  ASSERT_EQ(literal.size(), std::size(cases));
  ASSERT_EQ(bound.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(literal[i], cases[i].stored) << i;
    EXPECT_EQ(bound[i], cases[i].stored) << i;
  }
  db.CloseDatabase();
}

TEST(SQLiteBinding, StatementHoldingNulNeverReachesSqlite) {
  TSQLiteBinding db;
  db.OpenDatabase(u":memory:", true);
  db.ExecStatement(u"CREATE TABLE t(s TEXT);");
  std::u16string sql = u"INSERT INTO t VALUES('a";
  sql += u'\0';
  sql += u"b');";
  // The row count of 0 below shows that not even the text before the NUL was run.
  EXPECT_NE(db.ExecStatement(sql), 0);
  EXPECT_EQ(CountRows(db, u"t"), 0);
  db.CloseDatabase();
}

TEST(SQLiteBinding, CommitOutsideTransactionReportsFailure) {
  TSQLiteBinding db;
  db.OpenDatabase(u":memory:", true);
  EXPECT_TRUE(db.CommitWork());
  // The first commit ended the transaction the open began, so there is nothing left to commit.
  EXPECT_FALSE(db.CommitWork());  // no transaction is open any more
  db.CloseDatabase();
}

TEST(SQLiteBinding, LoadFailuresGiveTheirTexts) {
  struct Case {
    std::string library;
    std::string text;
  } cases[] = {
      {"libno-such-sqlite.so.0", "Error: sqlite3.dll not found."},
      {FAKE_SQLITE_NOPREPARE, "Cannot initialize sqlite functions."},
  };
  for (const auto& c : cases) {
    TSQLiteBinding db(c.library);
    // Both failures throw from OpenDatabase and leave the binding unbound.
    EXPECT_EQ(ThrownText([&] { db.OpenDatabase(u":memory:", true); }), c.text) << c.library;
    EXPECT_FALSE(db.Api().Bound());
  }
}

TEST(SQLiteBinding, OpenFailureNamesTheFile) {
  TSQLiteBinding db;
  std::u16string name = u"/no/such/folder/FAMW0.DB";
  // The message holds the UTF-16 name converted back to 8-bit text.
  EXPECT_EQ(ThrownText([&] { db.OpenDatabase(name, true); }), "Cannot create /no/such/folder/FAMW0.DB");
}

TEST(SQLiteBinding, AThrowingRowCallbackLeavesNoStatementOpen) {
  TSQLiteBinding db;
  db.OpenDatabase(u":memory:", true);
  ASSERT_EQ(db.ExecStatement(u"CREATE TABLE t(a INT);"), 0);
  ASSERT_EQ(db.ExecStatement(u"INSERT INTO t VALUES(1);"), 0);
  // Query passes the callback's exception on unchanged, with its text "row".
  EXPECT_EQ(ThrownText(
                [&] { db.Query(u"SELECT a FROM t;", [](sqlite3_stmt*) -> bool { throw std::runtime_error("row"); }); }),
            "row");
  // The statement Query prepared must have been finalised while the exception passed through.
  EXPECT_EQ(OpenStatements(db), 0);
  db.CloseDatabase();
}

TEST(SQLiteBinding, AStatementHandleFinalisesWhatItHolds) {
  TSQLiteBinding db;
  db.OpenDatabase(u":memory:", true);
  {
    common::TSQLiteStatement stmt(db);
    EXPECT_EQ(stmt.Finalize(), common::kSqliteOk);  // nothing held yet
    ASSERT_EQ(db.Prepare(u"SELECT 1;", stmt.Out()), common::kSqliteOk);
    ASSERT_TRUE(stmt);
    // Preparing again into the same handle finalises the first statement.
    ASSERT_EQ(db.Prepare(u"SELECT 2;", stmt.Out()), common::kSqliteOk);
    // Only one statement is open, so preparing again finalised the first.
    EXPECT_EQ(OpenStatements(db), 1);
    ASSERT_EQ(db.Step(stmt.Get()), common::kSqliteRow);
    EXPECT_EQ(db.ColumnInt(stmt.Get(), 0), 2);
  }
  // The handle's destructor finalised SELECT 2.
  EXPECT_EQ(OpenStatements(db), 0);
  {
    // A handle that outlives its connection's closing calls nothing.
    common::TSQLiteStatement stmt(db);
    // The connection closes before the handle's destructor runs, so the destructor must not call
    // into SQLite.
    db.CloseDatabase();
  }
}
