// The Tools page: option boxes and their corrections, language boxes.
#include "workbench/gui/settings/settings_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/settings/page_tools.h"

namespace twinlex {

TSettingsController::TSettingsController(TRoom& room, TToolsPage& page, std::function<int()> sourceRowCount)
    : TRoomController(room), page_(page), sourceRowCount_(std::move(sourceRowCount)) {}

void TSettingsController::Connect() {
  TToolsPage& tools = page_;
  connect(tools.txtSeuil, &QLineEdit::textChanged, this, Slot([this] { txtSeuilChange(); }));
  connect(tools.chkGuessLang, &QCheckBox::toggled, this, Slot([this] { chkGuessLangClick(); }));
  connect(tools.cmbSrceLang, &QComboBox::activated, this, Slot([this] { cmbSrceLangChange(); }));
  connect(tools.cmbTrgtLang, &QComboBox::activated, this, Slot([this] { cmbTrgtLangChange(); }));
  for (const auto& info : OptionBoxes()) {
    const TOptionBox box = info.box;
    new TExitFilter(tools.OptionBox(box), [this, box] { Guarded([&] { OptionBoxExit(box); }); });
  }
}

void TSettingsController::txtSeuilChange() {
  const QString text = page_.txtSeuil->text();
  if (!text.isEmpty()) ws.candidates.FMinMatch = BoxInt(text, ws.candidates.FMinMatch);
}

void TSettingsController::OptionBoxExit(TOptionBox box) {
  QLineEdit* edit = page_.OptionBox(box);
  const QString corrected = CorrectOptionBox(box, edit->text());
  if (corrected != edit->text()) edit->setText(corrected);
  if (box != TOptionBox::txtMinWord && box != TOptionBox::txtMaxWord) return;
  const int message = WordCountCheck(box, page_.txtMinWord->text(), page_.txtMaxWord->text());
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

void TSettingsController::RefreshLanguageBoxes() {
  if (!FLocalizer) return;
  QStringList names = LanguageNames(*FLocalizer);
  // A message with fewer lines than languages keeps the designed names of the missing ones, so that every
  // language stays selectable (an empty message keeps the items as they are).
  const QStringList designed = DesignedLanguageNames();
  if (!names.isEmpty())
    while (names.size() < designed.size()) names.append(designed[names.size()]);
  ReplaceComboItems(page_.cmbSrceLang, names);
  ReplaceComboItems(page_.cmbTrgtLang, names);
}

void TSettingsController::tsToolsShow() {
  RefreshLanguageBoxes();
  const bool hasRows = sourceRowCount_() > 0;
  page_.btnOkBatch->setEnabled(hasRows);
  page_.txtSeuilBatch->setEnabled(hasRows);
  page_.txtMinOccBatch->setEnabled(hasRows);
}

void TSettingsController::tsToolsHide() {
  for (const auto& info : OptionBoxes()) {
    const QString fill = FillOnToolsHide(info.box);
    QLineEdit* box = page_.OptionBox(info.box);
    if (!fill.isNull() && box->text().isEmpty()) box->setText(fill);
  }
}

void TSettingsController::chkGuessLangClick() {
  const bool on = page_.chkGuessLang->isChecked();
  page_.cmbSrceLang->setEnabled(!on);
  page_.cmbTrgtLang->setEnabled(!on);
}

void TSettingsController::cmbSrceLangChange() { ws.documents.FSourceLang = page_.cmbSrceLang->currentIndex(); }
void TSettingsController::cmbTrgtLangChange() { ws.documents.FTargetLang = page_.cmbTrgtLang->currentIndex(); }

TOptionControls TSettingsController::OptionControls() const { return page_.GatherOptionControls(); }
QString TSettingsController::OptionText(TOptionBox box) const { return page_.OptionBox(box)->text(); }
void TSettingsController::SetOptionText(TOptionBox box, const QString& text) { page_.OptionBox(box)->setText(text); }
TRankSettings TSettingsController::RankSettings() const {
  return {BoxInt(page_.txtMinOcc->text(), 2), BoxInt(page_.txtMaxMatch->text(), 5)};
}
QString TSettingsController::MaxContextText() const { return page_.txtMaxContext->text(); }
QString TSettingsController::TranslatorText() const { return page_.txtAttTranslator->text(); }
bool TSettingsController::KeepLower() const { return page_.chkKeepLower->isChecked(); }
bool TSettingsController::ShowForms() const { return page_.chkShowForms->isChecked(); }
bool TSettingsController::AddContextOnAccept() const { return page_.chkAddContext->isChecked(); }
QString TSettingsController::SourceLanguageText() const { return page_.cmbSrceLang->currentText(); }
QString TSettingsController::TargetLanguageText() const { return page_.cmbTrgtLang->currentText(); }
void TSettingsController::EnableExtractionGroup(bool on) { page_.grpCullaOptions->setEnabled(on); }

void TSettingsController::SetExtractionOptionsEnabled(bool on) {
  // While a project is open the group is disabled and its caption takes the colour of inactive captions;
  // enabled again, it takes the window-text colour.
  QGroupBox* group = page_.grpCullaOptions;
  group->setEnabled(on);
  QPalette palette = group->palette();
  palette.setColor(QPalette::WindowText,
                   QApplication::palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  group->setPalette(palette);
}

}  // namespace twinlex
