/*
 * Keeps the class registry, an INI text mapping classes, ProgIDs, type libraries and interfaces to
 * a server library's path. A registry or library file is used only through a descriptor opened
 * before its owner, mode and every folder above it are checked, so what was checked is what gets
 * read. Updates hold an exclusive flock on the registry's folder, read and change the text, write
 * it to a temporary file beside it, fsync, and rename it over the registry. RegisterServer and
 * UnregisterServer turn any exception into kRegistryWrite plus thread error information.
 */
#include "platform/comlite/registry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/folders.h"
#include "common/ini_rules.h"

namespace comlite {

namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Refuses bytes below the space and DEL; bytes of 0x80 and above pass, so UTF-8 text can be
// stored.
void CheckNoControl(std::string_view s, const char* what) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
      throw ComError(kRegistryWrite,
                     std::string("A control character cannot be stored in the class registry (") + what + ")");
}

// An exclusive flock on the registry's folder, released when the object goes. The folder is locked rather than
// a file beside the registry, so that nothing is left behind (the registry itself is replaced by a rename, so a
// lock on it would not hold across an update).
class FolderLock {
 public:
  // O_DIRECTORY makes the open fail unless folder is a folder. flock blocks until other holders
  // release, and an interrupted wait is retried.
  explicit FolderLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
      throw ComError(kRegistryWrite,
                     "Cannot lock the class registry in " + folder.string() + ": " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // Saved because close may overwrite errno.
        int e = errno;
        ::close(fd_);
        throw ComError(kRegistryWrite,
                       "Cannot lock the class registry in " + folder.string() + ": " + std::strerror(e));
      }
    }
  }
  ~FolderLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Keeps the permission, setuid, setgid and sticky bits as four octal digits, e.g. 0100664 gives
// "0664".
std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}

// Why the folders on resolved (an absolute path without links) may let someone else than uid and root put another
// file there, or "" when they may not: every folder must belong to root or uid and be closed to group and others.
// A sticky folder of root (such as /tmp) may stand higher up, where nobody can rename what it holds but its owner;
// never as the folder that holds the file itself.
std::string UnsafeFoldersReason(const std::string& resolved, uid_t uid) {
  // For "/home/u/cfg/classes.ini" this gives "/", "/home", "/home/u" and "/home/u/cfg", the last
  // holding the file. For "/classes.ini" only "/" is listed, and it counts as the holder.
  std::vector<std::string> folders{"/"};
  for (std::size_t slash = resolved.find('/', 1); slash != std::string::npos; slash = resolved.find('/', slash + 1))
    folders.push_back(resolved.substr(0, slash));
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string& folder = folders[i];
    const bool holdsFile = i + 1 == folders.size();
    struct stat st {};
    // lstat sees a link as not a folder; resolved already has none, so any change there shows as a
    // failure.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "the folder " + folder + " cannot be checked";
    if (st.st_uid != uid && st.st_uid != 0) return "the folder " + folder + " belongs to another user";
    // Group or other write access is accepted only on a sticky, root-owned ancestor. /tmp at mode
    // 1777 passes above the file but is refused as the folder that holds it.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (holdsFile || (st.st_mode & S_ISVTX) == 0 || st.st_uid != 0))
      return "group or others may change the folder " + folder + " (mode " + ModeText(st.st_mode) + ")";
  }
  return {};
}

// The absolute path without links of path, or "" (errno set) when it cannot be resolved.
std::string Resolved(const std::string& path) {
  // With a null buffer realpath allocates the result, which is freed after copying.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string text(real);
  std::free(real);
  return text;
}

}  // namespace

// Returns an open descriptor, or -1 with *reason filled. -1 with an empty reason means only that
// the file does not exist (ENOENT or ENOTDIR from realpath, ENOENT from open); ReadRegistry treats
// that as no registry.
int OpenTrustedFile(const std::string& path, uid_t uid, bool rootMayOwn, std::string* reason) {
  reason->clear();
  if (path.empty() || path.front() != '/') {
    *reason = "its path is not absolute";
    return -1;
  }
  const std::string resolved = Resolved(path);
  if (resolved.empty()) {
    if (errno != ENOENT && errno != ENOTDIR)
      *reason = std::string("its path cannot be resolved: ") + std::strerror(errno);
    return -1;
  }
  // The file is opened once: what is checked is what is read or loaded. Its folders are checked after the
  // opening: when nobody else may change them, nobody could have put another file under that name before.
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) *reason = std::string("it cannot be opened: ") + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    *reason = "its state cannot be read";
  else
    *reason = UnsafeRegistryReason(st, uid, rootMayOwn);
  // The folders are checked only once the file itself passes.
  if (reason->empty()) *reason = UnsafeFoldersReason(resolved, uid);
  if (!reason->empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

fs::path RegistryPath() {
  // A non-empty COMLITE_REGISTRY overrides the per-user file.
  if (const char* p = std::getenv("COMLITE_REGISTRY"); p && *p) return fs::path(p);
  return fs::path(common::UserConfigFolder()) / "classes.ini";
}

// ---------------------------------------------------------------------------------------------------------------
IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  ini.text_ = common::ini::Text::Parse(text);
  return ini;
}

