// The record card of the TermBase page in the window (offscreen): the entry list and its rebuild, search,
// Previous/Next, Delete, Show in context, hover colours and hints, and the in-place editors storing new
// versions with a history stamp (fixed date).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "workbench/core/settings/localize.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/gui/settings/page_tools.h"
#include "workbench/gui/termbase/frmNewEntry.h"
#include "workbench/gui/termbase/record_card_view.h"
#include "workbench/tests/project/gui_project_fixture.h"

namespace twinlex {
namespace {

using testing::Entry;
using testing::ProjectWindowTest;
using testing::StoredRows;
using testing::TProjectForm;
using F = TCardField;

class RecordCardTest : public ProjectWindowTest {
 protected:
  std::unique_ptr<TProjectForm> StartWith(const std::vector<TTermRecord>& records) {
    auto form = Start();
    for (const TTermRecord& r : records) form->Workspace().project.EnsureTermBase().InsertTerm(r);
    form->Workspace().project.FTermListStale = true;
    form->Pages().tsTools->txtAttTranslator->setText("Ann");
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ShowPage(form->Pages().tsScanFiche);
    return form;
  }
  static QStringList Rows(const TfrmTwinex& form) {
    QStringList rows;
    const QAbstractItemModel* model = form.Pages().tsScanFiche->lstAllFiche->model();
    for (int r = 0; r < model->rowCount(); ++r) rows << model->index(r, 0).data().toString();
    return rows;
  }
  static int Selected(const TfrmTwinex& form) { return form.Pages().tsScanFiche->lstAllFiche->currentIndex().row(); }
  static QString Shown(const TfrmTwinex& form, F field) { return form.TermBase().CardView().ValueLabel(field)->text(); }
  static QLabel* Caption(const TfrmTwinex& form, F field) { return form.TermBase().CardView().CaptionLabel(field); }
  // The current entry with that source term, read from the term base.
  static std::unique_ptr<TTermRecord> Current(TfrmTwinex& form, const QString& source) {
    for (const TTermLine& line : form.Workspace().project.FTermBase->ListTerms())
      if (line.Term == source) return form.Workspace().project.FTermBase->SelectTerm(line.Id.Id);
    return nullptr;
  }
  static void MouseMove(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  static QColor Colour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
  // What a hint shows.
  static QString HintText(const QWidget* w) { return QTextDocumentFragment::fromHtml(w->toolTip()).toPlainText(); }
  QString Entries(const TfrmTwinex& form, int position, int count) const {
    return Message(form, msgEntryPosition, {QString::number(position), QString::number(count)});
  }

  static TTermRecord Apple() {
    TTermRecord r = Entry("Apple", "pomme");
    r.Subject = "Fruit";
    r.SrceCtx = " * The APPLE pie.";
    r.SrcePath = "a.doc";
    r.His = "Ann 2009/04/30";
    return r;
  }
};

TEST_F(RecordCardTest, TheListIsBuiltWhenStaleAndTheCardShowsTheSelectedEntry) {
  auto form = StartWith({Entry("banana", "banane"), Entry("Cherry", "cerise"), Apple()});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  EXPECT_EQ(Rows(*form), (QStringList{"Apple", "banana", "Cherry"}));
  EXPECT_EQ(Selected(*form), 0);
  EXPECT_TRUE(page.lstAllFiche->hasFocus());
  EXPECT_FALSE(form->Workspace().project.FTermListStale);
  EXPECT_EQ(page.lblEntries->text(), Entries(*form, 1, 3));
  const std::pair<F, const char*> shown[] = {
      {F::SrceTerm, "Apple"},     {F::TrgtTerm, "pomme"}, {F::Subject, "Fruit"},
      {F::Domain, "*****"},       {F::SrceSyn, "*****"},  {F::SrceCtx, " * The APPLE pie."},
      {F::TrgtCtx, "*****"},      {F::SrcePath, "a.doc"}, {F::TrgtPath, "N/A"},
      {F::His, "Ann 2009/04/30"},
  };
  for (const auto& [field, text] : shown) EXPECT_EQ(Shown(*form, field), text) << CardFieldInfo(field).ValueLabel;
  EXPECT_EQ(page.lblSource->text(), "Apple");
  EXPECT_FALSE(page.btnPrev->isEnabled());
  EXPECT_TRUE(page.btnNext->isEnabled());
  EXPECT_FALSE(page.btnLookInContext->isEnabled());  // no document text

  // Prefix search.
  const std::pair<const char*, int> searches[] = {{"b", 1}, {"z", 2}, {"", 0}, {"CH", 2}, {"ba", 1}};
  for (const auto& [text, row] : searches) {
    page.txtGoTo->setText(QString::fromUtf8(text));
    EXPECT_EQ(Selected(*form), row) << text;
    EXPECT_EQ(Shown(*form, F::SrceTerm), Rows(*form)[row]) << text;
  }
  EXPECT_EQ(page.lblEntries->text(), Entries(*form, 2, 3));

  // Previous and Next.
  QTest::mouseClick(page.btnNext, Qt::LeftButton);
  EXPECT_EQ(Shown(*form, F::SrceTerm), "Cherry");
  EXPECT_FALSE(page.btnNext->isEnabled());
  EXPECT_TRUE(page.lstAllFiche->hasFocus());
  QTest::mouseClick(page.btnPrev, Qt::LeftButton);
  QTest::mouseClick(page.btnPrev, Qt::LeftButton);
  EXPECT_EQ(Shown(*form, F::SrceTerm), "Apple");
  EXPECT_FALSE(page.btnPrev->isEnabled());

  // A click on a row shows it.
  const QRect third = page.lstAllFiche->visualRect(page.lstAllFiche->model()->index(2, 0));
  QTest::mouseClick(page.lstAllFiche->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(Shown(*form, F::SrceTerm), "Cherry");
  EXPECT_EQ(page.lblEntries->text(), Entries(*form, 3, 3));

  // Without the stale flag the list is not read again; leaving the page remembers the row.
  form->Workspace().project.FTermBase->InsertTerm(Entry("Date", "datte"));
  form->ShowPage(form->Pages().tsDocuments);
  EXPECT_EQ(form->Workspace().project.FRecordIndex, 2);
  form->ShowPage(form->Pages().tsScanFiche);
  EXPECT_EQ(Rows(*form), (QStringList{"Apple", "banana", "Cherry"}));
  EXPECT_EQ(Selected(*form), 2);

  // Stale, over a shorter list: the remembered row is beyond the end, the last row is selected.
  for (const char* gone : {"Apple", "banana", "Cherry"})
    form->Workspace().project.FTermBase->DeleteTerm(Current(*form, gone)->Id);
  form->Workspace().project.FTermListStale = true;
  form->Workspace().project.FRecordIndex = 2;
  form->TermBase().tsScanFicheShow();
  EXPECT_EQ(Rows(*form), QStringList{"Date"});
  EXPECT_EQ(Shown(*form, F::SrceTerm), "Date");
  EXPECT_FALSE(page.btnPrev->isEnabled() || page.btnNext->isEnabled());
}

// A click on the last row, cut by the list's bottom edge: the list, the position label and the card show that
// one entry, and Next goes on from it.
TEST_F(RecordCardTest, AClickOnAPartlyVisibleLastRowShowsThatEntryEverywhere) {
  std::vector<TTermRecord> records;
  for (int i = 0; i < 200; ++i) records.push_back(Entry(QStringLiteral("matching %1").arg(i, 3, 10, QChar(u'0')), "x"));
  auto form = StartWith(records);
  TTermBasePage& page = *form->Pages().tsScanFiche;
  QListView& list = *page.lstAllFiche;
  const QAbstractItemModel& model = *list.model();
  // The row that the viewport's bottom edge cuts; the list grows by half a row when the rows fit exactly.
  auto cutRow = [&] {
    const int bottom = list.viewport()->height();
    for (int r = 0; r < model.rowCount(); ++r) {
      const QRect rect = list.visualRect(model.index(r, 0));
      if (rect.top() < bottom && rect.bottom() >= bottom) return r;
    }
    return -1;
  };
  if (cutRow() < 0) {
    list.setMinimumHeight(list.height() + list.visualRect(model.index(0, 0)).height() / 2);
    QApplication::processEvents();
  }
  const int row = cutRow();
  ASSERT_GT(row, 0);
  const QRect rect = list.visualRect(model.index(row, 0));
  const QPoint inside(rect.center().x(), (rect.top() + list.viewport()->height()) / 2);  // in its visible part
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, inside);

  auto expectShown = [&](int r) {
    EXPECT_EQ(list.currentIndex().row(), r);
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), r);
    EXPECT_EQ(page.lblEntries->text(), Entries(*form, r + 1, 200));
    EXPECT_EQ(Shown(*form, F::SrceTerm), Rows(*form)[r]);
  };
  {
    SCOPED_TRACE("clicked");
    expectShown(row);
  }
  QTest::mouseClick(page.btnNext, Qt::LeftButton);
  {
    SCOPED_TRACE("Next");
    expectShown(row + 1);
  }
  QTest::keyClick(&list, Qt::Key_Down);
  {
    SCOPED_TRACE("Down");
    expectShown(row + 2);
  }
}

// The card is laid out in the order of its places: the source term above the scroll box, then the target term,
// half rows two to a line (the first on the left), full rows and the contexts each on lines of their own; an
// editor stands in the cell of its value label (the target term's under it). The new-entry dialog's tab key follows the
// places of its fields.
TEST_F(RecordCardTest, TheCardAndTheDialogFollowThePlacesOfTheirFields) {
  auto form = StartWith({Apple()});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  auto* grid = qobject_cast<QGridLayout*>(page.ScrollBox1->widget()->layout());
  ASSERT_NE(grid, nullptr);
  const TRecordCardView& card = form->TermBase().CardView();
  struct Cell {
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  };
  auto cellOf = [&](QWidget* w) {
    Cell c;
    const int index = grid->indexOf(w);
    if (index >= 0) grid->getItemPosition(index, &c.row, &c.column, &c.rowSpan, &c.columnSpan);
    return c;
  };
  int lastRow = -1;
  bool leftTaken = false;  // the last half row stands alone on the left of its line
  for (const F field : kCardFields) {
    const TCardFieldInfo& info = CardFieldInfo(field);
    SCOPED_TRACE(info.ValueLabel);
    const Cell value = cellOf(card.ValueLabel(field));
    if (info.Row == TCardRow::SourceTerm) {
      EXPECT_EQ(value.row, -1);  // not in the scroll box
      continue;
    }
    if (info.Row == TCardRow::Half && leftTaken) {
      EXPECT_EQ(value.row, lastRow);
      EXPECT_EQ(value.column, 4);
      leftTaken = false;
    } else {
      EXPECT_GT(value.row, lastRow);
      EXPECT_EQ(value.column, info.Row == TCardRow::Half || info.Row == TCardRow::Full ? 1 : 0);
      leftTaken = info.Row == TCardRow::Half;
    }
    lastRow = value.row;
    if (card.Editor(field) != nullptr) {
      // The target term's editor has the line under its label; the others stand in its cell.
      const Cell editor = cellOf(card.Editor(field));
      EXPECT_EQ(editor.row, info.Row == TCardRow::TargetTerm ? value.row + 1 : value.row);
      EXPECT_EQ(editor.column, value.column);
      lastRow = editor.row;
    }
  }

  TfrmNewEntry& dialog = services_.newEntry->Dialog();
  QList<QWidget*> boxes;
  for (const F field : kNewEntryFields) {
    const TNewEntryPlace& place = CardFieldInfo(field).NewEntry;
    QWidget* box = place.List != nullptr ? dialog.findChild<QWidget*>(QLatin1String(place.List)) : dialog.Box(field);
    ASSERT_NE(box, nullptr) << CardFieldInfo(field).ValueLabel;
    boxes << box;
  }
  QList<QWidget*> chain;  // the boxes in the order the tab key reaches them from the first
  QWidget* w = boxes.front();
  for (int step = 0; step < 500 && chain.size() < boxes.size(); ++step, w = w->nextInFocusChain())
    if (boxes.contains(w) && !chain.contains(w)) chain << w;
  EXPECT_EQ(chain, boxes);
}

// A value wider than the card (a long document path, a name without a blank) wraps, anywhere when it must: the
// card keeps its width, so the contexts still wrap at it.
TEST_F(RecordCardTest, EveryValueWrapsAtTheCardsWidth) {
  TTermRecord entry = Apple();
  entry.SrcePath = QStringLiteral("/home/translator/projects/") + QString(84, u'p');  // 110 characters
  entry.User = QString(70, u'n');
  auto form = StartWith({entry});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  QApplication::processEvents();
  const QWidget* viewport = page.ScrollBox1->viewport();
  // A context a little wider than the card: two lines at its width.
  QString context = QStringLiteral(" *");
  while (page.lblSource->fontMetrics().horizontalAdvance(context) < viewport->width() * 5 / 4)
    context += QStringLiteral(" word");
  std::unique_ptr<TTermRecord> stored = Current(*form, "Apple");
  ASSERT_NE(stored, nullptr);
  stored->SrceCtx = context;
  form->Workspace().project.FTermBase->UpdateTerm(*stored);
  form->Workspace().project.FTermListStale = true;
  form->TermBase().tsScanFicheShow();
  QApplication::processEvents();
  ASSERT_EQ(Shown(*form, F::SrceCtx), context);
  ASSERT_EQ(Shown(*form, F::SrcePath), entry.SrcePath);
  ASSERT_EQ(Shown(*form, F::User), entry.User);

  EXPECT_FALSE(page.ScrollBox1->horizontalScrollBar()->isVisible());
  for (const F field : kCardFields) {
    const QLabel* label = form->TermBase().CardView().ValueLabel(field);
    const QWidget* room = field == F::SrceTerm ? static_cast<const QWidget*>(page.fraFiche) : viewport;
    EXPECT_LE(label->mapTo(room, QPoint(label->width(), 0)).x(), room->width()) << label->objectName().toStdString();
  }
  const int line = page.lblSource->fontMetrics().lineSpacing();
  for (F field : {F::SrceCtx, F::SrcePath, F::User})
    EXPECT_GT(form->TermBase().CardView().ValueLabel(field)->height(), line * 3 / 2) << CardFieldInfo(field).ValueLabel;
}

TEST_F(RecordCardTest, AnEmptyTermBaseHidesTheCardUntilAnEntryExists) {
  auto form = StartWith({});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  for (QWidget* w : {static_cast<QWidget*>(page.ScrollBox1), static_cast<QWidget*>(page.lblSource),
                     static_cast<QWidget*>(page.btnPrev), static_cast<QWidget*>(page.btnNext),
                     static_cast<QWidget*>(page.btnSuppriFiche), static_cast<QWidget*>(page.btnLookInContext)})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(page.lstAllFiche->isEnabled());
  EXPECT_FALSE(page.txtGoTo->isEnabled());
  EXPECT_EQ(page.lblEntries->text(), Entries(*form, 0, 0));
  EXPECT_TRUE(form->Workspace().project.FTermListStale);

  form->Workspace().project.EnsureTermBase().InsertTerm(Entry("first", "premier"));
  form->TermBase().tsScanFicheShow();
  EXPECT_FALSE(page.ScrollBox1->isHidden());
  EXPECT_TRUE(page.lstAllFiche->isEnabled());
  EXPECT_EQ(Shown(*form, F::SrceTerm), "first");
  EXPECT_EQ(page.lblEntries->text(), Entries(*form, 1, 1));
}

TEST_F(RecordCardTest, DeleteAsksThenShowsTheEntryThatFollowed) {
  auto form = StartWith({Apple(), Entry("banana", "banane"), Entry("Cherry", "cerise")});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  form->Workspace().project.FProjectSaved = true;
  page.txtGoTo->setText("b");
  services_.boxes->answers = {TModalResult::No};
  QTest::mouseClick(page.btnSuppriFiche, Qt::LeftButton);
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Confirmation);
  EXPECT_EQ(services_.boxes->shown[0].buttons, TMsgButtons::YesNo);
  EXPECT_EQ(services_.boxes->shown[0].text, Message(*form, msgDeleteEntry));
  EXPECT_EQ(Rows(*form).size(), 3);
  EXPECT_TRUE(form->Workspace().project.FProjectSaved);

