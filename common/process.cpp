/*
 * Finds, starts and reaps child programs through posix_spawn and waitpid. A Program holds one pid
 * from Start until Wait, Poll or End reaps it, or until Release hands it to a detached reaper
 * thread; each of these sets pid_ to -1 once the pid is no longer held. When such a thread cannot
 * be created, the pid goes into a mutex-guarded list that Start and Release sweep without
 * blocking. One helper turns every wait status into 0 to 255, or 128 plus a signal number.
 */
#include "common/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

// The environment each started program gets, passed straight to posix_spawn.
extern char** environ;

namespace common {

namespace {
// stat follows symbolic links, so a link to an executable regular file counts; folders and
// unreadable paths do not.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Adds a separator only when needed: "/opt/" and "/opt" both give "/opt/x" for "x".
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A normal exit keeps its status; a signal adds 128, so SIGKILL (9) gives 137; any other status
// gives -1.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}
}  // namespace

std::string FindProgram(const std::string& name, const std::vector<std::string>& firstFolders) {
  if (name.empty()) return "";
  // No search: the name is tried as given, relative to the current folder if it is relative.
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
  for (const auto& folder : firstFolders) {
    // Empty and relative folders are skipped here as in PATH, so the current folder is never
    // searched.
    if (folder.empty() || folder[0] != '/') continue;
    std::string p = Join(folder, name);
    if (IsExecutableFile(p)) return p;
  }
  const char* path = std::getenv("PATH");
  // Without PATH a fixed list is searched; an empty PATH gives one empty entry, which is skipped,
  // so nothing is found.
  std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = list.find(':', start);
    // For "/usr/bin::bin" the entries are "/usr/bin", "" and "bin"; only the first is tried.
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

namespace {

// Programs given up whose reaper thread could not be started: reaped without blocking at the next Start or
// Release.
std::mutex gUnreapedMutex;
std::vector<pid_t> gUnreaped;

// Reaps pid when it has ended. True when it is gone (reaped now or not a child any more).
bool ReapNow(pid_t pid, int& exitCode) {
  int status = 0;
  for (;;) {
    // 0 means the child still runs; pid means it ended and is now reaped.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      exitCode = DecodeStatus(status);
      return true;
    }
    if (r < 0 && errno == EINTR) continue;
    // Any other failure (for example ECHILD, when it was already reaped elsewhere) counts as gone,
    // with code -1.
    if (r < 0) {
      exitCode = -1;
      return true;
    }
    return false;
  }
}

int ReapBlocking(pid_t pid) {
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, 0);
    if (r == pid) return DecodeStatus(status);
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
}

void SweepUnreaped() {
  std::lock_guard<std::mutex> lock(gUnreapedMutex);
  int code = 0;
  // Every pid that is reaped now or no longer a child is dropped; the exit codes are discarded.
  std::erase_if(gUnreaped, [&code](pid_t pid) { return ReapNow(pid, code); });
}

// A descriptor that becomes readable when pid ends, or -1 where the system has none.
int OpenPidDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  // A failed syscall also gives -1, so callers fall back the same way as on systems without it.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

Program::~Program() { Release(); }

bool Program::Start(const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder) {
  if (pid_ > 0) {
    errno = EBUSY;
    return false;
  }
  // Starting a program is also a chance to reap programs given up earlier.
  SweepUnreaped();
  // The program is found before the child changes its folder.
  std::string program = path;
  // The child enters workingFolder before exec, so a relative path would otherwise be resolved
  // from that folder.
  if (!workingFolder.empty() && !program.empty() && program.front() != '/') {
    std::error_code ec;
    program = std::filesystem::absolute(program, ec).string();
  }
  // args is copied because posix_spawn wants writable char pointers; with no args, argv[0] is path
  // as given, not the absolute form.
  std::vector<std::string> copy = args.empty() ? std::vector<std::string>{path} : args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = -1;
  int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno, so it is copied into errno for the
  // caller.
  if (r != 0) {
    errno = r;
    return false;
  }
  pid_ = pid;
  return true;
}

int Program::Wait(const std::function<void()>& tick) {
  if (pid_ <= 0) return -1;
  pid_t pid = pid_;
  // Without a tick the object drops the pid first and then blocks in waitpid.
  if (!tick) {
    pid_ = -1;
    return ReapBlocking(pid);
  }
  int fd = OpenPidDescriptor(pid);
  int code = -1;
  for (;;) {
    // The check comes before the first tick, so a program that has already ended is reaped without
    // a tick.
    if (ReapNow(pid, code)) break;
    tick();
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(kTickPeriod.count()));  // returns at once when the program ends
    } else {
      std::this_thread::sleep_for(kTickPeriod);
    }
  }
  if (fd >= 0) ::close(fd);
  pid_ = -1;
  return code;
}

std::optional<int> Program::Poll() {
  // With no program held the result holds -1, not nullopt, so callers can tell it from a running
  // program.
  if (pid_ <= 0) return -1;
  int code = -1;
  if (!ReapNow(pid_, code)) return std::nullopt;
  pid_ = -1;
  return code;
}

int Program::End(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  // A program that has already ended is reaped without being signalled.
  if (auto code = Poll()) return *code;
  pid_t pid = pid_;
  // From here the pid is no longer held, even if this call is cut short.
  pid_ = -1;
  ::kill(pid, SIGTERM);
  auto until = std::chrono::steady_clock::now() + grace;
  int code = -1;
  // Checked every 10 ms; a zero grace sends SIGKILL at once.
  while (std::chrono::steady_clock::now() < until) {
    if (ReapNow(pid, code)) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  return ReapBlocking(pid);
}

// Each call opens a fresh descriptor; the program must still be held, and reaping closes nothing
// opened here.
int Program::EndDescriptor() const { return pid_ > 0 ? OpenPidDescriptor(pid_) : -1; }

void Program::Release() {
  SweepUnreaped();
  // Sweeping comes first, so even an empty object reaps older leftovers.
  if (pid_ <= 0) return;
  pid_t pid = pid_;
  pid_ = -1;
  int code = 0;
  // A program that has already ended is reaped here without a thread.
  if (ReapNow(pid, code)) return;
  // std::thread throws system_error when no thread can be created; the pid is then kept for a
  // later non-blocking sweep.
  try {
    std::thread([pid] { ReapBlocking(pid); }).detach();
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> lock(gUnreapedMutex);
    gUnreaped.push_back(pid);
  }
}

int RunProgram(const std::string& path, const std::vector<std::string>& args, const std::function<void()>& tick,
               const std::string& workingFolder) {
  Program p;
  // A program that fails to start gives -1, like a program that ends with an undecodable status.
  if (!p.Start(path, args, workingFolder)) return -1;
  return p.Wait(tick);
}

void ReuseFreedMemory() {
  // Buffers up to 32 MiB come from the heap; up to 128 MiB of freed memory at its top stays with the process.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace common
