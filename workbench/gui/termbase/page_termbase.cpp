// TTermBasePage: building the TermBase page with its search box, entry list, record card labels, hidden
// in-place editors and buttons.
#include "workbench/gui/termbase/page_termbase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <tuple>

#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/base/widget_factory.h"

namespace twinlex {

namespace {

// The attribute rows of the record card from row first on: caption, value label and hidden in-place editor,
// in two columns, then the full-width ones. Returns the row after them.
int AddAttributeRows(QWidget* rows, QGridLayout* g, int first) {
  struct Field {
    const char* caption;
    int captionTag;
    const char* text;
    const char* value;
    int valueTag;
    const char* editor;  // null: none
    int editorTag;
  };
  // Two columns: each right row stands on the line of its left neighbour.
  const Field leftColumn[] = {
      {"lblSSY", 83, "Source Syn.:", "lblASourceSynonym", 82, "txtChASourceSynonym", 98},
      {"lblSUB", 67, "Subject:", "lblASubject", 81, "txtChASubject", 96},
      {"lblDOM", 65, "Domain:", "lblADomain", 69, "txtChADomain", 94},
      {"lblDES", 63, "Description:", "lblADescription", 80, "txtChADescription", 89},
      {"lblSOU", 62, "Source:", "lblASource", 70, "txtChASource", 90},
      {"lblTRA", 61, "Translator:", "lblATranslator", 71, "txtChATranslator", 91},
  };
  const Field rightColumn[] = {
      {"lblTSY", 84, "Target Syn.:", "lblATargetSynonym", 85, "txtChATargetSynonym", 99},
      {"lblCLI", 66, "Client:", "lblAClient", 73, "txtChAClient", 95},
      {"lblPOS", 64, "POS:", "lblAPOS", 74, "txtChAPOS", 93},
      {"lblGEN", 59, "Gender:", "lblAGender", 75, "txtChAGender", 86},
      {"lblPRO", 58, "Project:", "lblAProject", 76, "txtChAProject", 87},
      {"lblDEP", 57, "Department:", "lblADepartment", 77, "txtChADepartment", 88},
  };
  const Field fullWidth[] = {
      {"lblNOT", 60, "Note:", "lblANote", 72, "txtChANote", 92},
      {"lblSrcDoc", 56, "Source Document:", "lblSourceDocument", 55, nullptr, 0},
      {"lblTrgDoc", 54, "Target Document:", "lblTargetDocument", 53, nullptr, 0},
      {"lblHistory", 52, "History:", "lblHistoryItem", 51, nullptr, 0},
  };
  auto addField = [&](const Field& f, int row, int column, int span) {
    g->addWidget(MakeLabel(rows, f.caption, f.captionTag, QString::fromLatin1(f.text)), row, column);
    auto* value = MakeLabel(rows, f.value, f.valueTag, QString());
    g->addWidget(value, row, column + 1, 1, span);
    if (f.editor != nullptr) {
      QLineEdit* editor = MakeEdit(rows, f.editor, f.editorTag);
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
  lblSource = MakeLabel(fraFiche, "lblSource", 47, QStringLiteral("Source Item"));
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
  lblTarget = MakeLabel(rows, "lblTarget", 68, QString());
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
    auto* v = MakeLabel(rows, value, valueTag, QString());
    v->setWordWrap(true);
    g->addWidget(v, row, 0, 1, 6);
    auto* m = Named(new QPlainTextEdit(rows), memo, memoTag);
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
