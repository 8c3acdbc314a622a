#pragma once
// The export and import definition dialog driven as a user drives it: the format picked, the fields of the
// definition replaced by the rows given (each tag typed over the field's name), the header box ticked or not.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "workbench/gui/exchange/frmExportProject.h"

namespace twinlex::testing {

struct TDefinitionRow {
  const char* name;  // the field as the list of available fields names it
  const char* tag;   // the tag typed for it
};

inline void FillDefinition(TfrmExportProject& d, int format, const std::vector<TDefinitionRow>& rows, bool header) {
  d.cboExportFormat->setCurrentIndex(format);
  emit d.cboExportFormat->activated(format);
  while (d.btnDelete->isEnabled() && d.lstExportedFields->count() > 0) {
    d.lstExportedFields->setCurrentRow(0);
    QTest::mouseClick(d.btnDelete, Qt::LeftButton);
  }
  for (const TDefinitionRow& row : rows) {
    const QList<QListWidgetItem*> found = d.lstAvailableFields->findItems(row.name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << row.name;
    d.lstAvailableFields->setCurrentItem(found.front());
    QTest::mouseClick(d.btnAdd, Qt::LeftButton);
    d.edtFieldName->selectAll();
    QTest::keyClick(d.edtFieldName, Qt::Key_Backspace);
    QTest::keyClicks(d.edtFieldName, QString::fromUtf8(row.tag));
  }
  if (header) d.chkHeader->setChecked(true);
}

}  // namespace twinlex::testing
