/*
 * Builds the list of file paths offered for import. Single chosen files and the names in a folder
 * that match a wildcard mask go through the same checks, in a fixed order: hidden name, regular
 * file, storable path, already listed. Only a path that passes every check is appended. Folder
 * names are sorted, ignoring letter case, before they are offered, and the move helpers swap
 * neighbouring rows and return the row's new index.
 */
#include "workbench/core/import_files.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "common/folders.h"
#include "workbench/core/qt_text.h"
#include "workbench/core/storable_path.h"

namespace twinlex {

namespace fs = std::filesystem;

// "*.*" and "*" accept every name directly, including names without a dot, which fnmatch would
// reject for "*.*". Any other mask goes through fnmatch on the UTF-8 bytes, with letter case
// ignored.
bool MaskMatches(const QString& mask, const QString& name) {
  if (mask == QStringLiteral("*.*") || mask == QStringLiteral("*")) return true;
  const QByteArray m = mask.toUtf8(), n = name.toUtf8();
  return ::fnmatch(m.constData(), n.constData(), FNM_CASEFOLD) == 0;
}

bool IsHiddenName(const QString& name) { return name.startsWith(u'.'); }

namespace {
bool IsPlainFile(const QString& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path.toStdString()), ec);
}

QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// The first check that fails decides the outcome, so a hidden name that is also a folder reports
// Hidden. The duplicate test compares the whole path exactly, letter case included.
TAddOutcome Offer(const QString& path, QStringList& rows) {
  if (IsHiddenName(NameOf(path))) return TAddOutcome::Hidden;
  if (!IsPlainFile(path)) return TAddOutcome::NotAFile;
  if (!ValidateStorablePath(path)) return TAddOutcome::Refused;
  if (rows.contains(path)) return TAddOutcome::AlreadyListed;
  rows.append(path);
  return TAddOutcome::Added;
}
}  // namespace

TAddOutcome AddChosenFile(const QString& path, QStringList& rows) { return Offer(path, rows); }

// Returns the total number of rows, not the number added. When the folder cannot be read, no name
// is offered and the current row count comes back. Refused paths are collected only when refused
// is given.
int AddFilesByMask(const QString& folder, const QString& mask, QStringList& rows, QStringList* refused) {
  const QString dir = QString::fromStdString(common::IncludeTrailingDelimiter(folder.toStdString()));
  QStringList names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(dir.toStdString()), ec), end; !ec && it != end; it.increment(ec)) {
    const QString name = QString::fromStdString(it->path().filename().string());
    if (MaskMatches(mask, name)) names.append(name);
  }
  // The enumeration order of Linux folders is arbitrary: rows come in name order, as on the original system.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    // Names that are equal when letter case is ignored are ordered by exact comparison, so "a" and
    // "A" always sort the same way.
    const int c = common::CompareNoCase(ToU16(a), ToU16(b));
    return c != 0 ? c < 0 : a < b;
  });
  for (const QString& name : names) {
    const QString path = dir + name;
    if (Offer(path, rows) == TAddOutcome::Refused && refused != nullptr) refused->append(path);
  }
  return static_cast<int>(rows.size());
}

int MoveRowUp(QStringList& rows, int index) {
  // The first row or an index outside the list gives -1. For example, index 3 swaps rows 3 and 2
  // and returns 2.
  if (index <= 0 || index >= rows.size()) return -1;
  rows.swapItemsAt(index, index - 1);
  return index - 1;
}

int MoveRowDown(QStringList& rows, int index) {
  // The last row (index size-1) or an index outside the list gives -1.
  if (index < 0 || index > rows.size() - 2) return -1;
  rows.swapItemsAt(index, index + 1);
  return index + 1;
}

// Filter index 1 means TMX; every other index means Trados.
QString MemoryTypeOfFilter(int filterIndex) {
  return filterIndex == 1 ? QStringLiteral("TMX") : QStringLiteral("Trados");
}

}  // namespace twinlex
