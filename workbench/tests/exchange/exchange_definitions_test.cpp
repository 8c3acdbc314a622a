// Export and import definitions: the field vocabulary, the items of the options file, the dialog's rules and
// the section it leaves behind.
#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "workbench/core/exchange/definition_editor.h"
#include "workbench/core/exchange/definitions.h"
#include "workbench/core/exchange/fields.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/exchange_fixture.h"

namespace twinlex {
namespace {

using testing::FileBytes;
using testing::TTempFolder;
using testing::WriteBytes;

TEST(ExchangeFields, NamesNumbersAndRecordFields) {
  TExchangeFieldLists lists;
  EXPECT_EQ(lists.ExportFieldHigh(), -1);
  EXPECT_EQ(lists.ImportFieldCount(), 0);
  const std::pair<const char*, int> cases[] = {{"Translator", 12},  {"Client", 19},      {"History", 18},
                                               {"Source Entry", 0}, {"source entry", 0}, {"Other", 0}};
  for (const auto& [name, number] : cases) lists.AddImportField(name, "t");
  ASSERT_EQ(lists.ImportFieldCount(), 6);
  for (int i = 0; i < 6; ++i) {
    ExportDefPair p;
    lists.GetImportField(i, p);
    EXPECT_EQ(p.FieldIndex, cases[i].second) << cases[i].first;
  }
  // An index beyond the list leaves the record as it was.
  ExportDefPair kept{"x", "y", 7};
  lists.GetImportField(6, kept);
  lists.GetExportField(0, kept);
  EXPECT_EQ(kept.FieldName, "x");
  EXPECT_EQ(kept.FieldIndex, 7);

  // The dialog offers the same names; every name stands for its own record field.
  EXPECT_EQ(QSet<QString>(DialogFieldOrder().begin(), DialogFieldOrder().end()),
            QSet<QString>(ExchangeFieldNames().begin(), ExchangeFieldNames().end()));
  TTermRecord r(0, 1);
  std::set<QString*> fields;
  for (int n = 0; n < kExchangeFieldCount; ++n) fields.insert(RecordField(r, n));
  EXPECT_EQ(std::ssize(fields), kExchangeFieldCount);
  EXPECT_FALSE(fields.count(nullptr));
  EXPECT_EQ(RecordField(r, efTranslator), &r.User);
  EXPECT_EQ(RecordField(r, efDepartment), &r.Dpt);
  EXPECT_EQ(RecordField(r, kExchangeFieldCount), nullptr);
}

TEST(ExchangeDefinitions, ItemValuesSplitAtTheFirstSeparator) {
  struct Case {
    const char* value;
    bool ok;
    const char* name;
    const char* tag;
  } cases[] = {{"Source Entry==English", true, "Source Entry", "English"},
               {"Note==a==b", true, "Note", "a==b"},
               {"Subject==", true, "Subject", ""},
               {"==x", true, "", "x"},
               {"Subject=English", false, "", ""},
               {"", false, "", ""}};
  for (const Case& c : cases) {
    QString name, tag;
    EXPECT_EQ(SplitDefinitionItem(c.value, name, tag), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(name, c.name) << c.value;
      EXPECT_EQ(tag, c.tag) << c.value;
    }
  }
}

TEST(ExchangeDefinitions, ItemsAreReadByTheKeysThatExist) {
  TTempFolder dir;
  WriteBytes(dir / "Twinex.ini",
             "[Export Filter]\r\nFormat=1\r\nCount=2000000000\r\nitem2=Note==n\r\nItem0=Source Entry==E\r\n"
             "Item01=Subject==s\r\nItem3=bad\r\nItem4=\r\nItem0=Client==second\r\n[Import Filter]\r\nCount=-3\r\n"
             "Item0=Note==n\r\n");
  TIniFile ini(dir / "Twinex.ini");
  // A huge Count reads only what is there: Item0 (first occurrence), item2 (any case); not Item01, "bad", empty.
  const TExchangeDefinition d = ReadDefinition(ini, kExportFilterSection);
  EXPECT_EQ(d.Format, 1);
  ASSERT_EQ(d.Items.size(), 2u);
  EXPECT_EQ(d.Items[0].FieldName, "Source Entry");
  EXPECT_EQ(d.Items[1].FieldTag, "n");
  EXPECT_EQ(ReadDefinitionItems(ini, kExportFilterSection, 2).size(), 1u);
  EXPECT_TRUE(ReadDefinition(ini, kImportFilterSection).Items.empty());
  EXPECT_EQ(ReadDefinition(ini, "Missing").Format, -1);
}

// The model after a dialog showing on this options text.
TDefinitionEditorModel Loaded(const TTempFolder& dir, const std::string& ini, bool exportMode = true) {
  WriteBytes(dir / "Twinex.ini", ini);
  TDefinitionEditorModel m(exportMode);
  m.Load(TIniFile(dir / "Twinex.ini"));
  return m;
}

TEST(DefinitionEditor, OkAfterAddingTwoFieldsWritesTheSectionAtTheEnd) {
  TTempFolder dir;
  TDefinitionEditorModel m =
      Loaded(dir, "[Export Filter]\r\nFormat=1\r\nCount=5\r\nItem4=Note==x\r\n\r\n[Options]\r\nLanguage=1\r\n");
  EXPECT_EQ(m.Format(), 1);
  EXPECT_EQ(m.RowCount(), 1);
  m.SelectRow(0);
  m.Delete();
  EXPECT_FALSE(m.OkEnabled());
  m.PickFormat(3);
  EXPECT_TRUE(m.HeaderVisible());
  EXPECT_FALSE(m.OkEnabled());
  EXPECT_EQ(m.Add(0), "");  // Source Entry
  EXPECT_TRUE(m.OkEnabled());
  EXPECT_EQ(m.Add(1), "");  // Target Entry, selected, its own name as tag
  EXPECT_EQ(m.EditText(), "Target Entry");
  m.SetEditText("French");
  m.SelectRow(0);
  EXPECT_EQ(m.EditText(), "Source Entry");
  m.SetEditText("English");

  TIniFile ini(dir / "Twinex.ini");
  TWorkspace ws;
  const TDefinitionChoice choice = m.Confirm(ini);
  TExchangeFieldLists lists;
  ASSERT_TRUE(EditExportDefinition(ini, choice, ws, lists));
  EXPECT_EQ(FileBytes(dir / "Twinex.ini"),
            "[Options]\r\nLanguage=1\r\n\r\n[Export Filter]\r\nFormat=3\r\nCount=2\r\nItem0=Source Entry==English\r\n"
            "Item1=Target Entry==French\r\nHeader=0\r\n");
  ASSERT_TRUE(ws.project.FTermBase);
  EXPECT_EQ(lists.ExportFormat, 3);
  ASSERT_EQ(lists.ExportFieldHigh(), 1);
  EXPECT_EQ(lists.ExportFields[1].FieldTag, "French");

  // Showing the dialog again gives the same definition.
  TDefinitionEditorModel again(true);
  again.Load(ini);
  EXPECT_EQ(again.Format(), 3);
  ASSERT_EQ(again.RowCount(), 2);
  EXPECT_EQ(again.Rows()[0].FieldTag, "English");
  EXPECT_EQ(again.Selected(), 0);
  EXPECT_EQ(again.EditText(), "English");
  EXPECT_TRUE(again.OkEnabled());
}

TEST(DefinitionEditor, RowRules) {
  TTempFolder dir;
  TDefinitionEditorModel m = Loaded(dir, "");
  EXPECT_FALSE(m.OkEnabled());  // no definition yet
  EXPECT_EQ(m.Add(-1), "Please select an 'Available Field'!");
  EXPECT_EQ(m.RowCount(), 0);
  for (int i : {2, 3, 2}) m.Add(i);  // the same field twice is allowed
  EXPECT_FALSE(m.OkEnabled());       // no format yet
  EXPECT_EQ(m.Selected(), 2);
  EXPECT_EQ(m.MoveDown(), "End of the list!");
  m.SelectRow(0);
  m.MoveUp();
  EXPECT_EQ(m.Selected(), 0);
  EXPECT_EQ(m.MoveDown(), "");
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_EQ(m.Rows()[1].FieldName, "Subject");
  EXPECT_EQ(m.Rows()[0].FieldName, "Domain");
  m.MoveUp();
  EXPECT_EQ(m.Rows()[0].FieldName, "Subject");
  // Deleting the last of three rows selects the new last row and shows its tag.
  m.SelectRow(2);
  m.SetEditText("third");
  m.SelectRow(1);
  m.SetEditText("second");
  m.SelectRow(2);
  m.Delete();
  EXPECT_EQ(m.Selected(), 1);
  EXPECT_EQ(m.EditText(), "second");
  m.PickFormat(0);
  EXPECT_TRUE(m.OkEnabled());
  m.Delete();
  m.Delete();
  EXPECT_EQ(m.RowCount(), 0);
  EXPECT_FALSE(m.OkEnabled());
  EXPECT_EQ(m.EditText(), "Subject");  // the tag box keeps the last row's tag
  m.Delete();                          // no selection: nothing happens
  m.MoveUp();
  EXPECT_EQ(m.MoveDown(), "");
}

TEST(DefinitionEditor, FormatRules) {
  TTempFolder dir;
  struct Case {
    int format;
    bool headerVisible;
    bool fieldsEnabled;
    bool okWithoutRows;
  } cases[] = {{0, false, true, false}, {3, true, true, false},  {5, false, true, false},
               {6, false, false, true}, {7, false, false, true}, {-1, false, true, false}};
  for (const Case& c : cases) {
    TDefinitionEditorModel m = Loaded(dir, "");
    m.PickFormat(c.format);
    EXPECT_EQ(m.HeaderVisible(), c.headerVisible) << c.format;
    EXPECT_EQ(m.FieldControlsEnabled(), c.fieldsEnabled) << c.format;
    EXPECT_EQ(m.OkEnabled(), c.okWithoutRows) << c.format;
  }
  // The formats without entries (WinAlign, PROMT), stored without fields, open with the field controls off and OK on.
  TDefinitionEditorModel winAlign = Loaded(dir, "[Export Filter]\r\nFormat=6\r\nCount=0\r\n");
  EXPECT_FALSE(winAlign.FieldControlsEnabled());
  EXPECT_TRUE(winAlign.OkEnabled());
}

TEST(DefinitionEditor, LoadingAStoredSection) {
  TTempFolder dir;
  // Count 3 with Item1 missing: two rows, written back as Item0 and Item1.
  TDefinitionEditorModel m = Loaded(
      dir, "[Export Filter]\r\nFormat=4\r\nHeader=1\r\nCount=3\r\nItem0=Source Entry==EN\r\nItem2=Note==a==b\r\n");
  EXPECT_TRUE(m.Header());
  ASSERT_EQ(m.RowCount(), 2);
  EXPECT_EQ(m.Rows()[1].FieldTag, "a==b");
  EXPECT_TRUE(m.OkEnabled());
  m.SelectRow(1);
  m.SetEditText("line\r\nbreak");
  TIniFile ini(dir / "Twinex.ini");
  m.Confirm(ini);
  EXPECT_EQ(FileBytes(dir / "Twinex.ini"),
            "[Export Filter]\r\nFormat=4\r\nCount=2\r\nItem0=Source Entry==EN\r\nItem1=Note==line  break\r\n");

  // The import box holds four formats: a stored export-only number selects nothing, and with rows OK is off.
  TDefinitionEditorModel import =
      Loaded(dir, "[Import Filter]\r\nFormat=5\r\nCount=1\r\nItem0=Source Entry==EN\r\n", false);
  EXPECT_EQ(import.FormatNames().size(), 4);
  EXPECT_EQ(import.Format(), -1);
  EXPECT_FALSE(import.OkEnabled());
  // Without rows OK stays on, as the dialog designed it; a cancelled format writes nothing on OK.
  TDefinitionEditorModel empty = Loaded(dir, "[Import Filter]\r\nFormat=5\r\n", false);
  EXPECT_TRUE(empty.OkEnabled());
  TIniFile ini2(dir / "Twinex.ini");
  EXPECT_EQ(empty.Confirm(ini2).Format, -1);
  EXPECT_EQ(FileBytes(dir / "Twinex.ini"), "[Import Filter]\r\nFormat=5\r\n");
}

TEST(EditDefinition, ExportNeedsAFormatAndAFieldExceptForTheFixedFormats) {
  TTempFolder dir;
  TIniFile ini(dir / "Twinex.ini");
  TWorkspace ws;
  TExchangeFieldLists lists;
  EXPECT_FALSE(EditExportDefinition(ini, {-1, false, {}}, ws, lists));
  EXPECT_EQ(FileBytes(dir / "Twinex.ini"), "<missing>");
  EXPECT_FALSE(EditExportDefinition(ini, {3, true, {}}, ws, lists));
  EXPECT_FALSE(ws.project.FTermBase);
  for (int format : {6, 7}) {
    EXPECT_TRUE(EditExportDefinition(ini, {format, false, {}}, ws, lists)) << format;
    EXPECT_EQ(ini.ReadInteger(kExportFilterSection, "Count", -1), 0);
  }
  EXPECT_TRUE(EditExportDefinition(ini, {1, false, {{"Note", "N", 0}, {"Note", "N", 0}}}, ws, lists));
  EXPECT_TRUE(ws.project.FTermBase);
  EXPECT_EQ(lists.ExportFieldHigh(), 1);
  EXPECT_EQ(ini.ReadString(kExportFilterSection, "Item1", ""), "Note==N");
}

TEST(EditDefinition, ImportIsFalseOnlyWhenCancelled) {
  TTempFolder dir;
  TIniFile ini(dir / "Twinex.ini");
  TWorkspace ws;
  TExchangeFieldLists lists;
  EXPECT_TRUE(EditImportDefinition(ini, {-1, false, {}}, ws, lists));
  EXPECT_TRUE(EditImportDefinition(ini, {2, true, {}}, ws, lists));
  EXPECT_FALSE(ws.project.FTermBase);
  EXPECT_EQ(ini.ReadInteger(kImportFilterSection, "Format", -1), 2);
  EXPECT_TRUE(ini.ReadBool(kImportFilterSection, "Header", false));
  EXPECT_TRUE(EditImportDefinition(ini, {1, false, {{"Translator", "T", 0}}}, ws, lists));
  EXPECT_TRUE(ws.project.FTermBase);
  ASSERT_EQ(lists.ImportFieldCount(), 1);
  EXPECT_EQ(lists.ImportFields[0].FieldIndex, 12);
  EXPECT_EQ(lists.ImportFormat, 1);
}

// The guide lists the fields as the definition dialog's list of available fields does, every one of them.
TEST(ExchangeFields, TheGuideListsEveryField) {
  QFile guide(testing::SourceFile("docs/user-guide.md"));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << guide.fileName().toStdString();
  const QString text = QString::fromUtf8(guide.readAll()).simplified();
  const QStringList names = DialogFieldOrder();
  ASSERT_EQ(names.size(), kExchangeFieldCount);
  const QString listed = names.mid(0, names.size() - 1).join(", ") + " and " + names.back() + ".";
  EXPECT_TRUE(text.contains("The fields are: " + listed)) << listed.toStdString();
}

}  // namespace
}  // namespace twinlex
