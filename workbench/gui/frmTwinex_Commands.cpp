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
#include <utility>

#include "workbench/core/settings/main_layout.h"
#include "workbench/gui/frmTwinex.h"
#include "workbench/gui/variant_popup.h"

namespace twinlex {

bool TfrmTwinex::eventFilter(QObject* watched, QEvent* event) {
  if (destroying_) return false;
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    // A menu item's shortcut wins over a focused box's own use of the key (Ctrl+Z is Edit > Undo, not the
    // box's undo): the box is not offered the key, so the shortcut runs.
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction* item : menuBar()->findChildren<QAction*>())
      if (!item->shortcut().isEmpty() && item->shortcut() == pressed) return true;
  }
  if ((event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress) && watched->isWidgetType()) {
    // Key preview: the window sees a key released in any of its controls, once (at the control that has the
    // focus, or at the window itself when none has).
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool target = focus != nullptr ? widget == focus : widget == this;
    auto* key = static_cast<QKeyEvent*>(event);
    if (target && !key->isAutoRepeat() && key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
      // Esc that closes a dialog goes down there and comes up here: only an Esc pressed in this window counts.
      escapePressedHere_ = widget->window() == this;
      // The variants list never has the focus: Esc closes it from wherever the keys go in the window.
      if (escapePressedHere_) ui.tsAligner->txtSrceVariants->SetDroppedDown(false);
    } else if (target && widget->window() == this && !key->isAutoRepeat() && event->type() == QEvent::KeyRelease) {
      const bool counts = key->key() != Qt::Key_Escape || std::exchange(escapePressedHere_, false);
      if (counts) Guarded([&] { FormKeyUp(key->key()); });
    }
  }
  return false;
}

void TfrmTwinex::FormKeyUp(int key) {
  if (key != Qt::Key_Escape || !ws.project.FBatchRunning) return;
  ws.project.FBatchRunning = false;  // the batch stops at its next check
  options_.boxes->Plain(FLocalizer ? FLocalizer->LocalizedMessage(msgBatchStopped) : QString());
}

void TfrmTwinex::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!destroying_) Guarded([&] { FormResize(); });
}

void TfrmTwinex::FormResize() {
  const QRect outer = frameGeometry();
  ui.tsAligner->Relayout(outer.width(), outer.height());
}

void TfrmTwinex::FormDeactivate() { ui.tsAligner->SetSrceDroppedDown(false); }

void TfrmTwinex::MoveSourceRow(int row) {
  if (row < 0) return;
  QTreeView* list = ui.tsAligner->lstSrceCulla;
  const QModelIndex index = list->model()->index(row, 0);
  list->setCurrentIndex(index);
  lstSrceCullaClick();
  list->scrollTo(index);
  list->setFocus();
}

void TfrmTwinex::btnMoveNextClick() {
  MoveSourceRow(
      NextRowIndex(ui.tsAligner->SelectedSourceRow(), ui.tsAligner->SourceRowCount(), ws.project.FBatchRunning));
}

void TfrmTwinex::btnMovePreviousClick() {
  MoveSourceRow(
      PreviousRowIndex(ui.tsAligner->SelectedSourceRow(), ui.tsAligner->SourceRowCount(), ws.project.FBatchRunning));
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

void TfrmTwinex::actMoveNextExecute() { RunWhenEnabled(*this, ui.tsAligner->btnMoveNext, [this] { btnMoveNextClick(); }); }
void TfrmTwinex::actMovePreviousExecute() {
  RunWhenEnabled(*this, ui.tsAligner->btnMovePrevious, [this] { btnMovePreviousClick(); });
}
void TfrmTwinex::actFindTextExecute() { RunWhenEnabled(*this, ui.tsAligner->btnFindText, [this] { ui.tsAligner->btnFindText->click(); }); }
void TfrmTwinex::actChCaseExecute() { RunWhenEnabled(*this, ui.tsAligner->btnChCase, [this] { ui.tsAligner->btnChCase->click(); }); }
void TfrmTwinex::actFullTextExecute() { RunWhenEnabled(*this, ui.tsAligner->btnFullText, [this] { ui.tsAligner->btnFullText->click(); }); }

}  // namespace twinlex