  struct Step {
    const char* select;
    QStringList rows;
    const char* shown;  // nullptr: the card is hidden
  };
  const Step steps[] = {
      {"b", {"Apple", "Cherry"}, "Cherry"},  // in the middle: the entry that followed
      {"c", {"Apple"}, "Apple"},             // the last: the new last
      {"a", {}, nullptr},                    // the only one
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.select);
    page.txtGoTo->setText(QString::fromUtf8(s.select));
    services_.boxes->answers = {TModalResult::Yes};
    QTest::mouseClick(page.btnSuppriFiche, Qt::LeftButton);
    EXPECT_FALSE(form->Workspace().project.FProjectSaved);
    if (s.shown != nullptr) {
      EXPECT_EQ(Rows(*form), s.rows);
      EXPECT_EQ(Shown(*form, F::SrceTerm), s.shown);
      EXPECT_TRUE(page.txtGoTo->text().isEmpty());
    } else {
      EXPECT_TRUE(page.ScrollBox1->isHidden());
      EXPECT_TRUE(page.btnSuppriFiche->isHidden());
      EXPECT_FALSE(page.lstAllFiche->isEnabled());
    }
    form->Workspace().project.FProjectSaved = true;
  }
  EXPECT_EQ(form->Workspace().project.FTermBase->EntryCount(), 0);
}

