#pragma once
// The test environment of the engine server: a registry file of its own with the built libCullaro.so registered,
// a host folder holding copies of the shipped data files, a fresh temporary folder, and the engine's messages
// captured. Objects are created exactly as the workbench does: by class identifier through comlite.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "engine/server/iscanner.h"
#include "platform/comlite/client.h"

namespace servertest {

namespace fs = std::filesystem;
using comlite::ComPtr;
using cullaro::IScanner;

inline int RunCommand(const std::string& command) {
  int rc = std::system(command.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline void WriteText(const fs::path& path, const std::string& utf8) {
  std::ofstream out(path, std::ios::binary);
  out << utf8;
}

inline std::vector<std::u16string>& Messages() {
  static std::vector<std::u16string> messages;
  return messages;
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("cullaro-srv-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "host");
    fs::create_directories(root_ / "tmp");
    const fs::path bin = std::getenv("TWINLEX_BIN_DIR") ? fs::path(std::getenv("TWINLEX_BIN_DIR"))
                                                        : fs::path(CULLARO_LIBRARY).parent_path();
    for (const char* name :
         {"StopList.txt", "EmptyStopList.txt", "LangDetectList.txt", "en_stemrules.txt", "fr_stemrules.txt"})
      if (fs::exists(bin / name)) fs::copy_file(bin / name, root_ / "host" / name);
    ::setenv("COMLITE_REGISTRY", (root_ / "classes.ini").c_str(), 1);
    ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    ASSERT_EQ(RunCommand(std::string("\"") + COMLITE_REGSVR + "\" \"" + CULLARO_LIBRARY + "\" >/dev/null"), 0);
    ASSERT_TRUE(cullaro::SetEngineHostFolder(Host().string()));
    Messages().clear();
    ASSERT_TRUE(
        cullaro::SetEngineMessageHandler([](const char16_t* text, void*) { Messages().push_back(text); }, nullptr));
  }
  void TearDown() override {
    cullaro::SetEngineMessageHandler(nullptr, nullptr);
    cullaro::SetEngineHostFolder("");
    fs::remove_all(root_);
  }

  fs::path Host() const { return root_ / "host"; }
  // The private temporary folder the engine uses under this test's TMPDIR.
  fs::path PrivateTemp() const { return root_ / "tmp" / ("twinlex-" + std::to_string(::getuid())); }
  std::u16string U(const fs::path& p) const { return common::Utf8ToUtf16(p.string()); }

  static ComPtr<IScanner> Create() { return cullaro::CreateScanner(); }

  // The error information left by the last failing call.
  static std::u16string ErrorText() {
    std::optional<comlite::ErrorInfo> info = comlite::GetErrorInfo();
    return info ? info->description : u"(no error information)";
  }

  fs::path root_;
};

// Records the events of one object.
struct RecordingSink : cullaro::ScannerEventsSink {
  struct Event {
    std::u16string phase;  // empty for a progress event
    std::int32_t meter = 0, max = 0;
    bool operator==(const Event&) const = default;
  };
  std::vector<Event> events;
  std::function<void(std::int32_t, std::int32_t)> onProgress;
  void OnProgress(std::int32_t meter, std::int32_t max) override {
    events.push_back({u"", meter, max});
    if (onProgress) onProgress(meter, max);
  }
  void OnPhase(const std::u16string& description) override { events.push_back({description, 0, 0}); }
  std::vector<Event> Progress(const std::u16string& afterPhase) const {
    std::vector<Event> r;
    bool in = false;
    for (const Event& e : events) {
      if (!e.phase.empty())
        in = e.phase == afterPhase;
      else if (in)
        r.push_back(e);
    }
    return r;
  }
};

}  // namespace servertest
