// The folders of a run (program, configuration, data, work and documents folders, each ending with '/'), their
// creation at start-up and the one-time take-over of an options file kept beside the program.
#include "workbench/core/settings/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#include <unistd.h>

#include "common/folders.h"

namespace twinlex {

namespace {
QString WithSlash(const QString& folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }
QString FromStd(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TFolders TFolders::WithTrailingDelimiters() const {
  TFolders f;
  f.program = WithSlash(program);
  f.config = WithSlash(config);
  f.data = WithSlash(data);
  f.work = WithSlash(work);
  f.documents = WithSlash(documents);
  return f;
}

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return WithSlash(documents);
  return WithSlash(QDir::homePath());
}

TFolders UserFolders(const QString& programFolder) {
  TFolders f;
  f.program = WithSlash(programFolder);
  f.config = FromStd(common::UserConfigFolder());
  f.data = FromStd(common::UserDataFolder());
  try {
    f.work = FromStd(common::PrivateTempFolder());
  } catch (const std::exception&) {
    // No private folder could be made: the start-up reports the work folder it cannot create.
    f.work =
        WithSlash(FromStd(common::TempFolderBase())) + QStringLiteral("twinlex-") + QString::number(::getuid()) + u'/';
  }
  f.documents = DocumentsFolder();
  return f;
}

TFolderProblem PrepareUserFolders(const TFolders& folders) {
  TFolderProblem problem;
  for (const QString& folder : {folders.config, folders.data}) {
    // Checked before and after the making: a folder made by someone else meanwhile is refused too.
    std::string reason = common::UnsafeUserFolderReason(folder.toStdString(), ::getuid());
    if (reason.empty() && !common::MakeUserFolder(folder.toStdString())) {
      problem.unmade = folder;
      return problem;
    }
    if (reason.empty()) reason = common::UnsafeUserFolderReason(folder.toStdString(), ::getuid());
    if (!reason.empty()) {
      problem.unsafe = folder;
      problem.reason = QString::fromStdString(reason);
      return problem;
    }
  }
  // An options file of an earlier version, kept beside the program, is taken over once.
  const QString own = folders.OptionsFile();
  const QString earlier = folders.program + QStringLiteral("Twinex.ini");
  if (folders.config != folders.program && !QFileInfo::exists(own) && QFileInfo(earlier).isFile())
    if (QFile::copy(earlier, own)) QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner);
  return problem;
}

void RemoveOverRuns(const QString& workFolder, const QString& monvornPath) {
  const uid_t uid = ::getuid();
  const std::string work = common::IncludeTrailingDelimiter(workFolder.toStdString());
  for (const char* prefix : {"align-", "bitext-"}) common::RemoveOverRuns(work, prefix, true, uid);
  common::RemoveOverRuns(work, "FAMW", false, uid, ".DB");
  if (!monvornPath.isEmpty())
    common::RemoveOverRuns(common::IncludeTrailingDelimiter(monvornPath.toStdString()) + "int/", "run-", true, uid);
  // Beside the private folder: the folders that stood in for it in processes that are gone.
  const std::string own = "twinlex-" + std::to_string(uid);
  const std::string folder = common::ExcludeTrailingDelimiter(work);
  const auto slash = folder.rfind('/');
  if (slash == std::string::npos || folder.compare(slash + 1, own.size(), own) != 0) return;
  common::RemoveOverRuns(folder.substr(0, slash + 1), own + "-", true, uid);
}

}  // namespace twinlex
