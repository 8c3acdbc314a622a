#pragma once
// The class registry file: an INI text naming, per class identifier, the server library that implements it.
//
// Location: $COMLITE_REGISTRY when set and not empty (tests point it at their own file); otherwise
// $XDG_CONFIG_HOME/twinlex/classes.ini, or ~/.config/twinlex/classes.ini when XDG_CONFIG_HOME is unset or not
// absolute. After it, the registry installed beside the program ("classes.ini" in the folder of the running
// executable) answers what the user's does not name; it may belong to root as well as to the user.
//
// Entries that RegisterServer writes for a coclass of a type library:
//   [CLSID {clsid}]            Description=<coclass help string>  InprocServer32=<absolute library path>
//                              ThreadingModel=Apartment  ProgID=<progid>  TypeLib={libid}
//   [ProgID <progid>]          CLSID={clsid}
//   [TypeLib {libid} <major>.<minor>]  HelpString=<library help>  Locale=0x409  Path=<absolute library path>
//   [Interface {iid}]          Name=<interface name>   (one per interface of the library)
// UnregisterServer removes them again (the ProgID section only when it still names that class).
//
// Updates hold an exclusive flock on the registry's folder and replace the file atomically (temporary file,
// rename); readers never see half a file, and no lock file is left.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini_rules.h"
#include "platform/comlite/comlite.h"
#include "platform/comlite/typeinfo.h"

namespace comlite {

std::filesystem::path RegistryPath();

// An INI text with the rules of common/ini_rules.h (names without regard to case, values trimmed, other lines and
// the order kept, written with CR LF). Set refuses names and values that could add lines or keys.
class IniFile {
 public:
  static IniFile Parse(std::string_view text);
  std::string Text() const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Throws ComError(kRegistryWrite) for a control character anywhere, an empty key, a key holding '=' or a
  // section holding ']'. The value is stored trimmed.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool HasSection(std::string_view section) const;
  void RemoveSection(std::string_view section);
  std::vector<std::string> SectionNames() const;
  std::vector<std::pair<std::string, std::string>> Keys(std::string_view section) const;

 private:
  common::ini::Text text_;
};

// Reads the registry file; a missing file is an empty registry. Throws ComError(kClassNotRegistered) when it
// exists but cannot be read, and when it is not safe to use: the registry names the libraries that run in the
// process, so it must be a regular file of the user that neither group nor others may change, in folders that
// belong to the user or root and are closed to group and others (links are resolved first; see OpenTrustedFile).
IniFile ReadRegistry(const std::filesystem::path& path);
// The same for the user uid (for tests).
IniFile ReadRegistry(const std::filesystem::path& path, uid_t uid, bool rootMayOwn = false);

// The registry installed beside the program, and the value of a key from the user's registry or, when that has
// none, from the installed one (read with the same checks, root allowed as its owner).
std::filesystem::path InstalledRegistryPath();
std::optional<std::string> RegistryValue(std::string_view section, std::string_view key);

// Why a registry file of that state may not be used by user uid, or "" when it may.
std::string UnsafeRegistryReason(const struct stat& st, uid_t uid, bool rootMayOwn = false);
// Opens a file that says or is what runs in the process: path absolute; links resolved (realpath); every folder
// of the resolved path owned by uid or root and closed to group and others (a sticky folder of root, such as
// /tmp, may stand higher up, never as the file's own folder); the file opened once (O_RDONLY | O_CLOEXEC) and
// its open state checked with UnsafeRegistryReason. Returns the descriptor, or -1 with the reason ("" when the
// file does not exist).
int OpenTrustedFile(const std::string& path, uid_t uid, bool rootMayOwn, std::string* reason);
// The same for a server library (owner the user or root); the loader loads it from that descriptor
// (/proc/self/fd/N), so that the file loaded is the file checked.
int OpenServerLibrary(const std::string& path, uid_t uid, std::string* reason);
// Why the server library at path may not be loaded into a process of user uid, or "" when it may (or it is
// missing: loading it fails on its own).
std::string UnsafeLibraryReason(const std::string& path, uid_t uid);
// Locks, reads, lets change edit, writes atomically. Throws ComError(kRegistryWrite, "...") on failure.
void UpdateRegistry(const std::filesystem::path& path, const std::function<void(IniFile&)>& change);

// The absolute path of the shared object that holds address (dladdr), or "" when unknown.
std::string ModulePathOf(const void* address);

// Self-registration of one coclass of a library (see the layout above). Return kOk or kRegistryWrite with error
// information {IID_IUnknown, "comlite", message}.
HResult RegisterServer(const TypeLibrary& lib, const CoclassDesc& coclass, std::string_view progId,
                       std::string_view threadingModel, const std::string& modulePath);
HResult UnregisterServer(const TypeLibrary& lib, const CoclassDesc& coclass, std::string_view progId);

// Section names of the layout.
std::string ClsidSection(const Guid& clsid);
std::string ProgIdSection(std::string_view progId);
std::string TypeLibSection(const Guid& libid, unsigned major, unsigned minor);
std::string InterfaceSection(const Guid& iid);

}  // namespace comlite
