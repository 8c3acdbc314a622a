#pragma once
// The state and rules of the definition dialog (TfrmExportProject) without widgets: the chosen fields with
// their tags (the two lists change together, row for row), the selection, the text of the tag box, the format,
// and which controls are enabled or visible. The dialog shows this state and forwards the user's actions.
#include <QString>
#include <QStringList>
#include <vector>

#include "workbench/core/exchange/definitions.h"
#include "workbench/core/settings/ini_file.h"

namespace twinlex {

class TDefinitionEditorModel {
 public:
  // exportMode: the export definition (every format) or the import definition (the formats with a reader).
  explicit TDefinitionEditorModel(bool exportMode);

  bool ExportMode() const { return exportMode_; }
  QString Section() const { return exportMode_ ? kExportFilterSection : kImportFilterSection; }
  // The names of the format box, row by row.
  const QStringList& FormatNames() const;
  // The row of the format box that shows the selected format (-1: none), and the stored number of a row's format
  // (-1 for a row the box does not have).
  int FormatRow() const;
  int FormatAt(int row) const;

  // FormShow: the format, the header box and the rows of the section of the mode.
  void Load(const TIniFile& ini);

  int Format() const { return format_; }  // the stored number; -1: none selected
  bool Header() const { return header_; }
  void SetHeader(bool checked) { header_ = checked; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<ExportDefPair>& Rows() const { return rows_; }
  int Selected() const { return selected_; }  // -1: none
  const QString& EditText() const { return editText_; }

  bool OkEnabled() const { return okEnabled_; }
  // lstAvailableFields, lstExportedFields, edtFieldName, btnAdd, btnMoveUp, btnMoveDown, btnDelete.
  bool FieldControlsEnabled() const { return fieldsEnabled_; }
  bool HeaderVisible() const;

  // The user's actions. Those that can refuse return the fixed text of the plain message box to show, or an
  // empty text.
  // Adds the available field at that row of DialogFieldOrder() (-1: none selected); its tag is its own name.
  QString Add(int availableRow);
  // A row picked in the list of chosen fields: the tag box shows its tag.
  void SelectRow(int row);
  // The tag box edited: the text is the selected row's tag at once.
  void SetEditText(const QString& text);
  void MoveUp();
  QString MoveDown();
  void Delete();
  // A format picked by its stored number (-1 or a format the box does not offer: none).
  void PickFormat(int format);
  // OK: stores the tag box into the selected row and, with a format selected, rewrites the section (Format,
  // Count, items; "Header" is the caller's). Returns the choice made.
  TDefinitionChoice Confirm(TIniFile& ini);

 private:
  void ShowSelectedTag();

  bool Offered(int format) const;

  bool exportMode_;
  std::vector<int> offered_;  // the stored numbers of the format box's rows
  int format_ = -1;
  bool header_ = false;
  std::vector<ExportDefPair> rows_;
  int selected_ = -1;
  QString editText_;
  bool okEnabled_ = true;
  bool fieldsEnabled_ = true;
};

}  // namespace twinlex
