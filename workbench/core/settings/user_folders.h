#pragma once
// The folders of a run. The program folder holds what the workbench only reads (Localize.ini, the stop lists and
// the other data files, the user guide, the converter and the aligner); what it writes lives in the user's
// folders: the options file Twinex.ini in the configuration folder, Deleted.db and Documents_Warehouse/ in the
// data folder, the converter's int/ in the work folder. The file dialogs start in the documents folder when they
// remember none. Every folder ends with '/'.
#include <QString>

namespace twinlex {

struct TFolders {
  TFolders() = default;
  // One folder for everything: what tests give (their own temporary folder).
  TFolders(const QString& folder)  // NOLINT(google-explicit-constructor): a folder stands for all of them
      : program(folder), config(folder), data(folder), work(folder), documents(folder) {}
  // The same with a trailing '/' added to each folder that has none.
  TFolders WithTrailingDelimiters() const;
  QString OptionsFile() const { return config + QStringLiteral("Twinex.ini"); }

  QString program, config, data, work, documents;
};

// The folders of the user's session with the program at programFolder: the XDG configuration and data folders
// ("twinlex/" in each), the private temporary folder, and the documents folder.
TFolders UserFolders(const QString& programFolder);

// The user's documents folder when it exists, otherwise the home folder; with a trailing '/'.
QString DocumentsFolder();

// What PrepareUserFolders found wrong: a folder that could not be made, or one that exists but may not be used
// (unsafe, with the reason); all empty when the folders are ready.
struct TFolderProblem {
  QString unmade;
  QString unsafe, reason;
};

// Creates the user's folders that are missing (the configuration and data folders with mode 0700) and checks
// them as the private folder is checked: each must be a real folder of the user (not a link) that neither group
// nor others may change, because the class registry and the user's stores live there. Before the first start
// with a configuration folder of its own, the options file left in the program folder by an earlier version is
// copied there once.
TFolderProblem PrepareUserFolders(const TFolders& folders);

// Removes what runs that are over left in the work folders (their run lock is free: the run ended, perhaps
// killed): the align-, bitext- and converter run- folders, the engine's result databases, and private folders
// that stood in for the private temporary folder. Runs of other windows of the user are left alone.
void RemoveOverRuns(const QString& workFolder, const QString& monvornPath);

}  // namespace twinlex
