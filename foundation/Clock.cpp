/*
 * Serves both clocks through function pointers that start at the system sources and never become
 * null, so reads call them unchecked.
 */
#include "foundation/Clock.h"

#include <ctime>

namespace {

CLOCK_TIME MonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The division drops the remainder, so 999999999 ns gives 999999 and never a full second.
  return CLOCK_TIME{static_cast<uint32_t>(now.tv_sec), static_cast<uint32_t>(now.tv_nsec / 1000)};
}

uint32_t SystemCalendar() { return static_cast<uint32_t>(time(nullptr)); }

PFN_CLOCK g_pfnClock = MonotonicClock;
PFN_CALENDAR g_pfnCalendar = SystemCalendar;

}  // namespace

CLOCK_TIME eClockNow() { return g_pfnClock(); }

void eSetClock(PFN_CLOCK clock) { g_pfnClock = clock != nullptr ? clock : MonotonicClock; }

uint32_t eCalendarNow() { return g_pfnCalendar(); }

void eSetCalendar(PFN_CALENDAR calendar) {
  g_pfnCalendar = calendar != nullptr ? calendar : SystemCalendar;
}