std::string IniFile::Text() const { return text_.Serialize(); }

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  return text_.Get(section, key);
}

// Throws ComError for control characters, a blank key, an '=' in the key or a ']' in the section.
// The value is stored trimmed; the key and section are stored as given.
void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  CheckNoControl(section, "section");
  CheckNoControl(key, "key");
  CheckNoControl(value, "value");
  if (Trim(key).empty() || key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos)
    throw ComError(kRegistryWrite, "Invalid class registry name");
  text_.Set(section, key, Trim(value));
}

bool IniFile::HasSection(std::string_view section) const { return text_.HasSection(section); }

void IniFile::RemoveSection(std::string_view section) { text_.EraseSection(section); }

std::vector<std::string> IniFile::SectionNames() const { return text_.SectionNames(); }

std::vector<std::pair<std::string, std::string>> IniFile::Keys(std::string_view section) const {
  return text_.Keys(section);
}

// ---------------------------------------------------------------------------------------------------------------
std::string UnsafeRegistryReason(const struct stat& st, uid_t uid, bool rootMayOwn) {
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  // rootMayOwn also accepts a file of uid 0. These reasons begin with fixed phrases that
  // OpenServerLibrary matches by prefix, so a change to them must be made in both places.
  if (st.st_uid != uid && !(rootMayOwn && st.st_uid == 0)) return "it belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return "group or others may change it (mode " + ModeText(st.st_mode) + ")";
  return {};
}

int OpenServerLibrary(const std::string& path, uid_t uid, std::string* reason) {
  // A library may also belong to root, unlike the per-user registry.
  const int fd = OpenTrustedFile(path, uid, true, reason);
  // The library's own state in the words used for libraries.
  if (reason->rfind("it belongs to another user", 0) == 0) *reason = "it belongs to neither this user nor root";
  if (reason->rfind("group or others may change it", 0) == 0) {
    struct stat st {};
    // Stats the path again to tell write access by the group alone from write access by others; if
    // that stat fails, "others may change it" is reported.
    const std::string resolved = Resolved(path);
    *reason = ::stat(resolved.c_str(), &st) == 0 && (st.st_mode & S_IWOTH) == 0 ? "its group may change it"
                                                                                : "others may change it";
  }
  return fd;
}

// An empty result means the library exists and passed every check, or that it does not exist at
// all.
std::string UnsafeLibraryReason(const std::string& path, uid_t uid) {
  std::string reason;
  const int fd = OpenServerLibrary(path, uid, &reason);
  if (fd >= 0) ::close(fd);
  return reason;
}

IniFile ReadRegistry(const fs::path& path) { return ReadRegistry(path, ::getuid()); }

fs::path InstalledRegistryPath() { return fs::path(common::ProgramFolder()) / "classes.ini"; }

std::optional<std::string> RegistryValue(std::string_view section, std::string_view key) {
  // A key present but empty in the user's registry falls through to the installed one, which may
  // belong to root.
  if (std::optional<std::string> own = ReadRegistry(RegistryPath()).Get(section, key); own && !own->empty()) return own;
  return ReadRegistry(InstalledRegistryPath(), ::getuid(), true).Get(section, key);
}

IniFile ReadRegistry(const fs::path& path, uid_t uid, bool rootMayOwn) {
  // The registry says which libraries run in this process: only a file of the user (or root, for the installed
  // one) in folders that nobody else may change, that neither group nor others may change, is read, from the
  // descriptor that was checked.
  std::string reason;
  // Made absolute because OpenTrustedFile refuses relative paths.
  const int fd = OpenTrustedFile(fs::absolute(path).string(), uid, rootMayOwn, &reason);
  if (fd < 0) {
    if (reason.empty()) return IniFile{};  // no registry
    throw ComError(kClassNotRegistered, "The class registry " + path.string() + " is not used: " + reason);
  }
  std::string text;
  char buffer[8192];
  // Reads until end of file, retrying interrupted reads; the descriptor is closed on both the end
  // and the error path.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) throw ComError(kClassNotRegistered, "Cannot read the class registry " + path.string());
      break;
    }
    text.append(buffer, std::size_t(n));
  }
  return IniFile::Parse(text);
}

