#pragma once
// The headless runner's engine clock: it starts at 1000 s and moves only by whole ticks of
// exactly 1/30 s, counted, so that no rounding adds up. Its calendar stands still at 1000 s,
// so that every run draws the same random seed.

#include <cstdint>

class CVirtualClock {
 public:
  static constexpr uint32_t START_SECONDS = 1000;
  static constexpr uint64_t TICKS_PER_SECOND = 30;
  static constexpr uint32_t CALENDAR_SECONDS = 1000;

  // Installs the clock at its start as the engine clock, and its calendar.
  static void Install();
  // Restores the real clock and calendar.
  static void Uninstall();
  static void Advance();
};
