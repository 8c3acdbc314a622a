// Running the converter on one document in a work folder of its own and moving its text to the output path;
// the command file it reads, the names of converted texts in the warehouse folder and texts stored there whole.
#include "workbench/core/documents/converter_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/folders.h"
#include "common/process.h"
#include "common/textfile.h"
#include "workbench/core/base/storable_path.h"

namespace twinlex {

namespace fs = std::filesystem;

fs::path FsPath(const QString& path) { return fs::path(path.toStdString()); }

bool IsRegularFile(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_regular_file(FsPath(path), ec);
}

int RunProgramAndWait(const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder) {
  return common::RunProgram(path, args, {}, workingFolder);
}

std::string ConversionCommandFileBytes(const QString& inputPath, const QString& outputPath,
                                       const QString& monvornPath) {
  const std::string monvorn = monvornPath.toStdString();
  return "ENTREE=" + inputPath.toStdString() + "\r\n" +   //
         "SORTIE=" + outputPath.toStdString() + "\r\n" +  //
         "ERR=" + monvorn + "/int/plainort.err\r\n" +     //
         "MONVORN=" + monvorn + "\r\n";
}

QString ConversionCommandFilePath(const QString& monvornPath) {
  return monvornPath + QStringLiteral("/int/plainort.cmd");
}

namespace {
// The work folder of one conversion, with an int/ of its own, removed with everything in it when the conversion
// ends.
std::unique_ptr<common::TRunFolder> MakeRunFolder(const QString& monvornPath) {
  const std::string commandFile = ConversionCommandFilePath(monvornPath).toStdString();
  std::unique_ptr<common::TRunFolder> run;
  try {
    run = std::make_unique<common::TRunFolder>((monvornPath + QStringLiteral("/int")).toStdString(), "run-");
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("Cannot create file " + commandFile + " (" + e.what() + ")");
  }
  if (::mkdir((run->Path() + "/int").c_str(), 0700) != 0)
    throw std::runtime_error("Cannot create file " + commandFile + ": " + std::strerror(errno));
  return run;
}

// The path from the current folder when it is relative, without resolving links.
QString AbsolutePath(const QString& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(FsPath(path), ec);
  return ec ? path : QString::fromStdString(absolute.string());
}

// Puts the converted text at outputPath (a rename, or an atomic copy across file systems).
void MoveOutput(const fs::path& produced, const QString& outputPath) {
  std::error_code ec;
  fs::rename(produced, FsPath(outputPath), ec);
  if (!ec) return;
  std::string bytes;
  if (!common::ReadFileBytes(produced, bytes)) throw std::runtime_error("Cannot open file " + produced.string());
  common::WriteFileAtomic(FsPath(outputPath), bytes);
}
}  // namespace

void RunConverterWith(const QString& inputPath, const TConverterSetup& setup,
                      const std::function<void(const QString& produced)>& take) {
  RequireStorablePath(inputPath);
  RequireStorablePath(setup.monvornPath);
  // The converter runs in the run's folder, so the paths it reads are absolute.
  const QString input = AbsolutePath(inputPath);
  const std::unique_ptr<common::TRunFolder> run = MakeRunFolder(setup.monvornPath);
  const QString runPath = AbsolutePath(QString::fromStdString(run->Path()));
  RequireStorablePath(input);
  RequireStorablePath(runPath);
  const QString produced = runPath + QStringLiteral("/converted.txt");
  const QString commandFile = ConversionCommandFilePath(runPath);
  common::WriteFileBytes(FsPath(commandFile), ConversionCommandFileBytes(input, produced, runPath));
  const std::string program = (setup.vornexPath + QStringLiteral("/plainoru")).toStdString();
  if (setup.runProgram) setup.runProgram(program, {program, commandFile.toStdString()}, runPath.toStdString());
  take(produced);
}

void RunConverter(const QString& inputPath, const QString& outputPath, const TConverterSetup& setup) {
  RequireStorablePath(inputPath);
  RequireStorablePath(outputPath);
  RunConverterWith(inputPath, setup, [&outputPath](const QString& produced) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(FsPath(produced), ec)))
      MoveOutput(FsPath(produced), outputPath);
    else
      fs::remove(FsPath(outputPath), ec);
  });
}

QString WarehouseFolder(const QString& appDir) { return appDir + QStringLiteral("Documents_Warehouse/"); }

QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

namespace {
// The base of the warehouse names of a text of fileName: the file name without its extension, which starts at the
// last '.' (a name whose only dot leads it, ".profile", has none).
QString WarehouseBase(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot > 0 ? fileName.left(dot) : fileName;
}

// The first name of the warehouse series for fileName (base + ".txt", then base + "0.txt", base + "1.txt" ...)
// that take takes.
QString FirstTakenName(const QString& fileName, const QString& appDir,
                       const std::function<bool(const QString& candidate)>& take) {
  const QString base = WarehouseBase(fileName);
  const QString folder = WarehouseFolder(appDir);
  QString candidate = folder + base + QStringLiteral(".txt");
  for (int k = 0; !take(candidate); ++k) candidate = folder + base + QString::number(k) + QStringLiteral(".txt");
  return candidate;
}
}  // namespace

QString StoreWarehouseText(const QString& fileName, std::string_view bytes, const QString& appDir) {
  const fs::path named = FsPath(WarehouseFolder(appDir) + WarehouseBase(fileName) + QStringLiteral(".txt"));
  std::string temp = FsPath(WarehouseFolder(appDir)).string() + ".text-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw common::TFileWriteError(named, errno);
  bool tempStands = true;
  const auto removeTemp = qScopeGuard([&] {
    if (tempStands) ::unlink(temp.c_str());
  });
  int error = common::WriteAll(fd, bytes) && ::fsync(fd) == 0 && ::fchmod(fd, 0644) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw common::TFileWriteError(named, error);
  // The whole text takes a free name in one step: a hard link, or on a file system without them a rename; either
  // fails where anything stands, a link included.
  return FirstTakenName(fileName, appDir, [&](const QString& candidate) {
    const std::string name = FsPath(candidate).string();
    if (::link(temp.c_str(), name.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      tempStands = false;
      return true;
    }
    if (errno == EEXIST) return false;
    throw common::TFileWriteError(FsPath(candidate), errno);
  });
}

QStringList WarehouseNamesOf(const QString& fileName, const QString& appDir) {
  const QString base = WarehouseBase(fileName), folder = WarehouseFolder(appDir);
  std::vector<std::pair<int64_t, QString>> found;  // the place in the series (-1: base + ".txt") and the name
  std::error_code ec;
  for (fs::directory_iterator it(FsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const QString name = QString::fromStdString(it->path().filename().string());
    if (!name.startsWith(base) || !name.endsWith(QStringLiteral(".txt")) || name.size() < base.size() + 4) continue;
    const QString number = name.mid(base.size(), name.size() - base.size() - 4);
    bool ok = number.isEmpty();
    const int64_t k = ok ? -1 : number.toLongLong(&ok);
    // Only the decimal form StoreWarehouseText writes: digits alone, no leading zero but in "0".
    ok = ok && (number.isEmpty() || (k >= 0 && QString::number(k) == number));
    if (ok) found.emplace_back(k, folder + name);
  }
  std::sort(found.begin(), found.end());
  QStringList names;
  for (auto& entry : found) names << std::move(entry.second);
  return names;
}

}  // namespace twinlex
