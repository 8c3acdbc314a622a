// The check of paths the workbench's line-based files can carry, and the error raised for a path refused there.
#include "workbench/core/base/storable_path.h"

#include <stdexcept>

namespace twinlex {

bool ValidateStorablePath(const QString& path) {
  if (path.isEmpty()) return false;
  if (path.front().unicode() <= 0x20 || path.back().unicode() <= 0x20) return false;
  for (QChar c : path) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == u'*' || u == u'|') return false;
  }
  return !path.contains(QStringLiteral("CoSource="));
}

TRefusedPathError::TRefusedPathError(const QString& path)
    : std::runtime_error("The path cannot be stored in the workbench's files: " + path.toStdString()), path_(path) {}

void RequireStorablePath(const QString& path) {
  if (!ValidateStorablePath(path)) throw TRefusedPathError(path);
}

}  // namespace twinlex
