/*
 * Gives converter tests a private temporary folder, file helpers and a one-call conversion of a
 * scripted document. ConvertScript writes the script into a TempDir and runs a converter into a
 * string output and a RecordingReporter. It then copies the output, the reports, the byte count
 * and the gave-up flag into a Conversion.
 */
#include "converter/tests/test_util.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "converter/output.h"
#include "platform/filterkit/filterkit.h"
#include "platform/filterkit/scripted.h"

namespace convtest {

TempDir::TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id plus suite and test name keep concurrent processes and different tests apart.
  path_ = std::filesystem::temp_directory_path() /
          ("twinlex-conv-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  // Clears anything left under the same name before use.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  auto p = path_ / name;
  // Names may contain subfolders, so the parents are made first.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::string TempDir::Path(const std::string& name) const {
  return name.empty() ? path_.string() : (path_ / name).string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string Script(const std::vector<std::string>& lines) {
  std::string s = filterkit::kScriptMagic;
  s += "\n";
  for (const auto& l : lines) s += l + "\n";
  return s;
}

Conversion ConvertScript(const std::vector<std::string>& script, const converter::ConverterSettings& settings,
                         const std::string& name, converter::WatchSettings watch) {
  filterkit::RegisterScriptedReader();
  TempDir dir;
  std::string path = dir.Write(name, Script(script));
  converter::StringOutput out;
  RecordingReporter reporter;
  auto conv = converter::cConverter::Create(settings, &out, &reporter);
  conv->Watch = watch;
  conv->Convert(path);
  Conversion c;
  c.output = out.data;
  c.reports = reporter.Lines();
  c.byteCount = conv->ByteCount();
  c.gaveUp = conv->GaveUp();
  // Waiting here means given-up workers are done before dir's folder is removed at return.
  if (c.gaveUp) WaitForWorkers();
  return c;
}

// Polls every 5 ms for at most 30 s, then returns silently either way.
void WaitForWorkers() {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (converter::LiveWorkers() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace convtest
