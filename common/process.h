#pragma once
// Starting a program with an argument vector (no shell, no quoting), waiting for it, ending it or leaving it
// to run on its own.
//
//   common::Program p;
//   if (!p.Start(common::FindProgram("tandal"), {"tandal", "-h"})) ...;  // cannot be started
//   int code = p.Wait([] { qApp->processEvents(); });                    // the window stays alive meanwhile
//
// or in one call: common::RunProgram(path, args, tick).
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace common {

// Finds a program to start. A name holding '/' is used as it stands (when it names an executable file).
// Otherwise the folders of firstFolders are tried in order, then the absolute folders of PATH; the current
// folder is never searched (an empty or relative PATH entry is skipped). Returns "" when nothing is found.
std::string FindProgram(const std::string& name, const std::vector<std::string>& firstFolders = {});

// One started program. It gets this process's environment and current folder; its standard input, output and
// error are /dev/null, and it inherits no other descriptor that was opened close-on-exec.
// The object holds the program from Start until Wait, Poll or End has reaped it or Release has given it up;
// the destructor releases a program still held (it is never ended behind the caller's back).
// Exit codes: the program's exit status (0 to 255), 128 + the signal number when a signal ended it.
class Program {
 public:
  // How often Wait calls its tick while the program runs.
  static constexpr std::chrono::milliseconds kTickPeriod{50};

  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts the program at path with the arguments args (args[0] is the name the program sees; empty args pass
  // path alone). A workingFolder that is not empty is the program's current folder instead of this process's
  // (a relative path is taken from this process's current folder). False when it cannot be started (errno says
  // why; a working folder that cannot be entered included) or when a program is already held.
  bool Start(const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder = {});

  // Waits for its end without a time limit and returns its exit code (-1 when no program is held). A given
  // tick is called on this thread about every kTickPeriod while the program runs, for example to let a
  // window handle its events.
  int Wait(const std::function<void()>& tick = {});

  // Without blocking: the exit code when the program has ended (it is then reaped), nothing while it runs.
  // -1 when no program is held.
  std::optional<int> Poll();

  // Ends it: SIGTERM, up to grace for it to end, then SIGKILL; returns its exit code once it is reaped.
  // -1 when no program is held.
  int End(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

  // Gives the program up without a signal: it runs on, and is reaped in the background when it ends, so it
  // never stays behind as a zombie.
  void Release();

  // The held program's process id, -1 when none.
  pid_t Pid() const { return pid_; }

  // A new descriptor (close-on-exec) that becomes readable when the held program ends, for an event loop to
  // watch before it calls Poll; the caller closes it. -1 when no program is held or the system has none.
  int EndDescriptor() const;

 private:
  pid_t pid_ = -1;
};

// Starts the program and waits for its end (Program::Start, then Program::Wait with tick). Returns its exit
// code, or -1 when it cannot be started.
int RunProgram(const std::string& path, const std::vector<std::string>& args, const std::function<void()>& tick = {},
               const std::string& workingFolder = {});

// Lets the process keep the memory of large buffers it frees and use it again, instead of handing it back to the
// system at once and taking fresh pages (each faulted in) for the next one: reading and showing a large text
// makes and drops many buffers of several megabytes. Called once at start-up, before the first thread.
void ReuseFreedMemory();

}  // namespace common
