// A library whose loading leaves a mark: its constructor appends a line to the file that COMLITE_TEST_MARKER names,
// so that a test sees whether a program ran any of its code. It exports no server entry point.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark() {
  const char* path = std::getenv("COMLITE_TEST_MARKER");
  if (path == nullptr || *path == '\0') return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, "loaded\n", 7) != 7) {
    // Nothing to do: the test sees the mark missing.
  }
  ::close(fd);
}

}  // namespace
