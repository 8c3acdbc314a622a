#pragma once
// TfrmNewEntry: the new-entry attribute dialog. It shows a candidate entry's two terms and attributes before the
// entry goes into the term base. Each showing reads the interface language from Twinex.ini and localises the
// dialog again; the boxes keep their contents between showings.
#include <QDialog>
#include <array>
#include <memory>

#include "workbench/core/settings/entry_attributes.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

#include "workbench/core/settings/user_folders.h"

namespace twinlex {

class TfrmNewEntry : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNewEntry(TFolders folders);
  ~TfrmNewEntry() override;

  QLineEdit* txtChSource = nullptr;
  QGroupBox* fraFiche = nullptr;
  QLabel* lblSource = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QComboBox* txtChTarget = nullptr;
  // The caption of a field the dialog asks for (kNewEntryFields) and its text box; nullptr for any other field,
  // and no box for the two fields chosen from lists, cmbPOS and cmbGender.
  QLabel* Caption(TEntryField field) const { return captions_[static_cast<size_t>(field)]; }
  QLineEdit* Box(TEntryField field) const { return boxes_[static_cast<size_t>(field)]; }
  QComboBox *cmbPOS = nullptr, *cmbGender = nullptr;
  QPushButton *btnCancel = nullptr, *btnAccept = nullptr;

  // Puts an entry's terms, its other target candidates and the attributes into the boxes.
  void Fill(const TNewEntryData& data);
  // What the boxes hold, back into data (the target list stays as it was given).
  void ReadInto(TNewEntryData& data) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  TFolders folders_;
  // The captions and text boxes by entry field (kEntryFields); the fields without one hold nullptr.
  std::array<QLabel*, kEntryFieldCount> captions_{};
  std::array<QLineEdit*, kEntryFieldCount> boxes_{};
  std::unique_ptr<TIniFile> iniFile_;
  std::unique_ptr<TLocalizeClass> localizer_;
};

// How the main window asks for a new entry's attributes: the real dialog, or a scripted one in tests.
class INewEntryDialog {
 public:
  virtual ~INewEntryDialog() = default;
  // Makes the dialog; the window does so at start-up and keeps it for the whole run.
  virtual void Create() = 0;
  // Shows data modally and writes what the boxes hold back into data, whatever the answer; true when the user
  // accepted.
  virtual bool Exec(TNewEntryData& data) = 0;
};

class TNewEntryDialog : public INewEntryDialog {
 public:
  explicit TNewEntryDialog(TFolders folders) : folders_(std::move(folders)) {}
  void Create() override;
  bool Exec(TNewEntryData& data) override;

 private:
  TFolders folders_;
  std::unique_ptr<TfrmNewEntry> dialog_;
};

}  // namespace twinlex
