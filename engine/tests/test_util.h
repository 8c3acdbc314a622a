#pragma once
// Helpers shared by the engine tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text.h"
#include "engine/messages.h"

namespace enginetest {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("engine-") + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path = fs::temp_directory_path() / name;
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::u16string U(const std::string& name = "") const { return common::Utf8ToUtf16((path / name).string()); }
  std::u16string Folder() const { return common::Utf8ToUtf16(path.string() + "/"); }
};

// Captures the engine's messages while it lives.
struct MessageCapture {
  std::vector<std::u16string> texts;
  MessageCapture() {
    cullaro::SetMessageHandler(
        [](const char16_t* text, void* ctx) { static_cast<MessageCapture*>(ctx)->texts.emplace_back(text); }, this);
  }
  ~MessageCapture() { cullaro::SetMessageHandler(nullptr, nullptr); }
};

// The shipped data folder of the source tree, with a trailing '/'.
inline std::string DataFolder() {
  const char* src = std::getenv("TWINLEX_SOURCE_DIR");
  return src != nullptr && *src != '\0' ? std::string(src) + "/data/" : std::string(ENGINE_SOURCE_DATA_DIR);
}

inline std::u16string U(const std::string& s) { return common::Utf8ToUtf16(s); }
inline std::string N(const std::u16string& s) { return common::Utf16ToUtf8(s); }

}  // namespace enginetest
