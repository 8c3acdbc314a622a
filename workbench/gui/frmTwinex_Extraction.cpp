// The Extraction area: Extract, reading the engines' results, the candidate lists and the pairs.
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

void TfrmTwinex::ConnectExtraction() {}

void TfrmTwinex::lstSrceCullaClick() {}
}  // namespace twinlex
