#pragma once
// The converter run's shared declarations: the state of one run (class Run) and its options, the identity of a
// file, an input specification, the fault path's globals, and the small byte and text helpers that the run's
// files (run*.cpp) share. Nothing outside converter/run*.cpp includes it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/folders.h"
#include "converter/messages.h"
#include "converter/run.h"

namespace converter::run_detail {

constexpr int kMaxCommandFileDepth = 8;
constexpr const char* kDefaultResultFile = "plainort.err";
constexpr const char* kDefaultRetryFile = "plainorc.rep";
constexpr const char* kDefaultCompanion = "vornUC3";

inline void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}
inline void WriteAll(int fd, const std::string& s) { WriteAll(fd, s.data(), s.size()); }

inline bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

inline bool ExtensionIs(const std::string& path, const char* ext) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string e = path.substr(dot);
  return e.size() == std::strlen(ext) && StartsWithNoCase(e, ext);
}

// A byte below 0x20; with tabIsBlank, a tab is not counted (commands may use it as a blank).
inline bool HasControlChar(const std::string& s, bool tabIsBlank = false) {
  return std::any_of(s.begin(), s.end(), [tabIsBlank](char c) {
    return static_cast<unsigned char>(c) < 0x20 && !(tabIsBlank && c == '\t');
  });
}

struct FileId {
  dev_t dev;
  ino_t ino;
  bool operator<(const FileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
  bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};

inline std::optional<FileId> IdOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// One input specification: a folder part, a name or pattern, and whether the sub-folders are walked.
struct InputSpec {
  std::string folder;  // "" (the current folder) or ending in '/'
  std::string pattern;
  bool subFolders = false;
  bool literal = false;  // the pattern is a name
};
InputSpec SplitInputSpec(std::string spec);
// Calls visit for every file the input pattern matches in folder (and below it, with sub-folders), in the
// walker's order; visit returns false to abandon the rest of that folder's level.
void WalkInputSpec(const InputSpec& in, const std::string& folder, std::set<FileId>& visited,
                   const std::function<bool(const std::string&, const struct stat&)>& visit);

// ---- Fault path (async-signal-safe parts; run_fault.cpp) ----------------------------------------------------
// The result file of the fault path; empty while it is not known yet: the line then goes to standard output only.
extern char gFaultErrPath[4096];
// The open result file, for the fault path; -1 while none is open.
extern std::atomic<int> gResultFd;
// Writes "exception " and the fault's result line, and ends the process with 255.
[[noreturn]] void FaultExit();

struct Options {
  std::optional<std::string> base, sortie, date, err, rep, tapdf, mactmp, outtmp, tmpfin;
  std::string monvorn = "monvorn";
  int coupure = 0, nettoyer = 1, frame = 0, ppdiapo = 1, nodediapo = 0, hyperlien = 0, code = 0, hidden = 0;
  int unicode = 1, utf8 = 0, utf16 = 0, neutral = 0, pasnett = 0, tocentry = 0, bom = 0, prop = 0, formats = 0;
  double timeout = 0;
};

class Run : public Reporter {
 public:
  explicit Run(const RunEnvironment& env) : env_(env) {
    if (env_.programFolders.empty()) env_.programFolders.push_back(common::ProgramFolder());
  }
  ~Run() override { Cleanup(); }

  int Main(int argc, char** argv);

  // Parses commands only: result lines are kept, nested command files are not read, nothing is written.
  void SetDryRun() { dryRun_ = true; }
  CommandSummary Summary() const {
    return CommandSummary{inputs_, opt_.sortie.value_or(""), dryReports_, lang_ == Language::English};
  }
  void ParseText(const std::string& bytes) {
    std::istringstream in(bytes);
    ReadCommandLines(in);
  }

  // ReportError. While the commands are read, the lines wait for the result file (ReleaseResultLines): its
  // name is not final yet, and it must not be created before the run knows that it is not an input.
  void Report(const std::string& line) override;

 private:
  void ReportF(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char line[4000];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    Report(line);
  }
  const char* Msg(int n) const { return Message(lang_, n); }
  // The result file: the "err=" value when the first line is reported (a later "err=" does not move it).
  std::string ResultPath() const {
    if (firstLineResultPath_) return *firstLineResultPath_;
    return opt_.err && !opt_.err->empty() ? *opt_.err : kDefaultResultFile;
  }
  bool IsNamedInput(const std::string& path) const {
    auto id = IdOf(path);
    return id && namedInputs_.count(*id) > 0;
  }
  // Opens the result file at the first line written to it: the "err=" file, else (no value, or that file
  // cannot be created, or an input names it) the default one; never a file that an input names. Called with
  // reportMutex_ held.
  void OpenResultFile();
  // Ends the holding of result lines: those held so far go to the result file.
  void ReleaseResultLines();
  void ReportMsg(int n, const std::string& s) { ReportF(Msg(n), s.c_str()); }

  void PrintBanner();
  bool ParseCommandLine(int argc, char** argv);
  bool ReadCommandFile(const std::string& path);
  void ReadCommandLines(std::istream& in);
  void ParseCommand(const std::string& text);
  std::optional<std::string> MatchKey(const std::string& command, const char* key) const {
    if (!StartsWithNoCase(command, key)) return std::nullopt;
    return command.substr(std::strlen(key));
  }
  void ReadRetryList(std::ifstream& in);
  void Cleanup();
  int ConvertToStdout(const std::string& path);

  // Walker.
  void ProcessFileSpec(const std::string& spec);
  // The files that the inputs name (not those that only a wildcard pattern matches).
  std::set<FileId> NamedInputFiles() const;
  bool ProcessFile(const std::string& path);
  bool CopyCachedText(const std::string& cachePath);
  bool AddToRetryList(const std::string& path);
  void MapCachedBytes(const char* p, std::size_t n);
  std::optional<std::string> MakeCachePath(const std::string& path) const;
  bool IsOwnFile(const FileId& id);

  // Per-file routing.
  bool ConvertFile(const std::string& path);
  ConverterSettings SettingsFor() const;
  bool ConvertInto(OutputSink* out, const std::string& path, std::int64_t maxBytes);
  bool RunCompanion(const std::vector<std::string>& args, const std::string& commandLine, const std::string& completion,
                    const std::string& companionOutput);
  bool WaitForResultFile(const std::string& path, int tries);
  bool AppendFile(const std::string& path);

  RunEnvironment env_;
  Options opt_;
  Language lang_ = Language::French;
  std::mutex reportMutex_;
  int resultFd_ = -1;
  bool resultTried_ = false;
  bool holdResultLines_ = false;
  std::string heldResultLines_;
  std::optional<std::string> firstLineResultPath_;
  std::set<FileId> namedInputs_;  // files that the inputs name: never written
  bool reported_ = false;
  FileOutput output_;
  std::string outputPath_;
  int retryFd_ = -1;
  bool retryWritten_ = false;
  std::string retryPath_;
  std::vector<std::string> inputs_;
  long long filesConverted_ = 0;
  long long bytesConverted_ = 0;
  int commandCounter_ = 0;
  std::vector<FileId> openCommandFiles_;
  std::string pdfWorkPath_;
  Encoder encoder_;
  bool dryRun_ = false;
  std::vector<std::string> dryReports_;
};

}  // namespace converter::run_detail
