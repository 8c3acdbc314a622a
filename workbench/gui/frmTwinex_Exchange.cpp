// Term base exchange: export and import definitions, exports in every format and imports.
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

void TfrmTwinex::ConnectExchange() {}

}  // namespace twinlex
