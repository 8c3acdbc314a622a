#include "common/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("twinlex-process-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Script(const std::string& name, const std::string& body) {
    fs::path p = dir_ / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
  }
  fs::path dir_;
};

TEST_F(ProcessTest, PassesArgumentsVerbatimWithoutShell) {
  std::string out = (dir_ / "args.txt").string();
  std::string prog = Script("echoargs", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$1\"");
  pid_t pid = common::StartProgram(prog, {"echoargs", out, "two words", "$HOME", "a\"b", "*"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(common::WaitProgram(pid), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[" + out + "][two words][$HOME][a\"b][*]");
}

TEST_F(ProcessTest, ExitCodeAndStandardInputIsEmpty) {
  std::string prog = Script("code", "read line && exit 9; exit 7");
  pid_t pid = common::StartProgram(prog, {"code"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(common::WaitProgram(pid), 7);  // stdin is /dev/null: read fails at once
}

TEST_F(ProcessTest, MissingProgramFailsToStart) {
  EXPECT_EQ(common::StartProgram((dir_ / "nothing").string(), {"nothing"}), -1);
}

TEST_F(ProcessTest, EndProgramKillsAndReaps) {
  std::string prog = Script("sleeper", "trap '' TERM; sleep 30");
  pid_t pid = common::StartProgram(prog, {"sleeper"});
  ASSERT_GT(pid, 0);
  auto start = std::chrono::steady_clock::now();
  common::EndProgram(pid, std::chrono::milliseconds(200));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  int code = 0;
  EXPECT_TRUE(common::TryWaitProgram(pid, code));  // already reaped: not our child any more
  EXPECT_EQ(code, -1);
}

TEST_F(ProcessTest, FindProgramSearchesGivenFoldersThenPathNeverCurrentFolder) {
  Script("helper", "exit 0");
  EXPECT_EQ(common::FindProgram("helper", {dir_.string()}), (dir_ / "helper").string());
  // In the current folder only: not found.
  fs::path old = fs::current_path();
  fs::current_path(dir_);
  const char* savedPath = std::getenv("PATH");
  std::string saved = savedPath ? savedPath : "";
  setenv("PATH", ".::/usr/bin:/bin", 1);
  EXPECT_EQ(common::FindProgram("helper"), "");
  EXPECT_EQ(common::FindProgram("sh"), "/usr/bin/sh");
  setenv("PATH", saved.c_str(), 1);
  fs::current_path(old);
  // A name with '/' is taken as it stands.
  EXPECT_EQ(common::FindProgram((dir_ / "helper").string()), (dir_ / "helper").string());
  EXPECT_EQ(common::FindProgram((dir_ / "none").string()), "");
}

}  // namespace
