#pragma once
// The Tools page's controller: the option boxes and their corrections, the threshold, the language boxes and
// the page's show and hide.
#include <functional>

#include "workbench/core/settings/options.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

class TSettingsController : public TRoomController {
 public:
  // sourceRowCount: the rows of the Extraction page's source list (the batch needs rows).
  TSettingsController(TRoom& room, std::function<int()> sourceRowCount);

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

 private:
  std::function<int()> sourceRowCount_;
};

}  // namespace twinlex
