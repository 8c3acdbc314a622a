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

QLineEdit* TfrmTwinex::OptionBox(TOptionBox box) const {
  switch (box) {
    case TOptionBox::txtSeuil: return ui.txtSeuil;
    case TOptionBox::txtMaxMatch: return ui.txtMaxMatch;
    case TOptionBox::txtMinWord: return ui.txtMinWord;
    case TOptionBox::txtMaxWord: return ui.txtMaxWord;
    case TOptionBox::txtMinOcc: return ui.txtMinOcc;
    case TOptionBox::txtSeuilBatch: return ui.txtSeuilBatch;
    case TOptionBox::txtMinOccBatch: return ui.txtMinOccBatch;
    case TOptionBox::txtMaxContext: break;
  }
  return ui.txtMaxContext;
}

TOptionControls TfrmTwinex::GatherOptionControls() const {
  TOptionControls c;
  for (const auto& info : OptionBoxes()) c.Box(info.box) = OptionBox(info.box)->text();
  c.chkDeleteAdd = ui.chkDeleteAdd->isChecked();
  c.chkKeepLower = ui.chkKeepLower->isChecked();
  c.chkGotoFirst = ui.chkGotoFirst->isChecked();
  c.chkAddContext = ui.chkAddContext->isChecked();
  c.chkAskAttrib = ui.chkAskAttrib->isChecked();
  c.chkShowForms = ui.chkShowForms->isChecked();
  c.chkDeltaExtraction = ui.chkDeltaExtraction->isChecked();
  c.chkGuessLang = ui.chkGuessLang->isChecked();
  c.chkKeepDocName = ui.chkKeepDocName->isChecked();
  c.cmbSrceLang = ui.cmbSrceLang->currentIndex();
  c.cmbTrgtLang = ui.cmbTrgtLang->currentIndex();
  c.txtAttSubject = ui.txtAttSubject->text();
  c.txtAttDomain = ui.txtAttDomain->text();
  c.txtAttDesc = ui.txtAttDesc->text();
  c.txtAttSource = ui.txtAttSource->text();
  c.txtAttTranslator = ui.txtAttTranslator->text();
  c.txtAttNote = ui.txtAttNote->text();
  c.txtAttClient = ui.txtAttClient->text();
  c.txtAttPOS = ui.txtAttPOS->text();
  c.txtAttGender = ui.txtAttGender->text();
  c.txtAttProject = ui.txtAttProject->text();
  c.txtAttDpt = ui.txtAttDpt->text();
  return c;
}

void TfrmTwinex::ApplyOptionControls(const TOptionControls& c) {
  // Setting a box's text fires its change handler and setting a check box fires its click handler when the
  // state changes; setting a drop-down list's index fires nothing.
  TOptionControls copy = c;
  for (const auto& info : OptionBoxes()) OptionBox(info.box)->setText(copy.Box(info.box));
  ui.chkDeleteAdd->setChecked(c.chkDeleteAdd);
  ui.chkKeepLower->setChecked(c.chkKeepLower);
  ui.chkGotoFirst->setChecked(c.chkGotoFirst);
  ui.chkAddContext->setChecked(c.chkAddContext);
  ui.chkAskAttrib->setChecked(c.chkAskAttrib);
  ui.chkShowForms->setChecked(c.chkShowForms);
  ui.chkDeltaExtraction->setChecked(c.chkDeltaExtraction);
  ui.chkGuessLang->setChecked(c.chkGuessLang);
  ui.chkKeepDocName->setChecked(c.chkKeepDocName);
  {
    const bool s = ui.cmbSrceLang->blockSignals(true);
    const bool t = ui.cmbTrgtLang->blockSignals(true);
    ui.cmbSrceLang->setCurrentIndex(c.cmbSrceLang < ui.cmbSrceLang->count() ? c.cmbSrceLang : -1);
    ui.cmbTrgtLang->setCurrentIndex(c.cmbTrgtLang < ui.cmbTrgtLang->count() ? c.cmbTrgtLang : -1);
    ui.cmbSrceLang->blockSignals(s);
    ui.cmbTrgtLang->blockSignals(t);
  }
  ui.txtAttSubject->setText(c.txtAttSubject);
  ui.txtAttDomain->setText(c.txtAttDomain);
  ui.txtAttDesc->setText(c.txtAttDesc);
  ui.txtAttSource->setText(c.txtAttSource);
  ui.txtAttTranslator->setText(c.txtAttTranslator);
  ui.txtAttNote->setText(c.txtAttNote);
  ui.txtAttClient->setText(c.txtAttClient);
  ui.txtAttPOS->setText(c.txtAttPOS);
  ui.txtAttGender->setText(c.txtAttGender);
  ui.txtAttProject->setText(c.txtAttProject);
  ui.txtAttDpt->setText(c.txtAttDpt);
}

void TfrmTwinex::txtSeuilChange() {
  const QString text = ui.txtSeuil->text();
  if (!text.isEmpty()) FMinMatch = BoxInt(text, FMinMatch);
}

void TfrmTwinex::OptionBoxExit(TOptionBox box) {
  QLineEdit* edit = OptionBox(box);
  const QString corrected = CorrectOptionBox(box, edit->text());
  if (corrected != edit->text()) edit->setText(corrected);
  if (box != TOptionBox::txtMinWord && box != TOptionBox::txtMaxWord) return;
  const int message = WordCountCheck(box, ui.txtMinWord->text(), ui.txtMaxWord->text());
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
  ReplaceComboItems(ui.cmbSrceLang, names);
  ReplaceComboItems(ui.cmbTrgtLang, names);
}

void TfrmTwinex::tsToolsShow() {
  RefreshLanguageBoxes();
  const bool hasRows = ui.lstSrceCulla->model() != nullptr && ui.lstSrceCulla->model()->rowCount() > 0;
  ui.btnOkBatch->setEnabled(hasRows);
  ui.txtSeuilBatch->setEnabled(hasRows);
  ui.txtMinOccBatch->setEnabled(hasRows);
}

void TfrmTwinex::tsToolsHide() {
  for (const auto& info : OptionBoxes()) {
    const QString fill = FillOnToolsHide(info.box);
    QLineEdit* box = OptionBox(info.box);
    if (!fill.isNull() && box->text().isEmpty()) box->setText(fill);
  }
}

void TfrmTwinex::chkGuessLangClick() {
  const bool on = ui.chkGuessLang->isChecked();
  ui.cmbSrceLang->setEnabled(!on);
  ui.cmbTrgtLang->setEnabled(!on);
}

void TfrmTwinex::cmbSrceLangChange() { FSourceLang = ui.cmbSrceLang->currentIndex(); }
void TfrmTwinex::cmbTrgtLangChange() { FTargetLang = ui.cmbTrgtLang->currentIndex(); }

void TfrmTwinex::ShowPage(QWidget* page) {
  TFlagGuard byProgram(pageChangeByProgram_);
  ui.pcTwinexMain->setCurrentWidget(page);
}

void TfrmTwinex::pcTwinexMainChange() {
  if (FBatchRunning) ShowPage(ui.tsAligner);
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
  FLocalizer = CreateLocalizer(code, options_.programFolder, this);
  ShowPage(ui.tsDocuments);
}

QString TfrmTwinex::LanguageName(int code) const { return FLocalizer ? twinlex::LanguageName(*FLocalizer, code) : QString(); }

}  // namespace twinlex
