#pragma once
// The Tools page's controller: the option boxes and their corrections, the threshold, the language boxes and
// the page's show and hide.
#include <functional>

#include "workbench/core/settings/options.h"
#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

class TToolsPage;

// The controller lends the other areas the page's options (IOptionsLink).
class TSettingsController : public TRoomController, public IOptionsLink {
 public:
  // page: the Tools page; sourceRowCount: the rows of the Extraction page's source list (the batch needs rows).
  TSettingsController(TRoom& room, TToolsPage& page, std::function<int()> sourceRowCount);

  void Connect();
  void txtSeuilChange();
  void OptionBoxExit(TOptionBox box);
  void tsToolsShow();
  void tsToolsHide();
  void chkGuessLangClick();
  void cmbSrceLangChange();
  void cmbTrgtLangChange();
  // The language boxes take the localised names of the languages.
  void RefreshLanguageBoxes();

  // IOptionsLink
  TOptionControls OptionControls() const override;
  QString OptionText(TOptionBox box) const override;
  void SetOptionText(TOptionBox box, const QString& text) override;
  TRankSettings RankSettings() const override;
  QString MaxContextText() const override;
  QString TranslatorText() const override;
  bool KeepLower() const override;
  bool ShowForms() const override;
  bool AddContextOnAccept() const override;
  QString SourceLanguageText() const override;
  QString TargetLanguageText() const override;
  void EnableExtractionGroup(bool on) override;
  void SetExtractionOptionsEnabled(bool on) override;

 private:
  TToolsPage& page_;
  std::function<int()> sourceRowCount_;
};

}  // namespace twinlex
