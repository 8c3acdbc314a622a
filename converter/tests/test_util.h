#pragma once
// Helpers of the converter's tests: temporary folders, files, scripted documents, a recording reporter.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "converter/converter.h"

namespace convtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Path(const std::string& name = "") const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// A scripted document: the lines of a chunk script (see platform/filterkit/scripted.h).
std::string Script(const std::vector<std::string>& lines);

class RecordingReporter : public converter::Reporter {
 public:
  void Report(const std::string& line) override {
    std::lock_guard<std::mutex> lock(m);
    lines.push_back(line);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m);
    return lines;
  }
  std::mutex m;
  std::vector<std::string> lines;
};

// Converts a scripted document with the settings; returns the output bytes.
struct Conversion {
  std::string output;
  std::vector<std::string> reports;
  std::int64_t byteCount = 0;
  bool gaveUp = false;
};
Conversion ConvertScript(const std::vector<std::string>& script, const converter::ConverterSettings& settings,
                         const std::string& name = "doc.docx", converter::WatchSettings watch = {});

// Waits until every given-up worker has left (they end by themselves).
void WaitForWorkers();

}  // namespace convtest
