/*
 * Tests the result database's SQL by comparing what queries return on hand-filled tables. Each
 * test gets a fresh file database built from CreateStatements, fills tables with literal INSERTs,
 * then checks the whole-table readers against the per-id queries and term lookups. SetUp opens the
 * file and runs every create statement; TearDown closes and deletes it, so every test starts from
 * empty tables. A Query row callback returns true to move on to the next row and false to stop.
 */
#include "common/result_db.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "common/sqlite_binding.h"

namespace fs = std::filesystem;
using common::TSQLiteBinding;
namespace rdb = common::resultdb;

namespace {

class ResultDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test name in the file name keep parallel test processes and separate tests
    // from sharing one database file.
    path_ = fs::temp_directory_path() / ("resultdb-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    // True makes a new, empty database at the path, replacing any file already there.
    db_.OpenDatabase(path_.u16string(), true);
    for (std::u16string_view sql : rdb::CreateStatements()) ASSERT_EQ(db_.ExecStatement(std::u16string(sql)), 0);
  }
  void TearDown() override {
    db_.CloseDatabase();
    fs::remove(path_);
  }
  // Each char16_t becomes one char for the failure message, which reads correctly for the ASCII
  // statements used here.
  void Exec(const std::u16string& sql) { ASSERT_EQ(db_.ExecStatement(sql), 0) << std::string(sql.begin(), sql.end()); }

  std::vector<int> PerIdPositions(int id) {
    std::vector<int> out;
    db_.Query(rdb::SelectPositionsOf(id), [&](sqlite3_stmt* s) {
      out.push_back(db_.ColumnInt(s, 0));
      return true;
    });
    return out;
  }
  std::vector<std::u16string> PerIdForms(int id) {
    std::vector<std::u16string> out;
    db_.Query(rdb::SelectFormsOf(id), [&](sqlite3_stmt* s) {
      out.push_back(db_.ColumnText(s, 0));
      return true;
    });
    return out;
  }

  fs::path path_;
  TSQLiteBinding db_;
};

// The whole-table readers, grouped by id, must give each id exactly the rows its own query gives, in the same
// order: rows of several ids interleaved as a scan writes them, ids written as text or real values that a per-id
// query never matches, and an id whose rows are not in rising position order.
TEST_F(ResultDbTest, WholeTableReadsGroupedByIdEqualThePerIdQueries) {
  // Id 1 gets positions 5 then 3 and id 2 gets 12 then 2, so neither is in rising order.
  Exec(
      u"INSERT INTO positions (id, pos) VALUES ('0', '1'), ('1', '5'), ('0', '9'), ('2', '12'), ('1', '3'), "
      u"('abc', '77'), (1.5, '78'), ('0', '40'), ('2', '2');");
  Exec(
      u"INSERT INTO lstforms (id, form) VALUES ('1', 'panel'), ('0', 'solar'), ('1', 'array'), ('x', 'stray'), "
      u"('0', 'panel');");
  Exec(u"INSERT INTO deletedterms (id) VALUES ('2'), ('zz');");

  std::map<int, std::vector<int>> positions;
  // The map groups rows by integer id; within an id, push_back keeps the order in which the query
  // returned them.
  ASSERT_EQ(db_.Query(std::u16string(rdb::kSelectAllIntegerPositions),
                      [&](sqlite3_stmt* s) {
                        positions[db_.ColumnInt(s, 0)].push_back(db_.ColumnInt(s, 1));
                        return true;
                      }),
            0);
  std::map<int, std::vector<std::u16string>> forms;
  ASSERT_EQ(db_.Query(std::u16string(rdb::kSelectAllIntegerForms),
                      [&](sqlite3_stmt* s) {
                        forms[db_.ColumnInt(s, 0)].push_back(db_.ColumnText(s, 1));
                        return true;
                      }),
            0);
  std::vector<int> nested;
  ASSERT_EQ(db_.Query(std::u16string(rdb::kSelectAllIntegerNested),
                      [&](sqlite3_stmt* s) {
                        nested.push_back(db_.ColumnInt(s, 0));
                        return true;
                      }),
            0);

  EXPECT_EQ(positions.size(), 3u);  // neither 'abc' nor 1.5 became an id
  // Id 3 has no rows in any table, so operator[] yields empty vectors and the per-id queries must
  // also return nothing.
  for (int id : {0, 1, 2, 3}) {
    EXPECT_EQ(positions[id], PerIdPositions(id)) << "id " << id;
    EXPECT_EQ(forms[id], PerIdForms(id)) << "id " << id;
    bool marked = false;
    // The callback sets marked and returns false, stopping after the first row, since only whether
    // a row exists matters.
    db_.Query(rdb::SelectNestedOf(id), [&](sqlite3_stmt*) { return !(marked = true); });
    EXPECT_EQ(std::count(nested.begin(), nested.end(), id) > 0, marked) << "id " << id;
  }
  EXPECT_EQ(positions[0], (std::vector<int>{1, 9, 40}));
  // Id 2 keeps 12 before 2, so the reader returns rows in the order they were written, not sorted
  // by position.
  EXPECT_EQ(positions[2], (std::vector<int>{12, 2}));
  // Only '2' of the two deletedterms rows counts; 'zz' is not an integer id.
  EXPECT_EQ(nested, std::vector<int>{2});
}

TEST_F(ResultDbTest, PerIdQueriesFindTheirCandidate) {
  Exec(
      u"INSERT INTO terms (id, term, frequency, iLen) VALUES ('0', 'solar panel', '2', '11'), "
      u"('1', 'l''array', '3', '7');");
  std::u16string term;
  int frequency = -1;
  // Querying stops as soon as a non-empty term has been read.
  db_.Query(rdb::SelectTermOf(1), [&](sqlite3_stmt* s) { return (term = db_.ColumnText(s, 0)).empty(); });
  db_.Query(rdb::SelectFrequencyOf(0), [&](sqlite3_stmt* s) { return (frequency = db_.ColumnInt(s, 0)) < 0; });
  EXPECT_EQ(term, u"l'array");
  EXPECT_EQ(frequency, 2);
  std::vector<int> order;
  db_.Query(std::u16string(rdb::kSelectTermsByFrequency), [&](sqlite3_stmt* s) {
    order.push_back(db_.ColumnInt(s, 0));
    return true;
  });
  // Id 1, with frequency 3, comes before id 0, with frequency 2.
  EXPECT_EQ(order, (std::vector<int>{1, 0}));
}

}  // namespace
