#pragma once
// The common set-up of the main window's tests: the application, a program folder of the test's own holding the
// shipped Localize.ini, and scripted services to start the window with.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex::testing {

class WindowTest : public ::testing::Test {
 protected:
  // A subclass that adds to the set-up calls this first and returns on HasFatalFailure().
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path() + u'/';
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TWINLEX_WORKBENCH_SOURCE_DIR "/data/Localize.ini"), folder_ + "Localize.ini"));
  }

  // A window (of the test's own subclass, if any) on the program folder, with the scripted services; not created.
  template <class Form = TfrmTwinex>
  std::unique_ptr<Form> NewForm() {
    return std::make_unique<Form>(services_.Options(folder_));
  }

  QTemporaryDir dir_;
  QString folder_;  // the program folder, with a trailing '/'
  TFakeServices services_;
};

}  // namespace twinlex::testing
