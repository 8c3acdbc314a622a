#include "aligner/textout.h"

#include <cstdarg>
#include <vector>

namespace tandal {

namespace {
std::string VFormat(const char* format, va_list args) {
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), static_cast<size_t>(n));
}
}  // namespace

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = VFormat(format, args);
  va_end(args);
  return s;
}

void TextOut::Raw(std::string_view bytes) {
  if (bytes.empty()) return;
  if (buffer_)
    buffer_->append(bytes);
  else if (file_)
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
}

void TextOut::Write(std::string_view text) {
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n') {
      Raw(text.substr(start, k - start));
      Raw("\r\n");
      start = k + 1;
    }
  }
  Raw(text.substr(start));
}

void TextOut::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = VFormat(format, args);
  va_end(args);
  Write(s);
}

bool TextOut::Flush() {
  if (!file_) return true;
  return std::fflush(file_) == 0 && !std::ferror(file_);
}

}  // namespace tandal
