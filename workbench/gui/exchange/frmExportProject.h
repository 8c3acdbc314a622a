#pragma once
// TfrmExportProject: the dialog that edits the export or the import definition of the term base (which fields
// go out or come in, in which order, under which tags, in which format). Each showing reads the interface
// language from Twinex.ini, localises the dialog and loads the definition of its mode from the options file; OK
// rewrites that section. The rules live in TDefinitionEditorModel; the widgets show its state.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "workbench/core/exchange/definition_editor.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

#include "workbench/core/settings/user_folders.h"

namespace twinlex {

class IMessageBoxes;

class TfrmExportProject : public QDialog {
  Q_OBJECT
 public:
  // the folders end with '/'; boxes shows the dialog's two fixed warnings.
  TfrmExportProject(TFolders folders, std::shared_ptr<IMessageBoxes> boxes, QWidget* parent = nullptr);
  ~TfrmExportProject() override;

  // 1: the export definition; 0: the import definition. Set before the dialog is shown.
  int FExportMode = 1;

  QLabel *lblListeGauche = nullptr, *lblListeDroite = nullptr, *lblTag = nullptr, *lblDropDownFormat = nullptr;
  QListWidget* lstAvailableFields = nullptr;
  QComboBox* cboExportFormat = nullptr;
  QListWidget* lstExportedFields = nullptr;
  QToolButton* btnAdd = nullptr;
  QLineEdit* edtFieldName = nullptr;
  QToolButton *btnMoveUp = nullptr, *btnMoveDown = nullptr;
  QPushButton* btnOk = nullptr;
  QToolButton* btnDelete = nullptr;
  QCheckBox* chkHeader = nullptr;

  // The state behind the widgets (valid from the first showing on).
  const TDefinitionEditorModel& Model() const { return *model_; }
  // After OK: the definition chosen (its section already written).
  const TDefinitionChoice& Choice() const { return choice_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void btnAddClick();
  void lstExportedFieldsClick();
  void btnMoveUpClick();
  void btnMoveDownClick();
  void btnDeleteClick();
  void cboExportFormatClick(int index);
  void btnOkClick();
  // Shows the model's state in the widgets (without firing their handlers).
  void Refresh();
  // The designed captions and hints that name the direction (export or import) of FExportMode.
  void SetModeTexts();
  void Plain(const QString& text);

  TFolders folders_;
  std::shared_ptr<IMessageBoxes> boxes_;
  std::unique_ptr<TIniFile> FOptionsFile;
  std::unique_ptr<TLocalizeClass> FDialogLocalizer;
  std::unique_ptr<TLocalizeClass> importLocalizer_;  // the import mode's own texts, at its showings
  std::unique_ptr<TDefinitionEditorModel> model_;
  TDefinitionChoice choice_;
};

// How the main window asks for a definition: the real dialog, or one a test drives.
class IExportDefinitionDialog {
 public:
  virtual ~IExportDefinitionDialog() = default;
  // Shows the dialog modally in export or import mode; the choice, or nothing when it was closed without OK.
  virtual std::optional<TDefinitionChoice> Execute(bool exportMode) = 0;
};

class TExportDefinitionDialog : public IExportDefinitionDialog {
 public:
  TExportDefinitionDialog(TFolders folders, std::shared_ptr<IMessageBoxes> boxes, QWidget* parent = nullptr)
      : folders_(std::move(folders)), boxes_(std::move(boxes)), parent_(parent) {}
  std::optional<TDefinitionChoice> Execute(bool exportMode) override;
  // A seam for GUI tests: called once the dialog is up in its modal loop; it may act on the widgets and close
  // the dialog (OK or close).
  std::function<void(TfrmExportProject&)> Driver;

 private:
  TFolders folders_;
  std::shared_ptr<IMessageBoxes> boxes_;
  QWidget* parent_;
};

}  // namespace twinlex
