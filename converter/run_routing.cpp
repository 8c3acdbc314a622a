// The run's routing of one file: the converter's settings from the commands, a direct conversion, or the PDF
// companion routes (a work file, the companion started, its completion file awaited, its text appended).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "common/process.h"
#include "converter/messages.h"
#include "converter/run_parts.h"
#include "platform/filterkit/filterkit.h"

namespace converter::run_detail {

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
    std::string line = tapdf + " 9 X TMP 0 \"" + *opt_.mactmp + "\" \"" + *opt_.outtmp + "\" \"" + *opt_.tmpfin + "\"";
    return RunCompanion({tapdf, "9", "X", "TMP", "0", *opt_.mactmp, *opt_.outtmp, *opt_.tmpfin}, line, *opt_.tmpfin,
                        *opt_.outtmp);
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

}  // namespace converter::run_detail