TEST_F(RecordCardTest, ShowInContextSelectsBothTermsInTheDocuments) {
  auto form = Start();
  const QString source = "First line.\r\nDie Stra\u00DFe TERM hier.\r\n";
  const QString target = "Une ligne.\r\nLe Terme est ici.\r\n";
  ShowTexts(*form, source, target);
  form->Workspace().project.EnsureTermBase().InsertTerm(Entry("term", "terme"));
  form->Workspace().project.FTermBase->InsertTerm(Entry("absent", "manque"));
  form->Workspace().project.FTermListStale = true;
  form->ShowPage(form->Pages().tsScanFiche);
  TTermBasePage& page = *form->Pages().tsScanFiche;
  TDocumentsPage& docs = *form->Pages().tsDocuments;
  EXPECT_TRUE(page.btnLookInContext->isEnabled());

  // Terms that occur in neither document leave the views as they are.
  EXPECT_EQ(Shown(*form, F::SrceTerm), "absent");
  docs.SelectRange(TSide::Source, 3, 2);
  docs.SelectRange(TSide::Target, 1, 1);
  QTest::mouseClick(page.btnLookInContext, Qt::LeftButton);
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsDocuments);
  EXPECT_EQ(docs.Selection(TSide::Source), std::make_pair(3, 2));
  EXPECT_EQ(docs.Selection(TSide::Target), std::make_pair(1, 1));

  form->ShowPage(form->Pages().tsScanFiche);
  page.txtGoTo->setText("t");
  EXPECT_EQ(Shown(*form, F::SrceTerm), "term");
  QTest::mouseClick(page.btnLookInContext, Qt::LeftButton);
  // Positions in canonical text: a letter-case mapping that keeps lengths finds "TERM" after "Straße".
  EXPECT_EQ(docs.Selection(TSide::Source), std::make_pair(static_cast<int>(source.indexOf("TERM")), 4));
  EXPECT_EQ(docs.Selection(TSide::Target), std::make_pair(static_cast<int>(target.indexOf("Terme")), 5));
}

