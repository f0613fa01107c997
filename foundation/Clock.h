#pragma once
// The engine clocks, each one replaceable source of time: the monotonic clock the frame timer
// reads, and the calendar clock that seeds the random generator.

#include <cstdint>

struct CLOCK_TIME {
  uint32_t m_dwSeconds;       // whole seconds
  uint32_t m_dwMicroseconds;  // 0 to 999999
};

using PFN_CLOCK = CLOCK_TIME (*)();
using PFN_CALENDAR = uint32_t (*)();

// The current time of the installed clock (a monotonic clock unless replaced).
CLOCK_TIME eClockNow();

// Installs clock as the engine clock; null restores the monotonic clock.
void eSetClock(PFN_CLOCK clock);

// The current calendar time in whole seconds (time(NULL) unless replaced).
uint32_t eCalendarNow();

// Installs calendar as the calendar clock; null restores time(NULL).
void eSetCalendar(PFN_CALENDAR calendar);
