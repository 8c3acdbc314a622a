#include "common/process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "common/tests/process_state.h"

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

using proctest::GoneWithin5s;
using proctest::ProcessState;

bool Exists(const fs::path& p) { return fs::exists(p); }

TEST_F(ProcessTest, PassesArgumentsVerbatimWithoutShell) {
  std::string out = (dir_ / "args.txt").string();
  std::string prog = Script("echoargs", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$1\"");
  EXPECT_EQ(common::RunProgram(prog, {"echoargs", out, "two words", "$HOME", "a\"b", "*"}), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[" + out + "][two words][$HOME][a\"b][*]");
}

TEST_F(ProcessTest, RunsInTheWorkingFolderGiven) {
  fs::create_directories(dir_ / "work");
  const std::string prog = Script("where", "pwd > here.txt");
  EXPECT_EQ(common::RunProgram(prog, {"where"}, {}, (dir_ / "work").string()), 0);
  std::ifstream in(dir_ / "work" / "here.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, (dir_ / "work").string() + "\n");
  // A relative program path is found from this process's folder, before the child changes its own.
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  EXPECT_EQ(common::RunProgram("./where", {"where"}, {}, "work"), 0);
  fs::current_path(old);
  // A folder that cannot be entered: the program is not started.
  EXPECT_EQ(common::RunProgram(prog, {"where"}, {}, (dir_ / "missing").string()), -1);
  EXPECT_FALSE(Exists(dir_ / "missing"));
}

TEST_F(ProcessTest, ExitCodesWithAndWithoutTick) {
  // A program that waits for a tick ends only after Wait has ticked; one that ends at once may end before any
  // tick. Neither depends on how fast the machine is.
  const std::string ticked = (dir_ / "ticked").string();
  const std::string waitForTick = "while [ ! -e '" + ticked + "' ]; do sleep 0.01; done; ";
  struct Case {
    std::string body;
    bool tick;
    int code;
    bool needsTick;
  } cases[] = {
      {"read line && exit 9; exit 7", false, 7, false},  // standard input is /dev/null: read fails at once
      {"read line && exit 9; exit 7", true, 7, false},  {"kill -9 $$", false, 128 + 9, false},
      {waitForTick + "exit 4", true, 4, true},          {waitForTick + "kill -9 $$", true, 128 + 9, true},
  };
  for (const auto& c : cases) {
    fs::remove(ticked);
    std::string prog = Script("code", c.body);
    int ticks = 0;
    auto tick = [&] {
      if (++ticks == 1) std::ofstream{ticked};
    };
    int code = c.tick ? common::RunProgram(prog, {"code"}, tick) : common::RunProgram(prog, {"code"});
    EXPECT_EQ(code, c.code) << c.body;
    if (c.needsTick) {
      EXPECT_GE(ticks, 1) << c.body;
    }
  }
}

TEST_F(ProcessTest, TickRunsOnTheWaitingThreadWhileTheProgramRuns) {
  // The program ends only after the fourth tick has left its mark, so it runs across at least four ticks
  // however slow the machine is.
  std::string marker = (dir_ / "ended").string();
  std::string fourth = (dir_ / "fourth").string();
  std::string prog = Script("slow", "while [ ! -e '" + fourth + "' ]; do sleep 0.01; done; : > \"" + marker + "\"");
  common::Program p;
  ASSERT_TRUE(p.Start(prog, {"slow"}));
  const auto self = std::this_thread::get_id();
  int ticks = 0;
  bool otherThread = false;
  EXPECT_EQ(p.Wait([&] {
    if (++ticks == 4) std::ofstream{fourth};
    otherThread = otherThread || std::this_thread::get_id() != self;
  }),
            0);
  EXPECT_TRUE(Exists(marker));
  EXPECT_GE(ticks, 4);
  EXPECT_FALSE(otherThread);
  EXPECT_EQ(p.Pid(), -1);
}

TEST_F(ProcessTest, EndDescriptorBecomesReadableWhenTheProgramEnds) {
  common::Program p;
  EXPECT_EQ(p.EndDescriptor(), -1);  // no program held
  const std::string go = (dir_ / "go").string();
  ASSERT_TRUE(p.Start(Script("waiter", "while [ ! -e '" + go + "' ]; do sleep 0.01; done; exit 5"), {"waiter"}));
  const int fd = p.EndDescriptor();
  ASSERT_GE(fd, 0);
  pollfd running{fd, POLLIN, 0};
  EXPECT_EQ(::poll(&running, 1, 0), 0);  // it cannot end before go exists
  std::ofstream{go};
  pollfd ended{fd, POLLIN, 0};
  EXPECT_EQ(::poll(&ended, 1, -1), 1);
  EXPECT_EQ(p.Poll(), std::optional<int>(5));  // ended, so reaped at once
  ::close(fd);
}

TEST_F(ProcessTest, MissingProgramFailsToStart) {
  common::Program p;
  EXPECT_FALSE(p.Start((dir_ / "nothing").string(), {"nothing"}));
  EXPECT_EQ(p.Pid(), -1);
  EXPECT_EQ(p.Wait(), -1);
  EXPECT_EQ(common::RunProgram((dir_ / "nothing").string(), {"nothing"}), -1);
}

TEST_F(ProcessTest, EndKillsAProgramThatIgnoresTermAndReapsIt) {
  std::string ready = (dir_ / "ready").string();
  std::string prog = Script("sleeper", "trap '' TERM; : > \"" + ready + "\"; sleep 30");
  common::Program p;
  ASSERT_TRUE(p.Start(prog, {"sleeper"}));
  pid_t pid = p.Pid();
  while (!Exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(p.Poll().has_value());
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(p.End(std::chrono::milliseconds(200)), 128 + 9);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ProcessState(pid), 0);  // reaped at once
  EXPECT_EQ(p.Pid(), -1);
}

TEST_F(ProcessTest, ReleasedProgramsRunOnAndLeaveNoZombie) {
  // Given up while running (by Release or by the destructor), and given up after it has ended.
  for (int way = 0; way < 3; ++way) {
    std::string marker = (dir_ / ("done" + std::to_string(way))).string();
    std::string prog = Script("later", way == 2 ? ": > \"" + marker + "\"" : "sleep 0.4; : > \"" + marker + "\"");
    pid_t pid;
    {
      common::Program p;
      ASSERT_TRUE(p.Start(prog, {"later"}));
      pid = p.Pid();
      if (way == 2) {
        while (ProcessState(pid) != 'Z') std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (way != 1) {
        p.Release();
        EXPECT_EQ(p.Pid(), -1);
      }
    }
    EXPECT_TRUE(GoneWithin5s(pid)) << way << ": state " << ProcessState(pid);
    EXPECT_TRUE(Exists(marker)) << way;  // it was not ended before its work was done
  }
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
