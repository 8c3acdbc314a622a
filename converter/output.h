#pragma once
// Output streams of the converter: a buffered file (or standard output) and an in-memory string.
#include <cstddef>
#include <string>

namespace converter {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void Write(const char* p, std::size_t n) = 0;
  void Write(const std::string& s) { Write(s.data(), s.size()); }
  virtual void Flush() {}
};

// A file written as raw bytes through a 64 KB buffer. The descriptor is close-on-exec, so programs that the
// converter starts never inherit it.
class FileOutput : public OutputSink {
 public:
  FileOutput() = default;
  ~FileOutput() override { Close(); }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  bool Create(const std::string& path);  // create or truncate
  bool Append(const std::string& path);  // create or append
  void AttachStdout();                   // standard output, not closed
  bool IsOpen() const { return fd_ >= 0; }
  bool IsStandardOutput() const { return fd_ == 1 && !owns_; }
  void Write(const char* p, std::size_t n) override;
  using OutputSink::Write;
  void Flush() override;
  void Close();
  // True when a write failed (disk full); the rest of the run's text is then lost.
  bool Failed() const { return failed_; }

 private:
  int fd_ = -1;
  bool owns_ = false;
  bool failed_ = false;
  std::string buffer_;
};

class StringOutput : public OutputSink {
 public:
  void Write(const char* p, std::size_t n) override { data.append(p, n); }
  using OutputSink::Write;
  std::string data;
};

}  // namespace converter
