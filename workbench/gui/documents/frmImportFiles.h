#pragma once
// TfrmImportFiles: the "Import files to extract" dialog. Three pages list the source and target documents, the
// translation memories (path and type) and the bitexts; files come one by one through an open dialog or a whole
// folder at a time through a folder picker, both from the window's file-dialog service (IFileDialogs). The
// rules (plain files only, no hidden file, no path the workbench's files cannot carry, no path listed twice,
// masks) are those of workbench/core/documents/import_files.h. Every showing reads the interface language from
// Twinex.ini and localises the dialog again.
#include <QDialog>
#include <QStringList>
#include <memory>

#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/gui/base/services.h"

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

#include "workbench/core/settings/user_folders.h"

namespace twinlex {

class TfrmImportFiles : public QDialog {
  Q_OBJECT
 public:
  TfrmImportFiles(TFolders folders, std::shared_ptr<IMessageBoxes> boxes, std::shared_ptr<IFileDialogs> dialogs,
                  QWidget* parent = nullptr);
  ~TfrmImportFiles() override;

  QTabWidget* PageControl1 = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
  QTreeWidget *lstSrceDoc = nullptr, *lstTrgtDoc = nullptr, *lstTM = nullptr, *lstBitextes = nullptr;
  QPushButton *btnAddSrceDoc = nullptr, *btnAddSourceDir = nullptr, *btnDeleteSrce = nullptr;
  QPushButton *btnAddTrgtDoc = nullptr, *btnAddTargetDir = nullptr, *btnDeleteTrgt = nullptr;
  QPushButton *btnMoveUp = nullptr, *btnMoveDown = nullptr;
  QPushButton *btnAddTM = nullptr, *btnDeleteTM = nullptr;
  QPushButton *btnAddBT = nullptr, *btnBrowseBT = nullptr, *btnDeleteBT = nullptr;
  QPushButton *btnCancel = nullptr, *btnAccept = nullptr;

  // Fills the four lists (memories as "path|type"), replacing what they held.
  void SetLists(const QStringList& sourceDocs, const QStringList& targetDocs, const QStringList& memories,
                const QStringList& bitexts);
  QStringList SourceDocs() const { return sourceDocs_; }
  QStringList TargetDocs() const { return targetDocs_; }
  QStringList Bitexts() const { return bitexts_; }
  // "path|type" per row.
  QStringList Memories() const;

  // Adds the plain files of a folder matching the mask to one of the four path lists; returns its row count.
  int AddFilesByMask(const QString& folder, const QString& mask, QTreeWidget* list);

  void btnAddSrceDocClick();
  void btnAddTrgtDocClick();
  void btnAddTMClick();
  void btnAddBTClick();
  void btnAddSourceDirClick();
  void btnAddTargetDirClick();
  void btnBrowseBTClick();
  void btnDeleteSrceClick();
  void btnDeleteTrgtClick();
  void btnDeleteTMClick();
  void btnDeleteBTClick();
  void btnMoveUpClick();
  void btnMoveDownClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  QStringList& RowsOf(QTreeWidget* list);
  void Refill(QTreeWidget* list, int selected);
  void AddChosen(QTreeWidget* list, const QString& title, const QString& filter);
  void AddFolder(QTreeWidget* list, const QString& title, const QString& mask);
  void DeleteSelected(QTreeWidget* list);
  void ReportRefused(const QStringList& paths);

  TFolders folders_;
  QString chosenFolder_;  // the folder of the files last chosen in an open dialog
  std::shared_ptr<IMessageBoxes> boxes_;
  std::shared_ptr<IFileDialogs> dialogs_;
  std::unique_ptr<TIniFile> iniFile_;
  std::unique_ptr<TLocalizeClass> localizer_;
  QStringList sourceDocs_, targetDocs_, memoryPaths_, memoryTypes_, bitexts_;
};

// Shows the dialog filled from the workspace's four file lists; when it is confirmed, replaces the lists with
// its rows and returns true. A cancelled dialog leaves the lists as they were.
bool EditImportFiles(TfrmImportFiles& dialog, TWorkspace& ws);

}  // namespace twinlex
