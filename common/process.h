#pragma once
// Starting a program with an argument vector (no shell, no quoting), waiting for it, and ending it.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace common {

// Finds a program to start. A name holding '/' is used as it stands (when it names an executable file).
// Otherwise the folders of firstFolders are tried in order, then the absolute folders of PATH; the current
// folder is never searched (an empty or relative PATH entry is skipped). Returns "" when nothing is found.
std::string FindProgram(const std::string& name, const std::vector<std::string>& firstFolders = {});

// Starts the program at path with the arguments args (args[0] is the name the program sees). Standard input,
// output and error go to /dev/null. Returns the process id, or -1 when the start failed.
pid_t StartProgram(const std::string& path, const std::vector<std::string>& args);

// Waits for the program's end without a time limit. Returns its exit code, 128 + the signal number when a
// signal ended it, or -1 when pid is not a child.
int WaitProgram(pid_t pid);

// Checks without blocking. True when the program has ended (and was reaped); exitCode is then set as above.
bool TryWaitProgram(pid_t pid, int& exitCode);

// Ends the program: SIGTERM, up to grace for it to end, then SIGKILL; the child is always reaped.
void EndProgram(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

}  // namespace common
