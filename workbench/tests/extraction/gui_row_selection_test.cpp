// Choosing a row of the candidate lists through the window (offscreen): whatever moves the current row (a
// click, a drag, the arrow and page keys, Home, End, type-ahead) shows that row everywhere the page shows the
// selection, once, and Accept stores the pair shown; a source row without targets leaves no target behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "workbench/core/base/text_case.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/gui/context/context_controller.h"
#include "workbench/gui/extraction/extraction_controller.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/extraction_page_fake.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex {
namespace {

using testing::AddCandidate;
using testing::SetAlignedPair;

// The rows of the source list, in candidate order; "printer" stands twice in a line whose translation holds no
// target candidate, so it has no targets.
const char* const kSourceTerms[] = {"backup", "record", "data base", "printer", "data base system", "server"};
constexpr int kDataBaseRow = 2;
constexpr int kPrinterRow = 3;

// What the page shows of the selected pair.
struct TShown {
  QString position;  // lblSrceCulla
  QString sourceBox, targetBox, targetLabel;
  std::vector<int> targetRows;
  QString pane;
  friend bool operator==(const TShown&, const TShown&) = default;
};

std::ostream& operator<<(std::ostream& out, const TShown& s) {
  out << s.position.toStdString() << " | " << s.sourceBox.toStdString() << " -> " << s.targetBox.toStdString() << " | "
      << s.targetLabel.toStdString() << " | targets";
  for (int row : s.targetRows) out << ' ' << row;
  return out << " | pane " << s.pane.size() << " chars";
}

class RowSelectionTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    form_ = NewForm();
    ASSERT_TRUE(form_->FormCreate());
    ui_ = &form_->Pages();
    page_ = ui_->tsAligner;
    QObject::connect(&form_->Extraction(), &TExtractionController::sourceRowClicked, [this] { ++sourceRuns_; });
    Populate();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The accepted row stays in the list, so that every case finds the rows where they were.
    ui_->tsTools->chkDeleteAdd->setChecked(false);
    ui_->tsTools->chkGotoFirst->setChecked(false);
  }

  // Seven aligned lines a side and the candidates of the table above, shown as an extraction shows them.
  void Populate() {
    TWorkspace& ws = form_->Workspace();
    SetAlignedPair(ws,
                   {"The data base stores every record.", "A backup of the data base runs at night.",
                    "The server sends each record to the backup.", "Restart the server after the backup.",
                    "The data base system was restored from the backup.", "Every record has a key.",
                    "The printer jams on thick paper; the printer stops."},
                   {QString::fromUtf8("La base de données conserve chaque enregistrement."),
                    QString::fromUtf8("Une sauvegarde de la base de données a lieu la nuit."),
                    QString::fromUtf8("Le serveur envoie chaque enregistrement à la sauvegarde."),
                    QString::fromUtf8("Redémarrez le serveur après la sauvegarde."),
                    QString::fromUtf8("Le système de base de données a été restauré depuis la sauvegarde."),
                    QString::fromUtf8("Chaque enregistrement a une clé."),
                    QString::fromUtf8("L'imprimante se bloque sur le papier épais.")});
    for (const char* term : kSourceTerms) AddCandidate(ws.candidates.FSourceCandidates, ws.documents.SourceText, term);
    for (const char* term : {"sauvegarde", "enregistrement", "base de données", "serveur"})
      AddCandidate(ws.candidates.FTargetCandidates, ws.documents.TargetText, QString::fromUtf8(term));
    ui_->tsDocuments->ShowText(TSide::Source, ws.documents.SourceText);
    ui_->tsDocuments->ShowText(TSide::Target, ws.documents.TargetText);
    std::vector<int> rows;
    for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i) rows.push_back(i);
    page_->lstSrceCullaModel->SetRows(rows);
    ws.project.FProjectOpen = true;
    ui_->pcTwinexMain->setTabEnabled(1, true);
    form_->ShowPage(page_);
  }

  // The row selected as the program selects it (Next, Find, Accept): the reference for what the user's keys do.
  void SelectSourceRow(int row) {
    page_->lstSrceCulla->setCurrentIndex(page_->lstSrceCullaModel->index(row, 0));
    form_->Extraction().lstSrceCullaClick();
  }
  void SelectTargetRow(int row) {
    page_->lstTrgtCulla->setCurrentIndex(page_->lstTrgtCullaModel->index(row, 0));
    form_->Extraction().lstTrgtCullaClick();
  }
  QPoint RowCentre(QTreeView* list, int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
  TShown Shown() const {
    return {page_->lblSrceCulla->text(), page_->txtSrce->currentText(),    page_->txtTrgt->text(),
            page_->Label8->text(),       page_->lstTrgtCullaModel->Rows(), form_->Context().ContextPane().Text()};
  }
  // Enter on the list, as the user accepts; the entry it stored, or none.
  std::unique_ptr<TTermRecord> AcceptWithEnter(QTreeView* list) {
    TSQLTerm& termBase = form_->Workspace().project.EnsureTermBase();
    const int id = termBase.NextId();
    const int before = termBase.EntryCount();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    if (termBase.EntryCount() == before) return nullptr;
    return termBase.SelectTerm(id);
  }

  std::unique_ptr<TfrmTwinex> form_;
  TWindowUi* ui_ = nullptr;
  TExtractionPage* page_ = nullptr;
  int sourceRuns_ = 0;
};

