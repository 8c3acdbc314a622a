#pragma once
// Output text with CR LF line ends, to a C stream or to a string (tests).
#include <cstdio>
#include <string>
#include <string_view>

namespace tandal {

class TextOut {
 public:
  explicit TextOut(std::FILE* file) : file_(file) {}
  explicit TextOut(std::string* buffer) : buffer_(buffer) {}

  // Writes the text, each "\n" becoming CR LF.
  void Write(std::string_view text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Flushes a stream; false when it reports an error.
  bool Flush();

 private:
  void Raw(std::string_view bytes);
  std::FILE* file_ = nullptr;
  std::string* buffer_ = nullptr;
};

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tandal
