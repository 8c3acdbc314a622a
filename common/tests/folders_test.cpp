/*
 * Tests of the folder helpers: the program's own folder, the per-user private temporary folder,
 * the TMPDIR base, trailing delimiters, the XDG config and data folders, and MakeUserFolder. Each
 * test works inside a scratch folder from Base, which is removed when it goes out of scope, so
 * runs leave nothing behind. TEnv sets environment variables for one scope and puts back the old
 * values afterwards. PrivateTempFolder is called with an explicit base and user id wherever the
 * test must control where the folder lands and whose it is.
 */
#include "common/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using common::PrivateTempFolder;

namespace {
// Scratch folder under the system temp folder, named by process id, current test name and suffix,
// so parallel runs and loop iterations never share one; Expected() is the per-user name
// PrivateTempFolder should use inside it.
struct Base {
  fs::path path;
  // The suffix keeps several Base objects in one test apart, since they all share the test name.
  explicit Base(const std::string& suffix = "")
      : path(fs::temp_directory_path() / ("privtmp-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix)) {
    fs::create_directories(path);
  }
  ~Base() { fs::remove_all(path); }
  std::string Expected() const { return (path / ("twinlex-" + std::to_string(::getuid()))).string(); }
};

// lstat reports a symlink's own mode rather than its target's; 07777 keeps setuid, setgid and
// sticky bits so they fail a 0700 check, and a missing path gives 0.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

TEST(Folders, ProgramFolderIsTheExecutablesFolder) {
  std::string dir = common::ProgramFolder();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::exists(dir + "common_tests"));
}

TEST(Folders, PrivateTempFolderIsCreatedWithMode0700AndReused) {
  Base base;
  std::string dir = PrivateTempFolder(base.path.string(), ::getuid());
  EXPECT_EQ(dir, base.Expected() + "/");
  struct stat st {};
  ASSERT_EQ(::lstat(base.Expected().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(PrivateTempFolder(base.path.string(), ::getuid()), dir);
}

TEST(Folders, PrivateTempFolderOfTheUserIsMadePrivate) {
  // World-writable, group-readable, search-only for others, and owner without write: each must
  // come back as the same folder name with mode 0700.
  for (unsigned mode : {0777u, 0750u, 0701u, 0500u}) {
    Base base(std::to_string(mode));
    fs::create_directory(base.Expected());
    ASSERT_EQ(::chmod(base.Expected().c_str(), mode), 0);
    EXPECT_EQ(PrivateTempFolder(base.path.string(), ::getuid()), base.Expected() + "/") << std::oct << mode;
    EXPECT_EQ(ModeOf(base.Expected()), 0700u) << std::oct << mode;
  }
}

TEST(Folders, PrivateTempFolderHeldByAnythingElseGivesAFreshPrivateFolder) {
  struct Case {
    const char* what;
    std::function<void(const Base&)> make;
  } cases[] = {
      {"link to a folder",
       [](const Base& b) {
         fs::create_directories(b.path / "elsewhere");
         ::chmod((b.path / "elsewhere").c_str(), 0755);
         fs::create_directory_symlink(b.path / "elsewhere", b.Expected());
       }},
      {"dangling link", [](const Base& b) { fs::create_symlink(b.path / "nowhere", b.Expected()); }},
      {"file", [](const Base& b) { std::ofstream(b.Expected()) << "x"; }},
      {"folder of another user",
       [](const Base& b) {
         fs::create_directory(b.Expected());
         ::chmod(b.Expected().c_str(), 0777);
         // Giving the folder to uid 12345 needs root, hence the skip below for other users.
         ASSERT_EQ(::chown(b.Expected().c_str(), 12345, 12345), 0);
       }},
  };
  for (const Case& c : cases) {
    // Only root can give a folder away (the case is played under another user id below).
    if (std::string(c.what) == "folder of another user" && ::getuid() != 0) continue;
    Base base(std::string("-") + c.what);
    c.make(base);
    ::testing::internal::CaptureStderr();
    const std::string dir = PrivateTempFolder(base.path.string(), ::getuid());
    const std::string again = PrivateTempFolder(base.path.string(), ::getuid());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // rfind with start 0 tests for a prefix: the replacement sits beside the expected name as
    // Expected() plus "-".
    ASSERT_EQ(dir.rfind(base.Expected() + "-", 0), 0u) << c.what << ": " << dir;
    // Eight more characters: "-", six more, then the trailing "/". With Expected()
    // "/t/twinlex-1000" (15 chars), dir is 23 chars.
    EXPECT_EQ(dir.size(), base.Expected().size() + 8) << c.what;
    EXPECT_EQ(dir.back(), '/');
    // The second call must find the same replacement rather than make another, and the captured
    // text below holds a single message across both calls.
    EXPECT_EQ(again, dir) << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0) << c.what;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
    EXPECT_EQ(st.st_uid, ::getuid()) << c.what;
    // Said once, naming both folders.
    EXPECT_EQ(said, "Twinlex: " + base.Expected() + " is not a private folder of this user; temporary files go to " +
                        dir.substr(0, dir.size() - 1) + " instead.\n")
        << c.what;
    // What holds the name is left alone.
    if (std::string(c.what) == "link to a folder") {
      EXPECT_EQ(ModeOf((base.path / "elsewhere").string()), 0755u);
    }
    if (std::string(c.what) == "folder of another user") {
      // The foreign folder keeps its 0777 mode, so PrivateTempFolder never chmods a folder that is
      // not the user's.
      EXPECT_EQ(ModeOf(base.Expected()), 0777u);
    }
  }
  {
    // Our folder asked for under another user id stands for a folder of another user.
    Base base("-other-id");
    // This folder belongs to the running user, but the call below asks for uid+1, so it is not
    // owned by the asked-for user.
    const std::string foreign = (base.path / ("twinlex-" + std::to_string(::getuid() + 1))).string();
    fs::create_directory(foreign);
    ::chmod(foreign.c_str(), 0777);
    ::testing::internal::CaptureStderr();
    const std::string dir = PrivateTempFolder(base.path.string(), ::getuid() + 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(foreign + " is not a private folder"), std::string::npos);
    EXPECT_EQ(dir.rfind(foreign + "-", 0), 0u) << dir;
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(ModeOf(foreign), 0777u);
  }
  // A base folder that cannot hold the folder still fails.
  EXPECT_THROW(PrivateTempFolder("/nonexistent-base/deeper", ::getuid()), std::runtime_error);
}

// A TMPDIR that names no folder counts as unset: the private folder lies in /tmp, and standard error says so once
// in the process.
TEST(Folders, ATmpdirThatNamesNoFolderGivesWayToTmp) {
  Base base;
  std::ofstream(base.path / "file") << "x";
  const char* set = std::getenv("TMPDIR");
  const std::optional<std::string> saved = set != nullptr ? std::optional<std::string>(set) : std::nullopt;
  const std::string own = "/tmp/twinlex-" + std::to_string(::getuid());
  // Two ways TMPDIR can fail to name a folder: a path that does not exist, and a regular file.
  for (const std::string& tmpdir : {(base.path / "missing").string(), (base.path / "file").string()}) {
    ::unsetenv("TWINLEX_TMPDIR_NOTED");
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    ::testing::internal::CaptureStderr();
    std::string dir;
    EXPECT_NO_THROW(dir = PrivateTempFolder()) << tmpdir;
    EXPECT_EQ(dir.rfind(own, 0), 0u) << dir;  // the folder itself, or its stand-in beside it
    EXPECT_EQ(common::TempFolderBase(), "/tmp");
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string note = "TMPDIR names " + tmpdir + ", which is not a folder; temporary files go to /tmp";
    EXPECT_NE(said.find(note), std::string::npos) << said;
    // The first and last occurrence match, so the note appears exactly once per case.
    EXPECT_EQ(said.find(note), said.rfind(note)) << said;
  }
  ::setenv("TMPDIR", base.path.c_str(), 1);
  // Once TMPDIR names a real folder, it becomes the base again instead of /tmp.
  EXPECT_EQ(common::TempFolderBase(), base.path.string());
  // Restores the TMPDIR the process started with, or removes it, so later tests see the original
  // environment.
  if (saved)
    ::setenv("TMPDIR", saved->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(Folders, TrailingDelimiters) {
  EXPECT_EQ(common::ExcludeTrailingDelimiter("/a/b/"), "/a/b");
  // A backslash counts as a delimiter too.
  EXPECT_EQ(common::ExcludeTrailingDelimiter("C:\\x\\"), "C:\\x");
  // Only one trailing delimiter is removed per call.
  EXPECT_EQ(common::ExcludeTrailingDelimiter("/a//"), "/a/");
  EXPECT_EQ(common::IncludeTrailingDelimiter("/a"), "/a/");
  EXPECT_EQ(common::IncludeTrailingDelimiter("/a/"), "/a/");
}

namespace {
// Sets (or unsets, for nullptr) an environment variable for the life of the object.
class TEnv {
 public:
  // Only the name pointer is kept, so it must outlive the object; string literals are passed here.
  // The old value is copied before it is changed, and a null value unsets the variable.
  TEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // Puts back the saved value, or unsets the variable if it had none before.
  ~TEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }
  // Copying would restore the variable twice, so copies are deleted.
  TEnv(const TEnv&) = delete;
  TEnv& operator=(const TEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};
}  // namespace

TEST(Folders, UserFoldersFollowTheXdgRules) {
  struct Case {
    const char* xdgConfig;
    const char* xdgData;
    const char* home;
    std::string config, data;
  };
  const Case cases[] = {
      {nullptr, nullptr, "/home/u", "/home/u/.config/twinlex/", "/home/u/.local/share/twinlex/"},
      {"/cfg", "/data/", "/home/u", "/cfg/twinlex/", "/data/twinlex/"},
      // A relative or empty variable is ignored, as the rules say.
      {"cfg", "", "/home/u/", "/home/u/.config/twinlex/", "/home/u/.local/share/twinlex/"},
  };
  for (const Case& c : cases) {
    // Destroyed in reverse order at the end of each iteration, so every case starts from the
    // environment the test began with.
    TEnv config("XDG_CONFIG_HOME", c.xdgConfig), data("XDG_DATA_HOME", c.xdgData), home("HOME", c.home);
    EXPECT_EQ(common::UserConfigFolder(), c.config) << c.home;
    EXPECT_EQ(common::UserDataFolder(), c.data) << c.home;
  }
}

TEST(Folders, MakeUserFolderCreatesTheMissingFoldersPrivate) {
  Base base;
  // Neither "a" nor "b" exists yet; the trailing "/" must be accepted.
  const std::string deep = (base.path / "a" / "b" / "twinlex").string() + "/";
  ASSERT_TRUE(common::MakeUserFolder(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  // The intermediate folders are made private too, not only the last one.
  EXPECT_EQ(ModeOf((base.path / "a").string()), 0700u);
  EXPECT_EQ(ModeOf((base.path / "a" / "b" / "twinlex").string()), 0700u);
  EXPECT_TRUE(common::MakeUserFolder(deep));  // again: it exists
  // A file where the folder should be is no folder.
  std::ofstream((base.path / "file").string()) << "x";
  // Both fail: a folder beneath a regular file, and a path that is itself a regular file.
  EXPECT_FALSE(common::MakeUserFolder((base.path / "file" / "twinlex").string()));
  EXPECT_FALSE(common::MakeUserFolder((base.path / "file").string()));
}
