#pragma once
// The export and import definitions in force: the format and the field lists that the definition dialog and the
// Export/Import commands install, and that the writers and readers follow. They belong to the exchange, not to
// the term base: a command fills them from the options file just before it writes or reads.
#include <QString>
#include <vector>

namespace twinlex {

// One element of an export or import definition: a field name (one of the exchange field names, or any
// text from a hand-edited options file), the tag it stands under in the foreign file, and its field number
// (set by AddImportField only; 0 for a name outside the vocabulary).
struct ExportDefPair {
  QString FieldName;
  QString FieldTag;
  int FieldIndex = 0;
};

class TExchangeFieldLists {
 public:
  int ExportFormat = 0;
  std::vector<ExportDefPair> ExportFields;
  std::vector<ExportDefPair> ImportFields;
  int ImportFormat = 0;

  void ClearExportFields() { ExportFields.clear(); }
  void AddExportField(const QString& name, const QString& tag) { ExportFields.push_back({name, tag, 0}); }
  // The index of the last element, -1 when the list is empty.
  int ExportFieldHigh() const { return static_cast<int>(ExportFields.size()) - 1; }
  // Copies element i into field; an index outside the list leaves field as it was.
  void GetExportField(int i, ExportDefPair& field) const;
  void ClearImportFields() { ImportFields.clear(); }
  // FieldIndex is the field number of the name (0 for a name outside the vocabulary).
  void AddImportField(const QString& name, const QString& tag);
  int ImportFieldCount() const { return static_cast<int>(ImportFields.size()); }
  void GetImportField(int i, ExportDefPair& field) const;
};

}  // namespace twinlex
