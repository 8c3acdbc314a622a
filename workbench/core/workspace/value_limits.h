#pragma once
// The most a value of an entry may hold. Every writer keeps these bounds (the editors hold a typed value to them,
// Accept and the card refuse an entry past them) and every reader checks them: what the workbench saves, it
// opens again. A file that goes past one is damaged or hostile, and reading it on would only fill the memory and
// freeze the window (a list row or a card label laid out over millions of characters). The bounds of the fields
// themselves (kMaxTermLength, kMaxValueLength, kMaxJoinedLength) stand in core/base/term_record.h, and each field's
// row of kEntryFields names its own.
#include <QString>
#include <climits>
#include <cstdint>

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// The translator's name: its stamp (name, a blank and the ten characters of the date) is still a one-line value.
inline constexpr qsizetype kMaxTranslatorLength = kMaxValueLength - 11;
// The history the workbench's own stamps make at most: room is left for the import mark ("[I] ", and the blank
// that the word-processor format adds) that the entry's history gets when it comes back through an import.
inline constexpr qsizetype kMaxOwnHistoryLength = kMaxJoinedLength - 8;

// What a label or a list row shows of a value at most: laying out more would hold the window up for seconds, and
// nobody reads that much in one row. Longer values show their start and "…"; the value itself stays whole (the
// editors and the files get all of it).
inline constexpr qsizetype kMaxShownLength = 2000;
QString ShownText(const QString& value);

// A converted text that a project names outside the warehouse, in bytes: no document converts to more, and a
// larger file would only fill the memory.
inline constexpr int64_t kMaxOutsideTextBytes = int64_t{64} << 20;
// All the converted texts one project names, inside the warehouse or not, every mention counted (a text named
// twice is shown twice): two texts at the bound above, one a side, which is far beyond any real document pair
// (some ten million words), while a project naming one large text over and over stops long before it fills the
// memory.
inline constexpr int64_t kMaxProjectTextBytes = 2 * kMaxOutsideTextBytes;

// A path the system can open: fewer UTF-8 bytes than PATH_MAX (which counts the closing NUL).
inline bool IsWithinPathLimit(const QString& path) { return path.size() < PATH_MAX && path.toUtf8().size() < PATH_MAX; }

// The bound of a text field of an entry, as its row of kEntryFields gives it (kMaxTermLength, kMaxValueLength or
// kMaxJoinedLength, of core/base/term_record.h); kMaxValueLength for a member that is no field.
qsizetype FieldBound(QString TTermRecord::*field);

// The first field of the record that holds more than its bound, as "<field> holds <n> characters (at most
// <bound>)"; empty when every field is within bounds.
QString OverlongField(const TTermRecord& record);

}  // namespace twinlex
