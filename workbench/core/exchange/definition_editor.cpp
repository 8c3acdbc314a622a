// TDefinitionEditorModel: the definition dialog's state without widgets (chosen fields and tags, selection, tag
// box, format) and the rules of its Add, Move, Delete, format and OK actions.
#include "workbench/core/exchange/definition_editor.h"

#include <algorithm>

#include "workbench/core/exchange/fields.h"
#include "workbench/core/exchange/formats.h"

namespace twinlex {

namespace {
// A format whose fields the user does not choose: it uses none (WinAlign, PROMT) or its columns are fixed.
bool NoFieldFormat(int format) {
  const TExchangeFormat* f = ExchangeFormat(format);
  return f != nullptr && !f->ChoosesFields();
}
}  // namespace

TDefinitionEditorModel::TDefinitionEditorModel(bool exportMode) : exportMode_(exportMode) {
  for (const TExchangeFormat& f : ExchangeFormats())
    if (exportMode_ || f.MakeReader != nullptr) offered_.push_back(f.Number);
}

int TDefinitionEditorModel::FormatRow() const {
  for (size_t row = 0; row < offered_.size(); ++row)
    if (offered_[row] == format_) return static_cast<int>(row);
  return -1;
}

int TDefinitionEditorModel::FormatAt(int row) const {
  return row >= 0 && row < static_cast<int>(offered_.size()) ? offered_[static_cast<size_t>(row)] : -1;
}

bool TDefinitionEditorModel::Offered(int format) const {
  return std::find(offered_.begin(), offered_.end(), format) != offered_.end();
}

const QStringList& TDefinitionEditorModel::FormatNames() const {
  return exportMode_ ? ExportFormatNames() : ImportFormatNames();
}

void TDefinitionEditorModel::Load(const TIniFile& ini) {
  const QString section = Section();
  const int format = ini.ReadInteger(section, QStringLiteral("Format"), -1);
  if (format == -1) {
    okEnabled_ = false;
    return;
  }
  // A number the format box does not hold selects nothing.
  format_ = Offered(format) ? format : -1;
  header_ = ini.ReadBool(section, QStringLiteral("Header"), false);
  // A format whose fields the user does not choose has its field controls off whatever the list holds.
  fieldsEnabled_ = !NoFieldFormat(format_);
  const int count = ini.ReadInteger(section, QStringLiteral("Count"), 0);
  if (count == 0) return;  // OK stays enabled
  rows_ = ReadDefinitionItems(ini, section, count);
  if (!rows_.empty()) {
    selected_ = 0;
    editText_ = rows_[0].FieldTag;
  }
  if (format_ < 0 || rows_.empty()) okEnabled_ = false;
}

bool TDefinitionEditorModel::HeaderVisible() const {
  const TExchangeFormat* f = ExchangeFormat(format_);
  return f != nullptr && f->HeaderChoice;
}

QString TDefinitionEditorModel::Add(int availableRow) {
  const QStringList& names = DialogFieldOrder();
  if (availableRow < 0 || availableRow >= names.size()) return QStringLiteral("Please select an 'Available Field'!");
  rows_.push_back({names[availableRow], names[availableRow], 0});
  selected_ = RowCount() - 1;
  ShowSelectedTag();
  if (format_ >= 0) okEnabled_ = true;
  return {};
}

void TDefinitionEditorModel::SelectRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  selected_ = row;
  ShowSelectedTag();
}

void TDefinitionEditorModel::SetEditText(const QString& text) {
  editText_ = text;
  if (selected_ >= 0) rows_[static_cast<size_t>(selected_)].FieldTag = text;
}

void TDefinitionEditorModel::MoveUp() {
  if (selected_ <= 0) return;
  std::swap(rows_[static_cast<size_t>(selected_)], rows_[static_cast<size_t>(selected_ - 1)]);
  --selected_;
}

QString TDefinitionEditorModel::MoveDown() {
  if (selected_ < 0) return {};
  if (selected_ == RowCount() - 1) return QStringLiteral("End of the list!");
  std::swap(rows_[static_cast<size_t>(selected_)], rows_[static_cast<size_t>(selected_ + 1)]);
  ++selected_;
  return {};
}

void TDefinitionEditorModel::Delete() {
  if (selected_ < 0) return;
  rows_.erase(rows_.begin() + selected_);
  if (rows_.empty()) {
    selected_ = -1;
    okEnabled_ = false;
    return;  // the tag box keeps its text
  }
  if (selected_ >= RowCount()) selected_ = RowCount() - 1;
  ShowSelectedTag();
}

void TDefinitionEditorModel::PickFormat(int format) {
  format_ = Offered(format) ? format : -1;
  okEnabled_ = format_ >= 0 && !rows_.empty();
  fieldsEnabled_ = true;
  if (NoFieldFormat(format_)) {
    fieldsEnabled_ = false;
    okEnabled_ = true;
  }
}

TDefinitionChoice TDefinitionEditorModel::Confirm(TIniFile& ini) {
  if (selected_ >= 0) rows_[static_cast<size_t>(selected_)].FieldTag = editText_;
  TDefinitionChoice choice{format_, header_, rows_};
  WriteDefinitionItems(ini, Section(), choice);
  return choice;
}

void TDefinitionEditorModel::ShowSelectedTag() {
  if (selected_ >= 0) editText_ = rows_[static_cast<size_t>(selected_)].FieldTag;
}

}  // namespace twinlex
