#include "common/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace common {

namespace {
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}
}  // namespace

std::string FindProgram(const std::string& name, const std::vector<std::string>& firstFolders) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
  for (const auto& folder : firstFolders) {
    if (folder.empty() || folder[0] != '/') continue;
    std::string p = Join(folder, name);
    if (IsExecutableFile(p)) return p;
  }
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = list.find(':', start);
    std::string folder = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!folder.empty() && folder[0] == '/') {
      std::string p = Join(folder, name);
      if (IsExecutableFile(p)) return p;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

pid_t StartProgram(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args.empty() ? std::vector<std::string>{path} : args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int r = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) {
    errno = r;
    return -1;
  }
  return pid;
}

int WaitProgram(pid_t pid) {
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, 0);
    if (r == pid) return DecodeStatus(status);
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
}

bool TryWaitProgram(pid_t pid, int& exitCode) {
  int status = 0;
  pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == pid) {
    exitCode = DecodeStatus(status);
    return true;
  }
  if (r < 0 && errno != EINTR) {
    exitCode = -1;
    return true;  // not our child (already reaped)
  }
  return false;
}

void EndProgram(pid_t pid, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  int code = 0;
  if (TryWaitProgram(pid, code)) return;
  ::kill(pid, SIGTERM);
  auto until = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < until) {
    if (TryWaitProgram(pid, code)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  WaitProgram(pid);
}

}  // namespace common
