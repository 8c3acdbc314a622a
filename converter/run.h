#pragma once
// The converter program's run: command line, command file and keys, result and retry files, the input walker,
// the per-file routing with the PDF companion routes, and the summary.
#include <chrono>
#include <string>
#include <vector>

#include "converter/converter.h"

namespace converter {

// Settings a test may change; the program uses the defaults.
struct RunEnvironment {
  WatchSettings watch;                            // the progress watch of every conversion
  std::chrono::milliseconds companionPoll{1000};  // pause between two looks at the completion file
  int companionTries = 300;                       // looks at the completion file
  std::vector<std::string> programFolders;        // where a companion named without '/' is looked for
                                                  // first (default: the folder of this program)
};

// What a command text sets, parsed as a run parses its command file but without running anything: nested
// "cmd=" files are not read (reported with message 4), no file is opened or written.
struct CommandSummary {
  std::vector<std::string> inputs;
  std::string output;
  std::vector<std::string> reports;  // result lines
  bool english = false;
};
CommandSummary ParseCommandText(const std::string& bytes);

// The whole run of `plainoru` with its arguments (argv[0] is the program). Returns the exit code (255 for -1).
int RunPlainoru(int argc, char** argv, const RunEnvironment& env = {});

// The exit of the program: flushes standard output and, while a given-up worker is still inside the kit, ends
// the process without running static destructors under it.
[[noreturn]] void ExitProgram(int code);

// Signal handlers and the terminate handler of the program (not installed by RunPlainoru).
void InstallFaultHandlers();

// Pattern match of the walker: "*" and "?" only, ASCII letters without regard to case; "*.*" matches all.
bool MatchPattern(const std::string& pattern, const std::string& name);

}  // namespace converter
