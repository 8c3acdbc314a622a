// The import-files dialog's rules without widgets: file masks, which files a list takes, the moving of rows and
// the memory type of an open dialog's filter.
#include "workbench/core/documents/import_files.h"

#include <algorithm>
#include <filesystem>

#include "common/folders.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/storable_path.h"

namespace twinlex {

namespace fs = std::filesystem;

bool MaskMatches(const QString& mask, const QString& name) {
  if (mask == QStringLiteral("*.*")) return true;
  // Characters compared case-folded, a surrogate pair being one character (as '?' counts it).
  auto fold = [](const QString& s) {
    QList<uint> chars = s.toUcs4();
    for (uint& c : chars) c = QChar::toCaseFolded(c);
    return chars;
  };
  const QList<uint> m = fold(mask), n = fold(name);
  // Greedy matching with one way back: on a mismatch the last '*' takes one more character. Every character
  // but '*' and '?' stands for itself.
  qsizetype i = 0, j = 0, star = -1, starFrom = 0;
  while (j < n.size()) {
    if (i < m.size() && m[i] == u'*') {
      star = i++;
      starFrom = j;
    } else if (i < m.size() && (m[i] == u'?' || m[i] == n[j])) {
      ++i;
      ++j;
    } else if (star >= 0) {
      i = star + 1;
      j = ++starFrom;
    } else {
      return false;
    }
  }
  while (i < m.size() && m[i] == u'*') ++i;
  return i == m.size();
}

bool IsHiddenName(const QString& name) { return name.startsWith(u'.'); }

namespace {
bool IsPlainFile(const QString& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path.toStdString()), ec);
}

QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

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
  if (index <= 0 || index >= rows.size()) return -1;
  rows.swapItemsAt(index, index - 1);
  return index - 1;
}

int MoveRowDown(QStringList& rows, int index) {
  if (index < 0 || index > rows.size() - 2) return -1;
  rows.swapItemsAt(index, index + 1);
  return index + 1;
}

QString MemoryTypeOfFilter(int filterIndex) {
  return filterIndex == 1 ? QStringLiteral("TMX") : QStringLiteral("Trados");
}

}  // namespace twinlex
