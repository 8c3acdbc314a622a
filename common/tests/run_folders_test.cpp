// Work folders and files of runs: the run lock that tells a live run from one that is over, the removal of what
// finished runs left, the user's folders that may not be used, and the private folder's stand-in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/tests/temp_dir.h"

namespace fs = std::filesystem;
using common::testing::TempDir;

namespace {

// A child process that makes a run folder under parent and keeps it (and its lock) until it is killed.
struct LiveRun {
  pid_t pid = -1;
  std::string folder;
  explicit LiveRun(const std::string& parent, const std::string& prefix) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      common::TRunFolder run(parent, prefix);
      const std::string name = run.Path() + "\n";
      if (::write(fds[1], name.data(), name.size()) < 0) ::_exit(2);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t n = 0, got = 0;
    while ((n = ::read(fds[0], buffer + got, sizeof buffer - std::size_t(got))) > 0) {
      got += n;
      if (buffer[got - 1] == '\n') break;
    }
    ::close(fds[0]);
    folder.assign(buffer, got > 0 ? std::size_t(got - 1) : 0);
  }
  // Ends the run the hard way: no destructor runs, the folder stays, the kernel drops the lock.
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~LiveRun() { Kill(); }
};

}  // namespace

TEST(RunFolders, ARunFolderHoldsNothingButItsWorkAndGoesWithTheRun) {
  TempDir dir{"runs-"};
  std::string path;
  {
    common::TRunFolder run(dir.Str(), "align-");
    path = run.Path();
    EXPECT_TRUE(fs::is_directory(path));
    // The lock is the folder's own (no lock file in it); the one file in it is the mark of a run's folder.
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(path)) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{common::kRunMarkName});
    std::string mark;
    std::getline(std::ifstream(path + "/" + common::kRunMarkName), mark, '\0');
    EXPECT_EQ(mark, common::kRunMarkText);
    // The run is live: a start does not take it.
    EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "align-", true, ::getuid()), 0);
    EXPECT_TRUE(fs::is_directory(path));
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(RunFolders, AStartRemovesTheFoldersOfRunsThatAreOverAndKeepsLiveOnes) {
  TempDir dir{"runs-"};
  LiveRun live(dir.Str(), "align-");
  ASSERT_TRUE(fs::is_directory(live.folder)) << live.folder;
  std::ofstream(live.folder + "/srce.txt") << "text";
  LiveRun killed(dir.Str(), "align-");
  std::ofstream(killed.folder + "/srce.txt") << "text";
  killed.Kill();
  // Without the mark (left by an earlier version, or made by the user), no lock at all; and what is not a run's
  // folder.
  fs::create_directory(dir.path / "bitext-abcdef");
  fs::create_directory(dir.path / "keep-abcdef");
  fs::create_directory(dir.path / "elsewhere");
  fs::create_directory_symlink(dir.path / "elsewhere", dir.path / "align-link00");
  std::ofstream(dir.path / "align-file00") << "x";

  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "align-", true, ::getuid()), 1);
  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "bitext-", true, ::getuid()), 0);
  EXPECT_TRUE(fs::exists(live.folder + "/srce.txt"));
  EXPECT_FALSE(fs::exists(killed.folder));
  EXPECT_TRUE(fs::is_directory(dir.path / "bitext-abcdef"));
  EXPECT_TRUE(fs::is_directory(dir.path / "keep-abcdef"));
  EXPECT_TRUE(fs::is_symlink(dir.path / "align-link00"));
  EXPECT_TRUE(fs::is_directory(dir.path / "elsewhere"));
  EXPECT_TRUE(fs::is_regular_file(dir.path / "align-file00"));
  // Another user's folder is not ours to remove.
  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "keep-", true, ::getuid() + 1), 0);
  EXPECT_TRUE(fs::is_directory(dir.path / "keep-abcdef"));

  live.Kill();
  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "align-", true, ::getuid()), 1);
  EXPECT_FALSE(fs::exists(live.folder));
}

