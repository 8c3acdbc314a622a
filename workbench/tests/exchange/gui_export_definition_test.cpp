// The definition dialog TfrmExportProject as a real Qt dialog in its modal loop: its controls follow the rules,
// its two fixed warnings go through the message boxes, OK writes the section, closing it cancels, and it is
// localised from Localize.ini at every showing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "workbench/core/exchange/formats.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/gui/exchange/frmExportProject.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

QString SourceData() {
  // TWINLEX_SOURCE_DIR, when it is set, overrides the source root that was built in, so the tests
  // can run against a moved tree.
  const char* src = std::getenv("TWINLEX_SOURCE_DIR");
  return QString::fromUtf8(src != nullptr ? src : TWINLEX_WORKBENCH_SOURCE_DIR) + QStringLiteral("/data/");
}

// Each test gets a fresh temporary folder holding a copy of Localize.ini, and it writes its own
// Twinex.ini there. The scripted message boxes are shared with every dialog the test runs, so the
// warnings from all showings collect in one list.
class ExportDefinitionDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // This runs first, so whatever it prepares exists before Run builds any widget.
    testing::EnsureApplication();
    // Kept with a trailing '/', because every path below is built by plain concatenation.
    folder_ = dir_.path() + u'/';
    // The localisation tests read this copy. An ASSERT in SetUp stops the test before its body
    // runs.
    ASSERT_TRUE(QFile::copy(SourceData() + "Localize.ini", folder_ + "Localize.ini"));
    // A new object per test, so shown starts empty and the message counts in each test start at
    // zero.
    boxes_ = std::make_shared<testing::TScriptedMessageBoxes>();
  }
  // The file is truncated on each call, so it holds exactly the text given. The ASSERT leaves only
  // this helper, not the test.
  void WriteIni(const QByteArray& text) {
    QFile f(folder_ + "Twinex.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  // Runs the dialog modally; drive acts on it while it is up and must close it.
  std::optional<TDefinitionChoice> Run(bool exportMode, std::function<void(TfrmExportProject&)> drive) {
    // A new dialog object per showing, so each Run reads Localize.ini and Twinex.ini again. This
    // is what the tests of saved definitions and of languages rely on.
    TExportDefinitionDialog dialog(folder_, boxes_);
    bool driven = false;
    // Execute calls the driver while the modal loop is running. Closing the form when drive leaves
    // it open lets Execute return instead of hanging the test.
    dialog.Driver = [&](TfrmExportProject& d) {
      driven = true;
      drive(d);
      if (d.isVisible()) d.close();
    };
    auto result = dialog.Execute(exportMode);
    // Fails a test whose Execute returned without ever showing the form to the driver.
    EXPECT_TRUE(driven);
    return result;
  }
  // True only when all seven field controls are enabled, so EXPECT_FALSE on it means that at least
  // one is disabled.
  static bool FieldsEnabled(const TfrmExportProject& d) {
    return d.lstAvailableFields->isEnabled() && d.lstExportedFields->isEnabled() && d.edtFieldName->isEnabled() &&
           d.btnAdd->isEnabled() && d.btnMoveUp->isEnabled() && d.btnMoveDown->isEnabled() && d.btnDelete->isEnabled();
  }
  static void PickFormat(TfrmExportProject& d, int index) {
    d.cboExportFormat->setCurrentIndex(index);
    // In Qt, setCurrentIndex alone does not emit activated, which fires only on user choice, so
    // the signal is emitted by hand to run the dialog's handler.
    emit d.cboExportFormat->activated(index);
  }
  static void AddAvailable(TfrmExportProject& d, int row) {
    d.lstAvailableFields->setCurrentRow(row);
    QTest::mouseClick(d.btnAdd, Qt::LeftButton);
  }

  QTemporaryDir dir_;
  QString folder_;
  std::shared_ptr<testing::TScriptedMessageBoxes> boxes_;
};

TEST_F(ExportDefinitionDialog, AddTagFormatAndOk) {
  auto choice = Run(true, [&](TfrmExportProject& d) {
    EXPECT_EQ(d.windowTitle(), "Terminology Import/Export Configuration");
    EXPECT_FALSE(d.btnOk->isEnabled());
    EXPECT_FALSE(d.chkHeader->isVisible());
    EXPECT_EQ(d.cboExportFormat->count(), static_cast<int>(ExchangeFormats().size()));
    EXPECT_EQ(d.cboExportFormat->currentIndex(), -1);
    EXPECT_EQ(d.lstAvailableFields->count(), kExchangeFieldCount);

    // With no row selected in the available list, Add shows the warning through the scripted boxes
    // instead of adding anything.
    QTest::mouseClick(d.btnAdd, Qt::LeftButton);  // nothing selected
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].text, "Please select an 'Available Field'!");

    // Each added field becomes the current row of the exported list, and the name edit shows its
    // text. After rows 0 and 1 are added, row 1 is current and reads "Target Entry".
    AddAvailable(d, 0);
    AddAvailable(d, 1);
    ASSERT_EQ(d.lstExportedFields->count(), 2);
    EXPECT_EQ(d.lstExportedFields->currentRow(), 1);
    EXPECT_EQ(d.edtFieldName->text(), "Target Entry");
    EXPECT_FALSE(d.btnOk->isEnabled());  // no format yet
    // Selecting all first makes the typed text replace the name instead of being appended to it.
    d.edtFieldName->selectAll();
    QTest::keyClicks(d.edtFieldName, "French");
    // Moving to another row must keep the tag typed for row 1; the saved Item1 "Target
    // Entry==French" checks this below.
    d.lstExportedFields->setCurrentRow(0);
    EXPECT_EQ(d.edtFieldName->text(), "Source Entry");
    d.edtFieldName->selectAll();
    QTest::keyClicks(d.edtFieldName, "English");

    // The OK button needs both a format and at least one field, and the header box is visible for
    // index 3.
    PickFormat(d, 3);
    EXPECT_TRUE(d.chkHeader->isVisible());
    EXPECT_TRUE(d.btnOk->isEnabled());
    QTest::mouseClick(d.chkHeader, Qt::LeftButton);
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
  });
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->Format, 3);
  EXPECT_TRUE(choice->Header);
  ASSERT_EQ(choice->Rows.size(), 2u);
  EXPECT_EQ(choice->Rows[0].FieldTag, "English");
  EXPECT_EQ(choice->Rows[1].FieldTag, "French");
  TIniFile ini(folder_ + "Twinex.ini");
  // The section keys come in the order Format, Count, Item0, Item1, and each item is stored as the
  // field name, "==" and the tag.
  EXPECT_EQ(ini.ReadSection("Export Filter"), QStringList({"Format", "Count", "Item0", "Item1"}));
  EXPECT_EQ(ini.ReadString("Export Filter", "Item1", ""), "Target Entry==French");

  // Shown again, it opens on the saved definition.
  Run(true, [&](TfrmExportProject& d) {
    // The saved index, the two rows and the first row's tag come back, and the first row is
    // current.
    EXPECT_EQ(d.cboExportFormat->currentIndex(), 3);
    EXPECT_EQ(d.lstExportedFields->count(), 2);
    EXPECT_EQ(d.lstExportedFields->currentRow(), 0);
    EXPECT_EQ(d.edtFieldName->text(), "English");
    EXPECT_TRUE(d.btnOk->isEnabled());
  });
}

