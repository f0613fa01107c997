#pragma once
// The clocks the start benchmarks time their stages with, in and across processes.

#include <time.h>

// Seconds of the monotonic clock.
inline double eBenchSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1.0e-9;
}

// Seconds of processor time this process has taken, all its threads.
inline double eBenchProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1.0e-9;
}