TEST_F(RowSelectionTest, ARowWithoutTargetsLeavesNoTargetToAccept) {
  QTreeView* list = page_->lstSrceCulla;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, kDataBaseRow));
  ASSERT_GT(page_->lstTrgtCullaModel->rowCount(), 0);
  ASSERT_FALSE(page_->txtTrgt->text().isEmpty());

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, kPrinterRow));
  EXPECT_EQ(page_->SelectedSourceRow(), kPrinterRow);
  EXPECT_EQ(LowerSimple(page_->txtSrce->currentText()), "printer");
  EXPECT_EQ(page_->lstTrgtCullaModel->rowCount(), 0);
  EXPECT_EQ(page_->txtTrgt->text(), QString());
  EXPECT_FALSE(page_->btnAccepter->isEnabled());

  // Enter finds Accept disabled: nothing is stored.
  EXPECT_EQ(AcceptWithEnter(list), nullptr);
  EXPECT_TRUE(services_.newEntry->shown.empty());

  // Accept run all the same takes the empty target: the boxes are emptied, the dialog offers no target, and the
  // empty target stops it without any other change.
  TWorkspace& ws = form_->Workspace();
  ui_->tsTools->chkAskAttrib->setChecked(true);
  ws.project.FProjectSaved = true;
  form_->Context().btnAccepterClick();
  ASSERT_EQ(services_.newEntry->shown.size(), 1u);
  EXPECT_EQ(LowerSimple(services_.newEntry->shown[0].SrceTerm), "printer");
  EXPECT_EQ(services_.newEntry->shown[0].TrgtTerm, QString());
  EXPECT_TRUE(services_.newEntry->shown[0].TargetItems.isEmpty());
  EXPECT_EQ(ws.project.EnsureTermBase().EntryCount(), 0);
  EXPECT_TRUE(ws.project.FProjectSaved);
  EXPECT_EQ(page_->txtSrce->currentText(), QString());
  EXPECT_EQ(page_->txtTrgt->text(), QString());
  EXPECT_EQ(page_->SelectedSourceRow(), kPrinterRow);
  EXPECT_EQ(page_->SourceRowCount(), 6);
}

// A key of either list that moves its current row (Up and Down are the source list's Next and Previous
// commands, the others the view's own keys) shows the new row as a click shows it, runs the source row's
// selection once, and Enter accepts the pair shown.
struct TKeyCase {
  const char* name;
  int start;     // the row selected before the key; -1: the last row
  Qt::Key key;   // Qt::Key_unknown: type-ahead of the first letter of the last row's term
  int expected;  // -1: the last row; for type-ahead the first row after start whose term has that letter first
};

const TKeyCase kKeyCases[] = {
    {"Down", 1, Qt::Key_Down, 2},          {"Up", 2, Qt::Key_Up, 1},      {"PageDown", 0, Qt::Key_PageDown, -1},
    {"PageUp", -1, Qt::Key_PageUp, 0},     {"Home", -1, Qt::Key_Home, 0}, {"End", 0, Qt::Key_End, -1},
    {"type-ahead", 0, Qt::Key_unknown, 0},
};

// The rows a case goes from and to, in a list of count rows whose terms termOf gives.
std::pair<int, int> CaseRows(const TKeyCase& c, int count, const std::function<QString(int)>& termOf) {
  const int last = count - 1;
  const int start = c.start < 0 ? last : c.start;
  int expected = c.expected < 0 ? last : c.expected;
  if (c.key == Qt::Key_unknown) {
    const QChar letter = termOf(last).at(0).toLower();
    for (expected = start + 1; termOf(expected).at(0).toLower() != letter;) ++expected;
  }
  return {start, expected};
}