TEST_F(ExportDefinitionDialog, MoveDeleteAndTheFixedFormats) {
  auto choice = Run(true, [&](TfrmExportProject& d) {
    // Row 4 was added last, so it is current; moving it down is therefore refused with a warning.
    for (int row : {2, 3, 4}) AddAvailable(d, row);  // Subject, Domain, Description
    QTest::mouseClick(d.btnMoveDown, Qt::LeftButton);
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].text, "End of the list!");
    // Moving up carries the current row with the item: Description moves to row 1 and stays
    // selected.
    QTest::mouseClick(d.btnMoveUp, Qt::LeftButton);
    EXPECT_EQ(d.lstExportedFields->item(1)->text(), "Description");
    EXPECT_EQ(d.lstExportedFields->currentRow(), 1);
    d.lstExportedFields->setCurrentRow(2);
    // After deleting the last row (Domain), the selection moves to the new last row, and the name
    // edit follows it.
    QTest::mouseClick(d.btnDelete, Qt::LeftButton);
    EXPECT_EQ(d.lstExportedFields->count(), 2);
    EXPECT_EQ(d.lstExportedFields->currentRow(), 1);
    EXPECT_EQ(d.edtFieldName->text(), "Description");

    // For index 6 the field controls are disabled, yet OK stays enabled even though fields are
    // still listed.
    PickFormat(d, 6);
    EXPECT_FALSE(FieldsEnabled(d));
    EXPECT_TRUE(d.btnOk->isEnabled());
    // Choosing a format with a field list enables the field controls again.
    PickFormat(d, 1);
    EXPECT_TRUE(FieldsEnabled(d));
    PickFormat(d, 7);
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
  });
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->Format, 7);
}

