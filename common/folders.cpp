#include "common/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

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
// The folder used in place of a base's "twinlex-<uid>" that is not the user's, once made.
std::map<std::string, std::string>& Fallbacks() {
  static auto* fallbacks = new std::map<std::string, std::string>;
  return *fallbacks;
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
  std::string name = dir + "-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("Cannot create " + dir);
  fallback = name;
  std::fprintf(stderr, "Twinlex: %s is not a private folder of this user; temporary files go to %s instead.\n",
               dir.c_str(), fallback.c_str());
  return fallback + "/";
}

std::string PrivateTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp != nullptr && tmp[0] == '/') ? std::string(tmp) : std::string("/tmp");
  return PrivateTempFolder(base, ::getuid());
}

TRunFolder::TRunFolder(const std::string& parent, const std::string& prefix) {
  std::string name = IncludeTrailingDelimiter(parent) + prefix + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) {
    const int err = errno;
    throw std::runtime_error("Cannot create " + IncludeTrailingDelimiter(parent) + prefix +
                             "XXXXXX: " + std::strerror(err));
  }
  path_ = name;
}

TRunFolder::~TRunFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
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
