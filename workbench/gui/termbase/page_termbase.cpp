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
#include <tuple>

#include "workbench/core/termbase/card_fields.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/base/widget_factory.h"
#include "workbench/gui/termbase/context_memo.h"
#include "workbench/gui/termbase/wrap_label.h"

namespace twinlex {

namespace {

// A value label of the card: it wraps at the card's width, however long its value.
QLabel* MakeValueLabel(QWidget* parent, const char* name, int tag, const QString& caption = {}) {
  auto* label = Named(new TWrapLabel(parent), name, tag);
  SetVclCaption(label, caption);
  return label;
}

// The attribute rows of the record card from row first on: caption, value label and hidden in-place editor,
// in two columns, then the full-width ones. Returns the row after them.
int AddAttributeRows(QWidget* rows, QGridLayout* g, int first) {
  // The names and captions come from the card's field table; the localisation tags are the page's own.
  struct Field {
    TCardField field;
    int captionTag;
    int valueTag;
    int editorTag;  // 0: no editor
  };
  using F = TCardField;
  // Two columns: each right row stands on the line of its left neighbour.
  const Field leftColumn[] = {
      {F::SrceSyn, 83, 82, 98}, {F::Subject, 67, 81, 96}, {F::Domain, 65, 69, 94},
      {F::Desc, 63, 80, 89},    {F::Source, 62, 70, 90},  {F::User, 61, 71, 91},
  };
  const Field rightColumn[] = {
      {F::TrgtSyn, 84, 85, 99}, {F::Client, 66, 73, 95},  {F::POS, 64, 74, 93},
      {F::Gender, 59, 75, 86},  {F::Project, 58, 76, 87}, {F::Dpt, 57, 77, 88},
  };
  const Field fullWidth[] = {
      {F::Note, 60, 72, 92},
      {F::SrcePath, 56, 55, 0},
      {F::TrgtPath, 54, 53, 0},
      {F::His, 52, 51, 0},
  };
  auto addField = [&](const Field& f, int row, int column, int span) {
    const TCardFieldInfo& info = CardFieldInfo(f.field);
    g->addWidget(MakeLabel(rows, info.CaptionLabel, f.captionTag, CardCaption(f.field)), row, column);
    QLabel* value = MakeValueLabel(rows, info.ValueLabel, f.valueTag);
    g->addWidget(value, row, column + 1, 1, span);
    if (info.Editor != nullptr) {
      QLineEdit* editor = MakeEdit(rows, info.Editor, f.editorTag);
      editor->hide();
      g->addWidget(editor, row, column + 1, 1, span);
    }
  };
  int row = first;
  for (int i = 0; i < 6; ++i, ++row) {
    addField(leftColumn[i], row, 0, 1);
    addField(rightColumn[i], row, 3, 1);
  }
  for (const Field& f : fullWidth) addField(f, row++, 0, 4);
  return row;
}

}  // namespace

TTermBasePage::TTermBasePage(QWidget* parent) : QWidget(parent) {
  Named(this, "tsScanFiche", 41);
  auto* h = new QHBoxLayout(this);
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
  lblSource = MakeValueLabel(fraFiche, "lblSource", 47, QStringLiteral("Source Item"));
  card->addWidget(lblSource);
  txtChSource = MakeEdit(fraFiche, "txtChSource", 106);
  txtChSource->hide();
  card->addWidget(txtChSource);
  ScrollBox1 = Named(new QScrollArea(fraFiche), "ScrollBox1", 48);
  ScrollBox1->setWidgetResizable(true);
  card->addWidget(ScrollBox1, 1);
  ScrollBox1->setWidget(BuildCardRows());
  return fraFiche;
}

QWidget* TTermBasePage::BuildCardRows() {
  auto* rows = new QWidget;
  QFont plain = rows->font();
  plain.setBold(false);
  rows->setFont(plain);
  QPalette black = rows->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  rows->setPalette(black);
  auto* g = new QGridLayout(rows);
  lblTarget = MakeValueLabel(rows, "lblTarget", 68);
  {
    QFont bold = lblTarget->font();
    bold.setBold(true);
    lblTarget->setFont(bold);
    QPalette navy = lblTarget->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lblTarget->setPalette(navy);
  }
  g->addWidget(lblTarget, 0, 0, 1, 6);
  txtChTarget = MakeEdit(rows, "txtChTarget", 97);
  txtChTarget->hide();
  g->addWidget(txtChTarget, 1, 0, 1, 6);
  int row = AddAttributeRows(rows, g, 2);
  row = AddContextRows(rows, g, row);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(4, 1);
  g->setColumnMinimumWidth(2, 16);
  g->setRowStretch(row, 1);
  return rows;
}

int TTermBasePage::AddContextRows(QWidget* rows, QGridLayout* g, int row) {
  for (auto [caption, captionTag, text, value, valueTag, memo, memoTag] :
       {std::tuple{"lblSrceContext", 50, "Source Context:", "lblSC0", 78, "txtSC0", 100},
        std::tuple{"lblTrgtContext", 49, "Target Context:", "lblTC0", 79, "txtTC0", 101}}) {
    g->addWidget(MakeLabel(rows, caption, captionTag, QString::fromLatin1(text)), row++, 0, 1, 6);
    QLabel* v = MakeValueLabel(rows, value, valueTag);
    g->addWidget(v, row, 0, 1, 6);
    auto* m = Named(new TContextMemo(rows), memo, memoTag);
    m->hide();
    g->addWidget(m, row++, 0, 1, 6);
    (memoTag == 100 ? txtSC0 : txtTC0) = m;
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
  for (QPushButton* b : {btnPrev, btnNext, btnLookInContext, btnSuppriFiche}) buttons->addWidget(b);
  buttons->addStretch();
  return buttons;
}

}  // namespace twinlex