TEST_F(RecordCardTest, HoverLightsARowAndHintsItsValueAsPlainText) {
  TTermRecord r = Entry("<b>source</b>", "target");
  r.Subject = "<img src=x>subject";
  auto form = StartWith({r});
  QLabel* value = form->TermBase().CardView().ValueLabel(F::Subject);
  QLabel* caption = Caption(*form, F::Subject);
  EXPECT_EQ(value->textFormat(), Qt::PlainText);
  EXPECT_EQ(form->Pages().tsScanFiche->lblSource->textFormat(), Qt::PlainText);
  const QColor green(0, 0x80, 0), black(0, 0, 0);

  MouseMove(caption);
  EXPECT_EQ(Colour(caption), green);
  EXPECT_EQ(Colour(value), green);
  EXPECT_EQ(HintText(caption), "<img src=x>subject");
  EXPECT_EQ(HintText(value), "<img src=x>subject");

  MouseMove(form->Pages().tsScanFiche->ScrollBox1->widget());
  EXPECT_EQ(Colour(caption), black);
  EXPECT_EQ(Colour(value), black);

  MouseMove(form->TermBase().CardView().ValueLabel(F::TrgtTerm));
  EXPECT_EQ(Colour(form->TermBase().CardView().ValueLabel(F::TrgtTerm)), QColor(0, 0, 0xFF));
  EXPECT_EQ(HintText(form->TermBase().CardView().ValueLabel(F::TrgtTerm)), "target");
  MouseMove(form->Pages().tsScanFiche->lblSource);
  EXPECT_EQ(Colour(form->Pages().tsScanFiche->lblSource), QColor(0xFF, 0, 0));
  EXPECT_EQ(Colour(form->TermBase().CardView().ValueLabel(F::TrgtTerm)), QColor(0, 0, 0x80));  // back to rest
  MouseMove(form->TermBase().CardView().ValueLabel(F::His));  // the history row does not light up
  EXPECT_EQ(Colour(form->TermBase().CardView().ValueLabel(F::His)), black);
  EXPECT_EQ(Colour(form->Pages().tsScanFiche->lblSource), QColor(0x80, 0, 0));

  // The document labels of the Documents page hint their own text, whole.
  QLabel* documentLabel = form->Pages().tsDocuments->lblSrceDoc;
  documentLabel->setText("Source Document - <i>a very long name</i>.docx");
  MouseMove(documentLabel);
  EXPECT_EQ(HintText(documentLabel), "Source Document - <i>a very long name</i>.docx");

  // While a load runs, the background does not put the labels back to rest.
  MouseMove(caption);
  form->Workspace().project.busy.BeginLoading();
  MouseMove(form->Pages().tsScanFiche->lstAllFiche->viewport());
  EXPECT_EQ(Colour(caption), green);
  form->Workspace().project.busy.EndLoading();
  MouseMove(form->Pages().tsScanFiche->lstAllFiche->viewport());
  EXPECT_EQ(Colour(caption), black);
}

