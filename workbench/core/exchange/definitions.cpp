// Reading and writing the export and import definitions of the options file, and installing a confirmed
// definition into the field lists in force.
#include "workbench/core/exchange/definitions.h"

#include <map>

#include "workbench/core/exchange/formats.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

namespace {
// Keeps the order of the format records; with importOnly, a format without a reader is left out,
// so an import row number need not equal the export row number for the same format.
QStringList FormatNames(bool importOnly) {
  QStringList names;
  for (const TExchangeFormat& f : ExchangeFormats())
    if (!importOnly || f.MakeReader != nullptr) names.append(QString::fromLatin1(f.Name));
  return names;
}
}  // namespace

// Built on the first call and the same object is returned after that, so changes to the format
// table after that call are not seen.
const QStringList& ExportFormatNames() {
  static const QStringList names = FormatNames(false);
  return names;
}

const QStringList& ImportFormatNames() {
  static const QStringList names = FormatNames(true);
  return names;
}

// Splits at the first "==": "Term==a==b" gives name "Term" and tag "a==b", "Term==" gives an empty
// tag, and "==x" succeeds with an empty name.
bool SplitDefinitionItem(const QString& value, QString& name, QString& tag) {
  const qsizetype at = value.indexOf(QStringLiteral("=="));
  if (value.isEmpty() || at < 0) return false;
  name = value.left(at);
  tag = value.mid(at + 2);
  return true;
}

std::vector<ExportDefPair> ReadDefinitionItems(const TIniFile& ini, const QString& section, int count) {
  // "Item" + i for i in 0..count-1, i written in decimal without leading zeros; key names compare without case.
  std::map<int, QString> keys;
  for (const QString& key : ini.ReadSection(section)) {
    // "Item" with no digits, "Item01" (leading zero) and "Item1a" are all skipped; the prefix
    // matches in any case.
    if (key.size() < 5 || !key.startsWith(QStringLiteral("Item"), Qt::CaseInsensitive)) continue;
    const QString digits = key.mid(4);
    if (digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0')) continue;
    bool allDigits = true;
    for (QChar c : digits) allDigits = allDigits && c >= u'0' && c <= u'9';
    if (!allDigits) continue;
    // Up to ten digits fit a qlonglong, and the test against count comes before the cast to int,
    // so the cast cannot overflow. A count of zero or less keeps nothing.
    const qlonglong index = digits.toLongLong();
    // When two keys differ only in case, emplace keeps the first one ReadSection returns. The map
    // orders the kept keys by index.
    if (index < count) keys.emplace(static_cast<int>(index), key);
  }
  std::vector<ExportDefPair> items;
  for (const auto& [index, key] : keys) {
    ExportDefPair item;
    // A value that does not split is dropped without a gap, so Item0, a bad Item1 and Item2 give
    // two items.
    if (SplitDefinitionItem(ini.ReadString(section, key, QString()), item.FieldName, item.FieldTag))
      items.push_back(item);
  }
  return items;
}

TExchangeDefinition ReadDefinition(const TIniFile& ini, const QString& section) {
  TExchangeDefinition d;
  d.Format = ini.ReadInteger(section, QStringLiteral("Format"), -1);
  d.Header = ini.ReadBool(section, QStringLiteral("Header"), false);
  d.Count = ini.ReadInteger(section, QStringLiteral("Count"), 0);
  // Count is kept as it was read and can be larger than Items.size().
  d.Items = ReadDefinitionItems(ini, section, d.Count);
  return d;
}

namespace {
// Decimal without leading zeros, the only form that ReadDefinitionItems accepts back.
QString ItemKey(size_t i) { return QStringLiteral("Item") + QString::number(i); }
QString ItemValue(const ExportDefPair& row) { return row.FieldName + QStringLiteral("==") + row.FieldTag; }

void WriteHead(TIniFile& ini, const QString& section, const TDefinitionChoice& choice) {
  ini.WriteInteger(section, QStringLiteral("Format"), choice.Format);
  ini.WriteBool(section, QStringLiteral("Header"), choice.Header);
  ini.WriteInteger(section, QStringLiteral("Count"), static_cast<int>(choice.Rows.size()));
}
}  // namespace

void WriteDefinitionItems(TIniFile& ini, const QString& section, const TDefinitionChoice& choice) {
  if (choice.Format < 0) return;
  // Erasing first removes items left from a longer earlier list, and it also removes "Header",
  // which is not written again here.
  ini.EraseSection(section);
  ini.WriteInteger(section, QStringLiteral("Format"), choice.Format);
  ini.WriteInteger(section, QStringLiteral("Count"), static_cast<int>(choice.Rows.size()));
  for (size_t i = 0; i < choice.Rows.size(); ++i) ini.WriteString(section, ItemKey(i), ItemValue(choice.Rows[i]));
}

namespace {
// Writes the items of the chosen rows and installs them into the field lists through add.
template <typename Add>
void InstallRows(TIniFile& ini, const QString& section, const TDefinitionChoice& choice, Add add) {
  // Nothing is erased here, so old items past the new Count stay in the file, but reads bounded by
  // Count ignore them.
  for (size_t i = 0; i < choice.Rows.size(); ++i) {
    ini.WriteString(section, ItemKey(i), ItemValue(choice.Rows[i]));
    add(choice.Rows[i].FieldName, choice.Rows[i].FieldTag);
  }
}
}  // namespace

bool EditExportDefinition(TIniFile& ini, const TDefinitionChoice& choice, TWorkspace& workspace,
                          TExchangeFieldLists& lists) {
  // With no format nothing is written and the lists are left as they were.
  if (choice.Format < 0) return false;
  WriteHead(ini, kExportFilterSection, choice);
  if (choice.Rows.empty()) {
    const TExchangeFormat* format = ExchangeFormat(choice.Format);
    // The head is already written, but the lists keep their old fields.
    return format != nullptr && !format->ChoosesFields();
  }
  // The term base exists before the old fields are cleared and the new ones added.
  workspace.project.EnsureTermBase();
  lists.ClearExportFields();
  lists.ExportFormat = choice.Format;
  InstallRows(ini, kExportFilterSection, choice,
              [&](const QString& name, const QString& tag) { lists.AddExportField(name, tag); });
  return true;
}

bool EditImportDefinition(TIniFile& ini, const TDefinitionChoice& choice, TWorkspace& workspace,
                          TExchangeFieldLists& lists) {
  // Unlike the export, having no format still returns true, and nothing is written.
  if (choice.Format < 0) return true;
  WriteHead(ini, kImportFilterSection, choice);
  if (choice.Rows.empty()) return true;
  workspace.project.EnsureTermBase();
  lists.ClearImportFields();
  lists.ImportFormat = choice.Format;
  InstallRows(ini, kImportFilterSection, choice,
              [&](const QString& name, const QString& tag) { lists.AddImportField(name, tag); });
  return true;
}

}  // namespace twinlex
