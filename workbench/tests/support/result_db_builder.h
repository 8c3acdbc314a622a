#pragma once
// Builds result databases in the engine's format (common/result_db.h) for tests and benchmarks: terms are
// written in the order they are added, so the order of equal frequencies in the terms query is the test's.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/sqlite_binding.h"

namespace twinlex::testing {

class TResultDbBuilder {
 public:
  // Creates the file (an existing one is replaced) with the engine's tables.
  explicit TResultDbBuilder(const QString& path);
  ~TResultDbBuilder();
  TResultDbBuilder(const TResultDbBuilder&) = delete;
  TResultDbBuilder& operator=(const TResultDbBuilder&) = delete;

  // One terms row; positions and forms rows as given (positions may be fewer or more than the frequency).
  void AddTerm(int id, const QString& term, int frequency, const std::vector<int>& positions, const QStringList& forms);
  // A term with frequency positions.size().
  void AddTerm(int id, const QString& term, const std::vector<int>& positions, const QStringList& forms) {
    AddTerm(id, term, static_cast<int>(positions.size()), positions, forms);
  }
  void MarkNested(int id);
  // Writes what is buffered, commits and closes; the file is then complete.
  void Finish();

 private:
  void Flush();
  common::TSQLiteBinding db_;
  std::u16string terms_, positions_, forms_, nested_;
  size_t rows_ = 0;
  bool finished_ = false;
};

}  // namespace twinlex::testing