// A sweep takes only what the program made: a folder of exactly the name it makes (the prefix and mkdtemp's six
// letters or digits) that carries the mark, a result file of exactly the engine's name. A folder of the user's
// whose name only begins the same way, or that has the right length but no mark, stays with all it holds.
TEST(RunFolders, ASweepTakesOnlyTheNamesAndMarksTheProgramMakes) {
  TempDir dir{"runs-"};
  auto marked = [](const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_TRUE(fd >= 0 && common::WriteRunMark(fd)) << folder;
    ::close(fd);
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool removed;
  } cases[] = {
      {"run-aB3xY9", marked, true},
      {"run-backup", [](const fs::path&) {}, false},  // six letters, no mark
      {"run-2024-results", marked, false},
      {"run-mybackup", marked, false},
      {"run-abc12", marked, false},
      {"run-abc12.", marked, false},
      {"run-abc1234", marked, false},
      {"run-wrong0",
       [](const fs::path& p) { std::ofstream(p / common::kRunMarkName) << "Twinlex work folder, says the user\n"; },
       false},
      {"run-link00",
       [&](const fs::path& p) {
         std::ofstream(dir.path / "mark") << common::kRunMarkText;
         fs::create_symlink(dir.path / "mark", p / common::kRunMarkName);
       },
       false},
      {"run-dir000", [](const fs::path& p) { fs::create_directory(p / common::kRunMarkName); }, false},
  };
  for (const Case& c : cases) {
    const fs::path folder = dir.path / c.name;
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "important.txt") << "kept";
    c.make(folder);
  }
  const char* files[][2] = {{"FAMW0.DB", "removed"}, {"FAMW17.DB", "removed"}, {"FAMW01.DB", ""}, {"FAMW.DB", ""},
                            {"FAMWx.DB", ""},        {"FAMW1.DB.bak", ""},     {"FAMW2.db", ""}};
  for (const auto& f : files) std::ofstream(dir.path / f[0]) << "db";

  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "run-", true, ::getuid()), 1);
  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "FAMW", false, ::getuid(), ".DB"), 2);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path / c.name / "sub" / "important.txt"), !c.removed) << c.name;
  for (const auto& f : files) EXPECT_EQ(fs::exists(dir.path / f[0]), f[1][0] == '\0') << f[0];
}

TEST(RunFolders, HeldRunFilesStayUntilRemovedAndFreeOnesGoAtStart) {
  TempDir dir{"runs-"};
  const std::string held = dir.Str() + "FAMW0.DB", free = dir.Str() + "FAMW1.DB", other = dir.Str() + "FAMW2.txt";
  for (const std::string& f : {held, free, other}) std::ofstream(f) << "db";
  {
    common::TRunFiles files;
    files.Hold(held);
    files.Hold(dir.Str() + "missing.DB");  // nothing to hold
    EXPECT_EQ(common::RemoveOverRuns(dir.Str(), "FAMW", false, ::getuid(), ".DB"), 1);
    EXPECT_TRUE(fs::exists(held));
    EXPECT_FALSE(fs::exists(free));
    EXPECT_TRUE(fs::exists(other));
    files.RemoveAll();
    EXPECT_FALSE(fs::exists(held));
  }
  // Let go before the end: removed only while it is the same file and nobody holds it.
  const std::string replaced = dir.Str() + "FAMW3.DB", taken = dir.Str() + "FAMW4.DB", same = dir.Str() + "FAMW5.DB";
  for (const std::string& f : {replaced, taken, same}) std::ofstream(f) << "db";
  common::TRunFiles files;
  for (const std::string& f : {replaced, taken, same}) {
    files.Hold(f);
    files.Release(f);
  }
  std::ofstream(replaced + ".new") << "another run's";  // made while the old one exists: another inode
  fs::rename(replaced + ".new", replaced);
  common::TRunFiles othersHold;  // another reader's hold
  othersHold.Hold(taken);
  files.RemoveAll();
  EXPECT_TRUE(fs::exists(replaced));
  EXPECT_TRUE(fs::exists(taken));
  EXPECT_FALSE(fs::exists(same));
}

