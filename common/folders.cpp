#include "common/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/textfile.h"

namespace common {

std::string ProgramFolder() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "./";
    if (static_cast<size_t>(n) < buf.size()) {
      std::string exe(buf.data(), static_cast<size_t>(n));
      auto slash = exe.rfind('/');
      return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

namespace {

// Whether dir is a real folder (not a link) of the user, made private (mode 0700) when it was not.
bool MakePrivate(const std::string& dir, uid_t uid) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
  if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ok;
}

std::mutex g_fallbackMutex;
// The folder used in place of a base's "twinlex-<uid>" that is not the user's, once made or taken.
std::map<std::string, std::string>& Fallbacks() {
  static auto* fallbacks = new std::map<std::string, std::string>;
  return *fallbacks;
}
// The fallbacks this copy made, with the process that made each: removed at that process's exit (a forked
// child that exits leaves its parent's alone).
std::vector<std::pair<pid_t, std::string>>& MadeFallbacks() {
  static auto* made = new std::vector<std::pair<pid_t, std::string>>;
  return *made;
}
void RemoveMadeFallbacks() {
  std::lock_guard<std::mutex> lock(g_fallbackMutex);
  for (const auto& [pid, folder] : MadeFallbacks()) {
    std::error_code ec;
    if (pid == ::getpid()) std::filesystem::remove_all(folder, ec);
  }
  MadeFallbacks().clear();
}

// The engine's library holds a copy of this code of its own: the fallback made by one copy is handed to the
// others of the same process through the environment ("<pid> <folder>"); a child process does not take it.
constexpr const char* kFallbackVariable = "TWINLEX_PRIVATE_FALLBACK";

std::string SharedFallback(const std::string& dir, uid_t uid) {
  const char* value = std::getenv(kFallbackVariable);
  if (value == nullptr) return {};
  const std::string text(value);
  const std::string pid = std::to_string(::getpid()) + " ";
  if (text.rfind(pid, 0) != 0) return {};
  const std::string folder = text.substr(pid.size());
  if (folder.size() != dir.size() + 7 || folder.rfind(dir + "-", 0) != 0 || !MakePrivate(folder, uid)) return {};
  return folder;
}

}  // namespace

bool HoldRunLock(int fd) {
  while (::flock(fd, LOCK_SH) != 0)
    if (errno != EINTR) return false;
  // A cleaner that took the entry for a dead run's removed it while it held the lock: nothing links to it now.
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

bool WriteRunMark(int dirFd) {
  const int fd = ::openat(dirFd, kRunMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, kRunMarkText);
  ::close(fd);
  return written;
}

namespace {

// Whether the folder open at dirFd carries the mark: a regular file of user uid holding exactly the mark's text.
bool HasRunMark(int dirFd, uid_t uid) {
  const int fd = ::openat(dirFd, kRunMarkName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const std::string_view text(kRunMarkText);
  struct stat st {};
  bool marked =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == uid && st.st_size == static_cast<off_t>(text.size());
  if (marked) {
    std::string content(text.size() + 1, '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    marked = std::string_view(content.data(), got) == text;
  }
  ::close(fd);
  return marked;
}

// Whether name is one the program gives: prefix, then mkdtemp's six letters or digits (folders) or a decimal
// number without a leading zero (result files), then suffix.
bool IsRunName(const std::string& name, const std::string& prefix, bool folders, const std::string& suffix) {
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string_view part =
      std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (folders) {
    auto isLetterOrDigit = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return part.size() == 6 && std::all_of(part.begin(), part.end(), isLetterOrDigit);
  }
  return part.size() <= 20 && std::all_of(part.begin(), part.end(), isDigit) && (part.size() == 1 || part[0] != '0');
}

// A process-long run lock on a fallback folder this copy made (the descriptor stays open), then its mark.
void HoldForProcess(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (!HoldRunLock(fd)) {
    ::close(fd);
    return;
  }
  WriteRunMark(fd);
}

}  // namespace

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
    return pw->pw_dir;
  return "/";
}

std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  const std::string base =
      value != nullptr && value[0] == '/' ? std::string(value) : IncludeTrailingDelimiter(HomeFolder()) + fallback;
  return IncludeTrailingDelimiter(base) + "twinlex/";
}

}  // namespace

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

bool MakeUserFolder(const std::string& path) {
  const std::string dir = ExcludeTrailingDelimiter(path);
  struct stat st {};
  if (dir.empty() || ::stat(dir.c_str(), &st) == 0) return !dir.empty() && S_ISDIR(st.st_mode);
  const auto slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeUserFolder(dir.substr(0, slash))) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PrivateTempFolder(const std::string& base, uid_t uid) {
  const std::string dir = IncludeTrailingDelimiter(base) + "twinlex-" + std::to_string(uid);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) throw std::runtime_error("Cannot create " + dir);
  if (MakePrivate(dir, uid)) return dir + "/";

