// TExtractionPage: building the Extraction page, binding its lists to the candidate models, placing its
// controls in proportion to the window, and the source box's drop-down state.
#include "workbench/gui/extraction/page_extraction.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeView>
#include <algorithm>

#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/settings/main_layout.h"
#include "workbench/gui/base/variant_popup.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/base/widget_factory.h"
#include "workbench/gui/extraction/candidate_delegate.h"
#include "workbench/gui/extraction/candidate_list_view.h"

namespace twinlex {

// Each control is created in turn and given its object name and a number. Once all exist, the
// designed rectangle for each name is applied. That lookup goes by object name, so it must come
// after every control is named. The seven command buttons start disabled, and the batch label and
// bar start hidden.
TExtractionPage::TExtractionPage(QWidget* parent) : QWidget(parent) {
  Named(this, "tsAligner", 19);
  QWidget* p = this;
  lblSrceCulla = MakeLabel(p, "lblSrceCulla", 20, QStringLiteral("Source Extraction"));
  Label5 = MakeLabel(p, "Label5", 21, QStringLiteral("Target Extraction"));
  QStandardItemModel* designed = nullptr;  // replaced by the candidate models (UseCandidateModels)
  lstSrceCulla = new TCandidateListView(p);
  MakeListView(p, "lstSrceCulla", 219, designed,
               {QStringLiteral("Expression"), QStringLiteral("Occurence"), QStringLiteral("N-Gram")}, {300, 87, 87},
               lstSrceCulla);
  lstTrgtCulla = new TCandidateListView(p);
  MakeListView(p, "lstTrgtCulla", 220, designed,
               {QStringLiteral("Expression"), QStringLiteral("%"), QStringLiteral("Occurence")}, {300, 87, 87},
               lstTrgtCulla);
  btnMovePrevious = MakeIconButton(p, "btnMovePrevious", 39, StandardIcon(p, QStyle::SP_ArrowUp),
                                   QStringLiteral("Move to previous source entry (CTRL+P)"));
  btnMoveNext = MakeIconButton(p, "btnMoveNext", 40, StandardIcon(p, QStyle::SP_ArrowDown),
                               QStringLiteral("Move to next source entry (CTRL+N)"));
  btnFindText = MakeIconButton(p, "btnFindText", 32, StandardIcon(p, QStyle::SP_FileDialogContentsView),
                               QStringLiteral("Go to specific source extraction entry (CTRL-L)"));
  btnChCase = MakeIconButton(p, "btnChCase", 38, TextIcon(QStringLiteral("Aa")),
                             QStringLiteral("Change Capitalization (CTRL+T)"));
  btnFullText = MakeIconButton(p, "btnFullText", 28, TextIcon(QStringLiteral("\u00B6")),
                               QStringLiteral("Show entry in context (CTRL+R)"));
  btnRemoveFound = MakeIconButton(p, "btnRemoveFound", 27, StandardIcon(p, QStyle::SP_TrashIcon),
                                  QStringLiteral("Delete source entry (DEL)"));
  btnAccepter =
      MakeIconButton(p, "btnAccepter", 26, StandardIcon(p, QStyle::SP_DialogApplyButton),
                     QStringLiteral("Create a TermBase entry with 'Source Selection' and 'Target Selection' (ENTER)"));
  for (QPushButton* b :
       {btnMovePrevious, btnMoveNext, btnFindText, btnChCase, btnFullText, btnRemoveFound, btnAccepter})
    b->setEnabled(false);
  Label7 = MakeLabel(p, "Label7", 22, QStringLiteral("&Source Selection"));
  txtSrce = Named(new QComboBox(p), "txtSrce", 35);
  // With NoInsert, text typed into the box is never added to its item list when Enter is pressed.
  txtSrce->setEditable(true);
  txtSrce->setInsertPolicy(QComboBox::NoInsert);
  txtSrce->setMaxVisibleItems(5);
  // The variants popup is a second drop-down over txtSrce, separate from the box's own list.
  // SetSrceDroppedDown and SrceDroppedDown work with both.
  txtSrceVariants = new TVariantPopup(txtSrce);
  Label7->setBuddy(txtSrce);
  SetVclCaption(Label7, QStringLiteral("&Source Selection"));
  Label8 = MakeLabel(p, "Label8", 23, QStringLiteral("T&arget Selection"));
  txtTrgt = MakeEdit(p, "txtTrgt", 36);
  Label8->setBuddy(txtTrgt);
  SetVclCaption(Label8, QStringLiteral("T&arget Selection"));
  lblNumUnits = MakeLabel(p, "lblNumUnits", 24, QStringLiteral("Translation Units"));
  btnFlagContext = MakeButton(p, "btnFlagContext", 29, QStringLiteral("+"), QStringLiteral("Flag context (+)"));
  btnOnflagContext = MakeButton(p, "btnOnflagContext", 30, QStringLiteral("-"), QStringLiteral("Remove flag (+)"));
  stContext = Named(new QTextEdit(p), "stContext", 37);
  stContext->setReadOnly(true);
  stContext->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  stContext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  stContext->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lblBatchProgress = MakeLabel(p, "lblBatchProgress", 25, QStringLiteral("Batch Function in Progress"));
  lblBatchProgress->hide();
  prBatchFunction = Named(new QProgressBar(p), "prBatchFunction", 31);
  prBatchFunction->hide();
  // A null rectangle means the name has no designed place, and that widget keeps its current
  // geometry.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect designed = DesignedAlignerRect(w->objectName());
    if (!designed.isNull()) w->setGeometry(designed);
  }
  // The bar's ends are taken from its designed place. This lets FitBatchProgress have them before
  // any Relayout; until now they are -1.
  barLeft_ = prBatchFunction->geometry().left();
  barRight_ = prBatchFunction->geometry().right();
  // One loop makes both keys: Return on the main keyboard and Enter on the keypad. Each fires only
  // while the focus is inside the page, and both emit enterPressed.
  for (QShortcut** key : {&returnKey, &enterKey}) {
    *key = new QShortcut(QKeySequence(key == &returnKey ? Qt::Key_Return : Qt::Key_Enter), p);
    (*key)->setContext(Qt::WidgetWithChildrenShortcut);
    connect(*key, &QShortcut::activated, this, &TExtractionPage::enterPressed);
  }
}