void PressKey(QTreeView* list, const TKeyCase& c, const QString& lastTerm) {
  list->setFocus();
  if (c.key != Qt::Key_unknown)
    QTest::keyClick(list, c.key);
  else
    QTest::keyClick(list, lastTerm.at(0).toLower().toLatin1());
}

TEST_F(RowSelectionTest, EveryKeyThatMovesTheSourceRowSelectsItAsAClickDoes) {
  QTreeView* list = page_->lstSrceCulla;
  const int count = page_->SourceRowCount();
  auto termOf = [&](int row) { return page_->lstSrceCullaModel->Caption(row); };
  for (const TKeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const auto [start, expected] = CaseRows(c, count, termOf);
    SelectSourceRow(expected);
    const TShown reference = Shown();
    ASSERT_FALSE(reference.targetBox.isEmpty());

    SelectSourceRow(start);
    ASSERT_NE(Shown(), reference);
    const int runs = sourceRuns_;
    PressKey(list, c, termOf(count - 1));
    ASSERT_EQ(page_->SelectedSourceRow(), expected);
    EXPECT_EQ(sourceRuns_ - runs, 1);
    EXPECT_EQ(Shown(), reference);

    const std::unique_ptr<TTermRecord> entry = AcceptWithEnter(list);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(LowerSimple(entry->SrceTerm), termOf(expected));
    EXPECT_EQ(entry->TrgtTerm, reference.targetBox);
  }
}

TEST_F(RowSelectionTest, EveryKeyThatMovesTheTargetRowShowsItsContexts) {
  QTreeView* list = page_->lstTrgtCulla;
  form_->Workspace().candidates.FMinMatch = 1;  // every target that shares a unit with data base
  SelectSourceRow(kDataBaseRow);
  const int count = page_->lstTrgtCullaModel->rowCount();
  ASSERT_GE(count, 3);  // so that the keys have somewhere to go
  const QString sourceTerm = page_->lstSrceCullaModel->Caption(kDataBaseRow);
  auto termOf = [&](int row) {
    return form_->Workspace().candidates.FPairs.TargetTerm(page_->lstTrgtCullaModel->PairAt(row));
  };
  for (const TKeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const auto [start, expected] = CaseRows(c, count, termOf);
    SelectSourceRow(kDataBaseRow);
    SelectTargetRow(expected);
    const TShown reference = Shown();

    SelectSourceRow(kDataBaseRow);
    SelectTargetRow(start);
    ASSERT_NE(Shown(), reference);
    const int runs = sourceRuns_;
    PressKey(list, c, termOf(count - 1));
    ASSERT_EQ(list->currentIndex().row(), expected);
    EXPECT_EQ(sourceRuns_, runs);  // the source row stays as it is
    EXPECT_EQ(Shown(), reference);
    EXPECT_EQ(LowerSimple(page_->txtTrgt->text()), LowerSimple(termOf(expected)));

    const std::unique_ptr<TTermRecord> entry = AcceptWithEnter(list);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(LowerSimple(entry->SrceTerm), sourceTerm);
    EXPECT_EQ(entry->TrgtTerm, reference.targetBox);
  }
}

// The mouse chooses a row once per click, whether the click moves the row or not, and a drag with the button
// down chooses the row where it ends.
TEST_F(RowSelectionTest, TheMouseChoosesARowOncePerClickOrDrag) {
  QTreeView* list = page_->lstSrceCulla;
  QWidget* viewport = list->viewport();
  struct Case {
    const char* name;
    int start, press, release;
  };
  for (const Case& c :
       {Case{"click on another row", 0, 1, 1}, Case{"click on the current row", 1, 1, 1}, Case{"drag", 0, 2, 5}}) {
    SCOPED_TRACE(c.name);
    SelectSourceRow(c.release);
    const TShown reference = Shown();
    SelectSourceRow(c.start);
    const int runs = sourceRuns_;
    QTest::mousePress(viewport, Qt::LeftButton, {}, RowCentre(list, c.press));
    const QPoint end = RowCentre(list, c.release);
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    ASSERT_EQ(page_->SelectedSourceRow(), c.release);
    EXPECT_EQ(sourceRuns_ - runs, 1);
    EXPECT_EQ(Shown(), reference);
  }
}

}  // namespace
}  // namespace twinlex
