#pragma once
// The removed-terms store Deleted.db beside the program: table DelTerms (DelTerm TEXT, Lang INT), no key, terms
// compared exactly per language. A file that existed at start-up is used inside one transaction for the whole
// run (committed at Close); a file created in this run is in autocommit mode.
#include <QSet>
#include <QString>
#include <functional>

#include "common/sqlite_binding.h"

namespace twinlex {

class TDelTermStore {
 public:
  // plainBox shows a plain message box (the "error 1" and "Cannot BEGIN" messages).
  explicit TDelTermStore(std::function<void(const QString&)> plainBox,
                         const std::string& sqliteLibrary = common::kSqliteLibrary);
  ~TDelTermStore();
  TDelTermStore(const TDelTermStore&) = delete;
  TDelTermStore& operator=(const TDelTermStore&) = delete;

  // BindSqlite: loads SQLite and binds the entry points; throws the binding's errors.
  bool BindSqlite();
  // Opens programFolder + "Deleted.db", creating it (and its table) when missing. Throws "Cannot create <path>"
  // when it cannot be opened. A file that is not an SQLite database shows "error 1" and leaves the store
  // unavailable (lookups answer 0, additions do nothing); a database without the table gets it.
  bool OpenDelTermStore(const QString& programFolder);
  int AddDelTerm(const QString& term, int language);
  int FindDelTerm(const QString& term, int language);
  // Every term stored for language, read with one statement: contains(term) answers as FindDelTerm(term,
  // language) == 1 would while nothing is added. Empty when the store is not open.
  QSet<QString> DelTermsOf(int language);
  // "COMMIT;" and close; does nothing when the store was never opened.
  void Close();

  bool IsOpen() const { return open_; }

 private:
  int Exec(const QString& sql);
  std::function<void(const QString&)> plainBox_;
  common::TSQLiteBinding db_;
  bool open_ = false;
};

}  // namespace twinlex
