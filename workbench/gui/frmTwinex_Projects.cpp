// Projects: the Project menu, the project file and the tagged record block of another project.
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

void TfrmTwinex::ConnectProjects() {}

void TfrmTwinex::OpenCommandLineProject(const QString& /*path*/) {}
void TfrmTwinex::mnuFermerProjetClick() {}
}  // namespace twinlex
