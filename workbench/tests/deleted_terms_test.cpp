/*
 * Tests the deleted-terms store. Each test gets a fresh temporary folder, and the fixture's Open
 * binds SQLite, collects every message the store reports into boxes_, and opens Deleted.db there.
 * CountFromOutside reads the same file over a second connection, so a test can tell what has
 * reached the file from what an open transaction still holds. The tests cover the first and later
 * starts, exact matching per language, how stored text is normalized, a file that is not a
 * database, an empty file, and a store that was never opened.
 */
#include "workbench/core/deleted_terms.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/sqlite_binding.h"
#include "common/textfile.h"
#include "workbench/core/qt_text.h"

namespace twinlex {
namespace {

class DelTermStoreTest : public ::testing::Test {
 protected:
  // The trailing slash lets callers append "Deleted.db" directly.
  QString Folder() const { return dir_.path() + u'/'; }
  std::unique_ptr<TDelTermStore> Open() {
    // Every message the store would show is recorded, so tests can expect "error 1" or no message
    // at all.
    auto store = std::make_unique<TDelTermStore>([this](const QString& t) { boxes_.append(t); });
    // Binding must come before OpenDelTermStore; the last test shows that an unbound store refuses
    // to open.
    EXPECT_TRUE(store->BindSqlite());
    store->OpenDelTermStore(Folder());
    return store;
  }
  // Rows of DelTerms as an independent connection sees them.
  int CountFromOutside(const QString& term) {
    common::TSQLiteBinding other;
    other.BindEntryPoints();
    sqlite3* db = nullptr;
    const std::string path = (Folder() + "Deleted.db").toStdString();
    other.Api().open(path.c_str(), &db);
    int count = -1;
    // SqlLiteralText is applied before the term goes into the literal, so a quote as in
    // "l'article" does not end it.
    const std::u16string sql = ToU16("SELECT COUNT(*) FROM DelTerms WHERE DelTerm = '" +
                                     SqlLiteralText(term) + "';");
    sqlite3_stmt* stmt = nullptr;
    // count stays -1 if preparing or stepping fails, for example with no DelTerms table, which
    // keeps a failure apart from zero rows.
    if (other.Api().prepare16_v2(db, sql.c_str(), -1, &stmt, nullptr) == 0) {
      if (other.Api().step(stmt) == common::kSqliteRow) count = other.Api().column_int(stmt, 0);
      other.Api().finalize(stmt);
    }
    other.Api().close(db);
    return count;
  }
  QTemporaryDir dir_;
  QStringList boxes_;
};

// On a first start each addition reaches the file at once, and the COMMIT that Close issues raises
// no message, as the empty boxes_ shows.
TEST_F(DelTermStoreTest, FirstStartCreatesTheStoreInAutocommit) {
  auto store = Open();
  EXPECT_TRUE(store->IsOpen());
  EXPECT_EQ(store->AddDelTerm("stop word", 0), 0);
  EXPECT_EQ(store->FindDelTerm("stop word", 0), 1);
  EXPECT_EQ(CountFromOutside("stop word"), 1);  // already in the file
  store->Close();                                // the failing COMMIT changes nothing
  EXPECT_EQ(CountFromOutside("stop word"), 1);
  EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(DelTermStoreTest, LaterStartsKeepOneTransactionUntilClose) {
  // Opening and closing once creates the file, so the next Open is a later start: additions wait
  // in one transaction until Close commits them.
  Open()->Close();
  auto store = Open();
  EXPECT_EQ(store->AddDelTerm("l'article", 1), 0);
  EXPECT_EQ(store->FindDelTerm("l'article", 1), 1);
  EXPECT_EQ(CountFromOutside("l'article"), 0);  // not in the file before the close
  store->Close();
  EXPECT_EQ(CountFromOutside("l'article"), 1);
  EXPECT_EQ(Open()->FindDelTerm("l'article", 1), 1);
}

TEST_F(DelTermStoreTest, ExactComparisonPerLanguage) {
  auto store = Open();
  store->AddDelTerm("Term", 0);
  // The second add stores a second row, yet FindDelTerm("Term", 0) still gives 1 while the outside
  // count is 2, so it reports presence, not a row count.
  store->AddDelTerm("Term", 0);
  struct Case {
    const char* term;
    int language;
    int expected;
  } cases[] = {{"Term", 0, 1}, {"term", 0, 0}, {"TERM", 0, 0}, {"Term", 1, 0}, {"Term ", 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(store->FindDelTerm(c.term, c.language), c.expected) << c.term;
  EXPECT_EQ(CountFromOutside("Term"), 2);  // duplicates are kept
}

// A lone surrogate is kept as U+FFFD, never joined with the character after it; the term is found again by the
// text it was removed with and by what the store gives back.
TEST_F(DelTermStoreTest, ALoneSurrogateIsKeptAsReplacementCharacter) {
  auto store = Open();
  // 0xD800 is followed by 'x', not by a low surrogate, so it stands alone.
  const QString lone = QStringLiteral("lone") + QChar(0xD800) + u'x';
  store->AddDelTerm(lone, 0);
  EXPECT_EQ(store->DelTermsOf(0), QSet<QString>({QStringLiteral("lone\uFFFDx")}));
  EXPECT_EQ(store->FindDelTerm(lone, 0), 1);
  EXPECT_EQ(store->FindDelTerm(QStringLiteral("lone\uFFFDx"), 0), 1);
  EXPECT_EQ(store->FindDelTerm(QStringLiteral("lone\U00010078"), 0), 0);
}

TEST_F(DelTermStoreTest, NotADatabaseShowsError1AndLeavesTheStoreUnavailable) {
  // 4096 bytes of 'x' are not an SQLite file, so Open reports "error 1" and the store stays
  // closed.
  common::WriteFileBytes((Folder() + "Deleted.db").toStdString(), std::string(4096, 'x'));
  auto store = Open();
  EXPECT_EQ(boxes_, QStringList{"error 1"});
  EXPECT_FALSE(store->IsOpen());
  // A closed store answers additions with kSqliteError and lookups with 0.
  EXPECT_EQ(store->AddDelTerm("x", 0), common::kSqliteError);
  EXPECT_EQ(store->FindDelTerm("x", 0), 0);
  store->Close();
  std::string bytes;
  common::ReadFileBytes((Folder() + "Deleted.db").toStdString(), bytes);
  EXPECT_EQ(bytes, std::string(4096, 'x'));  // the foreign file is left untouched
}

TEST_F(DelTermStoreTest, AnEmptyFileGetsItsTable) {
  // A zero-byte file is opened as a new database, and the store creates its table without a
  // message.
  common::WriteFileBytes((Folder() + "Deleted.db").toStdString(), "");
  {
    auto store = Open();
    EXPECT_TRUE(store->IsOpen());
    store->AddDelTerm("kept", 0);
    EXPECT_EQ(store->FindDelTerm("kept", 0), 1);
    // The store is closed and destroyed in its block before the file is read from outside.
    store->Close();
  }
  EXPECT_EQ(CountFromOutside("kept"), 1);
  EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(DelTermStoreTest, NulInATermIsRemovedAndANeverOpenedStoreIsHarmless) {
  auto store = Open();
  store->AddDelTerm(QString("a") + QChar(u'\0') + "b", 2);
  // The NUL is dropped, so "a\0b" is found as "ab" in language 2.
  EXPECT_EQ(store->FindDelTerm("ab", 2), 1);
  // This store is neither bound nor opened; every call on it must still return without harm.
  TDelTermStore never([](const QString&) {});
  EXPECT_EQ(never.FindDelTerm("x", 0), 0);
  EXPECT_NE(never.AddDelTerm("x", 0), 0);
  EXPECT_FALSE(never.OpenDelTermStore(Folder()));  // not bound
  never.Close();
}

}  // namespace
}  // namespace twinlex
