// The run's commands: the command line, command files (nested, with cycles refused) and each "key=value"
// command with its value, and the parse of a command text without running it.
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "converter/messages.h"
#include "converter/run.h"
#include "converter/run_parts.h"

namespace converter::run_detail {

namespace {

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

}  // namespace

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

}  // namespace converter::run_detail

namespace converter {

CommandSummary ParseCommandText(const std::string& bytes) {
  run_detail::Run run(RunEnvironment{});
  run.SetDryRun();
  run.ParseText(bytes);
  return run.Summary();
}

}  // namespace converter
