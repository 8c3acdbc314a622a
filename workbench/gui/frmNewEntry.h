#pragma once
// TfrmNewEntry: the new-entry attribute dialog. It shows a candidate entry's two terms and attributes before the
// entry goes into the term base. Each showing reads the interface language from Twinex.ini and localises the
// dialog again; the boxes keep their contents between showings.
#include <QDialog>
#include <memory>

#include "workbench/core/ini_file.h"
#include "workbench/core/localize.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace twinlex {

class TfrmNewEntry : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNewEntry(QString programFolder);
  ~TfrmNewEntry() override;

  QLineEdit* txtChSource = nullptr;
  QGroupBox* fraFiche = nullptr;
  QLabel* lblSource = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QComboBox* txtChTarget = nullptr;
  QLabel *lblSUB = nullptr, *lblDOM = nullptr, *lblDES = nullptr, *lblSOU = nullptr, *lblTRA = nullptr,
         *lblNOT = nullptr, *lblCLI = nullptr, *lblPOS = nullptr, *lblGEN = nullptr, *lblPRO = nullptr,
         *lblDEP = nullptr, *lblSSY = nullptr, *lblTSY = nullptr;
  QLineEdit *txtChASubject = nullptr, *txtChADomain = nullptr, *txtChADescription = nullptr,
            *txtChASource = nullptr, *txtChATranslator = nullptr, *txtChANote = nullptr, *txtChAClient = nullptr,
            *txtChAProject = nullptr, *txtChADepartment = nullptr, *txtChASourceSynonym = nullptr,
            *txtChATargetSynonym = nullptr;
  QComboBox *cmbPOS = nullptr, *cmbGender = nullptr;
  QPushButton *btnCancel = nullptr, *btnAccept = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  QString programFolder_;
  std::unique_ptr<TIniFile> iniFile_;
  std::unique_ptr<TLocalizeClass> localizer_;
};

// How the main window asks for a new entry's attributes: the real dialog, or a scripted one in tests.
class INewEntryDialog {
 public:
  virtual ~INewEntryDialog() = default;
  // The dialog, created on first need and kept for the whole run.
  virtual TfrmNewEntry& Dialog() = 0;
  // Shows it modally; true when the user accepted.
  virtual bool Execute() = 0;
};

class TNewEntryDialog : public INewEntryDialog {
 public:
  explicit TNewEntryDialog(QString programFolder) : programFolder_(std::move(programFolder)) {}
  TfrmNewEntry& Dialog() override;
  bool Execute() override;

 private:
  QString programFolder_;
  std::unique_ptr<TfrmNewEntry> dialog_;
};

}  // namespace twinlex
