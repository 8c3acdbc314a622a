// The user's folders at start: made private, refused when someone else may change them; and what runs that are
// over left in the work folders, removed at start while the runs of other windows stay.
#include "workbench/core/settings/user_folders.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/folders.h"

namespace fs = std::filesystem;

namespace twinlex {
namespace {

TFolders FoldersIn(const QString& root) {
  TFolders f(root + u'/');
  f.config = root + QStringLiteral("/config/twinlex/");
  f.data = root + QStringLiteral("/data/twinlex/");
  return f;
}

TEST(UserFolders, FoldersOthersMayChangeAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;  // the configuration folder
    bool refused;
    bool rootOnly = false;
  } cases[] = {
      {"missing: made private", [](const fs::path&) {}, false},
      {"own", [](const fs::path& f) { fs::create_directories(f), ::chmod(f.c_str(), 0700); }, false},
      {"group may write", [](const fs::path& f) { fs::create_directories(f), ::chmod(f.c_str(), 0770); }, true},
      {"others may write", [](const fs::path& f) { fs::create_directories(f), ::chmod(f.c_str(), 0777); }, true},
      {"a link",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path() / "real");
         ::chmod((f.parent_path() / "real").c_str(), 0700);
         fs::create_directory_symlink(f.parent_path() / "real", f);
       },
       true},
      {"another user's",
       [](const fs::path& f) {
         fs::create_directories(f), ::chmod(f.c_str(), 0700);
         ASSERT_EQ(::chown(f.c_str(), 4001, 4001), 0);
       },
       true, true},
  };
  for (const Case& c : cases) {
    if (c.rootOnly && ::getuid() != 0) continue;  // only root can give a folder away
    QTemporaryDir root;
    const TFolders folders = FoldersIn(root.path());
    const fs::path config = folders.config.chopped(1).toStdString();
    fs::create_directories(config.parent_path());
    c.make(config);
    const TFolderProblem problem = PrepareUserFolders(folders);
    EXPECT_TRUE(problem.unmade.isEmpty()) << c.name;
    EXPECT_EQ(problem.unsafe, c.refused ? folders.config : QString()) << c.name;
    EXPECT_EQ(problem.reason.isEmpty(), !c.refused) << c.name;
    if (!c.refused) {
      struct stat st {};
      ASSERT_EQ(::lstat(folders.data.toStdString().c_str(), &st), 0) << c.name;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << c.name;
    }
  }
}

TEST(UserFolders, AStartRemovesWhatRunsThatAreOverLeftAndKeepsLiveRuns) {
  QTemporaryDir root;
  const std::string work = root.path().toStdString() + "/twinlex-" + std::to_string(::getuid()) + "/";
  const std::string monvorn = root.path().toStdString() + "/monvorn";
  fs::create_directories(work);
  fs::create_directories(monvorn + "/int");
  // Runs of a window that was killed: their folders and result databases stay behind, their locks are gone.
  const pid_t dead = ::fork();
  if (dead == 0) {
    auto* align = new common::TRunFolder(work, "align-");
    auto* bitext = new common::TRunFolder(work, "bitext-");
    auto* run = new common::TRunFolder(monvorn + "/int", "run-");
    std::ofstream(work + "FAMW0.DB") << "db";
    (void)align, (void)bitext, (void)run;
    ::_exit(0);
  }
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  // A run of another window that is still going.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t live = ::fork();
  if (live == 0) {
    common::TRunFolder align(work, "align-");
    const std::string name = align.Path();
    if (::write(fds[1], name.data(), name.size()) < 0) ::_exit(2);
    ::close(fds[1]);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  char buffer[4096];
  const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
  ::close(fds[0]);
  ASSERT_GT(n, 0);
  const std::string liveFolder(buffer, std::size_t(n));
  std::ofstream(work + "unrelated.txt") << "kept";

  RemoveOverRuns(QString::fromStdString(work), QString::fromStdString(monvorn));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work)) left.push_back(e.path().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{liveFolder, work + "unrelated.txt"}));
  EXPECT_TRUE(fs::is_empty(monvorn + "/int"));
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  RemoveOverRuns(QString::fromStdString(work), QString::fromStdString(monvorn));
  EXPECT_FALSE(fs::exists(liveFolder));
}

// The user's own folders whose names begin as the program's do stay, with all they hold; what the program made
// for runs that are over (a converter run, a stand-in for the private folder) goes.
TEST(UserFolders, AStartLeavesTheUsersOwnFoldersBesideThePrograms) {
  QTemporaryDir root;
  const std::string base = root.path().toStdString() + "/";
  const std::string own = "twinlex-" + std::to_string(::getuid());
  const std::string work = base + own + "/";
  const std::string monvorn = base + "monvorn";
  fs::create_directories(work);
  fs::create_directories(monvorn + "/int");
  const std::vector<std::string> users{base + own + "-mybackup/sub/important.txt", base + own + "-kept/work.txt",
                                       base + own + "-backup/notes.txt", monvorn + "/int/run-2024-results/table.csv",
                                       monvorn + "/int/run-backup/table.csv"};
  for (const std::string& file : users) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "the user's";
  }
  // A window killed while it converted a document, in a process that had to make a stand-in for its private
  // folder: both folders are the program's, and their locks are gone.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t killed = ::fork();
  if (killed == 0) {
    common::TRunFolder standIn(base, own + "-");
    common::TRunFolder run(monvorn + "/int", "run-");
    const std::string names = standIn.Path() + "\n" + run.Path() + "\n";
    if (::write(fds[1], names.data(), names.size()) < 0) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  std::string names;
  char buffer[4096];
  for (ssize_t n; std::count(names.begin(), names.end(), '\n') < 2 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    names.append(buffer, std::size_t(n));
  ::close(fds[0]);
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  const std::string standIn = names.substr(0, names.find('\n'));
  const std::string run = names.substr(standIn.size() + 1, names.size() - standIn.size() - 2);
  ASSERT_TRUE(fs::is_directory(standIn)) << names;
  ASSERT_TRUE(fs::is_directory(run)) << names;

  RemoveOverRuns(QString::fromStdString(work), QString::fromStdString(monvorn));
  for (const std::string& file : users) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(standIn));
  EXPECT_FALSE(fs::exists(run));
}

// A TMPDIR that names no folder counts as unset: the work folder lies in /tmp, not at the file system's root.
TEST(UserFolders, ATmpdirThatNamesNoFolderPutsTheWorkFolderInTmp) {
  QTemporaryDir root;
  const char* set = std::getenv("TMPDIR");
  const std::optional<std::string> saved = set != nullptr ? std::optional<std::string>(set) : std::nullopt;
  ::setenv("TMPDIR", (root.path() + QStringLiteral("/missing")).toLocal8Bit().constData(), 1);
  const TFolders folders = UserFolders(root.path() + u'/');
  EXPECT_TRUE(folders.work.startsWith(QStringLiteral("/tmp/twinlex-") + QString::number(::getuid())))
      << folders.work.toStdString();
  if (saved)
    ::setenv("TMPDIR", saved->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace twinlex
