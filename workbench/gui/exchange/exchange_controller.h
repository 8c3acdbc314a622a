#pragma once
// The term base exchange's controller: the definition dialog, exports in every format, imports, and emptying
// the term base. The commands live in the core (exchange_commands.h); the controller lends them the window's
// dialogs, boxes and cursor, and the TermBase page through its interface.
#include <memory>

#include "workbench/core/exchange/exchange_commands.h"
#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"
#include "workbench/gui/exchange/frmExportProject.h"

namespace twinlex {

class TExchangeController : public TRoomController {
 public:
  TExchangeController(TRoom& room, ITermList& termList);
  ~TExchangeController() override;

  void Connect();
  // Terminology > Export: the definition dialog, the save dialog, the file in the chosen format, message 39.
  void mnuTerminoExportAllClick();
  // Terminology > Import: the definition dialog, the open dialog, the reader of the format, message 73.
  void mnuTerminoImportAllClick();
  // Terminology > Empty TermBase (asks first while a project is open).
  void mnuClearTerminoClick();
  // The definition dialog (TfrmExportProject) that Export and Import show; made at its first use. Its Driver
  // lets a test act on the dialog while it is up.
  TExportDefinitionDialog& ExportDefinitionDialog();
  // Where the exchange commands find the private temporary folder, the office producers and the converter.
  TExchangeEnvironment ExchangeEnvironment();

 private:
  IExchangeWindow& ExchangeWindow();

  ITermList& termList_;
  std::unique_ptr<TExportDefinitionDialog> exportDefinitionDialog_;
  std::unique_ptr<IExchangeWindow> exchangeWindow_;
};

}  // namespace twinlex