void TExtractionPage::UseCandidateModels(TWorkspace& ws) {
  auto* delegate = new TCandidateDelegate(this);
  // The header texts are copied from the old model while it still exists, up to the new model's
  // column count. Widths are read before setModel and set again after it, so the designed widths
  // survive the swap. The old model is deleted only when the view is its parent. One delegate is
  // shared by both views, and the page owns it.
  auto replace = [&](QTreeView* view, TIndexListModel* model) {
    QAbstractItemModel* old = view->model();
    for (int i = 0; i < model->columnCount() && old != nullptr; ++i)
      model->setHeaderData(i, Qt::Horizontal, old->headerData(i, Qt::Horizontal));
    QList<int> widths;
    for (int i = 0; i < model->columnCount(); ++i) widths.append(view->columnWidth(i));
    view->setModel(model);
    if (old != nullptr && old->parent() == view) delete old;
    for (int i = 0; i < widths.size(); ++i) view->setColumnWidth(i, widths[i]);
    view->setItemDelegate(delegate);
    view->setUniformRowHeights(true);  // 100,000 rows are laid out at once
  };
  // Each model's parent is its own list view, so the model is destroyed with that view.
  lstSrceCullaModel = new TSourceListModel(ws, lstSrceCulla);
  lstTrgtCullaModel = new TTargetListModel(ws, lstTrgtCulla);
  replace(lstSrceCulla, lstSrceCullaModel);
  replace(lstTrgtCulla, lstTrgtCullaModel);
  // Only the source list gets clickable heads. The sort indicator stays hidden because sorting
  // goes through the model.
  lstSrceCulla->header()->setSectionsClickable(true);
  lstSrceCulla->header()->setSortIndicatorShown(false);
}

void TExtractionPage::Relayout(int width, int height) {
  // Each layout item names a direct child. A name with no such child is skipped.
  for (const TLayoutItem& item : AlignerLayout(width, height)) {
    auto* w = findChild<QWidget*>(QLatin1String(item.name), Qt::FindDirectChildrenOnly);
    if (w != nullptr) w->setGeometry(ApplyLayoutItem(item, w->geometry()));
  }
  // The ends are taken again after the layout and before FitBatchProgress shifts the start. If
  // they were taken after it, the shifted start would become the proportional one.
  barLeft_ = prBatchFunction->geometry().left();
  barRight_ = prBatchFunction->geometry().right();
  FitBatchProgress();
}

// For example, the label's left is 10, its hint width is 150 and the gap is 6, so the bar starts
// at 166 or later. With barLeft_ 120 and barRight_ 600, the bar runs from 166 with width 600 - 166
// + 1 = 435.
void TExtractionPage::FitBatchProgress() {
  constexpr int kGap = 6;
  const QRect label = lblBatchProgress->geometry();
  const int width = lblBatchProgress->sizeHint().width();
  lblBatchProgress->setGeometry(label.left(), label.top(), width, label.height());
  // The bar's proportional place, as Relayout left it, is where it starts at the least.
  const QRect bar = prBatchFunction->geometry();
  // A value of -1 means the ends were never taken, so the bar's current edges are used instead.
  const int right = barRight_ >= 0 ? barRight_ : bar.right();
  const int left = std::max(barLeft_ >= 0 ? barLeft_ : bar.left(), label.left() + width + kGap);
  // The +1 is needed because QRect::right() is inclusive. A label reaching past the bar's right
  // end gives width 0.
  prBatchFunction->setGeometry(left, bar.top(), std::max(0, right - left + 1), bar.height());
}

void TExtractionPage::SetSrceDroppedDown(bool dropped) {
  // Closing also hides the box's own list. Opening only opens the variants popup.
  if (!dropped) txtSrce->hidePopup();
  txtSrceVariants->SetDroppedDown(dropped);
}

// Returns true while either of the two lists is shown.
bool TExtractionPage::SrceDroppedDown() const { return txtSrceVariants->DroppedDown() || txtSrce->view()->isVisible(); }

void TExtractionPage::DefaultButtonKey() {
  if (!btnAccepter->isEnabled()) return;
  // The variants list the program opened never has the keys: Enter accepts through it. (The box's own list,
  // opened by the user, holds the keyboard and takes Enter itself.)
  if (txtSrce->view()->isVisible()) return;
  // The variants list is closed before the click, so the accept runs with it closed.
  txtSrceVariants->SetDroppedDown(false);
  btnAccepter->click();
}

int TExtractionPage::SelectedSourceRow() const {
  const QModelIndex current = lstSrceCulla->currentIndex();
  // This is the current index, not a selection count. It returns -1 when there is no current row.
  return current.isValid() ? current.row() : -1;
}

int TExtractionPage::SourceRowCount() const {
  // Returns 0 while the view has no model, for example before UseCandidateModels.
  return lstSrceCulla->model() != nullptr ? lstSrceCulla->model()->rowCount() : 0;
}

}  // namespace twinlex
