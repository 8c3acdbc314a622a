#pragma once
// Texts of SQLite result codes, for the messages of a failed scan (the binding reads no error text from SQLite).
#include <string>

namespace cullaro {

// "<text of the primary result code> (<code>)", e.g. "database or disk is full (13)".
std::string SqliteErrorText(int resultCode);

}  // namespace cullaro
