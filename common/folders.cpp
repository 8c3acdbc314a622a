#include "common/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

std::string PrivateTempFolder(const std::string& base, uid_t uid) {
  std::string dir = IncludeTrailingDelimiter(base) + "twinlex-" + std::to_string(uid);
  auto fail = [&dir]() -> std::string { throw std::runtime_error("Cannot create " + dir); };
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return fail();
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return fail();
  if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return fail();
  return dir + "/";
}

std::string PrivateTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp != nullptr && tmp[0] == '/') ? std::string(tmp) : std::string("/tmp");
  return PrivateTempFolder(base, ::getuid());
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
