/*
 * Builds the SQL texts of the result database: the fixed creation statements and the per-id
 * selects, each spelled from the shared table and column names. Every per-id select has the same
 * shape and differs only in table and column, with the id written as a quoted decimal literal.
 */
#include "common/result_db.h"

namespace common::resultdb {
namespace {

// The digits and the minus sign are ASCII, so each char widens unchanged: -5 gives u"-5".
std::u16string Dec(int32_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// "SELECT <table>.<column> FROM <table> WHERE <table>.id = '<id>';"
std::u16string SelectById(std::u16string_view table, std::u16string_view column, int32_t id) {
  // SelectById(kTerms, kTerm, 5) gives "SELECT terms.term FROM terms WHERE terms.id = '5';".
  std::u16string sql = u"SELECT ";
  sql.append(table).append(u".").append(column).append(u" FROM ").append(table).append(u" WHERE ");
  sql.append(table).append(u".").append(kId).append(u" = '").append(Dec(id)).append(u"';");
  return sql;
}

}  // namespace

const std::array<std::u16string_view, 7>& CreateStatements() {
  // Each table is created before the index on it; the array lives for the whole program, so the
  // returned reference never dangles.
  static constexpr std::array<std::u16string_view, 7> statements = {
      u"CREATE TABLE terms (id INT, term TEXT, frequency INT, iLen INT);",
      u"CREATE TABLE deletedterms (id INT);",
      u"CREATE INDEX term_index ON terms (term);",
      u"CREATE TABLE positions (id INT, pos INT);",
      u"CREATE INDEX pos_index ON positions (id);",
      u"CREATE TABLE lstforms (id INT, form TEXT);",
      u"CREATE INDEX form_index ON lstforms (id);",
  };
  return statements;
}

std::u16string SelectTermOf(int32_t id) { return SelectById(kTerms, kTerm, id); }
std::u16string SelectFrequencyOf(int32_t id) { return SelectById(kTerms, kFrequency, id); }
// Selects the id column itself, so any row found means the id is marked nested.
std::u16string SelectNestedOf(int32_t id) { return SelectById(kNested, kId, id); }
std::u16string SelectPositionsOf(int32_t id) { return SelectById(kPositions, kPos, id); }
std::u16string SelectFormsOf(int32_t id) { return SelectById(kForms, kForm, id); }

}  // namespace common::resultdb
