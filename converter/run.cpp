#include "converter/run.h"

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "common/folders.h"
#include "common/process.h"
#include "converter/messages.h"
#include "platform/filterkit/filterkit.h"

namespace converter {

namespace {

constexpr int kMaxCommandFileDepth = 8;
constexpr const char* kDefaultResultFile = "plainort.err";
constexpr const char* kDefaultRetryFile = "plainorc.rep";
constexpr const char* kDefaultCompanion = "vornUC3";

void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}
void WriteAll(int fd, const std::string& s) { WriteAll(fd, s.data(), s.size()); }

// Decimal integer with an optional sign after optional blanks; 0 when no digits follow.
long long NumberValue(const std::string& v) {
  std::size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  bool neg = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) neg = v[i++] == '-';
  long long n = 0;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
    if (n < 100000000000LL) n = n * 10 + (v[i] - '0');
    ++i;
  }
  return neg ? -n : n;
}

int IntValue(const std::string& v) {
  long long n = NumberValue(v);
  return static_cast<int>(std::clamp<long long>(n, -2147483647LL, 2147483647LL));
}

double RealValue(const std::string& v) {
  std::size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  if (i < v.size() && v[i] == '+') ++i;
  double d = 0;
  auto r = std::from_chars(v.data() + i, v.data() + v.size(), d);
  if (r.ec != std::errc()) return 0;
  return d;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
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

bool ExtensionIs(const std::string& path, const char* ext) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string e = path.substr(dot);
  return e.size() == std::strlen(ext) && StartsWithNoCase(e, ext);
}

// A byte below 0x20; with tabIsBlank, a tab is not counted (commands may use it as a blank).
bool HasControlChar(const std::string& s, bool tabIsBlank = false) {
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

std::optional<FileId> IdOf(const std::string& path) {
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

// ---- Fault path (async-signal-safe parts) -------------------------------------------------------------------
// The result file of the fault path; empty while it is not known yet: the line then goes to standard output only.
char gFaultErrPath[4096] = "";
std::atomic<int> gResultFd{-1};

[[noreturn]] void FaultExit() {
  static const char kException[] = "exception \r\n";
  static const char kLine[] = "err=Exception\r\n";
  WriteAll(1, kException, sizeof kException - 1);
  int fd = gResultFd.load();
  if (fd < 0 && gFaultErrPath[0] != 0) fd = ::open(gFaultErrPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) WriteAll(fd, kLine, sizeof kLine - 1);
  WriteAll(1, kLine, sizeof kLine - 1);
  _exit(255);
}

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
  void Report(const std::string& line) override {
    std::lock_guard<std::mutex> lock(reportMutex_);
    if (dryRun_) {
      dryReports_.push_back(line);
      reported_ = true;
      return;
    }
    std::string text = line.substr(0, 3999) + "\r\n";
    if (holdResultLines_) {
      if (!firstLineResultPath_) firstLineResultPath_ = ResultPath();
      heldResultLines_ += text;
    } else {
      OpenResultFile();
      if (resultFd_ >= 0) WriteAll(resultFd_, text);
    }
    // In the single-file form the text goes to standard output too: what it holds so far comes first.
    if (output_.IsStandardOutput()) output_.Flush();
    WriteAll(1, text);
    reported_ = true;
  }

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
  void OpenResultFile() {
    if (resultFd_ >= 0 || resultTried_) return;
    resultTried_ = true;
    for (const std::string& path : {ResultPath(), std::string(kDefaultResultFile)}) {
      if (IsNamedInput(path)) continue;
      resultFd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (resultFd_ >= 0) break;
    }
    gResultFd.store(resultFd_);
  }
  // Ends the holding of result lines: those held so far go to the result file.
  void ReleaseResultLines() {
    std::lock_guard<std::mutex> lock(reportMutex_);
    if (!holdResultLines_) return;
    holdResultLines_ = false;
    std::string path;
    for (const std::string& p : {ResultPath(), std::string(kDefaultResultFile)}) {
      if (IsNamedInput(p)) continue;
      path = p;
      break;
    }
    std::snprintf(gFaultErrPath, sizeof gFaultErrPath, "%s", path.c_str());
    if (heldResultLines_.empty()) return;
    OpenResultFile();
    if (resultFd_ >= 0) WriteAll(resultFd_, heldResultLines_);
    heldResultLines_.clear();
  }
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
  bool RunCompanion(const std::vector<std::string>& args, const std::string& commandLine,
                    const std::string& completion, const std::string& companionOutput);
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

// ---- Commands -----------------------------------------------------------------------------------------------

void Run::PrintBanner() {
  std::string b;
  b += "plainoru - Twinlex document text converter 1.0, by the Twinlex developers\r\n";
  b += "Document reading by the Twinlex document-filter kit\r\n";
  b += "\r\n";
  b += "This program may be used only under a valid licence agreement\r\n";
  b += "with the maker of its document-filter kit.\r\n";
  b += "\r\n";
  b += "Ce programme ne peut etre utilise que dans le cadre d'un contrat\r\n";
  b += "de licence valide avec le fabricant de son kit de filtres.\r\n";
  b += "\r\n";
  b += "Usage: plainorc \"/v=input file name\"\r\n";
  WriteAll(1, b);
}

bool Run::ParseCommandLine(int argc, char** argv) {
  // Each argument that begins with '/' begins a command (without that '/'); any other argument is joined to
  // the current command with one blank, so that absolute paths survive.
  commandCounter_ = argc - 1;
  std::vector<std::string> commands;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (!a.empty() && a[0] == '/') {
      commands.push_back(a.substr(1));
    } else if (commands.empty()) {
      commands.push_back(a);
    } else {
      commands.back() += " " + a;
    }
  }
  for (const auto& c : commands) ParseCommand(c);
  return true;
}

bool Run::ReadCommandFile(const std::string& path) {
  if (dryRun_) {
    ReportMsg(kMsgCommandFile, path);
    return false;
  }
  auto id = IdOf(path);
  bool cycle = id && std::find(openCommandFiles_.begin(), openCommandFiles_.end(), *id) != openCommandFiles_.end();
  std::ifstream in;
  if (!cycle && static_cast<int>(openCommandFiles_.size()) < kMaxCommandFileDepth && id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) in.open(path, std::ios::binary);
  }
  if (!in.is_open()) {
    ReportMsg(kMsgCommandFile, path);
    return false;
  }
  openCommandFiles_.push_back(*id);
  ReadCommandLines(in);
  openCommandFiles_.pop_back();
  return true;
}

