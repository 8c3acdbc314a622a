// TExchangeFieldLists: reading and adding the fields of the export and import definitions in force.
#include "workbench/core/exchange/field_lists.h"

#include "workbench/core/exchange/fields.h"

namespace twinlex {

void TExchangeFieldLists::GetExportField(int i, ExportDefPair& field) const {
  if (i >= 0 && i < static_cast<int>(ExportFields.size())) field = ExportFields[static_cast<size_t>(i)];
}

void TExchangeFieldLists::AddImportField(const QString& name, const QString& tag) {
  const int number = FieldNumber(name);
  ImportFields.push_back({name, tag, number < 0 ? 0 : number});
}

void TExchangeFieldLists::GetImportField(int i, ExportDefPair& field) const {
  if (i >= 0 && i < static_cast<int>(ImportFields.size())) field = ImportFields[static_cast<size_t>(i)];
}

}  // namespace twinlex
