/*
 * Implements FileOutput on a raw descriptor. Create and Append each close whatever was open, then
 * open with mode 0644. Write gathers bytes in a string of up to 64 KB, and Flush drains it through
 * write, retrying on EINTR and recording other failures. Close flushes first; standard output is
 * flushed but never closed.
 */
#include "converter/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace converter {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

bool FileOutput::Create(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  owns_ = fd_ >= 0;
  return fd_ >= 0;
}

bool FileOutput::Append(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  owns_ = fd_ >= 0;
  return fd_ >= 0;
}

void FileOutput::AttachStdout() {
  Close();
  fd_ = 1;
  owns_ = false;
}

void FileOutput::Write(const char* p, std::size_t n) {
  if (fd_ < 0) return;
  // Reserving once lets later appends up to the buffer size proceed without reallocating.
  if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
  if (buffer_.size() + n > kBufferSize) Flush();
  // A write at least as large as the buffer goes through the just-emptied buffer and is flushed at
  // once.
  if (n >= kBufferSize) {
    buffer_.append(p, n);
    Flush();
    return;
  }
  buffer_.append(p, n);
}

void FileOutput::Flush() {
  std::size_t done = 0;
  while (fd_ >= 0 && done < buffer_.size()) {
    ssize_t w = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  // The buffer is cleared even after a failure, so bytes not yet written are dropped.
  buffer_.clear();
}

void FileOutput::Close() {
  if (fd_ < 0) return;
  Flush();
  if (owns_) ::close(fd_);
  fd_ = -1;
  owns_ = false;
}

}  // namespace converter
