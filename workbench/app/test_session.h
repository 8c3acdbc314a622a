#pragma once
// A session without a user, for the test of an installed program: with TWINLEX_TEST_SESSION naming a folder
// that holds source.txt and target.txt, the program converts both, runs Extract, saves the project as
// session.pst and exports the bitext as session.htm into that folder, then closes as the user closes it. Message
// boxes go to standard error and take their first button; file dialogs answer with names in that folder.
#include <QString>

#include "workbench/gui/base/services.h"

namespace twinlex {

class TfrmTwinex;

// The folder named by TWINLEX_TEST_SESSION, or "" for a normal run.
QString TestSessionFolder();
// Replaces the services that would wait for a user.
void UseTestSessionServices(TStartupOptions& options, const QString& folder);
// Runs the session on a started window; the program's exit code (0 when every step left its file).
int RunTestSession(TfrmTwinex& form, const QString& folder);

}  // namespace twinlex
