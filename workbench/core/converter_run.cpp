/*
 * Writes a converter command file into the converter's work folder, starts the converter on it,
 * and picks free names in the warehouse folder for converted documents. RunConverter checks each
 * path with RequireStorablePath before anything else, removes any earlier output, writes the
 * four-line command file at its fixed path under monvornPath, then calls setup.runProgram when one
 * is set. WarehouseFileName answers an empty name unless the document is a regular file, then
 * hands its file name to WarehouseNameFor, which probes names until nothing stands at one.
 */
#include "workbench/core/converter_run.h"

#include <filesystem>

#include "common/process.h"
#include "common/textfile.h"
#include "workbench/core/storable_path.h"

namespace twinlex {

namespace fs = std::filesystem;

fs::path FsPath(const QString& path) { return fs::path(path.toStdString()); }

namespace {
// is_regular_file follows links; an error reported through ec (a missing path, say) counts as no
// file.
bool FileExists(const QString& path) {
  std::error_code ec;
  return fs::is_regular_file(FsPath(path), ec);
}
// symlink_status does not follow links, so a dangling link still makes the name taken.
bool AnythingAt(const QString& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(FsPath(path), ec));
}
}  // namespace

int RunProgramAndWait(const std::string& path, const std::vector<std::string>& args) {
  return common::RunProgram(path, args);
}

std::string ConversionCommandFileBytes(const QString& inputPath, const QString& outputPath, const QString& monvornPath) {
  const std::string monvorn = monvornPath.toStdString();
  return "ENTREE=" + inputPath.toStdString() + "\r\n" +   //
         "SORTIE=" + outputPath.toStdString() + "\r\n" +  //
         "ERR=" + monvorn + "/int/plainort.err\r\n" +     //
         "MONVORN=" + monvorn + "\r\n";
}

QString ConversionCommandFilePath(const QString& monvornPath) { return monvornPath + QStringLiteral("/int/plainort.cmd"); }

void RunConverter(const QString& inputPath, const QString& outputPath, const TConverterSetup& setup) {
  RequireStorablePath(inputPath);
  RequireStorablePath(outputPath);
  RequireStorablePath(setup.monvornPath);
  std::error_code ec;
  // The old output goes first, so a file left by an earlier run is never taken for this run's
  // result; a missing file is not an error here.
  fs::remove(FsPath(outputPath), ec);
  const QString commandFile = ConversionCommandFilePath(setup.monvornPath);
  common::WriteFileBytes(FsPath(commandFile), ConversionCommandFileBytes(inputPath, outputPath, setup.monvornPath));
  const std::string program = (setup.vornexPath + QStringLiteral("/plainoru")).toStdString();
  // Without a runProgram nothing is started and the output stays missing.
  if (setup.runProgram) setup.runProgram(program, {program, commandFile.toStdString()});
}

QString WarehouseFolder(const QString& appDir) { return appDir + QStringLiteral("Documents_Warehouse/"); }

// With no '/' lastIndexOf gives -1, so FileNameOf returns the whole path and FolderOf returns "".
QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

QString WarehouseNameFor(const QString& fileName, const QString& appDir) {
  // The extension starts at the last '.'; a name whose only dot leads it (".profile") has none.
  const qsizetype dot = fileName.lastIndexOf(u'.');
  const QString name = (dot > 0 ? fileName.left(dot) : fileName) + QStringLiteral(".txt");
  // base drops the four characters of the ".txt" just appended: "report.doc" gives "report.txt",
  // then "report0.txt", "report1.txt" and so on.
  const QString base = name.left(name.size() - 4);
  const QString folder = WarehouseFolder(appDir);
  QString candidate = folder + name;
  // The loop ends only at a name where nothing stands.
  for (int k = 0; AnythingAt(candidate); ++k) candidate = folder + base + QString::number(k) + QStringLiteral(".txt");
  return candidate;
}

QString WarehouseFileName(const QString& documentPath, const QString& appDir) {
  if (!FileExists(documentPath)) return {};
  return WarehouseNameFor(FileNameOf(documentPath), appDir);
}

}  // namespace twinlex
