// The record card of the TermBase page: the entry list, navigation, display and in-place editing.
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

void TfrmTwinex::ConnectCard() {}

}  // namespace twinlex
