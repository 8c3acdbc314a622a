/*
 * Checks where ShowMessage text goes. With no handler installed, it is written to standard error
 * as UTF-8, preceded by "Cullaro: " and followed by a newline. An installed handler receives each
 * text instead, an empty one included.
 */
#include "engine/messages.h"

#include <gtest/gtest.h>

#include "test_util.h"

TEST(Messages, DefaultHandlerWritesToStandardError) {
  cullaro::SetMessageHandler(nullptr, nullptr);
  ::testing::internal::CaptureStderr();
  cullaro::ShowMessage(u"StopList file not found... \u00E9\u4E2D");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cullaro: StopList file not found... \xC3\xA9\xE4\xB8\xAD\n");
}

TEST(Messages, InstalledHandlerReceivesTextAndContext) {
  {
    enginetest::MessageCapture capture;
    cullaro::ShowMessage(u"pas bon");
    cullaro::ShowMessage(u"");
    EXPECT_EQ(capture.texts, (std::vector<std::u16string>{u"pas bon", u""}));
  }
  // Removing the handler restores the default.
  ::testing::internal::CaptureStderr();
  cullaro::ShowMessage(u"x");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cullaro: x\n");
}
