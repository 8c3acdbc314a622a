#include "common/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using common::PrivateTempFolder;

namespace {
struct Base {
  fs::path path = fs::temp_directory_path() / ("privtmp-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Base() { fs::create_directories(path); }
  ~Base() { fs::remove_all(path); }
  std::string Expected() const { return (path / ("twinlex-" + std::to_string(::getuid()))).string(); }
};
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

TEST(Folders, PrivateTempFolderRefusesLinkWritableAndForeignFolders) {
  {
    Base base;
    fs::create_directories(base.path / "elsewhere");
    fs::create_directory_symlink(base.path / "elsewhere", base.Expected());
    EXPECT_THROW(PrivateTempFolder(base.path.string(), ::getuid()), std::runtime_error);
  }
  {
    Base base;
    fs::create_directory(base.Expected());
    ::chmod(base.Expected().c_str(), 0777);
    EXPECT_THROW(PrivateTempFolder(base.path.string(), ::getuid()), std::runtime_error);
  }
  {
    Base base;
    fs::create_directory(base.Expected());
    ::chmod(base.Expected().c_str(), 0700);
    if (::getuid() == 0) {
      ASSERT_EQ(::chown(base.Expected().c_str(), 12345, 12345), 0);
      EXPECT_THROW(PrivateTempFolder(base.path.string(), 0), std::runtime_error);
    }
    // A folder that exists for another user id but belongs to us is refused as well.
    EXPECT_THROW(PrivateTempFolder(base.path.string(), ::getuid() + 1), std::runtime_error);
  }
}

TEST(Folders, TrailingDelimiters) {
  EXPECT_EQ(common::ExcludeTrailingDelimiter("/a/b/"), "/a/b");
  EXPECT_EQ(common::ExcludeTrailingDelimiter("C:\\x\\"), "C:\\x");
  EXPECT_EQ(common::ExcludeTrailingDelimiter("/a//"), "/a/");
  EXPECT_EQ(common::IncludeTrailingDelimiter("/a"), "/a/");
  EXPECT_EQ(common::IncludeTrailingDelimiter("/a/"), "/a/");
}