TEST(RunFolders, UserFoldersThatOthersMayChangeAreRefused) {
  TempDir dir{"runs-"};
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string reason;
    bool rootOnly = false;
  } cases[] = {
      {"own", [](const fs::path& p) { fs::create_directory(p), ::chmod(p.c_str(), 0700); }, ""},
      {"own-readable", [](const fs::path& p) { fs::create_directory(p), ::chmod(p.c_str(), 0755); }, ""},
      {"missing", [](const fs::path&) {}, ""},
      {"group-writable", [](const fs::path& p) { fs::create_directory(p), ::chmod(p.c_str(), 0770); },
       "group or others may change it (mode 0770)"},
      {"others-writable", [](const fs::path& p) { fs::create_directory(p), ::chmod(p.c_str(), 0703); },
       "group or others may change it (mode 0703)"},
      {"link",
       [](const fs::path& p) {
         fs::create_directory(p.string() + "-target");
         ::chmod((p.string() + "-target").c_str(), 0700);
         fs::create_directory_symlink(p.string() + "-target", p);
       },
       "it is a symbolic link"},
      {"file", [](const fs::path& p) { std::ofstream(p) << "x"; }, "it is not a folder"},
      {"other-owner",
       [](const fs::path& p) {
         fs::create_directory(p), ::chmod(p.c_str(), 0700);
         ASSERT_EQ(::chown(p.c_str(), 4001, 4001), 0);
       },
       "it belongs to another user", true},
  };
  for (const Case& c : cases) {
    if (c.rootOnly && ::getuid() != 0) continue;  // only root can give a folder away
    const fs::path p = dir.path / c.name;
    c.make(p);
    EXPECT_EQ(common::UnsafeUserFolderReason(p.string() + "/", ::getuid()), c.reason) << c.name;
  }
}

TEST(RunFolders, TheStandInForThePrivateFolderIsSharedInTheProcessAndGoesAtExit) {
  TempDir dir{"runs-"};
  const std::string own = dir.Str() + "twinlex-" + std::to_string(::getuid());
  fs::create_directory_symlink(dir.path / "nowhere", own);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::fclose(stderr);
    // The engine's copy of this code finds the folder the first copy made through the environment: a copy that
    // has not made one yet stands for it here (a second made one would be a second folder that stays).
    const std::string first = common::PrivateTempFolder(dir.path.string(), ::getuid());
    std::string report = first + "\n";
    const char* shared = std::getenv("TWINLEX_PRIVATE_FALLBACK");
    report += shared ? std::string(shared) : std::string("none");
    report += "\n";
    if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
    std::exit(0);  // an ordinary exit: the folder goes with it
  }
  ::close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const std::string first = report.substr(0, report.find('\n'));
  ASSERT_EQ(first.rfind(own + "-", 0), 0u) << report;
  EXPECT_EQ(report.substr(first.size() + 1), std::to_string(pid) + " " + first.substr(0, first.size() - 1) + "\n");
  EXPECT_FALSE(fs::exists(first)) << "the stand-in stays after exit";
  EXPECT_TRUE(fs::is_symlink(own));
}

TEST(RunFolders, AStandInOfAProcessThatIsGoneIsRemovedAtStart) {
  TempDir dir{"runs-"};
  const std::string own = "twinlex-" + std::to_string(::getuid());
  fs::create_directory_symlink(dir.path / "nowhere", dir.path / own);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::fclose(stderr);
    common::PrivateTempFolder(dir.path.string(), ::getuid());
    ::_exit(0);  // as killed: nothing removed
  }
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  int left = 0;
  for (const auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename().string().rfind(own + "-", 0) == 0) ++left;
  EXPECT_EQ(left, 1);
  EXPECT_EQ(common::RemoveOverRuns(dir.Str(), own + "-", true, ::getuid()), 1);
  EXPECT_TRUE(fs::is_symlink(dir.path / own));
}
