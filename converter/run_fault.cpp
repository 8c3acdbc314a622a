// The run's fault handling: the async-signal-safe fault path that writes "exception " and the result line and
// ends the process, the signal and terminate handlers that lead to it, and the program's exit.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "converter/converter.h"
#include "converter/run.h"
#include "converter/run_parts.h"

namespace converter::run_detail {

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

namespace {
void OnFaultSignal(int) { FaultExit(); }
}  // namespace

}  // namespace converter::run_detail

namespace converter {

void ExitProgram(int code) {
  std::fflush(stdout);
  if (LiveWorkers() > 0) _exit(code);
  std::exit(code);
}

// Unhandled faults of the process (any thread) end it with "exception " and message 24, exit code 255.
void InstallFaultHandlers() {
  struct sigaction sa {};
  sa.sa_handler = run_detail::OnFaultSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
  std::set_terminate([] { run_detail::FaultExit(); });
}

}  // namespace converter