TEST_F(RecordCardTest, AnEditStoresANewVersionWithOneHistoryStampPerShowing) {
  QDate today(2009, 5, 1);
  services_.today = [&today] { return today; };
  auto form = StartWith({Apple(), Entry("banana", "banane")});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  form->Workspace().project.FProjectSaved = true;
  QLabel* subject = form->TermBase().CardView().ValueLabel(F::Subject);
  auto* subjectEditor = qobject_cast<QLineEdit*>(form->TermBase().CardView().Editor(F::Subject));
  ASSERT_NE(subjectEditor, nullptr);

  // A click on the value label opens its editor over it, with the label's text.
  QTest::mouseClick(subject, Qt::LeftButton);
  EXPECT_TRUE(subject->isHidden());
  EXPECT_FALSE(subjectEditor->isHidden());
  EXPECT_TRUE(subjectEditor->hasFocus());
  EXPECT_EQ(subjectEditor->text(), "Fruit");
  subjectEditor->clear();
  QTest::keyClicks(subjectEditor, "Pome fruit");
  QTest::keyClick(subjectEditor, Qt::Key_Return);
  EXPECT_TRUE(subjectEditor->isHidden());
  EXPECT_FALSE(subject->isHidden());
  EXPECT_EQ(subject->text(), "Pome fruit");
  std::unique_ptr<TTermRecord> apple = Current(*form, "Apple");
  EXPECT_EQ(apple->Subject, "Pome fruit");
  EXPECT_EQ(apple->His, "Ann 2009/04/30 Ann 2009/05/01");
  EXPECT_EQ(Shown(*form, F::His), apple->His);  // shown again after the first change
  EXPECT_EQ(StoredRows(*form), 3);              // the superseded version is kept
  EXPECT_EQ(form->Pages().tsScanFiche->lstAllFiche->currentIndex().data(TRecordCardModel::TermIdRole).toInt(),
            apple->Id);
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);

  // A click on a caption label opens the same editor. A second change: a new version, no second stamp.
  QTest::mouseClick(Caption(*form, F::Domain), Qt::LeftButton);
  auto* domainEditor = qobject_cast<QLineEdit*>(form->TermBase().CardView().Editor(F::Domain));
  EXPECT_TRUE(domainEditor->text().isEmpty());  // the label showed "*****"
  domainEditor->setText("Food\nand drink");     // pasted with a line break
  QTest::keyClick(domainEditor, Qt::Key_Enter);
  apple = Current(*form, "Apple");
  EXPECT_EQ(apple->Domain, "Food and drink");
  EXPECT_EQ(apple->His, "Ann 2009/04/30 Ann 2009/05/01");
  EXPECT_EQ(StoredRows(*form), 4);

  // Esc, or leaving the editor, drops the change.
  QTest::mouseClick(form->TermBase().CardView().ValueLabel(F::Note), Qt::LeftButton);
  QTest::keyClicks(form->TermBase().CardView().Editor(F::Note), "dropped");
  QTest::keyClick(form->TermBase().CardView().Editor(F::Note), Qt::Key_Escape);
  EXPECT_TRUE(form->TermBase().CardView().Editor(F::Note)->isHidden());
  QTest::mouseClick(form->TermBase().CardView().ValueLabel(F::Client), Qt::LeftButton);
  QTest::keyClicks(form->TermBase().CardView().Editor(F::Client), "dropped too");
  page.txtGoTo->setFocus();
  EXPECT_TRUE(form->TermBase().CardView().Editor(F::Client)->isHidden());
  EXPECT_FALSE(form->TermBase().CardView().ValueLabel(F::Client)->isHidden());
  EXPECT_EQ(Shown(*form, F::Note), "*****");
  EXPECT_EQ(Shown(*form, F::Client), "*****");
  EXPECT_EQ(StoredRows(*form), 4);

  // Clearing an attribute stores it empty and shows "*****".
  QTest::mouseClick(subject, Qt::LeftButton);
  subjectEditor->setText("   ");
  QTest::keyClick(subjectEditor, Qt::Key_Return);
  EXPECT_EQ(subject->text(), "*****");
  EXPECT_TRUE(Current(*form, "Apple")->Subject.isEmpty());

  // The context memo opens with the entry's term selected (letter case ignored); Enter stores no line break.
  QLabel* context = form->TermBase().CardView().ValueLabel(F::SrceCtx);
  auto* memo = qobject_cast<QPlainTextEdit*>(form->TermBase().CardView().Editor(F::SrceCtx));
  QTest::mouseClick(context, Qt::LeftButton);
  EXPECT_FALSE(memo->isHidden());
  EXPECT_EQ(memo->textCursor().selectedText(), "APPLE");
  memo->moveCursor(QTextCursor::End);
  memo->insertPlainText("\nSecond line.");
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(Current(*form, "Apple")->SrceCtx, " * The APPLE pie. Second line.");
  EXPECT_EQ(context->text(), " * The APPLE pie. Second line.");

  // Another showing on another day: a target-term change appends "; " and the new stamp; the history label
  // shows it only when the entry is shown again.
  today = QDate(2009, 5, 2);
  QTest::mouseClick(page.btnNext, Qt::LeftButton);
  QTest::mouseClick(page.btnPrev, Qt::LeftButton);
  QTest::mouseClick(form->TermBase().CardView().ValueLabel(F::TrgtTerm), Qt::LeftButton);
  auto* targetEditor = qobject_cast<QLineEdit*>(form->TermBase().CardView().Editor(F::TrgtTerm));
  EXPECT_EQ(targetEditor->text(), "pomme");
  targetEditor->setText("pomme rouge");
  QTest::keyClick(targetEditor, Qt::Key_Return);
  EXPECT_EQ(Shown(*form, F::TrgtTerm), "pomme rouge");
  EXPECT_EQ(Current(*form, "Apple")->His, "Ann 2009/04/30 Ann 2009/05/01; Ann 2009/05/02");
  EXPECT_EQ(Shown(*form, F::His), "Ann 2009/04/30 Ann 2009/05/01");
  QTest::mouseClick(page.btnNext, Qt::LeftButton);
  QTest::mouseClick(page.btnPrev, Qt::LeftButton);
  EXPECT_EQ(Shown(*form, F::His), "Ann 2009/04/30 Ann 2009/05/01; Ann 2009/05/02");
}

