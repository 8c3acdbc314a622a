/*
 * Implements the helpers that the document tests share. Bytes are read and written through the
 * common textfile functions, scripts are written with an executable mode, and lines are encoded as
 * UTF-8 or UTF-16LE with CR LF. TWorkbenchFolder lays out a temporary program folder, a bin folder
 * with the fake converter and aligner scripts, a private temporary folder and a docs folder. It
 * then hands these paths to a workspace through Prepare and to a documents context through
 * Context. Its constructor has to write Localize.ini before it rebuilds the localiser it keeps.
 */
#include "workbench/tests/support/documents_support.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "common/textfile.h"

namespace twinlex::testing {

namespace fs = std::filesystem;

std::string ReadBytes(const QString& path) {
  std::string bytes;
  // A failed read gives the empty string, so a missing file and an empty file look the same to
  // callers.
  if (!common::ReadFileBytes(fs::path(path.toStdString()), bytes)) return {};
  return bytes;
}

void WriteBytes(const QString& path, const std::string& bytes) {
  common::WriteFileBytes(fs::path(path.toStdString()), bytes);
}

bool Exists(const QString& path) {
  std::error_code ec;
  // symlink_status means a dangling link still counts as present. The error_code overload turns a
  // failure into false instead of an exception.
  return fs::exists(fs::symlink_status(fs::path(path.toStdString()), ec));
}

void WriteScript(const QString& path, const std::string& body) {
  WriteBytes(path, "#!/bin/sh\n" + body);
  // Owner read, write and execute, and read only for group and others; the owner's execute bit is
  // what lets the runner start the script.
  fs::permissions(fs::path(path.toStdString()), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

std::string Utf16File(const std::vector<std::string>& lines) {
  std::vector<std::u16string> u;
  for (const auto& l : lines) u.push_back(common::Utf8ToUtf16(l));
  return common::EncodeUtf16LeLines(u);
}

std::string Utf8Lines(const std::vector<std::string>& lines) {
  std::string out;
  // Every line gets CR LF, the last one included, so {"a","b"} gives "a\r\nb\r\n" and an empty
  // vector gives "".
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The first argument is a file holding ENTREE= and SORTIE= lines. The tr step strips the CR left
// by its CR LF line ends. The argv log is appended to across runs and never cleared.
const char* const kFakeConverter =
    "here=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/plainoru.argv\"; done\n"
    "in=$(sed -n 's/^ENTREE=//p' \"$1\" | tr -d '\\r')\n"
    "out=$(sed -n 's/^SORTIE=//p' \"$1\" | tr -d '\\r')\n"
    "[ -f \"$in\" ] && cat \"$in\" > \"$out\"\n"
    "exit 0\n";

// Unlike the converter, the aligner empties its argv log on each run. Arguments 5 and 6 are its
// input files and argument 7 is its output.
const char* const kFakeAligner =
    "here=$(dirname \"$0\")\n"
    ": > \"$here/vornUC7.argv\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/vornUC7.argv\"; done\n"
    "cp \"$5\" \"$here/srce.seen\"\n"
    "cp \"$6\" \"$here/trgt.seen\"\n"
    "[ -f \"$here/page.txt\" ] && cp \"$here/page.txt\" \"$7\"\n"
    "exit 0\n";

// localizer_ is built here while Localize.ini does not exist yet; the constructor body rebuilds it
// once the file is written.
TWorkbenchFolder::TWorkbenchFolder()
    : localizer_(0, dir_.path() + QStringLiteral("/app/"), QStringLiteral("frmTwinex")) {
  QDir root(dir_.path());
  // The mkpath results are not checked; the later writes into these folders are what depend on
  // them.
  for (const char* sub : {"app/Documents_Warehouse", "app/int", "bin", "temp dir", "docs"}) root.mkpath(sub);
  WriteBytes(AppDir() + QStringLiteral("Localize.ini"),
             "[English frmTwinex Messages]\r\n"
             "6=Doc %s\r\n"
             "7=Target %s\r\n"
             "53=Memory wait\r\n"
             "54=No source half\r\n"
             "57=Bitext wait\r\n"
             "80=No pair survived\r\n"
             "81=Refused: %s\r\n"
             "90=Link: %s\r\n");
  WriteScript(Bin() + QStringLiteral("/plainoru"), kFakeConverter);
  WriteScript(Bin() + QStringLiteral("/vornUC7"), kFakeAligner);
  // The localiser read the file when it was created, before the file existed: make it read it now.
  localizer_ = TLocalizeClass(0, AppDir(), QStringLiteral("frmTwinex"));
}

void TWorkbenchFolder::Prepare(TWorkspace& ws) const {
  ws.folders.FAppDir = AppDir();
  ws.folders.FVornexPath = Bin();
  // FMonvornPath is the app folder without its trailing slash, while FAppDir keeps it.
  ws.folders.FMonvornPath = AppDir().chopped(1);
}

TDocumentsContext TWorkbenchFolder::Context(IDocumentsUi& ui) const {
  // RunProgramAndWait really starts the fake scripts, so their argv logs and copied files show
  // what the documents code passed them.
  return TDocumentsContext{ui, localizer_, RunProgramAndWait, Temp()};
}

QStringList TWorkbenchFolder::Files(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  return names;
}

}  // namespace twinlex::testing
