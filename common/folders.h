#pragma once
// The program folder, the user's folders, the private temporary folder and the work folders of runs.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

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

// Why the folder at path may not hold the files of user uid, or "" when it may: it must be a real folder (not a
// link) of that user that neither group nor others may change. A missing folder is no reason here.
std::string UnsafeUserFolderReason(const std::string& path, uid_t uid);

// The folder under which the private temporary folder lies: TMPDIR when it is an absolute path that names a
// folder, otherwise "/tmp". A TMPDIR that names no folder (missing, or a file) is said once on standard error.
std::string TempFolderBase();

// The private per-user temporary folder "<TempFolderBase()>/twinlex-<uid>/", with a trailing '/'. Created with mode
// 0700; an existing folder of the user is given mode 0700 when it has another. When the name is held by anything else
// (a link, a file, a folder of another user), a fresh private folder "twinlex-<uid>-XXXXXX" beside it (mkdtemp) serves
// for the rest of the process, and standard error says so once. Every copy of this code in the process (the engine's
// library has its own) takes that one folder; the copy that made it removes it at exit, and holds its run lock (see
// TRunFolder) while the process lives. Throws std::runtime_error "Cannot create <folder>" when no folder can be made.
std::string PrivateTempFolder();

// The same rule under an explicit base folder and user id (for tests).
std::string PrivateTempFolder(const std::string& base, uid_t uid);

// The mark of a folder this program made for a run (and of the private folder's stand-in): a file of this name
// holding exactly kRunMarkText, written once the folder is made and its run lock held. A sweep removes only
// folders that carry it, so a folder of the user's that merely shares a name's beginning is never taken; a
// folder whose maker was killed before the mark was written is left where it is.
inline constexpr const char* kRunMarkName = ".twinlex-run";
inline constexpr const char* kRunMarkText = "Twinlex work folder of one run; removed when the run is over.\n";

// Writes the mark into the folder open at dirFd. Whether it was written whole.
bool WriteRunMark(int dirFd);

// A work folder of one run: "<parent><prefix>XXXXXX" made with mkdtemp (mode 0700, a name no other run can
// hold), holding the mark, removed with everything in it when the object goes. Throws std::runtime_error "Cannot create
// <parent><prefix>XXXXXX: <reason>" when it cannot be made.
//
// The run lock: while the object lives it holds a shared flock on the folder itself (no lock file). The
// kernel drops the lock when the process ends, even by kill -9, so a folder whose lock nobody holds belongs to a
// run that is over, and RemoveOverRuns may take it away; a folder whose lock is held (a run of this or another
// process) is never touched.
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
  int fd_ = -1;
};

// Takes the run lock on an open file or folder that this process just made (shared flock). False when a
// cleaner removed it first (it counted it a dead run's): the caller then makes another.
bool HoldRunLock(int fd);

// Removes what runs that are over left in folder parent: only entries of user uid whose run lock nobody holds,
// and only the names and kinds the program makes. With folders true: folders named prefix, mkdtemp's six letters
// or digits and suffix that carry the mark (kRunMarkName). With folders false: regular files named prefix, a
// number in decimal (no leading zero) and suffix, as the engine names its result databases. Links, other names,
// other kinds and other owners are left alone. Returns how many were removed.
int RemoveOverRuns(const std::string& parent, const std::string& prefix, bool folders, uid_t uid,
                   const std::string& suffix = "");

// Files of runs (the engine's result databases) that this process reads and then removes. Hold takes a file's
// run lock, so that no start of another window takes it away while it is read; Release lets the lock go early
// (the file stays on the list); RemoveAll removes every listed file: one still held at once, one let go only when
// it is still the same file (device and inode) and nobody holds its lock (the name may be another run's by then).
class TRunFiles {
 public:
  TRunFiles() = default;
  ~TRunFiles() { RemoveAll(); }
  TRunFiles(const TRunFiles&) = delete;
  TRunFiles& operator=(const TRunFiles&) = delete;
  // Takes the run lock of the regular file at path (not through a link); nothing when it is missing.
  void Hold(const std::string& path);
  void Release(const std::string& path);
  void RemoveAll();

 private:
  struct Entry {
    std::string path;
    dev_t dev;
    ino_t ino;
    int fd;  // -1 once let go
  };
  std::vector<Entry> files_;
};

// Removes one trailing '/' or '\'.
std::string ExcludeTrailingDelimiter(const std::string& path);
// Adds a '/' unless the path already ends in '/' (or is empty).
std::string IncludeTrailingDelimiter(const std::string& path);

}  // namespace common