TEST_F(RecordCardTest, ASourceTermEditMovesTheEntryAndSelectsItThere) {
  auto form = StartWith({Apple(), Entry("banana", "banane"), Entry("Cherry", "cerise")});
  TTermBasePage& page = *form->Pages().tsScanFiche;
  page.txtGoTo->setText("b");
  QTest::mouseClick(page.lblSource, Qt::LeftButton);
  EXPECT_TRUE(page.lblSource->isHidden());
  EXPECT_EQ(page.txtChSource->text(), "banana");
  const int rows = StoredRows(*form);

  // Unchanged but for blanks, empty or blanks only: nothing is stored (the terms cannot be cleared).
  for (const char* text : {"  banana ", "", "   "}) {
    QTest::mouseClick(page.lblSource, Qt::LeftButton);
    page.txtChSource->setText(QString::fromUtf8(text));
    QTest::keyClick(page.txtChSource, Qt::Key_Return);
    EXPECT_EQ(StoredRows(*form), rows) << text;
    EXPECT_EQ(page.lblSource->text(), "banana");
  }

  QTest::mouseClick(page.lblSource, Qt::LeftButton);
  page.txtChSource->setText("zebra");
  QTest::keyClick(page.txtChSource, Qt::Key_Return);
  EXPECT_EQ(Rows(*form), (QStringList{"Apple", "Cherry", "zebra"}));
  EXPECT_EQ(Selected(*form), 2);
  EXPECT_EQ(page.lblSource->text(), "zebra");
  EXPECT_FALSE(page.lblSource->isHidden());
  EXPECT_TRUE(page.txtChSource->isHidden());
  EXPECT_TRUE(page.txtGoTo->text().isEmpty());
  EXPECT_TRUE(page.lstAllFiche->hasFocus());
  EXPECT_EQ(Current(*form, "zebra")->TrgtTerm, "banane");
  EXPECT_EQ(Current(*form, "banana"), nullptr);
  EXPECT_EQ(Shown(*form, F::His), " Ann 2009/05/01");
}

