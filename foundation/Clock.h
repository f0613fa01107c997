#pragma once
// The engine clock: one replaceable source of time for the frame timer and the random seed.

#include <cstdint>

struct CLOCK_TIME {
  uint32_t m_dwSeconds;       // whole seconds
  uint32_t m_dwMicroseconds;  // 0 to 999999
};

using PFN_CLOCK = CLOCK_TIME (*)();

// The current time of the installed clock (a monotonic clock unless replaced).
CLOCK_TIME eClockNow();

// Installs clock as the engine clock; null restores the monotonic clock.
void eSetClock(PFN_CLOCK clock);
