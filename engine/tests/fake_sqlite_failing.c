/* A stand-in SQLite library for the engine tests: forwards the seven entry points to the real library and lets a
 * test make chosen statements fail. fake_sqlite_fail_on(text, code, after) makes the preparation of every
 * statement that contains text fail with code, once `after` such statements went through. */
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;

static void* real;
static char failText[256];
static int failCode;
static int failAfter;

static void* sym(const char* name) {
  if (real == NULL) real = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
  return real == NULL ? NULL : dlsym(real, name);
}

void fake_sqlite_fail_on(const char* text, int code, int after) {
  strncpy(failText, text != NULL ? text : "", sizeof failText - 1);
  failCode = code;
  failAfter = after;
}

int sqlite3_open(const char* name, sqlite3** db) {
  return ((int (*)(const char*, sqlite3**))sym("sqlite3_open"))(name, db);
}
int sqlite3_open_v2(const char* name, sqlite3** db, int flags, const char* vfs) {
  return ((int (*)(const char*, sqlite3**, int, const char*))sym("sqlite3_open_v2"))(name, db, flags, vfs);
}
int sqlite3_close(sqlite3* db) { return ((int (*)(sqlite3*))sym("sqlite3_close"))(db); }
int sqlite3_step(sqlite3_stmt* s) { return ((int (*)(sqlite3_stmt*))sym("sqlite3_step"))(s); }
int sqlite3_finalize(sqlite3_stmt* s) { return ((int (*)(sqlite3_stmt*))sym("sqlite3_finalize"))(s); }
const void* sqlite3_column_text16(sqlite3_stmt* s, int c) {
  return ((const void* (*)(sqlite3_stmt*, int))sym("sqlite3_column_text16"))(s, c);
}
int sqlite3_column_int(sqlite3_stmt* s, int c) {
  return ((int (*)(sqlite3_stmt*, int))sym("sqlite3_column_int"))(s, c);
}
int sqlite3_prepare16_v2(sqlite3* db, const void* sql, int bytes, sqlite3_stmt** stmt, const void** tail) {
  if (failText[0] != '\0') {
    char narrow[512];
    const unsigned short* w = (const unsigned short*)sql;
    size_t i = 0;
    for (; i + 1 < sizeof narrow && w[i] != 0; ++i) narrow[i] = w[i] < 128 ? (char)w[i] : '?';
    narrow[i] = '\0';
    if (strstr(narrow, failText) != NULL) {
      if (failAfter > 0) {
        --failAfter;
      } else {
        *stmt = NULL;
        return failCode;
      }
    }
  }
  return ((int (*)(sqlite3*, const void*, int, sqlite3_stmt**, const void**))sym("sqlite3_prepare16_v2"))(
      db, sql, bytes, stmt, tail);
}

/* The entry points of statements kept prepared with bound values, forwarded as they are. */
int sqlite3_bind_text(sqlite3_stmt* s, int i, const char* text, int bytes, void (*destructor)(void*)) {
  return ((int (*)(sqlite3_stmt*, int, const char*, int, void (*)(void*)))sym("sqlite3_bind_text"))(s, i, text, bytes,
                                                                                                    destructor);
}
int sqlite3_bind_int(sqlite3_stmt* s, int i, int v) {
  return ((int (*)(sqlite3_stmt*, int, int))sym("sqlite3_bind_int"))(s, i, v);
}
int sqlite3_reset(sqlite3_stmt* s) { return ((int (*)(sqlite3_stmt*))sym("sqlite3_reset"))(s); }