TEST_F(ExportDefinitionDialog, ClosingCancelsAndWritesNothing) {
  // The saved import definition has one field, and Format is 1.
  WriteIni("[Import Filter]\r\nFormat=1\r\nCount=1\r\nItem0=Source Entry==EN\r\n");
  auto choice = Run(false, [&](TfrmExportProject& d) {
    // In import mode the combo lists only the formats that have a reader.
    EXPECT_EQ(d.cboExportFormat->count(),
              std::count_if(ExchangeFormats().begin(), ExchangeFormats().end(),
                            [](const TExchangeFormat& f) { return f.MakeReader != nullptr; }));
    EXPECT_EQ(d.cboExportFormat->currentIndex(), 1);
    EXPECT_TRUE(d.btnOk->isEnabled());
    // Deleting the only field leaves the list empty, and OK is disabled again.
    QTest::mouseClick(d.btnDelete, Qt::LeftButton);
    EXPECT_FALSE(d.btnOk->isEnabled());
    d.close();
  });
  // Closing without OK gives no choice and leaves the saved Import Filter section as it was.
  EXPECT_FALSE(choice.has_value());
  EXPECT_EQ(TIniFile(folder_ + "Twinex.ini").ReadString("Import Filter", "Item0", ""), "Source Entry==EN");
}

TEST_F(ExportDefinitionDialog, LocalisedAtEveryShowing) {
  for (const auto& [language, expected] : {std::pair<const char*, const char*>{"1", "Configuration des échanges"},
                                           {"5", "Konfiguration des Terminologieaustauschs"}}) {
    // Only the Language value changes between the two showings, so any difference in texts comes
    // from Localize.ini.
    WriteIni(QByteArray("[Options]\r\nLanguage=") + language + "\r\n");
    const char* title = expected;  // clang before 16 lets no lambda capture a structured binding
    Run(true, [&](TfrmExportProject& d) {
      EXPECT_TRUE(d.windowTitle().startsWith(QString::fromUtf8(title))) << d.windowTitle().toStdString();
      // These texts must differ from the English designed texts, which shows they were replaced.
      // The non-empty tooltip check shows the text was replaced by something rather than cleared.
      EXPECT_NE(d.lblListeGauche->text(), "Available Twinlex Fields:");
      EXPECT_NE(d.chkHeader->text(), "Export Field Names");
      EXPECT_NE(d.btnAdd->toolTip(), "Add selected Available Twinlex Field to the Fields to Export list.");
      EXPECT_FALSE(d.btnAdd->toolTip().isEmpty());
    });
  }
}

// The texts that name the direction follow the mode in every language: no "Export" in import mode, and back
// again when the same language shows the export definition; a language without import texts falls back to the
// designed import texts, never to the export ones.
TEST_F(ExportDefinitionDialog, ImportModeNamesTheImportInEveryLanguage) {
  // For each language value, the expected right-list label in export mode and the label, format
  // caption and header text expected in import mode.
  struct Case {
    const char* language;
    const char* exportFields;
    const char* importFields;
    const char* importFormat;
    const char* importHeader;
  } cases[] = {
      {"0", "Fields to Export:", "Fields to Import:", "Import Format", "First Line Holds Field Names"},
      {"1", "Champs à exporter :", "Champs à importer :", "Format d'importation",
       "La première ligne contient les noms de champs"},
      {"5", "Zu exportierende Felder:", "Zu importierende Felder:", "Importformat",
       "Erste Zeile enthält die Feldnamen"},
      // Swedish is no interface language: every text is the designed one of the mode.
      {"6", "Fields to Export:", "Fields to Import:", "Import Format", "First Line Holds Field Names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    WriteIni(QByteArray("[Options]\r\nLanguage=") + c.language + "\r\n");
    QStringList hints;
    // In import mode, the hints are collected while the form is up and checked after it closes, so
    // each failure names the text that failed.
    Run(false, [&](TfrmExportProject& d) {
      EXPECT_EQ(d.lblListeDroite->text(), QString::fromUtf8(c.importFields));
      EXPECT_EQ(d.lblDropDownFormat->text(), QString::fromUtf8(c.importFormat));
      EXPECT_EQ(d.chkHeader->text(), QString::fromUtf8(c.importHeader));
      // lblTag is checked by its label text and the buttons by their tooltips.
      for (QWidget* w : std::initializer_list<QWidget*>{d.lblTag, d.btnAdd, d.btnMoveUp, d.btnMoveDown, d.btnDelete})
        hints.append(qobject_cast<QLabel*>(w) != nullptr ? static_cast<QLabel*>(w)->text() : w->toolTip());
    });
    for (const QString& text : hints) {
      EXPECT_FALSE(text.isEmpty());
      // "xportier" matches the German export words, whatever their capitalisation.
      for (const char* word : {"Export", "export", "xportier"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(word))) << text.toStdString();
    }
    // The same language shown in export mode must switch the right-list label back.
    Run(true, [&](TfrmExportProject& d) { EXPECT_EQ(d.lblListeDroite->text(), QString::fromUtf8(c.exportFields)); });
  }
}

}  // namespace
}  // namespace twinlex