// Values too long to read in one row show their start; the editors and the term base keep them whole.
TEST_F(RecordCardTest, LongValuesShowTheirStartAndAreEditedWhole) {
  TTermRecord entry = Entry(QString(2500, u's'), "cible");
  entry.Note = QString(1999, u'n') + QStringLiteral("\U0001F600") + QString(1000, u'n');  // a pair across the cut
  entry.TrgtCtx = QString(kMaxValueLength, u'c');
  auto form = StartWith({entry});
  ASSERT_EQ(Rows(*form).size(), 1);
  EXPECT_EQ(Rows(*form)[0], QString(kMaxShownLength, u's') + QChar(0x2026));
  EXPECT_EQ(Shown(*form, F::SrceTerm), QString(kMaxShownLength, u's') + QChar(0x2026));
  EXPECT_EQ(Shown(*form, F::Note), QString(1999, u'n') + QChar(0x2026));
  EXPECT_EQ(Shown(*form, F::TrgtCtx), QString(kMaxShownLength, u'c') + QChar(0x2026));

  QTest::mouseClick(form->TermBase().CardView().ValueLabel(F::Note), Qt::LeftButton);
  auto* noteEditor = qobject_cast<QLineEdit*>(form->TermBase().CardView().Editor(F::Note));
  ASSERT_NE(noteEditor, nullptr);
  EXPECT_EQ(noteEditor->text(), entry.Note);
  noteEditor->end(false);
  QTest::keyClicks(noteEditor, "!");
  QTest::keyClick(noteEditor, Qt::Key_Return);
  std::unique_ptr<TTermRecord> stored = Current(*form, entry.SrceTerm);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Note, entry.Note + u'!');
  EXPECT_EQ(stored->TrgtCtx, entry.TrgtCtx);
}

