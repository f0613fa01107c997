/*
 * Returns the time through one replaceable function pointer, which is never null because eSetClock
 * puts MonotonicClock in place of null.
 */
#include "foundation/Clock.h"

#include <ctime>

namespace {

CLOCK_TIME MonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return CLOCK_TIME{static_cast<uint32_t>(now.tv_sec), static_cast<uint32_t>(now.tv_nsec / 1000)};
}

PFN_CLOCK g_pfnClock = MonotonicClock;

}  // namespace

CLOCK_TIME eClockNow() { return g_pfnClock(); }

void eSetClock(PFN_CLOCK clock) { g_pfnClock = clock != nullptr ? clock : MonotonicClock; }
