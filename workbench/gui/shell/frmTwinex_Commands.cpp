// Window-level commands of the main window: key preview (Esc), the Enter key, Next and Previous, the five
// keyboard actions, the proportional layout of the Extraction page, the deactivation, the page switching and
// the interface language.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <utility>

#include "workbench/core/settings/main_layout.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/variant_popup.h"
#include "workbench/gui/shell/frmTwinex.h"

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
  if (key != Qt::Key_Escape || !ws.project.busy.IsBatchRunning()) return;
  ws.project.busy.RequestBatchStop();  // the batch stops at its next check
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

namespace {
// An action runs its button's command only while the button is enabled, on the Extraction page.
template <typename F>
void RunWhenEnabled(TfrmTwinex& form, QPushButton* button, F run) {
  if (!button->isEnabled()) return;
  form.ShowPage(form.Pages().tsAligner);
  run();
}
}  // namespace

void TfrmTwinex::actMoveNextExecute() {
  RunWhenEnabled(*this, ui.tsAligner->btnMoveNext, [this] { extraction_->btnMoveNextClick(); });
}
void TfrmTwinex::actMovePreviousExecute() {
  RunWhenEnabled(*this, ui.tsAligner->btnMovePrevious, [this] { extraction_->btnMovePreviousClick(); });
}
void TfrmTwinex::actFindTextExecute() {
  RunWhenEnabled(*this, ui.tsAligner->btnFindText, [this] { ui.tsAligner->btnFindText->click(); });
}
void TfrmTwinex::actChCaseExecute() {
  RunWhenEnabled(*this, ui.tsAligner->btnChCase, [this] { ui.tsAligner->btnChCase->click(); });
}
void TfrmTwinex::actFullTextExecute() {
  RunWhenEnabled(*this, ui.tsAligner->btnFullText, [this] { ui.tsAligner->btnFullText->click(); });
}

void TfrmTwinex::ShowPage(QWidget* page) {
  TFlagGuard byProgram(pageChangeByProgram_);
  ui.pcTwinexMain->setCurrentWidget(page);
}

void TfrmTwinex::pcTwinexMainChange() {
  if (ws.project.busy.IsBatchRunning()) ShowPage(ui.tsAligner);
}

void TfrmTwinex::SetLanguageMenuChecks() {
  ui.mnuFrench->setChecked(FUiLanguage == ilFrench);
  ui.mnuGerman->setChecked(FUiLanguage == ilGerman);
  ui.mnuEnglish->setChecked(FUiLanguage != ilFrench && FUiLanguage != ilGerman);
}

void TfrmTwinex::SwitchUiLanguage(int code) {
  if (FUiLanguage == code) {
    SetLanguageMenuChecks();  // a click on a checkable item toggled it: put the marks back
    return;
  }
  FUiLanguage = code;
  if (FIniFile) FIniFile->WriteInteger(QStringLiteral("Options"), QStringLiteral("Language"), code);
  SetLanguageMenuChecks();
  FLocalizer.reset();
  FLocalizer = CreateLocalizer(code, options_.folders.program, this);
  LocaliseQtTexts();
  // The language boxes name the languages in the new language at once: the status bar's language pair is theirs.
  settings_->RefreshLanguageBoxes();
  ShowPage(ui.tsDocuments);
}

void TfrmTwinex::LocaliseQtTexts() {
  // Qt's standard buttons and file dialogs follow Qt's translation; the titles of the message boxes are ours.
  qtTranslations_.Switch(FUiLanguage);
  options_.boxes->SetKindTitles({FLocalizer->LocalizedMessage(msgWarningTitle),
                                 FLocalizer->LocalizedMessage(msgConfirmTitle),
                                 FLocalizer->LocalizedMessage(msgInformationTitle)});
}

QString TfrmTwinex::LanguageName(int code) const {
  return FLocalizer ? twinlex::LanguageName(*FLocalizer, code) : QString();
}

}  // namespace twinlex