// A context near its bound, one line of words: its memo lays it out in short paragraphs, selects the term and
// gives the context back whole, so Enter without a change stores nothing and a change stores exactly that.
TEST_F(RecordCardTest, AContextAtItsBoundOpensInShortParagraphsAndIsStoredWhole) {
  TTermRecord entry = Apple();
  QString context;
  while (context.size() < kMaxJoinedLength - 100) context += QStringLiteral("Some words of a long line, ");
  context.insert(context.size() / 2, QStringLiteral("the apple "));
  context += QStringLiteral("end.");  // no blank at the end, which Enter would trim
  entry.SrceCtx = context;
  auto form = StartWith({entry});
  const TRecordCardView& card = form->TermBase().CardView();
  QTest::mouseClick(card.ValueLabel(F::SrceCtx), Qt::LeftButton);
  auto* memo = qobject_cast<QPlainTextEdit*>(card.Editor(F::SrceCtx));
  ASSERT_NE(memo, nullptr);
  ASSERT_FALSE(memo->isHidden());
  int longest = 0;
  for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) longest = std::max(longest, b.length());
  EXPECT_LE(longest, 4097);
  EXPECT_EQ(memo->textCursor().selectedText(), "apple");

  const int rows = StoredRows(*form);
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(StoredRows(*form), rows);

  QTest::mouseClick(card.ValueLabel(F::SrceCtx), Qt::LeftButton);
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, "!");
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(StoredRows(*form), rows + 1);
  EXPECT_TRUE(Current(*form, "Apple")->SrceCtx == context + u'!');
}

// Each box holds what a project can hold of its value: the one-line editors by their length, the translator's
// boxes so that its history stamp is a one-line value too. A context memo past its bound is not stored: a
// message says so and the memo keeps the text for the user to shorten.
TEST_F(RecordCardTest, EachBoxHoldsItsBoundAndALongerContextStaysInItsMemo) {
  auto form = StartWith({Apple()});
  const QString tooLong(kMaxValueLength + 10, u'x');
  TfrmNewEntry& dialog = services_.newEntry->Dialog();
  const TRecordCardView& card = form->TermBase().CardView();
  struct Box {
    const char* name;
    QLineEdit* edit;
    qsizetype bound;
  } boxes[] = {
      {"txtAttTranslator", form->Pages().tsTools->txtAttTranslator, kMaxTranslatorLength},
      {"dialog txtChATranslator", dialog.Box(TEntryField::User), kMaxTranslatorLength},
      {"dialog txtChSource", dialog.txtChSource, kMaxTermLength},
      {"dialog txtChTarget", dialog.txtChTarget->lineEdit(), kMaxTermLength},
      {"dialog txtChANote", dialog.Box(TEntryField::Note), kMaxValueLength},
      {"dialog txtChATargetSynonym", dialog.Box(TEntryField::TrgtSyn), kMaxValueLength},
      {"card txtChSource", qobject_cast<QLineEdit*>(card.Editor(F::SrceTerm)), kMaxTermLength},
      {"card txtChASubject", qobject_cast<QLineEdit*>(card.Editor(F::Subject)), kMaxValueLength},
  };
  for (const Box& b : boxes) {
    ASSERT_NE(b.edit, nullptr) << b.name;
    b.edit->setText(tooLong);
    EXPECT_EQ(b.edit->text().size(), b.bound) << b.name;
  }
  form->Pages().tsTools->txtAttTranslator->setText("Ann");

  QTest::mouseClick(card.ValueLabel(F::SrceCtx), Qt::LeftButton);
  auto* memo = qobject_cast<QPlainTextEdit*>(card.Editor(F::SrceCtx));
  ASSERT_NE(memo, nullptr);
  QString words;
  while (words.size() <= kMaxJoinedLength) words += QStringLiteral("word ");
  memo->setPlainText(words);
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_FALSE(memo->isHidden());
  EXPECT_EQ(memo->toPlainText().size(), words.size());
  ASSERT_FALSE(BoxTexts().isEmpty());
  EXPECT_TRUE(BoxTexts().back().startsWith(
      QStringLiteral("Not stored: the source context holds %1 characters").arg(words.size())))
      << BoxTexts().back().toStdString();
  EXPECT_EQ(Current(*form, "Apple")->SrceCtx, Apple().SrceCtx);

  // Past the one-line bound, within the contexts' own: stored.
  memo->setPlainText(QString(40000, u'c'));
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_TRUE(memo->isHidden());
  EXPECT_EQ(Current(*form, "Apple")->SrceCtx, QString(40000, u'c'));
}

}  // namespace
}  // namespace twinlex
