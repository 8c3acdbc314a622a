#include "workbench/core/workspace/deleted_terms.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "common/sqlite_binding.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {
namespace {

constexpr int kSqliteBusy = 5;  // SQLITE_BUSY: another connection holds the file

class DelTermStoreTest : public ::testing::Test {
 protected:
  QString Folder() const { return dir_.path() + u'/'; }
  std::unique_ptr<TDelTermStore> Open(int busyTimeoutMs = TDelTermStore::kBusyTimeoutMs) {
    auto store = std::make_unique<TDelTermStore>(
        [this](const QString& t) { boxes_.append(t); },
        [this](int no, const QStringList& args) { reports_.append(QString::number(no) + ":" + args.join(",")); },
        common::kSqliteLibrary, busyTimeoutMs);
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
    const std::u16string sql = ToU16("SELECT COUNT(*) FROM DelTerms WHERE DelTerm = '" + SqlLiteralText(term) + "';");
    sqlite3_stmt* stmt = nullptr;
    if (other.Api().prepare16_v2(db, sql.c_str(), -1, &stmt, nullptr) == 0) {
      if (other.Api().step(stmt) == common::kSqliteRow) count = other.Api().column_int(stmt, 0);
      other.Api().finalize(stmt);
    }
    other.Api().close(db);
    return count;
  }
  // Another connection to the file that holds it locked (as another workbench's statement does) until Release.
  struct TLockHolder {
    explicit TLockHolder(const QString& path) {
      db.OpenPlain(ToU16(path));
      EXPECT_EQ(db.ExecStatement(u"BEGIN EXCLUSIVE;"), 0);
    }
    ~TLockHolder() { db.CloseDatabase(); }
    void Release() { EXPECT_EQ(db.ExecStatement(u"COMMIT;"), 0); }
    common::TSQLiteBinding db;
  };
  QTemporaryDir dir_;
  QStringList boxes_;
  QStringList reports_;  // "<message>:<arguments>"
};

// Every removal is in the file as soon as it is made, on the first start as on later ones.
TEST_F(DelTermStoreTest, EveryRemovalIsInTheFileAtOnce) {
  for (const char* term : {"stop word", "l'article"}) {
    auto store = Open();
    EXPECT_TRUE(store->IsOpen());
    EXPECT_EQ(store->AddDelTerm(term, 1), 0);
    EXPECT_EQ(store->FindDelTerm(term, 1), 1);
    EXPECT_EQ(CountFromOutside(term), 1) << term;  // already in the file
    store->Close();
    EXPECT_EQ(CountFromOutside(term), 1);
    EXPECT_EQ(Open()->FindDelTerm(term, 1), 1);
  }
  // A run that is killed loses nothing: the store is dropped without Close.
  Open()->AddDelTerm("killed", 0);
  EXPECT_EQ(CountFromOutside("killed"), 1);
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_TRUE(reports_.isEmpty());
}

// Two workbenches on one store: each one's removals are stored and seen by the other, and both survive the
// closes in either order.
TEST_F(DelTermStoreTest, TwoStoresOnOneFileKeepEveryRemoval) {
  Open()->Close();  // the file exists, as on every start after the first
  auto first = Open();
  auto second = Open();
  EXPECT_EQ(first->AddDelTerm("first", 0), 0);
  EXPECT_EQ(second->AddDelTerm("second", 0), 0);
  EXPECT_EQ(first->FindDelTerm("second", 0), 1);
  EXPECT_EQ(second->DelTermsOf(0), (QSet<QString>{"first", "second"}));
  EXPECT_EQ(first->AddDelTerm("third", 0), 0);
  second->Close();
  first->Close();
  for (const char* term : {"first", "second", "third"}) EXPECT_EQ(CountFromOutside(term), 1) << term;
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_TRUE(reports_.isEmpty());
}

// A store held by another run's statement waits for it; held past the timeout, the failure is reported and the
// term is not taken for stored.
TEST_F(DelTermStoreTest, ALockedStoreIsWaitedForThenReported) {
  Open()->Close();
  const QString path = Folder() + "Deleted.db";
  {
    auto store = Open();
    TLockHolder holder(path);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      holder.Release();
    });
    EXPECT_EQ(store->AddDelTerm("waited", 0), 0);
    release.join();
    EXPECT_EQ(CountFromOutside("waited"), 1);
  }
  auto store = Open(50);
  TLockHolder holder(path);
  EXPECT_EQ(store->AddDelTerm("blocked", 2), kSqliteBusy);
  EXPECT_EQ(store->FindDelTerm("waited", 0), 0);
  EXPECT_EQ(store->FindDelTerm("waited", 0), 0);  // one report for a run of failed reads
  EXPECT_TRUE(store->DelTermsOf(0).isEmpty());
  EXPECT_EQ(reports_, (QStringList{"91:blocked,5", "92:5"}));
  holder.Release();
  EXPECT_EQ(store->FindDelTerm("waited", 0), 1);
  EXPECT_EQ(store->FindDelTerm("blocked", 2), 0);
  EXPECT_FALSE(store->DelTermsOf(0).isEmpty());
  EXPECT_EQ(store->AddDelTerm("blocked", 2), 0);
  EXPECT_EQ(reports_.size(), 2);
  EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(DelTermStoreTest, ExactComparisonPerLanguage) {
  auto store = Open();
  store->AddDelTerm("Term", 0);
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
  const QString lone = QStringLiteral("lone") + QChar(0xD800) + u'x';
  store->AddDelTerm(lone, 0);
  EXPECT_EQ(store->DelTermsOf(0), QSet<QString>({QStringLiteral("lone\uFFFDx")}));
  EXPECT_EQ(store->FindDelTerm(lone, 0), 1);
  EXPECT_EQ(store->FindDelTerm(QStringLiteral("lone\uFFFDx"), 0), 1);
  EXPECT_EQ(store->FindDelTerm(QStringLiteral("lone\U00010078"), 0), 0);
}

