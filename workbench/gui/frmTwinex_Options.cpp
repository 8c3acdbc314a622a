// The Tools page: option boxes and their corrections, language boxes, and the interface language.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "workbench/gui/frmTwinex.h"
#include "workbench/gui/guard.h"
#include "workbench/gui/localize_window.h"
#include "workbench/gui/vcl_widgets.h"

namespace twinlex {

void TfrmTwinex::txtSeuilChange() {
  const QString text = ui.tsTools->txtSeuil->text();
  if (!text.isEmpty()) ws.candidates.FMinMatch = BoxInt(text, ws.candidates.FMinMatch);
}

void TfrmTwinex::OptionBoxExit(TOptionBox box) {
  QLineEdit* edit = ui.tsTools->OptionBox(box);
  const QString corrected = CorrectOptionBox(box, edit->text());
  if (corrected != edit->text()) edit->setText(corrected);
  if (box != TOptionBox::txtMinWord && box != TOptionBox::txtMaxWord) return;
  const int message = WordCountCheck(box, ui.tsTools->txtMinWord->text(), ui.tsTools->txtMaxWord->text());
  if (message == 0) return;
  // The message and the refocus run after the focus change has finished (moving the focus inside a focus
  // change is unsafe); the box is emptied at once so that nothing reads the refused number.
  edit->clear();
  QPointer<QLineEdit> target(edit);
  QTimer::singleShot(0, this, [this, target, message] {
    Guarded([&] {
      options_.boxes->Warning(FLocalizer ? FLocalizer->LocalizedMessage(message) : QString(), TMsgButtons::OK);
      if (target) target->setFocus(Qt::OtherFocusReason);
    });
  });
}

void TfrmTwinex::RefreshLanguageBoxes() {
  if (!FLocalizer) return;
  QStringList names = LanguageNames(*FLocalizer);
  // A message with fewer lines than languages keeps the designed names of the missing ones, so that every
  // language stays selectable (an empty message keeps the items as they are).
  const QStringList designed = DesignedLanguageNames();
  if (!names.isEmpty())
    while (names.size() < designed.size()) names.append(designed[names.size()]);
  ReplaceComboItems(ui.tsTools->cmbSrceLang, names);
  ReplaceComboItems(ui.tsTools->cmbTrgtLang, names);
}

void TfrmTwinex::tsToolsShow() {
  RefreshLanguageBoxes();
  const bool hasRows = ui.tsAligner->SourceRowCount() > 0;
  ui.tsTools->btnOkBatch->setEnabled(hasRows);
  ui.tsTools->txtSeuilBatch->setEnabled(hasRows);
  ui.tsTools->txtMinOccBatch->setEnabled(hasRows);
}

void TfrmTwinex::tsToolsHide() {
  for (const auto& info : OptionBoxes()) {
    const QString fill = FillOnToolsHide(info.box);
    QLineEdit* box = ui.tsTools->OptionBox(info.box);
    if (!fill.isNull() && box->text().isEmpty()) box->setText(fill);
  }
}

void TfrmTwinex::chkGuessLangClick() {
  const bool on = ui.tsTools->chkGuessLang->isChecked();
  ui.tsTools->cmbSrceLang->setEnabled(!on);
  ui.tsTools->cmbTrgtLang->setEnabled(!on);
}

void TfrmTwinex::cmbSrceLangChange() { ws.documents.FSourceLang = ui.tsTools->cmbSrceLang->currentIndex(); }
void TfrmTwinex::cmbTrgtLangChange() { ws.documents.FTargetLang = ui.tsTools->cmbTrgtLang->currentIndex(); }

void TfrmTwinex::ShowPage(QWidget* page) {
  TFlagGuard byProgram(pageChangeByProgram_);
  ui.pcTwinexMain->setCurrentWidget(page);
}

void TfrmTwinex::pcTwinexMainChange() {
  if (ws.project.FBatchRunning) ShowPage(ui.tsAligner);
}

void TfrmTwinex::SetLanguageMenuChecks() {
  ui.mnuFrench->setChecked(FUiLanguage == 1);
  ui.mnuGerman->setChecked(FUiLanguage == 5);
  ui.mnuEnglish->setChecked(FUiLanguage != 1 && FUiLanguage != 5);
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
  ShowPage(ui.tsDocuments);
}

QString TfrmTwinex::LanguageName(int code) const { return FLocalizer ? twinlex::LanguageName(*FLocalizer, code) : QString(); }

}  // namespace twinlex
