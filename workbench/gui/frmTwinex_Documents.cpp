// The Documents area: the import-files dialog, document conversion and loading, alignment, bitexts and
// translation memories.
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

void TfrmTwinex::ConnectDocuments() {}

}  // namespace twinlex