void Run::ReadCommandLines(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    ++commandCounter_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    ParseCommand(line);
  }
}

void Run::ParseCommand(const std::string& text) {
  cString trimmed;
  trimmed.AssignTrimmed(text.data(), text.size());
  std::string cmd = text.empty() ? std::string() : trimmed.Str();
  auto key = [&](int n) { return MatchKey(cmd, Msg(n)); };
  std::optional<std::string> v;
  if (HasControlChar(cmd, /*tabIsBlank=*/true)) {
    // A line break or other control character inside a command (a file with CR-only line ends, say) would
    // end up in a file name or a value: such a command is not applied. The line shows each one as '?', so that
    // the result line stays one line.
    std::string shown = cmd;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
    ReportF(Msg(kMsgUnknownCommand), commandCounter_, shown.c_str());
  } else if ((v = key(kKeyBase))) {
    opt_.base = *v;
  } else if ((v = key(kKeyOutput))) {
    opt_.sortie = *v;
  } else if ((v = key(kKeyInput))) {
    inputs_.push_back(*v);
  } else if ((v = key(kKeyLang))) {
    char c = v->empty() ? 0 : (*v)[0];
    if (c == 'e' || c == 'E') lang_ = Language::English;
    if (c == 'f' || c == 'F') lang_ = Language::French;
  } else if ((v = key(kKeyErr))) {
    opt_.err = *v;
  } else if ((v = key(kKeyDate))) {
    opt_.date = *v;
  } else if ((v = key(kKeyRetry))) {
    opt_.rep = *v;
  } else if ((v = key(kKeyCut))) {
    opt_.coupure = IntValue(*v);
  } else if ((v = key(kKeyMonvorn))) {
    opt_.monvorn = *v;
  } else if ((v = key(kKeyClean))) {
    opt_.nettoyer = IntValue(*v);
  } else if ((v = key(kKeyFrame))) {
    opt_.frame = IntValue(*v);
  } else if ((v = key(kKeySlides))) {
    opt_.ppdiapo = IntValue(*v);
  } else if ((v = key(kKeySlideMarks))) {
    opt_.nodediapo = IntValue(*v);
  } else if ((v = key(kKeyHyperlink))) {
    opt_.hyperlien = IntValue(*v);
  } else if ((v = MatchKey(cmd, "code="))) {
    opt_.code = IntValue(*v);
  } else if ((v = MatchKey(cmd, "hidden="))) {
    opt_.hidden = IntValue(*v);
  } else if ((v = MatchKey(cmd, "timeout="))) {
    opt_.timeout = RealValue(*v);
  } else if ((v = MatchKey(cmd, "cmd="))) {
    ReadCommandFile(*v);
  } else if ((v = MatchKey(cmd, "unicode="))) {
    opt_.unicode = IntValue(*v);
  } else if ((v = MatchKey(cmd, "utf8="))) {
    opt_.utf8 = IntValue(*v);
  } else if ((v = MatchKey(cmd, "utf16="))) {
    opt_.utf16 = IntValue(*v);
  } else if ((v = MatchKey(cmd, "neutral="))) {
    opt_.neutral = IntValue(*v);
  } else if ((v = MatchKey(cmd, "TApdf="))) {
    opt_.tapdf = *v;
  } else if ((v = MatchKey(cmd, "pasnett="))) {
    opt_.pasnett = IntValue(*v);
  } else if ((v = MatchKey(cmd, "TOCENTRY="))) {
    opt_.tocentry = IntValue(*v);
  } else if ((v = MatchKey(cmd, "BOM="))) {
    opt_.bom = IntValue(*v);
  } else if ((v = MatchKey(cmd, "mactmp="))) {
    opt_.mactmp = *v;
  } else if ((v = MatchKey(cmd, "outtmp="))) {
    opt_.outtmp = *v;
  } else if ((v = MatchKey(cmd, "tmpfin="))) {
    opt_.tmpfin = *v;
  } else if ((v = MatchKey(cmd, "prop="))) {
    opt_.prop = IntValue(*v);
  } else if ((v = MatchKey(cmd, "formats="))) {
    opt_.formats = IntValue(*v);
  } else {
    ReportF(Msg(kMsgUnknownCommand), commandCounter_, cmd.c_str());
  }
}