  // The name is held by a link, a file or another user's folder (anyone may make one in a shared /tmp): a fresh
  // private folder of our own serves instead, for the rest of the process.
  std::lock_guard<std::mutex> lock(g_fallbackMutex);
  std::string& fallback = Fallbacks()[dir];
  if (!fallback.empty() && MakePrivate(fallback, uid)) return fallback + "/";
  if (std::string shared = SharedFallback(dir, uid); !shared.empty()) {
    fallback = shared;
    return fallback + "/";
  }
  std::string name = dir + "-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("Cannot create " + dir);
  fallback = name;
  HoldForProcess(name);
  static const bool removedAtExit = std::atexit(RemoveMadeFallbacks) == 0;
  (void)removedAtExit;
  MadeFallbacks().emplace_back(::getpid(), name);
  ::setenv(kFallbackVariable, (std::to_string(::getpid()) + " " + name).c_str(), 1);
  std::fprintf(stderr, "Twinlex: %s is not a private folder of this user; temporary files go to %s instead.\n",
               dir.c_str(), fallback.c_str());
  return fallback + "/";
}

namespace {
// Set once a TMPDIR that names no folder has been reported, to the process that reported it: the engine's copy of
// this code in the same process stays silent, a child process says it again.
constexpr const char* kTmpdirNotedVariable = "TWINLEX_TMPDIR_NOTED";
}  // namespace

std::string TempFolderBase() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp == nullptr || tmp[0] != '/') return "/tmp";
  struct stat st {};
  if (::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode)) return tmp;
  // A TMPDIR that names no folder: the system's own temporary folder serves, as when the variable is unset.
  std::lock_guard<std::mutex> lock(g_fallbackMutex);
  const std::string pid = std::to_string(::getpid());
  const char* noted = std::getenv(kTmpdirNotedVariable);
  if (noted == nullptr || pid != noted) {
    ::setenv(kTmpdirNotedVariable, pid.c_str(), 1);
    std::fprintf(stderr, "Twinlex: TMPDIR names %s, which is not a folder; temporary files go to /tmp instead.\n", tmp);
  }
  return "/tmp";
}

std::string PrivateTempFolder() { return PrivateTempFolder(TempFolderBase(), ::getuid()); }

std::string UnsafeUserFolderReason(const std::string& path, uid_t uid) {
  const std::string dir = ExcludeTrailingDelimiter(path);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != uid) return "it belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    return std::string("group or others may change it (mode ") + mode + ")";
  }
  return {};
}

TRunFolder::TRunFolder(const std::string& parent, const std::string& prefix) {
  for (int attempt = 0;; ++attempt) {
    std::string name = IncludeTrailingDelimiter(parent) + prefix + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) {
      const int err = errno;
      throw std::runtime_error("Cannot create " + IncludeTrailingDelimiter(parent) + prefix +
                               "XXXXXX: " + std::strerror(err));
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && HoldRunLock(fd)) {
      // Marked once the lock is held: no sweep sees it marked and free while this run lives. A run killed before
      // the mark is written leaves an unmarked folder, which no sweep takes.
      WriteRunMark(fd);
      path_ = name;
      fd_ = fd;
      return;
    }
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (attempt >= 100)
      throw std::runtime_error("Cannot create " + IncludeTrailingDelimiter(parent) + prefix +
                               "XXXXXX: " + std::strerror(err != 0 ? err : EAGAIN));
  }
}

TRunFolder::~TRunFolder() {
  // Removed while the lock is held, so that no cleaner sees it half gone.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (fd_ >= 0) ::close(fd_);
}

void TRunFiles::Hold(const std::string& path) {
  for (const Entry& held : files_)
    if (held.path == path && held.fd >= 0) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !HoldRunLock(fd)) {
    ::close(fd);
    return;
  }
  files_.push_back(Entry{path, st.st_dev, st.st_ino, fd});
}

void TRunFiles::Release(const std::string& path) {
  for (Entry& held : files_)
    if (held.path == path && held.fd >= 0) {
      ::close(held.fd);
      held.fd = -1;
    }
}

void TRunFiles::RemoveAll() {
  for (const Entry& e : files_) {
    if (e.fd >= 0) {
      ::unlink(e.path.c_str());  // held: nobody else could have removed or replaced it
      ::close(e.fd);
      continue;
    }
    const int fd = ::open(e.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_dev == e.dev && st.st_ino == e.ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(e.path.c_str());
    ::close(fd);
  }
  files_.clear();
}

int RemoveOverRuns(const std::string& parent, const std::string& prefix, bool folders, uid_t uid,
                   const std::string& suffix) {
  const int dirFd = ::open(ExcludeTrailingDelimiter(parent).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name(e->d_name);
    if (IsRunName(name, prefix, folders, suffix)) names.push_back(name);
  }
  int removed = 0;
  for (const std::string& name : names) {
    const int fd =
        ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (folders ? O_DIRECTORY : 0));
    if (fd < 0) continue;
    struct stat st {};
    const bool kind = ::fstat(fd, &st) == 0 && (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode));
    // A lock nobody holds: the run is over. The entry goes while this lock is held; a folder only when it
    // carries the mark of one the program made.
    if (kind && st.st_uid == uid && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && (!folders || HasRunMark(fd, uid))) {
      std::error_code ec;
      if (folders)
        std::filesystem::remove_all(IncludeTrailingDelimiter(parent) + name, ec);
      else if (::unlinkat(dirFd, name.c_str(), 0) != 0)
        ec = std::error_code(errno, std::generic_category());
      if (!ec) ++removed;
    }
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

std::string ExcludeTrailingDelimiter(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path.substr(0, path.size() - 1);
  return path;
}

std::string IncludeTrailingDelimiter(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

}  // namespace common
