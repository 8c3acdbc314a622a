/*
 * Turns a SQLite result code into a readable message. The low byte picks the text of the primary
 * code from a fixed table, and the full code is appended in parentheses so that extended codes
 * stay visible.
 */
#include "engine/sqlite_errors.h"

#include <iterator>

namespace cullaro {

std::string SqliteErrorText(int resultCode) {
  static const char* const kTexts[] = {
      "not an error",                          // 0
      "SQL logic error",                       // 1
      "internal error",                        // 2
      "access permission denied",              // 3
      "query aborted",                         // 4
      "database is locked",                    // 5
      "database table is locked",              // 6
      "out of memory",                         // 7
      "attempt to write a readonly database",  // 8
      "interrupted",                           // 9
      "disk I/O error",                        // 10
      "database disk image is malformed",      // 11
      "unknown operation",                     // 12
      "database or disk is full",              // 13
      "unable to open database file",          // 14
      "locking protocol",                      // 15
      "empty",                                 // 16
      "database schema has changed",           // 17
      "string or blob too big",                // 18
      "constraint failed",                     // 19
      "datatype mismatch",                     // 20
      "bad parameter or other API misuse",     // 21
      "large file support is disabled",        // 22
      "authorization denied",                  // 23
      "format error",                          // 24
      "column index out of range",             // 25
      "file is not a database",                // 26
  };
  // Extended result codes keep the primary code in the low byte. For example, 266 & 0xff = 10, so
  // the message reads "disk I/O error (266)".
  const int primary = resultCode & 0xff;
  // A masked value past the end of the table, 27 to 255, falls back to "unknown error". After the
  // mask no value can be negative.
  const char* text = primary >= 0 && primary < static_cast<int>(std::size(kTexts)) ? kTexts[primary] : "unknown error";
  return std::string(text) + " (" + std::to_string(resultCode) + ")";
}

}  // namespace cullaro