TEST_F(DelTermStoreTest, NotADatabaseShowsError1AndLeavesTheStoreUnavailable) {
  common::WriteFileBytes((Folder() + "Deleted.db").toStdString(), std::string(4096, 'x'));
  auto store = Open();
  EXPECT_EQ(boxes_, QStringList{"error 1"});
  EXPECT_FALSE(store->IsOpen());
  EXPECT_EQ(store->AddDelTerm("x", 0), common::kSqliteError);
  EXPECT_EQ(store->FindDelTerm("x", 0), 0);
  store->Close();
  std::string bytes;
  common::ReadFileBytes((Folder() + "Deleted.db").toStdString(), bytes);
  EXPECT_EQ(bytes, std::string(4096, 'x'));  // the foreign file is left untouched
}

TEST_F(DelTermStoreTest, AnEmptyFileGetsItsTable) {
  common::WriteFileBytes((Folder() + "Deleted.db").toStdString(), "");
  {
    auto store = Open();
    EXPECT_TRUE(store->IsOpen());
    store->AddDelTerm("kept", 0);
    EXPECT_EQ(store->FindDelTerm("kept", 0), 1);
    store->Close();
  }
  EXPECT_EQ(CountFromOutside("kept"), 1);
  EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(DelTermStoreTest, NulInATermIsRemovedAndANeverOpenedStoreIsHarmless) {
  auto store = Open();
  store->AddDelTerm(QString("a") + QChar(u'\0') + "b", 2);
  EXPECT_EQ(store->FindDelTerm("ab", 2), 1);
  TDelTermStore never([](const QString&) {});
  EXPECT_EQ(never.FindDelTerm("x", 0), 0);
  EXPECT_NE(never.AddDelTerm("x", 0), 0);
  EXPECT_FALSE(never.OpenDelTermStore(Folder()));  // not bound
  never.Close();
}

}  // namespace
}  // namespace twinlex
