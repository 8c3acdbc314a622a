#pragma once
// The program folder and the private temporary folder.
#include <sys/types.h>
#include <string>

namespace common {

// The folder of the running executable (/proc/self/exe), with a trailing '/'.
std::string ProgramFolder();

// The user's folders of the XDG base directory rules, each with a trailing '/': "$XDG_CONFIG_HOME/twinlex/"
// and "$XDG_DATA_HOME/twinlex/" when the variable holds an absolute path, otherwise "$HOME/.config/twinlex/" and
// "$HOME/.local/share/twinlex/" (the home folder of the password database when HOME is unset or not absolute).
// Nothing is created.
std::string UserConfigFolder();
std::string UserDataFolder();

// Creates the folder and its missing parents; a folder it creates gets mode 0700. Whether the folder exists now.
bool MakeUserFolder(const std::string& path);

// The private per-user temporary folder "${TMPDIR:-/tmp}/twinlex-<uid>/" (TMPDIR only when absolute), with a
// trailing '/'. Created with mode 0700; an existing folder of the user is given mode 0700 when it has another.
// When the name is held by anything else (a link, a file, a folder of another user), a fresh private folder
// "twinlex-<uid>-XXXXXX" beside it (mkdtemp) serves for the rest of the process, and standard error says so
// once. Throws std::runtime_error "Cannot create <folder>" when no folder can be made.
std::string PrivateTempFolder();

// The same rule under an explicit base folder and user id (for tests).
std::string PrivateTempFolder(const std::string& base, uid_t uid);

// A work folder of one run: "<parent><prefix>XXXXXX" made with mkdtemp (mode 0700, a name no other run can
// hold), removed with everything in it when the object goes. Throws std::runtime_error "Cannot create
// <parent><prefix>XXXXXX: <reason>" when it cannot be made.
class TRunFolder {
 public:
  TRunFolder(const std::string& parent, const std::string& prefix);
  ~TRunFolder();
  TRunFolder(const TRunFolder&) = delete;
  TRunFolder& operator=(const TRunFolder&) = delete;
  // The folder, without a trailing '/'.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Removes one trailing '/' or '\'.
std::string ExcludeTrailingDelimiter(const std::string& path);
// Adds a '/' unless the path already ends in '/' (or is empty).
std::string IncludeTrailingDelimiter(const std::string& path);

}  // namespace common
