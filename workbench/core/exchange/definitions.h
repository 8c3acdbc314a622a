#pragma once
// Export and import definitions in the options file: sections "Export Filter" and "Import Filter" with the keys
// "Format" (-1: none yet), "Header" ("Export Field Names" ticked), "Count" and "Item0".."Item<Count-1>", each
// "field name==tag" (split at the first "=="; the tag may hold "==" and may be empty). The steps that follow
// the definition dialog (EditExportDefinition, EditImportDefinition) install the definition into the term base.
#include <QString>
#include <QStringList>
#include <vector>

#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/settings/ini_file.h"

namespace twinlex {

class TWorkspace;

inline const QString kExportFilterSection = QStringLiteral("Export Filter");
inline const QString kImportFilterSection = QStringLiteral("Import Filter");

// The names of the formats in the order of their records (formats.h); the import offers only those with a
// reader.
const QStringList& ExportFormatNames();
const QStringList& ImportFormatNames();

// Splits an item value at its first "=="; false for an empty value or one without "==".
bool SplitDefinitionItem(const QString& value, QString& name, QString& tag);

// The items Item0..Item<count-1> that exist and split, in index order. Only the keys present in the section are
// looked at, so a huge Count costs nothing.
std::vector<ExportDefPair> ReadDefinitionItems(const TIniFile& ini, const QString& section, int count);

// A whole section.
struct TExchangeDefinition {
  int Format = -1;
  bool Header = false;
  int Count = 0;
  std::vector<ExportDefPair> Items;
};
TExchangeDefinition ReadDefinition(const TIniFile& ini, const QString& section);

// What the definition dialog gives back when closed with OK.
struct TDefinitionChoice {
  int Format = -1;  // -1: no format selected
  bool Header = false;
  std::vector<ExportDefPair> Rows;  // FieldName and FieldTag
};

// The dialog's own write on OK: when a format is selected, the section is erased, then "Format", "Count" and the
// items are written.
void WriteDefinitionItems(TIniFile& ini, const QString& section, const TDefinitionChoice& choice);

// After the dialog closed with OK (a cancelled dialog writes nothing and returns false): writes "Format",
// "Header", "Count" and the items of "Export Filter", installs ExportFormat and ExportFields into lists and
// creates the term base when missing. True when there is something to export: a format with at least one field,
// or a format whose fields the user does not choose (WinAlign and PROMT carry no entry; fixed columns).
bool EditExportDefinition(TIniFile& ini, const TDefinitionChoice& choice, TWorkspace& workspace,
                          TExchangeFieldLists& lists);
// The same for "Import Filter" (ImportFormat, ImportFields, installed only when rows were chosen); true
// whenever the dialog was closed with OK.
bool EditImportDefinition(TIniFile& ini, const TDefinitionChoice& choice, TWorkspace& workspace,
                          TExchangeFieldLists& lists);

}  // namespace twinlex
