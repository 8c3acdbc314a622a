#pragma once
// The main window's tests' fixture: a window whose project commands and source-row selections are recorded, started
// on the program folder of the test's own (testing::WindowTest).
#include <QFile>
#include <QStringList>
#include <memory>

#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex::testing {

// The main window with the project commands recorded: the Close command answers as scripted.
// The selections of a source row are counted.
class TTestForm : public TfrmTwinex {
 public:
  explicit TTestForm(TStartupOptions options) : TfrmTwinex(std::move(options)) {
    connect(&Extraction(), &TExtractionController::sourceRowClicked, this, [this] { ++rowClicks; });
  }
  void mnuFermerProjetClick() override {
    ++closeCommands;
    TWorkspace& ws = Workspace();
    if (closeAnswer == TModalResult::Yes)
      ws.project.FProjectSaved = true, ws.project.FProjectOpen = false;    // saved, then closed
    if (closeAnswer == TModalResult::No) ws.project.FProjectOpen = false;  // closed unsaved
  }
  void OpenCommandLineProject(const QString& path) override { opened.append(path); }
  TModalResult closeAnswer = TModalResult::Cancel;
  int closeCommands = 0;
  int rowClicks = 0;
  QStringList opened;
};

class MainFormTest : public WindowTest {
 protected:
  std::unique_ptr<TTestForm> Start(bool expectStarted = true) {
    auto form = NewForm<TTestForm>();
    EXPECT_EQ(form->FormCreate(), expectStarted);
    return form;
  }
  bool IniExists() const { return QFile::exists(folder_ + "Twinex.ini"); }
};

}  // namespace twinlex::testing
