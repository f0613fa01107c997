/*
 * Computes engine time from a tick counter that Install zeroes and Advance raises.
 */
#include "host/platform/CVirtualClock.h"

#include "foundation/Clock.h"

namespace {

constexpr uint64_t MICROSECONDS_PER_SECOND = 1000000;

uint64_t g_qwTicks = 0;

CLOCK_TIME VirtualNow() {
  // Multiplies before dividing, so the fraction is cut only once: 31 ticks make 1033333
  // microseconds, read as 1001 s and 33333 microseconds.
  const uint64_t elapsed = g_qwTicks * MICROSECONDS_PER_SECOND / CVirtualClock::TICKS_PER_SECOND;
  return CLOCK_TIME{
      static_cast<uint32_t>(CVirtualClock::START_SECONDS + elapsed / MICROSECONDS_PER_SECOND),
      static_cast<uint32_t>(elapsed % MICROSECONDS_PER_SECOND)};
}

uint32_t VirtualCalendar() { return CVirtualClock::CALENDAR_SECONDS; }

}  // namespace

void CVirtualClock::Install() {
  g_qwTicks = 0;
  eSetClock(VirtualNow);
  eSetCalendar(VirtualCalendar);
}

void CVirtualClock::Uninstall() {
  eSetClock(nullptr);
  eSetCalendar(nullptr);
}

void CVirtualClock::Advance() { ++g_qwTicks; }
