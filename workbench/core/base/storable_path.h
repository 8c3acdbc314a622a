#pragma once
// Paths that the workbench's line-based files can carry. The converter command file, the project file and the
// memory list are written one value per line, and the project file also splits its document lines at '*' and at
// "CoSource=", the memory list at '|'; the converter trims its commands. A path holding a line break or any
// other control character, one of those separators, or blanks at either end would add keys or entries, or come
// back changed, so such a path is refused where it enters the workbench and never reaches those files.
#include <QString>
#include <stdexcept>

namespace twinlex {

// True when the path can be stored: not empty, no code unit below U+0020, no U+2028/U+2029, no '*' or '|', no
// "CoSource=", and no blank at either end.
bool ValidateStorablePath(const QString& path);

// Thrown by the operations that would write a refused path into a line-based file.
class TRefusedPathError : public std::runtime_error {
 public:
  explicit TRefusedPathError(const QString& path);
  const QString& Path() const { return path_; }

 private:
  QString path_;
};

// Throws TRefusedPathError unless ValidateStorablePath(path).
void RequireStorablePath(const QString& path);

}  // namespace twinlex
