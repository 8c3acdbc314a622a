#pragma once
// Converting one document to text with the converter program, and the names of converted texts in the
// warehouse folder.
//
// The converter is started with an argument vector (no shell, no quoting), its standard streams on /dev/null,
// and waited for without a time limit; neither its exit code nor its result file is read: the caller judges
// success by the output file alone. Each conversion has a work folder of its own under the int/ folder of the
// converter's work folder, holding its command file, its result file, the converter's own work files and the
// converted text until it is moved to the output path; two workbenches converting at once never share a file.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace twinlex {

// Starts the program at path with the argument vector args (args[0] is the name the program sees) and waits for
// its end. Returns its exit code, or -1 when it could not be started. Tests put fakes in its place.
// Runs the program at path with the argument vector args in workingFolder (the workbench's current folder when
// it is empty) and returns its exit code, -1 when it cannot be started.
using TRunProgram =
    std::function<int(const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder)>;

// The default: common::RunProgram (argument vector, /dev/null streams, waits without a time limit).
int RunProgramAndWait(const std::string& path, const std::vector<std::string>& args,
                      const std::string& workingFolder = {});

// The folders a conversion needs: the converter's folder (FVornexPath) and its work folder (FMonvornPath), both
// without a trailing '/', and the program that starts children.
struct TConverterSetup {
  QString vornexPath;
  QString monvornPath;
  TRunProgram runProgram = RunProgramAndWait;
};

// The four lines of the command file, each ended by CR LF, paths as UTF-8, no byte-order mark.
std::string ConversionCommandFileBytes(const QString& inputPath, const QString& outputPath, const QString& monvornPath);

// monvornPath + "/int/plainort.cmd": the command file of a run whose work folder is monvornPath.
QString ConversionCommandFilePath(const QString& monvornPath);

// Converts InputPath into OutputPath and returns when the converter has ended:
// 1. refuses (TRefusedPathError) a path that the command file cannot carry, before anything is written;
// 2. makes the run's work folder monvornPath + "/int/run-XXXXXX" (mkdtemp) with its own int/, and writes its
//    command file there, the converter's output in that folder (throws std::runtime_error "Cannot create file
//    <path>" when int/ is missing or not writable: int/ is not created under the work folder);
// 3. starts vornexPath + "/plainoru" with the command file's path as its one argument, in the run's work folder,
//    and waits: a file the converter names itself in its current folder (its result file when the one named
//    cannot be made, its retry file) is the run's, and none of the workbench's current folder is read;
// 4. moves the converted text over OutputPath, or deletes OutputPath when the converter wrote none, so that an
//    output left by an earlier run is never taken for this one's; then removes the run's work folder.
// A converter that cannot be started is silent: the output file is then missing.
void RunConverter(const QString& inputPath, const QString& outputPath, const TConverterSetup& setup);

// RunConverter's steps 1 to 3 without an output path: once the converter has ended, take is given the path it was
// told to write in the run's work folder (which it may have left missing), before that folder is removed. Nothing
// is written outside the run's folder.
void RunConverterWith(const QString& inputPath, const TConverterSetup& setup,
                      const std::function<void(const QString& produced)>& take);

// The warehouse folder: appDir + "Documents_Warehouse/" (appDir ends with '/').
QString WarehouseFolder(const QString& appDir);

// The warehouse's entries whose names are of the series StoreWarehouseText walks for fileName, in its order: base +
// ".txt", then base + "0.txt", base + "1.txt" ... (only those that exist, gaps skipped). Any kind of entry.
QStringList WarehouseNamesOf(const QString& fileName, const QString& appDir);

// A text stored in the warehouse only whole, under the first free name of a series for fileName: its extension
// replaced by ".txt" (".txt" appended when it has none; a name whose only dot leads it has none), then base +
// "0.txt", base + "1.txt" ... while anything stands at that name. The bytes go to a temporary file of the warehouse
// folder first, which then takes the name in one step that fails where anything stands (a link included), so that no
// other workbench picks the name and no empty or partial text ever stands under a warehouse name. Returns the name.
// Throws std::runtime_error "Cannot create file <path>" (nothing is left then).
QString StoreWarehouseText(const QString& fileName, std::string_view bytes, const QString& appDir);

// A path as the file system takes it (UTF-8 bytes).
std::filesystem::path FsPath(const QString& path);
// True when a regular file stands at path (a link followed to one counts); false for an empty path.
bool IsRegularFile(const QString& path);

// The file name of a path (the part after the last '/').
QString FileNameOf(const QString& path);
// The folder of a path with its trailing '/' ("" for a bare name).
QString FolderOf(const QString& path);

}  // namespace twinlex
