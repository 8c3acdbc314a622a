#pragma once
// Test helpers: what /proc says about a process, to tell a running program from a zombie or a reaped one.
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace proctest {

// The state letter of a process ('R', 'S', ..., 'Z' for a zombie), or 0 when the process is gone.
inline char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  std::size_t paren = line.rfind(')');
  return paren == std::string::npos || paren + 2 >= line.size() ? 0 : line[paren + 2];
}

// Waits up to five seconds for the process to be gone entirely (ended and reaped, not a zombie).
inline bool GoneWithin5s(pid_t pid) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessState(pid) != 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace proctest
