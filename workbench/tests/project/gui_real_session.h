#pragma once
// The main window over the real programs of the build (the converter, the aligner and the engine), for the tests
// of whole sessions: a program folder of the test's own with the engine's data files, the window started and
// active, and what it shows and holds, written out to compare a project before it closes and after it opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <cstdlib>

#include "workbench/core/base/text_case.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/tests/project/gui_project_fixture.h"

namespace twinlex::testing {

class RealSessionTest : public ProjectWindowTest {
 protected:
  void SetUp() override {
    ProjectWindowTest::SetUp();
    // The aligner's and the engine's work files go to a temporary folder of this test's own.
    ASSERT_TRUE(QDir(folder_).mkpath("tmp"));
    ::setenv("TMPDIR", (folder_ + "tmp").toLocal8Bit().constData(), 1);
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const QString binDir = QString::fromLocal8Bit(bin) + u'/';
    // The engine's data files: the stop lists, the language list and the stemming rules beside them.
    for (const QString& name : QDir(binDir).entryList({"*.txt"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(binDir + name, folder_ + name)) << name.toStdString();
    common::WriteFileBytes(FsPath(folder_ + "Twinex.ini"), "[PathOption]\r\nVornexPath=" + std::string(bin) + "\r\n");
  }

  std::unique_ptr<TProjectForm> StartActive() {
    auto form = Start();
    form->Pages().tsTools->txtAttTranslator->setText("Ann");
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
  }

  static int RowOf(const TfrmTwinex& form, const char* term) {
    const QAbstractItemModel* model = form.Pages().tsAligner->lstSrceCulla->model();
    for (int r = 0; r < model->rowCount(); ++r)
      if (LowerSimple(model->index(r, 0).data().toString()) == QString::fromUtf8(term)) return r;
    return -1;
  }

  // Accept of the row's pair, as the user does it: a click on the row, then Enter in the list.
  static void Accept(TfrmTwinex& form, const char* term) {
    const int row = RowOf(form, term);
    ASSERT_GE(row, 0) << term;
    QTreeView* list = form.Pages().tsAligner->lstSrceCulla;
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::keyClick(list, Qt::Key_Return);
  }

  // What the window shows besides the working state of Describe: the target list of the selected source row,
  // the context pane and the selection boxes.
  static std::string Shows(const TfrmTwinex& form) {
    QStringList d;
    const QAbstractItemModel* targets = form.Pages().tsAligner->lstTrgtCulla->model();
    for (int r = 0; r < targets->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < targets->columnCount(); ++c) cells << targets->index(r, c).data().toString();
      d << "target row: " + cells.join('|');
    }
    d << "selected: " + QString::number(form.Pages().tsAligner->SelectedSourceRow())
      << "source box: " + form.Pages().tsAligner->txtSrce->currentText()
      << "target box: " + form.Pages().tsAligner->txtTrgt->text()
      << "context: " + form.Pages().tsAligner->stContext->toPlainText();
    return d.join(u'\n').toStdString();
  }

  // Describe without what a project file does not keep: the lengths (Extract takes the texts' lengths, a load
  // one more) and the positions of candidates removed from the list (written without them).
  static std::string Kept(const TfrmTwinex& form) {
    QStringList lines = QString::fromStdString(Describe(form)).split(u'\n');
    lines.removeIf([](const QString& l) { return l.startsWith("lengths: "); });
    static const QRegularExpression removed(QStringLiteral("^(candidate: .*) 0 \\[[0-9,]*\\] "));
    for (QString& l : lines) l.replace(removed, QStringLiteral("\\1 0 [] "));
    return lines.join(u'\n').toStdString();
  }

  static QStringList EntryRows(const TfrmTwinex& form) {
    QStringList rows;
    const QAbstractItemModel* model = form.Pages().tsScanFiche->lstAllFiche->model();
    for (int r = 0; r < model->rowCount(); ++r) rows << LowerSimple(model->index(r, 0).data().toString());
    return rows;
  }
};

}  // namespace twinlex::testing
