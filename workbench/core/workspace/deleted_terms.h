#pragma once
// The removed-terms store Deleted.db beside the program: table DelTerms (DelTerm TEXT, Lang INT), no key, terms
// compared exactly per language. Several workbenches of one user may hold it at once: every insert is its own
// short transaction, written at once; a statement that finds the file locked by another run waits for it (up
// to the busy timeout); and every failure is reported, never passed over.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/sqlite_binding.h"

namespace twinlex {

class TDelTermStore {
 public:
  // How long a statement waits for a file that another run holds locked.
  static constexpr int kBusyTimeoutMs = 5000;
  // Reports a failed insert or lookup: message 91 (the term, the SQLite result) or 92 (the result).
  using TReport = std::function<void(int messageNo, const QStringList& args)>;

  // plainBox shows a plain message box (the "error 1" message).
  explicit TDelTermStore(std::function<void(const QString&)> plainBox, TReport report = {},
                         const std::string& sqliteLibrary = common::kSqliteLibrary, int busyTimeoutMs = kBusyTimeoutMs);
  ~TDelTermStore();
  TDelTermStore(const TDelTermStore&) = delete;
  TDelTermStore& operator=(const TDelTermStore&) = delete;

  // BindSqlite: loads SQLite and binds the entry points; throws the binding's errors.
  bool BindSqlite();
  // Opens programFolder + "Deleted.db", creating it (and its table) when missing. Throws "Cannot create <path>"
  // when it cannot be opened. A file that is not an SQLite database shows "error 1" and leaves the store
  // unavailable (lookups answer 0, additions do nothing); a database without the table gets it.
  bool OpenDelTermStore(const QString& programFolder);
  // Stores one row, committed at once; the SQLite result (0 when stored). A failure is reported (message 91).
  int AddDelTerm(const QString& term, int language);
  // 1 when the store holds the term for language, else 0; a lookup that fails is reported (message 92) and
  // answers 0.
  int FindDelTerm(const QString& term, int language);
  // Every term stored for language, read with one statement: contains(term) answers as FindDelTerm(term,
  // language) == 1 would. Empty when the store is not open; a failed read is reported (message 92).
  QSet<QString> DelTermsOf(int language);
  // Closes the store (every row is already in the file); does nothing when the store was never opened.
  void Close();

  bool IsOpen() const { return open_; }

 private:
  int Exec(const QString& sql);
  void Report(int messageNo, const QStringList& args) const;
  void ReadDone(int rc);
  std::function<void(const QString&)> plainBox_;
  TReport report_;
  int busyTimeoutMs_;
  common::TSQLiteBinding db_;
  bool open_ = false;
  bool readFailed_ = false;
};

}  // namespace twinlex
