/*
 * Fills a result database by gathering each table's rows as text of SQL value tuples and running
 * one multi-row INSERT per table at each flush. AddTerm and MarkNested only append to the four
 * buffers. Flush runs once more than 20000 rows wait, and Finish flushes the rest, commits and
 * closes. Every value, numbers included, is written as a quoted SQL text literal.
 */
#include "workbench/tests/support/result_db_builder.h"

#include <stdexcept>

#include "common/result_db.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex::testing {
namespace {

// Tuples are joined with ", " so the buffer stays a valid VALUES list; the first tuple gets no
// separator.
void Append(std::u16string& values, const QString& tuple) {
  values += values.empty() ? u"" : u", ";
  values += ToU16(tuple);
}

QString Quote(const QString& text) { return u'\'' + SqlLiteralText(text) + u'\''; }

}  // namespace

TResultDbBuilder::TResultDbBuilder(const QString& path) {
  db_.OpenDatabase(ToU16(path), true);
  for (std::u16string_view sql : common::resultdb::CreateStatements())
    if (db_.ExecStatement(std::u16string(sql)) != common::kSqliteOk) throw std::runtime_error("cannot make tables");
}

TResultDbBuilder::~TResultDbBuilder() {
  // A builder that was never finished closes its database without the CommitWork that Finish
  // makes.
  if (!finished_) db_.CloseDatabase();
}

void TResultDbBuilder::AddTerm(int id, const QString& term, int frequency, const std::vector<int>& positions,
                               const QStringList& forms) {
  const QString i = Quote(QString::number(id));
  const QString comma = QStringLiteral(", ");
  Append(terms_, u'(' + i + comma + Quote(term) + comma + Quote(QString::number(frequency)) + comma +
                     Quote(QString::number(term.size())) + u')');
  for (int p : positions) Append(positions_, u'(' + i + comma + Quote(QString::number(p)) + u')');
  for (const QString& f : forms) Append(forms_, u'(' + i + comma + Quote(f) + u')');
  // Counts one terms row plus one row per position and per form. With 3 positions and 2 forms,
  // that is 6 rows. Past 20000 the buffers are written out.
  rows_ += 1 + positions.size() + static_cast<size_t>(forms.size());
  if (rows_ > 20000) Flush();
}

void TResultDbBuilder::MarkNested(int id) { Append(nested_, u'(' + Quote(QString::number(id)) + u')'); }

void TResultDbBuilder::Flush() {
  // An empty buffer is skipped, since "INSERT ... VALUES ;" is not a statement. A failing insert
  // throws before its buffer is cleared, and the later tables stay unwritten.
  auto run = [&](std::u16string_view head, std::u16string& values) {
    if (values.empty()) return;
    if (db_.ExecStatement(std::u16string(head) + values + u";") != common::kSqliteOk)
      throw std::runtime_error("cannot insert fixture rows");
    values.clear();
  };
  run(u"INSERT INTO terms (id, term, frequency, iLen) VALUES ", terms_);
  run(u"INSERT INTO positions (id, pos) VALUES ", positions_);
  run(u"INSERT INTO lstforms (id, form) VALUES ", forms_);
  run(u"INSERT INTO deletedterms (id) VALUES ", nested_);
  rows_ = 0;
}

void TResultDbBuilder::Finish() {
  if (finished_) return;
  Flush();
  db_.CommitWork();
  db_.CloseDatabase();
  finished_ = true;
}

}  // namespace twinlex::testing
