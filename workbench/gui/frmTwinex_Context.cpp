// The context pane, accepting entries and the batch creation.
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

void TfrmTwinex::ConnectContext() {}

}  // namespace twinlex
