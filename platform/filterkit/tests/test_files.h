/*
 * TempDir creates a folder for one test under the system temp directory. The folder name includes
 * the process id, the suite name and the test name, so concurrent processes and tests get
 * different folders. Any old folder of that name is removed before creation, and the folder is
 * removed again on destruction. Write stores bytes in binary mode and returns the full path. Path
 * only builds a path.
 */
#pragma once
// Temporary folders and files for the kit's tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace kittest {

class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("twinlex-kit-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    // Removes files left behind by an earlier run that did not reach the destructor.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    auto p = path_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace kittest
