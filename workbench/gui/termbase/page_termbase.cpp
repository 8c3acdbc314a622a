// TTermBasePage: building the TermBase page with its search box, entry list, record card labels, hidden
// in-place editors and buttons.
#include "workbench/gui/termbase/page_termbase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "workbench/core/termbase/card_fields.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/base/widget_factory.h"
#include "workbench/gui/termbase/context_memo.h"
#include "workbench/gui/termbase/wrap_label.h"

namespace twinlex {

namespace {

// A value label of the card: it wraps at the card's width, however long its value.
QLabel* MakeValueLabel(QWidget* parent, const char* name, int tag, const QString& caption = {}) {
  // Named gives the label its object name and tag; TRecordCardView later finds each value label by
  // this name through findChild, so it has to be the field's ValueLabel.
  auto* label = Named(new TWrapLabel(parent), name, tag);
  SetVclCaption(label, caption);
  return label;
}

// The half and full rows of the record card from grid row first on, in the order of their places: caption, value
// label and hidden in-place editor; two half rows share a line (the first on the left), a full row has its own.
// Returns the row after them.
int AddAttributeRows(QWidget* rows, QGridLayout* g, int first) {
  // Places one field: its caption at column, its value label from column + 1 across span columns,
  // and its editor, if any, hidden in the very same cell, so an editor shown while the label is
  // hidden takes exactly the label's place.
  auto addField = [&](TCardField field, int row, int column, int span) {
    const TCardFieldInfo& info = CardFieldInfo(field);
    g->addWidget(MakeLabel(rows, info.CaptionLabel, info.CaptionTag, CardCaption(field)), row, column);
    QLabel* value = MakeValueLabel(rows, info.ValueLabel, info.ValueTag);
    g->addWidget(value, row, column + 1, 1, span);
    if (info.Editor != nullptr) {
      QLineEdit* editor = MakeEdit(rows, info.Editor, info.EditorTag);
      editor->hide();
      g->addWidget(editor, row, column + 1, 1, span);
    }
  };
  int row = first;
  bool leftTaken = false;  // a half row stands on the left of this line
  // Only Half and Full rows are placed here; context rows are left to AddContextRows. Example from
  // row 2 with Half, Half, Full, Half: the halves go to (2, 0) and (2, 3) and row becomes 3, the
  // full row takes row 3, and the last half sits at (4, 0) with leftTaken still true.
  for (const TCardField field : kCardFields) {
    const TCardFieldInfo& info = CardFieldInfo(field);
    if (info.Row == TCardRow::Half) {
      // A left half uses columns 0 and 1, a right half columns 3 and 4; column 2 is the gap
      // between them.
      addField(field, row, leftTaken ? 3 : 0, 1);
      if (leftTaken) ++row;
      leftTaken = !leftTaken;
    } else if (info.Row == TCardRow::Full) {
      if (leftTaken) ++row;
      leftTaken = false;
      addField(field, row++, 0, 4);
    }
  }
  // A lone left half at the end still fills its line, so the next free row is one further: in the
  // example above the result is 5.
  return leftTaken ? row + 1 : row;
}

}  // namespace

TTermBasePage::TTermBasePage(QWidget* parent) : QWidget(parent) {
  Named(this, "tsScanFiche", 41);
  auto* h = new QHBoxLayout(this);
  // Stretch factors 1 and 2: of the width beyond the minimums, the entry list gets a third and the
  // record card two thirds.
  h->addLayout(BuildEntryList(), 1);
  // Right: the record card with its buttons.
  auto* right = new QVBoxLayout;
  right->addWidget(BuildRecordCard(), 1);
  right->addLayout(BuildCardButtons());
  h->addLayout(right, 2);
}

QVBoxLayout* TTermBasePage::BuildEntryList() {
  // Left: search box, entry list and position.
  QWidget* page = this;
  auto* left = new QVBoxLayout;
  auto* search = new QHBoxLayout;
  lblb = MakeLabel(page, "lblb", 42, QStringLiteral("Search:"));
  txtGoTo = MakeEdit(page, "txtGoTo", 45);
  lblb->setBuddy(txtGoTo);
  SetVclCaption(lblb, QStringLiteral("Search:"));
  search->addWidget(lblb);
  search->addWidget(txtGoTo, 1);
  left->addLayout(search);
  lstAllFiche = Named(new QListView(page), "lstAllFiche", 44);
  lstAllFiche->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstAllFiche->setSelectionMode(QAbstractItemView::SingleSelection);
  lstAllFiche->setUniformItemSizes(true);  // many rows: no per-row size queries
  left->addWidget(lstAllFiche, 1);
  lblEntries = MakeLabel(page, "lblEntries", 43, QStringLiteral("Number of entries: 0"));
  {
    QPalette green = lblEntries->palette();
    green.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    lblEntries->setPalette(green);
  }
  left->addWidget(lblEntries);
  return left;
}

QGroupBox* TTermBasePage::BuildRecordCard() {
  // The group box's bold maroon font and palette pass down to its children; the source label keeps
  // them, while BuildCardRows sets the rows back to plain black.
  fraFiche = Named(new QGroupBox(this), "fraFiche", 46);
  {
    QFont bold = fraFiche->font();
    bold.setBold(true);
    fraFiche->setFont(bold);
    QPalette maroon = fraFiche->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    fraFiche->setPalette(maroon);
  }
  auto* card = new QVBoxLayout(fraFiche);
  const TCardFieldInfo& source = CardFieldInfo(TCardField::SrceTerm);
  lblSource = MakeValueLabel(fraFiche, source.ValueLabel, source.ValueTag, QStringLiteral("Source Item"));
  card->addWidget(lblSource);
  // Unlike the grid rows, the source editor has its own slot just below the label; a hidden widget
  // takes no space in the box layout, so with the label hidden the editor stands where it stood.
  txtChSource = MakeEdit(fraFiche, source.Editor, source.EditorTag);
  txtChSource->hide();
  card->addWidget(txtChSource);
  ScrollBox1 = Named(new QScrollArea(fraFiche), "ScrollBox1", 48);
  // A resizable scroll widget follows the viewport's width, which lets the wrap labels wrap at the
  // card's width instead of widening it.
  ScrollBox1->setWidgetResizable(true);
  card->addWidget(ScrollBox1, 1);
  ScrollBox1->setWidget(BuildCardRows());
  return fraFiche;
}

QWidget* TTermBasePage::BuildCardRows() {
  auto* rows = new QWidget;
  // Undoes the bold maroon inherited from fraFiche; lblTarget below sets its own bold navy again.
  QFont plain = rows->font();
  plain.setBold(false);
  rows->setFont(plain);
  QPalette black = rows->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  rows->setPalette(black);
  auto* g = new QGridLayout(rows);
  const TCardFieldInfo& target = CardFieldInfo(TCardField::TrgtTerm);
  lblTarget = MakeValueLabel(rows, target.ValueLabel, target.ValueTag);
  {
    QFont bold = lblTarget->font();
    bold.setBold(true);
    lblTarget->setFont(bold);
    QPalette navy = lblTarget->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lblTarget->setPalette(navy);
  }
  // Target term across all six columns on row 0 and its editor on row 1, which is why the
  // attribute rows start at row 2.
  g->addWidget(lblTarget, 0, 0, 1, 6);
  txtChTarget = MakeEdit(rows, target.Editor, target.EditorTag);
  txtChTarget->hide();
  g->addWidget(txtChTarget, 1, 0, 1, 6);
  int row = AddAttributeRows(rows, g, 2);
  row = AddContextRows(rows, g, row);
  // Columns 1 and 4 are the value columns of the left and right halves and share the spare width;
  // column 2 keeps at least 16 pixels between them.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(4, 1);
  g->setColumnMinimumWidth(2, 16);
  // The empty stretching row after the last one keeps the rows packed at the top of a taller card.
  g->setRowStretch(row, 1);
  return rows;
}

// Each context row takes two grid rows: its heading across the full width, then the value label
// with the hidden memo in the same cell. The memo of SrceCtx is kept in txtSC0, that of any other
// context row in txtTC0.
int TTermBasePage::AddContextRows(QWidget* rows, QGridLayout* g, int row) {
  for (const TCardField field : kCardFields) {
    const TCardFieldInfo& info = CardFieldInfo(field);
    if (info.Row != TCardRow::Context) continue;
    g->addWidget(MakeLabel(rows, info.CaptionLabel, info.CaptionTag, QString::fromLatin1(info.Heading)), row++, 0, 1,
                 6);
    QLabel* v = MakeValueLabel(rows, info.ValueLabel, info.ValueTag);
    g->addWidget(v, row, 0, 1, 6);
    auto* m = Named(new TContextMemo(rows), info.Editor, info.EditorTag);
    m->hide();
    g->addWidget(m, row++, 0, 1, 6);
    (field == TCardField::SrceCtx ? txtSC0 : txtTC0) = m;
  }
  return row;
}

QHBoxLayout* TTermBasePage::BuildCardButtons() {
  QWidget* page = this;
  auto* buttons = new QHBoxLayout;
  btnPrev =
      MakeIconButton(page, "btnPrev", 102, StandardIcon(page, QStyle::SP_ArrowLeft), QStringLiteral("Previous entry"));
  btnNext =
      MakeIconButton(page, "btnNext", 103, StandardIcon(page, QStyle::SP_ArrowRight), QStringLiteral("Next entry"));
  btnLookInContext = MakeIconButton(page, "btnLookInContext", 104, TextIcon(QStringLiteral("\u00B6")),
                                    QStringLiteral("Show entry in context"));
  btnSuppriFiche = MakeIconButton(page, "btnSuppriFiche", 105, StandardIcon(page, QStyle::SP_TrashIcon),
                                  QStringLiteral("Delete current entry"));
  // The buttons go left to right in this order, and the trailing stretch keeps them at the left.
  for (QPushButton* b : {btnPrev, btnNext, btnLookInContext, btnSuppriFiche}) buttons->addWidget(b);
  buttons->addStretch();
  return buttons;
}

}  // namespace twinlex
