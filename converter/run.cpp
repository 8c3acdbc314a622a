// The run of the program: the single-file form, the order of a run (commands, retry file, checks, output,
// inputs, summary), the result file that result lines go to, and the retry file of inputs left for later.
#include "converter/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "converter/messages.h"
#include "converter/run_parts.h"
#include "platform/filterkit/filterkit.h"

namespace converter::run_detail {

// ---- Result file -------------------------------------------------------------------------------------------------

void Run::Report(const std::string& line) {
  // One mutex guards the held lines, the result descriptor and the reported flag;
  // ReleaseResultLines and Cleanup take it as well.
  std::lock_guard<std::mutex> lock(reportMutex_);
  // In a dry run, lines are only collected and nothing is written, yet they still count as
  // reported.
  if (dryRun_) {
    dryReports_.push_back(line);
    reported_ = true;
    return;
  }
  // Cutting at 3999 bytes keeps each written line at 4001 bytes or fewer, counting the CR LF.
  std::string text = line.substr(0, 3999) + "\r\n";
  if (holdResultLines_) {
    if (!firstLineResultPath_) firstLineResultPath_ = ResultPath();
    heldResultLines_ += text;
  } else {
    // The result file is opened lazily, when the first line is written directly.
    OpenResultFile();
    if (resultFd_ >= 0) WriteAll(resultFd_, text);
  }
  // In the single-file form the text goes to standard output too: what it holds so far comes first.
  if (output_.IsStandardOutput()) output_.Flush();
  // Every line also goes to descriptor 1, whether or not a result file is open.
  WriteAll(1, text);
  reported_ = true;
}

void Run::OpenResultFile() {
  // resultTried_ makes opening a one-time attempt. If every candidate fails, later lines go only
  // to standard output.
  if (resultFd_ >= 0 || resultTried_) return;
  resultTried_ = true;
  // The configured path is tried before the default one, and any path named by an input is
  // skipped, so opening with O_TRUNC never empties an input.
  for (const std::string& path : {ResultPath(), std::string(kDefaultResultFile)}) {
    if (IsNamedInput(path)) continue;
    resultFd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (resultFd_ >= 0) break;
  }
  gResultFd.store(resultFd_);
}

// Holding ends only once; after that, each call returns at once. The path is chosen the same way
// as in OpenResultFile and stored in gFaultErrPath, and any held lines are then written.
void Run::ReleaseResultLines() {
  std::lock_guard<std::mutex> lock(reportMutex_);
  if (!holdResultLines_) return;
  holdResultLines_ = false;
  std::string path;
  for (const std::string& p : {ResultPath(), std::string(kDefaultResultFile)}) {
    if (IsNamedInput(p)) continue;
    path = p;
    break;
  }
  // The path is stored even when nothing is held; it stays empty if both candidates are inputs,
  // and snprintf cuts it to the buffer size.
  std::snprintf(gFaultErrPath, sizeof gFaultErrPath, "%s", path.c_str());
  if (heldResultLines_.empty()) return;
  OpenResultFile();
  if (resultFd_ >= 0) WriteAll(resultFd_, heldResultLines_);
  heldResultLines_.clear();
}

// ---- The run -----------------------------------------------------------------------------------------------------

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

// The lines read here replace the inputs from the commands. One trailing CR is stripped so that
// the CR LF lines written by AddToRetryList read back cleanly, and empty lines are skipped.
void Run::ReadRetryList(std::ifstream& in) {
  inputs_.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) inputs_.push_back(line);
  }
}

// Held lines are released before anything is closed. gResultFd is cleared under the lock before
// the descriptor is closed, so the global never names a closed descriptor.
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

// The single-file form writes the text to standard output as UTF-8 without folding, with a
// 5-minute timeout, and always returns 0.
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
  // With no arguments, the banner is printed and the exit code is 255, as it is for every refused
  // run below.
  if (argc < 2) {
    PrintBanner();
    return 255;
  }
  opt_.unicode = 1;
  std::string first = argv[1];
  // The prefix is matched case-insensitively and the rest of the argument is the input path:
  // "/V=a.doc" converts a.doc.
  if (StartsWithNoCase(first, "/v=")) return ConvertToStdout(first.substr(3));

  // From here on, result lines are held until ReleaseResultLines, so nothing reaches a result file
  // before the named inputs are known.
  holdResultLines_ = true;
  struct stat st {};
  bool ok;
  // An existing regular file is read as a command file. An argument starting with '/' and
  // containing '=' is parsed as options. Anything else is also passed to ReadCommandFile.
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
  // The retry file is looked at only when parsing succeeded and an output was given, and only if
  // it is a regular file.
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
  // Released only after namedInputs_ is filled, so the choice of result path already excludes
  // input files.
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
    // Both paths are checked before stopping, so two refusal lines can be reported.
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
  // A retry run deletes the retry file now that it goes ahead, and appends to the existing output;
  // a fresh run truncates the output.
  if (retryRun) {
    ::unlink(retryPath_.c_str());
    output_.Append(outputPath_);
  } else {
    output_.Create(outputPath_);
  }
  // This check comes after the output is opened, so the output is created or truncated even when
  // no input is listed.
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
  // Example: utf16 0 gives UTF-8, the only case that uses neutral folding. A nonzero utf16 gives
  // UTF-16LE while unicode is nonzero, which is how Main sets it unless the commands change it,
  // and single-byte output otherwise.
  if (opt_.utf16 == 0) {
    encoder_ = Encoder(OutputEncoding::Utf8, opt_.neutral != 0);
  } else if (opt_.unicode != 0) {
    encoder_ = Encoder(OutputEncoding::Utf16Le, false);
  } else {
    encoder_ = Encoder(OutputEncoding::SingleByte, false);
  }
  // Single-byte output is possible only when unicode is 0, so the else branch always writes the
  // UTF-16LE mark. A retry run writes no mark, because it appends to text that already has one.
  if (opt_.unicode != 0 && opt_.bom != 0 && !retryRun) {
    if (encoder_.Encoding() == OutputEncoding::Utf8) {
      output_.Write("\xEF\xBB\xBF", 3);
    } else {
      output_.Write("\xFF\xFE", 2);
    }
  }

  filterkit::DAInit();
  // The filter kit is set up once around all inputs, which are processed in list order.
  for (const auto& spec : inputs_) ProcessFileSpec(spec);
  filterkit::DADeInit();

  // The summary is written only if nothing was reported. A written retry file comes first, then no
  // converted file (naming the first input), and otherwise the file and byte counts.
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

// Returns false only when the retry file cannot be opened. The file is truncated on first use and
// then appended to through the same descriptor.
bool Run::AddToRetryList(const std::string& path) {
  if (HasControlChar(path)) {
    // One path per line: a name holding a line break cannot be listed.
    ReportMsg(kMsgFileNotOpened, path);
    // The path is reported but not listed, and true is returned as if it had been handled.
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

}  // namespace converter::run_detail

namespace converter {

// Each call builds a fresh Run, so no state carries over between calls.
int RunPlainoru(int argc, char** argv, const RunEnvironment& env) {
  run_detail::Run run(env);
  return run.Main(argc, argv);
}

}  // namespace converter
