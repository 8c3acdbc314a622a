#pragma once
// What the hand-run benchmarks measure besides wall time: processor time and the peak memory of the process.
#include <sys/resource.h>
#include <chrono>
#include <ctime>

namespace twinlex::bench {

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// Processor time of this process in ms: the machine may be busy with other work, which wall time would count.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// The most memory the process has held so far (resident), in kilobytes.
inline long PeakKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

}  // namespace twinlex::bench
