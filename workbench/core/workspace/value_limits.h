#pragma once
// The most a value read from a file may hold. Nothing the workbench makes comes near these bounds; a file that
// goes past one is damaged or hostile, and reading it on would only fill the memory and freeze the window
// (a list row or a card label laid out over millions of characters).
#include <QString>
#include <climits>
#include <cstdint>

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// A term: what the card's edit box holds at most.
inline constexpr qsizetype kMaxTermLength = 32767;
// Every other text of an entry (contexts, synonyms, attributes, document names) and of a candidate: what the
// card's one-line editors hold as well, and as much as its context editor lays out without holding the window up
// (a context of one unbroken word is laid out in time that grows with the square of its length).
inline constexpr qsizetype kMaxValueLength = 32767;

// What a label or a list row shows of a value at most: laying out more would hold the window up for seconds, and
// nobody reads that much in one row. Longer values show their start and "…"; the value itself stays whole (the
// editors and the files get all of it).
inline constexpr qsizetype kMaxShownLength = 2000;
QString ShownText(const QString& value);

// A converted text that a project names outside the warehouse, in bytes: no document converts to more, and a
// larger file would only fill the memory.
inline constexpr int64_t kMaxOutsideTextBytes = int64_t{64} << 20;
// All the converted texts one project takes from outside the warehouse, every mention counted (a text named twice
// is shown twice): two texts at the bound above, one a side, which is far beyond any real document pair (some
// ten million words), while a project naming one large text over and over stops long before it fills the memory.
inline constexpr int64_t kMaxProjectOutsideBytes = 2 * kMaxOutsideTextBytes;

// A path the system can open: fewer UTF-8 bytes than PATH_MAX (which counts the closing NUL).
inline bool IsWithinPathLimit(const QString& path) { return path.size() < PATH_MAX && path.toUtf8().size() < PATH_MAX; }

// The first field of the record that holds more than its bound, as "<field> holds <n> characters (at most
// <bound>)"; empty when every field is within bounds.
QString OverlongField(const TTermRecord& record);

}  // namespace twinlex
