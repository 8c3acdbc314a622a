// The Tools page: option boxes and their corrections, language boxes.
#include "workbench/gui/settings/settings_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/settings/page_tools.h"

namespace twinlex {

TSettingsController::TSettingsController(TRoom& room, std::function<int()> sourceRowCount)
    : TRoomController(room), sourceRowCount_(std::move(sourceRowCount)) {}

void TSettingsController::Connect() {
  TToolsPage& tools = *ui.tsTools;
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
  const QString text = ui.tsTools->txtSeuil->text();
  if (!text.isEmpty()) ws.candidates.FMinMatch = BoxInt(text, ws.candidates.FMinMatch);
}

void TSettingsController::OptionBoxExit(TOptionBox box) {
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

void TSettingsController::RefreshLanguageBoxes() {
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

void TSettingsController::tsToolsShow() {
  RefreshLanguageBoxes();
  const bool hasRows = sourceRowCount_() > 0;
  ui.tsTools->btnOkBatch->setEnabled(hasRows);
  ui.tsTools->txtSeuilBatch->setEnabled(hasRows);
  ui.tsTools->txtMinOccBatch->setEnabled(hasRows);
}

void TSettingsController::tsToolsHide() {
  for (const auto& info : OptionBoxes()) {
    const QString fill = FillOnToolsHide(info.box);
    QLineEdit* box = ui.tsTools->OptionBox(info.box);
    if (!fill.isNull() && box->text().isEmpty()) box->setText(fill);
  }
}

void TSettingsController::chkGuessLangClick() {
  const bool on = ui.tsTools->chkGuessLang->isChecked();
  ui.tsTools->cmbSrceLang->setEnabled(!on);
  ui.tsTools->cmbTrgtLang->setEnabled(!on);
}

void TSettingsController::cmbSrceLangChange() { ws.documents.FSourceLang = ui.tsTools->cmbSrceLang->currentIndex(); }
void TSettingsController::cmbTrgtLangChange() { ws.documents.FTargetLang = ui.tsTools->cmbTrgtLang->currentIndex(); }

}  // namespace twinlex