void UpdateRegistry(const fs::path& path, const std::function<void(IniFile&)>& change) {
  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) throw ComError(kRegistryWrite, "Cannot create the folder of the class registry " + path.string());
  }
  // The lock serialises updaters, so a concurrent change is not lost between read and rename. A
  // path without a folder locks the current one.
  FolderLock lock(path.has_parent_path() ? path.parent_path() : fs::path("."));
  // A registry that fails the checks throws here, before change runs, and nothing is written.
  IniFile ini = ReadRegistry(path);
  change(ini);
  const std::string text = ini.Text();

  // The temporary file sits beside the registry so the rename stays within one file system; the
  // process id keeps concurrent processes apart, e.g. "classes.ini.tmp.4321".
  const std::string tmp = path.string() + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) throw ComError(kRegistryWrite, "Cannot write the class registry " + path.string());
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write returning 0 is treated as a failure, so the loop cannot spin.
    if (n <= 0) {
      ok = false;
      break;
    }
    done += std::size_t(n);
  }
  // fsync comes before the rename so the name never points at content not yet on disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  // On any failure the temporary file is removed and the registry keeps its old content.
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    throw ComError(kRegistryWrite, "Cannot write the class registry " + path.string());
  }
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  // dladdr names the loaded file that contains address; an empty name gives "".
  if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(info.dli_fname, ec), ec);
  // If the path cannot be made canonical, the loader's name is returned as given.
  return ec ? std::string(info.dli_fname) : p.string();
}

// ---------------------------------------------------------------------------------------------------------------
std::string ClsidSection(const Guid& clsid) { return "CLSID " + clsid.ToString(); }
std::string ProgIdSection(std::string_view progId) { return "ProgID " + std::string(progId); }
std::string TypeLibSection(const Guid& libid, unsigned major, unsigned minor) {
  return "TypeLib " + libid.ToString() + " " + std::to_string(major) + "." + std::to_string(minor);
}
std::string InterfaceSection(const Guid& iid) { return "Interface " + iid.ToString(); }

namespace {

// Records the exception's message as thread error information from "comlite" and returns
// kRegistryWrite, whatever the exception was, including a refused registry from ReadRegistry.
HResult RegistryFailure(const std::exception& e) {
  SetErrorInfo(ErrorInfo{IID_IUnknown, u"comlite", FromUtf8(e.what()), {}, 0});
  return kRegistryWrite;
}

std::string HexLcid(std::uint32_t lcid) {
  char buf[16];
  // Upper-case hexadecimal with a 0x prefix, e.g. 1033 gives "0x409".
  std::snprintf(buf, sizeof buf, "0x%X", unsigned(lcid));
  return buf;
}

}  // namespace

HResult RegisterServer(const TypeLibrary& lib, const CoclassDesc& coclass, std::string_view progId,
                       std::string_view threadingModel, const std::string& modulePath) {
  try {
    // The library's path is stored as InprocServer32 and as the type library's Path, so it must be
    // absolute.
    if (modulePath.empty() || modulePath.front() != '/')
      throw ComError(kRegistryWrite, "The server library's path is unknown");
    UpdateRegistry(RegistryPath(), [&](IniFile& ini) {
      const std::string cls = ClsidSection(coclass.clsid);
      // Each section is removed before it is rewritten, so keys left by an earlier registration do
      // not survive.
      ini.RemoveSection(cls);
      ini.Set(cls, "Description", coclass.help);
      ini.Set(cls, "InprocServer32", modulePath);
      ini.Set(cls, "ThreadingModel", threadingModel);
      ini.Set(cls, "ProgID", progId);
      ini.Set(cls, "TypeLib", lib.libid.ToString());
      const std::string prog = ProgIdSection(progId);
      ini.RemoveSection(prog);
      ini.Set(prog, "CLSID", coclass.clsid.ToString());
      const std::string tl = TypeLibSection(lib.libid, lib.major, lib.minor);
      ini.RemoveSection(tl);
      ini.Set(tl, "HelpString", lib.help);
      ini.Set(tl, "Locale", HexLcid(lib.lcid));
      ini.Set(tl, "Path", modulePath);
      for (const InterfaceDesc& i : lib.interfaces) {
        const std::string is = InterfaceSection(i.iid);
        ini.RemoveSection(is);
        ini.Set(is, "Name", i.name);
      }
    });
    SetErrorInfo(std::nullopt);
    return kOk;
  } catch (const std::exception& e) {
    return RegistryFailure(e);
  }
}

HResult UnregisterServer(const TypeLibrary& lib, const CoclassDesc& coclass, std::string_view progId) {
  try {
    UpdateRegistry(RegistryPath(), [&](IniFile& ini) {
      ini.RemoveSection(ClsidSection(coclass.clsid));
      const std::string prog = ProgIdSection(progId);
      std::optional<std::string> owner = ini.Get(prog, "CLSID");
      std::optional<Guid> ownerId = owner ? Guid::Parse(*owner) : std::nullopt;
      // The ProgID section is removed only when it has no CLSID or its CLSID is this class. One
      // naming another class, or an unreadable one, is kept.
      if (!owner || (ownerId && *ownerId == coclass.clsid)) ini.RemoveSection(prog);
      ini.RemoveSection(TypeLibSection(lib.libid, lib.major, lib.minor));
      for (const InterfaceDesc& i : lib.interfaces) ini.RemoveSection(InterfaceSection(i.iid));
    });
    SetErrorInfo(std::nullopt);
    return kOk;
  } catch (const std::exception& e) {
    return RegistryFailure(e);
  }
}

}  // namespace comlite
