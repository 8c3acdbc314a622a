#pragma once
// The rules of the import-files dialog, without widgets: which files a list takes (plain files only, never a
// hidden one, never a path the workbench's files cannot carry, never a path already listed) and how the target
// list is reordered. The dialog keeps one list of paths per list view.
#include <QString>
#include <QStringList>

namespace twinlex {

// The system's file-search masks: "*.*" matches every name (names without a dot included); in any other mask '*'
// stands for any run of characters, '?' for one character and every other character for itself (brackets and
// backslashes too); matched without regard to case ("*_BT.HTM" matches "a_bt.htm").
bool MaskMatches(const QString& mask, const QString& name);

// Hidden files are the ones whose name starts with '.'.
bool IsHiddenName(const QString& name);

enum class TAddOutcome {
  Added,
  AlreadyListed,  // the same path is listed (whole paths compared exactly)
  Hidden,
  NotAFile,  // missing, a folder, a socket, a device...
  Refused,   // ValidateStorablePath fails
};

// A file chosen in the open dialog: appended to rows when it is a plain file that is not hidden, can be stored
// and is not listed yet. The name is never read as a mask.
TAddOutcome AddChosenFile(const QString& path, QStringList& rows);

// Appends the plain files of folder whose names match mask, in name order, by the same rules; paths that cannot
// be stored go to refused (when given) instead. Returns the row count afterwards.
int AddFilesByMask(const QString& folder, const QString& mask, QStringList& rows, QStringList* refused = nullptr);

// Swaps the row with the one above (below); returns the row's new index, or -1 (nothing changed) when there is
// no row there or index is not a row.
int MoveRowUp(QStringList& rows, int index);
int MoveRowDown(QStringList& rows, int index);

// The memory type chosen by the open dialog's filter (1-based): "TMX" for the first filter, else "Trados".
QString MemoryTypeOfFilter(int filterIndex);

}  // namespace twinlex
