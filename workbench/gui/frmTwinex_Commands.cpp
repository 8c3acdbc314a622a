// Window-level commands of the main window: key preview (Esc), the Enter key, Next and Previous, the five
// keyboard actions, the proportional layout of the Extraction page, the deactivation and the pending handlers.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

#include "workbench/core/main_layout.h"
#include "workbench/gui/frmTwinex.h"
#include "workbench/gui/variant_popup.h"

namespace twinlex {

bool TfrmTwinex::eventFilter(QObject* watched, QEvent* event) {
  if (destroying_) return false;
  if (event->type() == QEvent::Resize && watched == ui.Panel1) {
    PlaceDocumentsPanel();
    return false;
  }
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    // A menu item's shortcut wins over a focused box's own use of the key (Ctrl+Z is Edit > Undo, not the
    // box's undo): the box is not offered the key, so the shortcut runs.
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction* item : menuBar()->findChildren<QAction*>())
      if (!item->shortcut().isEmpty() && item->shortcut() == pressed) return true;
  }
  if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
    // Key preview: the window sees a key released in any of its controls, once (at the control that has the
    // focus, or at the window itself when none has).
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool target = focus != nullptr ? widget == focus : widget == this;
    auto* key = static_cast<QKeyEvent*>(event);
    if (target && widget->window() == this && !key->isAutoRepeat()) Guarded([&] { FormKeyUp(key->key()); });
  }
  return false;
}

void TfrmTwinex::FormKeyUp(int key) {
  if (key != Qt::Key_Escape || !FBatchRunning) return;
  FBatchRunning = false;  // the batch stops at its next check
  options_.boxes->Plain(FLocalizer ? FLocalizer->LocalizedMessage(msgBatchStopped) : QString());
}

void TfrmTwinex::DefaultButtonKey() {
  if (!ui.btnAccepter->isEnabled()) return;
  if (SrceDroppedDown()) return;  // Enter belongs to the open drop-down
  ui.btnAccepter->click();
}

void TfrmTwinex::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!destroying_) Guarded([&] { FormResize(); });
}

void TfrmTwinex::FormResize() {
  const QRect outer = frameGeometry();
  for (const TLayoutItem& item : AlignerLayout(outer.width(), outer.height())) {
    auto* w = ui.tsAligner->findChild<QWidget*>(QLatin1String(item.name), Qt::FindDirectChildrenOnly);
    if (w != nullptr) w->setGeometry(ApplyLayoutItem(item, w->geometry()));
  }
}

void TfrmTwinex::PlaceDocumentsPanel() {
  const QSize size = ui.Panel1->size();
  const QPoint button = ExtractButtonPosition(size.width(), size.height());
  ui.btnTwinlex->move(button);
  // The two documents fill the panel above the Extract button's row.
  ui.Splitter1->setGeometry(0, 0, size.width(), qMax(100, button.y() - 6));
}

void TfrmTwinex::FormDeactivate() { SetSrceDroppedDown(false); }

void TfrmTwinex::SetSrceDroppedDown(bool dropped) {
  if (!dropped) ui.txtSrce->hidePopup();
  ui.txtSrceVariants->SetDroppedDown(dropped);
}

bool TfrmTwinex::SrceDroppedDown() const {
  return ui.txtSrceVariants->DroppedDown() || ui.txtSrce->view()->isVisible();
}

void TfrmTwinex::MoveSourceRow(int row) {
  if (row < 0) return;
  QTreeView* list = ui.lstSrceCulla;
  const QModelIndex index = list->model()->index(row, 0);
  list->setCurrentIndex(index);
  lstSrceCullaClick();
  list->scrollTo(index);
  list->setFocus();
}

void TfrmTwinex::btnMoveNextClick() {
  MoveSourceRow(NextRowIndex(ui.lstSrceCulla->currentIndex().isValid() ? ui.lstSrceCulla->currentIndex().row() : -1,
                             ui.lstSrceCulla->model()->rowCount(), FBatchRunning));
}

void TfrmTwinex::btnMovePreviousClick() {
  MoveSourceRow(PreviousRowIndex(ui.lstSrceCulla->currentIndex().isValid() ? ui.lstSrceCulla->currentIndex().row() : -1,
                                 ui.lstSrceCulla->model()->rowCount(), FBatchRunning));
}

namespace {
// An action runs its button's command only while the button is enabled, on the Extraction page.
template <typename F>
void RunWhenEnabled(TfrmTwinex& form, QPushButton* button, F run) {
  if (!button->isEnabled()) return;
  form.ShowPage(form.ui.tsAligner);
  run();
}
}  // namespace

void TfrmTwinex::actMoveNextExecute() { RunWhenEnabled(*this, ui.btnMoveNext, [this] { btnMoveNextClick(); }); }
void TfrmTwinex::actMovePreviousExecute() {
  RunWhenEnabled(*this, ui.btnMovePrevious, [this] { btnMovePreviousClick(); });
}
void TfrmTwinex::actFindTextExecute() { RunWhenEnabled(*this, ui.btnFindText, [this] { ui.btnFindText->click(); }); }
void TfrmTwinex::actChCaseExecute() { RunWhenEnabled(*this, ui.btnChCase, [this] { ui.btnChCase->click(); }); }
void TfrmTwinex::actFullTextExecute() { RunWhenEnabled(*this, ui.btnFullText, [this] { ui.btnFullText->click(); }); }

// The handlers below belong to commands that come with the candidate lists and the project file; until those
// are built they have nothing to do (no project can be open, the source list stays empty).
void TfrmTwinex::lstSrceCullaClick() {}
void TfrmTwinex::OpenCommandLineProject(const QString& /*path*/) {}
void TfrmTwinex::mnuFermerProjetClick() {}

}  // namespace twinlex
