/* A library that offers six of the seven SQLite entry points: sqlite3_prepare16_v2 is missing. */
int sqlite3_open(const char* name, void** db) {
  (void)name;
  *db = 0;
  return 0;
}
int sqlite3_close(void* db) {
  (void)db;
  return 0;
}
int sqlite3_step(void* s) {
  (void)s;
  return 101;
}
int sqlite3_finalize(void* s) {
  (void)s;
  return 0;
}
const void* sqlite3_column_text16(void* s, int c) {
  (void)s;
  (void)c;
  return 0;
}
int sqlite3_column_int(void* s, int c) {
  (void)s;
  (void)c;
  return 0;
}