void Run::ReadRetryList(std::ifstream& in) {
  inputs_.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) inputs_.push_back(line);
  }
}

void Run::Cleanup() {
  ReleaseResultLines();
  output_.Close();
  if (retryFd_ >= 0) ::close(retryFd_);
  retryFd_ = -1;
  std::lock_guard<std::mutex> lock(reportMutex_);
  if (resultFd_ >= 0) {
    gResultFd.store(-1);
    ::close(resultFd_);
  }
  resultFd_ = -1;
}

int Run::ConvertToStdout(const std::string& path) {
  std::snprintf(gFaultErrPath, sizeof gFaultErrPath, "%s", kDefaultResultFile);
  output_.AttachStdout();
  ConverterSettings s;
  s.TimeoutMinutes = 5;
  s.encoder = Encoder(OutputEncoding::Utf8, false);
  filterkit::DAInit();
  auto conv = cConverter::Create(s, &output_, this);
  conv->Watch = env_.watch;
  conv->FaultHandler = [] { FaultExit(); };
  conv->Convert(path);
  output_.Flush();
  filterkit::DADeInit();
  return 0;
}

int Run::Main(int argc, char** argv) {
  if (argc < 2) {
    PrintBanner();
    return 255;
  }
  opt_.unicode = 1;
  std::string first = argv[1];
  if (StartsWithNoCase(first, "/v=")) return ConvertToStdout(first.substr(3));

  holdResultLines_ = true;
  struct stat st {};
  bool ok;
  if (::stat(first.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ok = ReadCommandFile(first);
  } else if (!first.empty() && first[0] == '/' && first.find('=') != std::string::npos) {
    ok = ParseCommandLine(argc, argv);
  } else {
    ok = ReadCommandFile(first);
  }
  if (!opt_.tapdf) opt_.tapdf = kDefaultCompanion;

  // The inputs this run reads: a retry file left by an earlier run replaces those of the commands. It is
  // deleted only once the run goes ahead.
  retryPath_ = opt_.rep ? *opt_.rep : kDefaultRetryFile;
  bool retryRun = false;
  if (ok && opt_.sortie) {
    std::ifstream retry;
    struct stat rs {};
    if (::stat(retryPath_.c_str(), &rs) == 0 && S_ISREG(rs.st_mode)) retry.open(retryPath_, std::ios::binary);
    if (retry.is_open()) {
      retryRun = true;
      ReadRetryList(retry);
    }
  }
  // A file that an input names is never truncated: the output and the result file must be other files.
  namedInputs_ = NamedInputFiles();
  ReleaseResultLines();

  if (!ok) {
    PrintBanner();
    Cleanup();
    return 255;
  }
  pdfWorkPath_ = opt_.monvorn + "/int/plainorc.tmp";

  if (!opt_.sortie) {
    ReportMsg(kMsgMissing, Msg(kKeyOutput));
    Cleanup();
    return 255;
  }
  outputPath_ = *opt_.sortie;
  {
    bool refused = false;
    for (const std::string& path : {outputPath_, ResultPath()}) {
      if (!IsNamedInput(path)) continue;
      ReportMsg(kMsgAlsoInput, path);
      refused = true;
    }
    if (refused) {
      Cleanup();
      return 255;
    }
  }
  if (retryRun) {
    ::unlink(retryPath_.c_str());
    output_.Append(outputPath_);
  } else {
    output_.Create(outputPath_);
  }
  if (inputs_.empty()) {
    ReportMsg(kMsgMissing, Msg(kKeyInput));
    Cleanup();
    return 255;
  }
  if (!output_.IsOpen()) {
    ReportMsg(kMsgOutputNotOpened, outputPath_);
    Cleanup();
    return 255;
  }
  if (opt_.utf16 == 0) {
    encoder_ = Encoder(OutputEncoding::Utf8, opt_.neutral != 0);
  } else if (opt_.unicode != 0) {
    encoder_ = Encoder(OutputEncoding::Utf16Le, false);
  } else {
    encoder_ = Encoder(OutputEncoding::SingleByte, false);
  }
  if (opt_.unicode != 0 && opt_.bom != 0 && !retryRun) {
    if (encoder_.Encoding() == OutputEncoding::Utf8) {
      output_.Write("\xEF\xBB\xBF", 3);
    } else {
      output_.Write("\xFF\xFE", 2);
    }
  }

  filterkit::DAInit();
  for (const auto& spec : inputs_) ProcessFileSpec(spec);
  filterkit::DADeInit();

  if (!reported_) {
    if (retryWritten_) {
      ReportMsg(kMsgRetrySummary, retryPath_);
    } else if (filesConverted_ == 0) {
      ReportMsg(kMsgNotFound, inputs_.front());
    } else {
      ReportF(Msg(kMsgOkSummary), static_cast<int>(filesConverted_), bytesConverted_);
    }
  }
  Cleanup();
  return 0;
}

// ---- Walker -------------------------------------------------------------------------------------------------

bool Run::IsOwnFile(const FileId& id) {
  for (const std::string* p : {&outputPath_, &retryPath_}) {
    auto other = IdOf(*p);
    if (other && *other == id) return true;
  }
  // The result file that is open, else the one that the first result line will open.
  std::optional<FileId> result;
  {
    std::lock_guard<std::mutex> lock(reportMutex_);
    struct stat st {};
    if (resultFd_ >= 0 && ::fstat(resultFd_, &st) == 0) {
      result = FileId{st.st_dev, st.st_ino};
    } else if (!resultTried_) {
      result = IdOf(ResultPath());
    }
  }
  return result && *result == id;
}

InputSpec SplitInputSpec(std::string spec) {
  InputSpec in;
  // A trailing "/s" after at least one blank walks the sub-folders ("/s" inside a path is a folder name).
  std::size_t n = spec.size();
  if (n >= 3 && spec[n - 2] == '/' && (spec[n - 1] == 's' || spec[n - 1] == 'S') &&
      (spec[n - 3] == ' ' || spec[n - 3] == '\t')) {
    spec.resize(n - 2);
    while (!spec.empty() && (spec.back() == ' ' || spec.back() == '\t')) spec.pop_back();
    in.subFolders = true;
  }
  std::size_t slash = spec.rfind('/');
  in.folder = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
  in.pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
  // A name without wildcards is a name; so is one that names an existing file exactly, even if it holds '*'
  // or '?' (legal in a name here).
  struct stat st {};
  in.literal = in.pattern.find_first_of("*?") == std::string::npos ||
               (::stat(spec.c_str(), &st) == 0 && S_ISREG(st.st_mode));
  return in;
}

void WalkInputSpec(const InputSpec& in, const std::string& folder, std::set<FileId>& visited,
                   const std::function<bool(const std::string&, const struct stat&)>& visit) {
  const std::string dirPath = folder.empty() ? "." : folder;
  struct stat dst {};
  if (::stat(dirPath.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return;
  if (!visited.insert(FileId{dst.st_dev, dst.st_ino}).second) return;  // a folder seen before (a link loop)

  // A name is looked up directly, so that it is found in a folder that may be passed but not listed.
  std::vector<std::string> names;
  if (!in.literal || in.subFolders) {
    DIR* d = ::opendir(dirPath.c_str());
    if (d == nullptr && !in.literal) return;
    while (dirent* e = d != nullptr ? ::readdir(d) : nullptr) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    if (d != nullptr) ::closedir(d);
    // The order of a sorted directory listing, letters without regard to case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      std::size_t n = std::min(a.size(), b.size());
      for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      }
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
  }

  // The matches: a name is looked up as it stands (one spelling, letter case included), a pattern is matched
  // against the listing. Names that begin with '~' (editor lock files) are never converted.
  std::vector<std::string> matches;
  if (in.literal) {
    if (!in.pattern.empty()) matches.push_back(in.pattern);
  } else {
    for (const auto& name : names)
      if (MatchPattern(in.pattern, name)) matches.push_back(name);
  }
  for (const auto& name : matches) {
    if (name[0] == '~') continue;
    std::string path = folder + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!visit(path, st)) return;  // the rest of this level is abandoned, its sub-folders too
  }
  if (!in.subFolders) return;
  for (const auto& name : names) {
    std::string path = folder + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;  // linked folders are walked too
    if (ExtensionIs(name, ".cab") || ExtensionIs(name, ".mp3") || ExtensionIs(name, ".mpg")) continue;
    WalkInputSpec(in, path + "/", visited, visit);
  }
}

std::string FormatFileDate(const struct stat& st) {
  struct tm tm {};
  char text[64];
  gmtime_r(&st.st_mtim.tv_sec, &tm);
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

void Run::ProcessFileSpec(const std::string& spec) {
  const InputSpec in = SplitInputSpec(spec);
  std::set<FileId> visited;
  WalkInputSpec(in, in.folder, visited, [this](const std::string& path, const struct stat& st) {
    if (IsOwnFile(FileId{st.st_dev, st.st_ino})) return true;  // the run's own files are never read
    if (opt_.date && FormatFileDate(st) < *opt_.date) return true;
    if (!ProcessFile(path)) return false;
    ++filesConverted_;
    bytesConverted_ += st.st_size;
    return true;
  });
}

std::set<FileId> Run::NamedInputFiles() const {
  std::set<FileId> files;
  for (const auto& spec : inputs_) {
    const InputSpec in = SplitInputSpec(spec);
    if (!in.literal) continue;
    std::set<FileId> visited;
    WalkInputSpec(in, in.folder, visited, [&files](const std::string&, const struct stat& st) {
      files.insert(FileId{st.st_dev, st.st_ino});
      return true;
    });
  }
  return files;
}

std::optional<std::string> Run::MakeCachePath(const std::string& path) const {
  std::string rel = path;
  // ".." components could lead out of the cache folder: such a path is not cached.
  std::size_t p = 0;
  while (p <= rel.size()) {
    std::size_t q = rel.find('/', p);
    if (rel.substr(p, q == std::string::npos ? std::string::npos : q - p) == "..") return std::nullopt;
    if (q == std::string::npos) break;
    p = q + 1;
  }
  if (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  std::string base = *opt_.base;
  if (base.empty() || base.back() != '/') base += "/";
  if (base.size() + rel.size() > 2047) {
    std::size_t keep = base.size() >= 2047 ? 0 : 2047 - base.size();
    rel = rel.substr(rel.size() - keep);
  }
  return base + rel;
}

bool Run::ProcessFile(const std::string& path) {
  if (!opt_.base) return ConvertFile(path);
  auto cache = MakeCachePath(path);
  if (!cache) return ConvertFile(path);
  struct stat cs {}, fs {};
  if (::stat(cache->c_str(), &cs) != 0 || ::access(cache->c_str(), W_OK) != 0) return ConvertFile(path);
  if (::stat(path.c_str(), &fs) == 0) {
    bool notLater = fs.st_mtim.tv_sec < cs.st_mtim.tv_sec ||
                    (fs.st_mtim.tv_sec == cs.st_mtim.tv_sec && fs.st_mtim.tv_nsec <= cs.st_mtim.tv_nsec);
    if (notLater) return CopyCachedText(*cache);
  }
  return ConvertFile(path);
}

bool Run::CopyCachedText(const std::string& cachePath) {
  int fd = ::open(cachePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return AddToRetryList(cachePath);
  char block[4096];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    MapCachedBytes(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

void Run::MapCachedBytes(const char* p, std::size_t n) {
  std::string out;
  out.reserve(n + 16);
  bool lineEndAllowed = true;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(p[i]);
    if (b == 0x0D || b == 0x0A) {
      if (lineEndAllowed) out += "\r\n";
      lineEndAllowed = false;
      continue;
    }
    lineEndAllowed = true;
    if (b == 0x09) {
      out.push_back('\t');
    } else if (b == 0x02) {
      out += "OE";
    } else if (b == 0x03) {
      out += "oe";
    } else if (b < 0x20) {
      out.push_back(' ');
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  output_.Write(out);
}

bool Run::AddToRetryList(const std::string& path) {
  if (HasControlChar(path)) {
    // One path per line: a name holding a line break cannot be listed.
    ReportMsg(kMsgFileNotOpened, path);
    return true;
  }
  if (retryFd_ < 0) {
    retryFd_ = ::open(retryPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (retryFd_ < 0) {
      ReportMsg(kMsgFileNotOpened, retryPath_);
      return false;
    }
  }
  WriteAll(retryFd_, path + "\r\n");
  retryWritten_ = true;
  return true;
}

// ---- Per-file routing ---------------------------------------------------------------------------------------

ConverterSettings Run::SettingsFor() const {
  ConverterSettings s;
  s.LineWidth = opt_.coupure;
  s.ShowSlides = opt_.ppdiapo;
  s.ShowTocEntries = opt_.tocentry;
  s.SlideMarkers = opt_.nodediapo;
  s.Hyperlinks = opt_.hyperlien;
  s.FrameMode = opt_.frame;
  s.DumpMode = opt_.code;
  s.Formats = opt_.formats;
  s.ShowHidden = opt_.hidden;
  s.TimeoutMinutes = opt_.timeout == 0 ? 5 : opt_.timeout;
  s.Properties = opt_.prop;
  s.encoder = encoder_;
  return s;
}

bool Run::ConvertInto(OutputSink* out, const std::string& path, std::int64_t maxBytes) {
  ConverterSettings s = SettingsFor();
  s.MaxBytes = maxBytes;
  auto conv = cConverter::Create(s, out, this);
  conv->Watch = env_.watch;
  conv->FaultHandler = [] { FaultExit(); };
  return conv->Convert(path);
}

bool Run::AppendFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ReportMsg(kMsgFileNotOpened, path);
    return false;
  }
  char block[4096];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output_.Write(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// WaitForResultFile: up to tries looks, one pause apart, for a first line in the completion file. Whether the
// companion still runs does not matter: it may hand its work to another process and end at once.
bool Run::WaitForResultFile(const std::string& path, int tries) {
  for (int i = 0; i < tries; ++i) {
    // Non-blocking and regular files only: a named pipe put there never stalls the wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      char c;
      bool line = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, &c, 1) == 1;
      ::close(fd);
      if (line) return true;
    }
    std::this_thread::sleep_for(env_.companionPoll);
  }
  return false;
}

bool Run::RunCompanion(const std::vector<std::string>& args, const std::string& commandLine,
                       const std::string& completion, const std::string& companionOutput) {
  ::unlink(completion.c_str());
  ::unlink(companionOutput.c_str());  // a stale output is never taken for this document's text
  std::string program = common::FindProgram(args[0], env_.programFolders);
  common::Program companion;
  if (program.empty() || !companion.Start(program, args)) {
    ReportF(Msg(kMsgUnknownCommand), 0, commandLine.c_str());
    return false;
  }
  bool done = WaitForResultFile(completion, env_.companionTries);
  // The companion is never ended, after its work nor after the wait ran out: it is left to finish, and
  // reaped when it does.
  companion.Release();
  if (!done) {
    ReportF(Msg(kMsgCompanion), -3);
    return false;
  }
  AppendFile(companionOutput);
  return true;
}

bool Run::ConvertFile(const std::string& path) {
  // An empty "TApdf=" is a companion that cannot be started (message 19), not a reason to convert directly.
  const bool routes = opt_.tapdf && opt_.pasnett == 0 && opt_.code == 0 && ExtensionIs(path, ".pdf");
  if (!routes) {
    std::int64_t limit = static_cast<std::int64_t>(filterkit::KitContentSizeHint(path)) * 2;
    if (encoder_.Encoding() == OutputEncoding::Utf16Le) limit *= 2;
    return ConvertInto(&output_, path, limit);
  }
  const std::string& tapdf = *opt_.tapdf;
  if (opt_.mactmp && opt_.outtmp && opt_.tmpfin) {
    ::unlink(opt_.tmpfin->c_str());
    FileOutput work;
    if (!work.Create(*opt_.mactmp)) {
      ReportMsg(kMsgFileNotOpened, *opt_.mactmp);
      return false;
    }
    if (!ConvertInto(&work, path, 0)) return false;
    work.Close();
    std::string line = tapdf + " 9 X TMP 0 \"" + *opt_.mactmp + "\" \"" + *opt_.outtmp + "\" \"" +
                       *opt_.tmpfin + "\"";
    return RunCompanion({tapdf, "9", "X", "TMP", "0", *opt_.mactmp, *opt_.outtmp, *opt_.tmpfin}, line,
                        *opt_.tmpfin, *opt_.outtmp);
  }
  FileOutput work;
  if (!work.Create(pdfWorkPath_)) {
    ReportMsg(kMsgFileNotOpened, pdfWorkPath_);
    return false;
  }
  if (!ConvertInto(&work, path, 0)) return false;
  work.Close();
  const std::string intFolder = opt_.monvorn + "/int/";
  const std::string companionOut = intFolder + "pdfout99.tmp";
  {
    FileOutput cmd;
    if (HasControlChar(pdfWorkPath_) || HasControlChar(companionOut) || !cmd.Create(intFolder + "vorn091.txt")) {
      ReportF(Msg(kMsgCompanion), -1);
      return false;
    }
    cmd.Write("ENTREE=" + pdfWorkPath_ + "\r\n");
    cmd.Write("SORTIE=" + companionOut + "\r\n");
    cmd.Close();
  }
  std::string line = tapdf + " 9 0 \"" + opt_.monvorn + "\"";
  return RunCompanion({tapdf, "9", "0", opt_.monvorn}, line, intFolder + "vorn999.txt", companionOut);
}

}  // namespace

bool MatchPattern(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

CommandSummary ParseCommandText(const std::string& bytes) {
  Run run(RunEnvironment{});
  run.SetDryRun();
  run.ParseText(bytes);
  return run.Summary();
}

int RunPlainoru(int argc, char** argv, const RunEnvironment& env) {
  Run run(env);
  return run.Main(argc, argv);
}

void ExitProgram(int code) {
  std::fflush(stdout);
  if (LiveWorkers() > 0) _exit(code);
  std::exit(code);
}

}  // namespace converter

namespace converter {

namespace {
void OnFaultSignal(int) { FaultExit(); }
}  // namespace

// Unhandled faults of the process (any thread) end it with "exception " and message 24, exit code 255.
void InstallFaultHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnFaultSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
  std::set_terminate([] { FaultExit(); });
}

}  // namespace converter
