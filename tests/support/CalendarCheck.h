#pragma once
// Whether GetTimerCount reads the real calendar: its value lies between two reads of time(NULL)
// around it.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "foundation/SystemHelpers.h"

inline ::testing::AssertionResult TimerCountIsTheCalendarTime() {
  const time_t before = time(nullptr);
  const uint32_t count = GetTimerCount();
  const time_t after = time(nullptr);
  if (count >= before && count <= after) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " outside [" << before << ", " << after << "]";
}
