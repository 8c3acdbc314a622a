#pragma once
// Test helper: how many statements a connection has prepared and not yet finalised, from SQLite's own list.
#include <dlfcn.h>

#include "common/sqlite_binding.h"

namespace sqlitetest {

inline int OpenStatements(const common::TSQLiteBinding& db) {
  using TNext = sqlite3_stmt* (*)(sqlite3*, sqlite3_stmt*);
  static const auto next =
      reinterpret_cast<TNext>(dlsym(dlopen(common::kSqliteLibrary, RTLD_NOW), "sqlite3_next_stmt"));
  int n = 0;
  for (sqlite3_stmt* s = next(db.Connection(), nullptr); s != nullptr; s = next(db.Connection(), s)) ++n;
  return n;
}

}  // namespace sqlitetest
