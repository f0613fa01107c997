/*
 * Drives the frame timer with a fake clock and checks the time factor and frame rate it writes
 * into the shared infos. Load takes the infos and the starting time, and each OneStep then
 * measures from the previous reading. A last test compares the default clock with the system's
 * monotonic clock.
 */
#include "foundation/CTimerFactor.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "foundation/Clock.h"
#include "foundation/SharedInfos.h"

namespace {

// Kept at namespace scope so that the clock lambda can read it without a capture.
CLOCK_TIME g_fakeNow;

class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    eSetClock([] { return g_fakeNow; });
  }
  void TearDown() override { eSetClock(nullptr); }

  // Declared before the timer and so destroyed after it, because the timer keeps writing to the
  // infos passed to Load.
  std::unique_ptr<SHARED_INFOS> m_infos = std::make_unique<SHARED_INFOS>();
  CTimerFactor m_timer;
};

TEST_F(Timer, FactorIsTheFrameInThirtiethsOfASecond) {
  // The factor is the elapsed seconds times 30: 0.1 s gives 3.0 and a rate of 30 / 3 = 10. When
  // the seconds counter wraps, 0xFFFFFFFF to 0 still counts as one second.
  const struct {
    const char* what;
    CLOCK_TIME load, step;
    double factor;
  } cases[] = {
      {"a tenth of a second", {100, 0}, {100, 100000}, 3.0},
      {"one thirtieth", {100, 0}, {100, 33333}, 0.99999},
      {"crossing a second", {100, 950000}, {101, 50000}, 3.0},
      {"seconds counter wrapping", {0xFFFFFFFFu, 950000}, {0, 50000}, 3.0},
      {"backwards clock", {100, 500000}, {100, 400000}, -3.0},
      {"backwards across a second", {100, 50000}, {99, 950000}, -3.0},
  };
  for (const auto& c : cases) {
    CTimerFactor timer;
    g_fakeNow = c.load;
    ASSERT_EQ(timer.Load(m_infos.get()), RESULT_OK);
    g_fakeNow = c.step;
    ASSERT_EQ(timer.OneStep(), RESULT_OK);
    EXPECT_NEAR(m_infos->m_dTimeFactor, c.factor, 1e-9) << c.what;
    EXPECT_NEAR(m_infos->m_dFPS, 30.0 / c.factor, 1e-6) << c.what;
  }
}

TEST_F(Timer, ZeroLengthFrameKeepsTheFrameRate) {
  g_fakeNow = {500, 0};
  ASSERT_EQ(m_timer.Load(m_infos.get()), RESULT_OK);
  g_fakeNow = {500, 100000};
  ASSERT_EQ(m_timer.OneStep(), RESULT_OK);
  EXPECT_DOUBLE_EQ(m_infos->m_dFPS, 10.0);

  m_infos->m_dTimeFactor = 7.0;  // scaled in place by the game
  // The clock has not moved, so the factor becomes 0, replacing the 7, and the old rate stays
  // because 30 / 0 has no usable result.
  ASSERT_EQ(m_timer.OneStep(), RESULT_OK);
  EXPECT_EQ(m_infos->m_dTimeFactor, 0.0);
  EXPECT_DOUBLE_EQ(m_infos->m_dFPS, 10.0);

  // Each step measures from the previous one.
  g_fakeNow = {500, 150000};
  ASSERT_EQ(m_timer.OneStep(), RESULT_OK);
  EXPECT_NEAR(m_infos->m_dTimeFactor, 1.5, 1e-9);
  EXPECT_NEAR(m_infos->m_dFPS, 20.0, 1e-6);
}

TEST_F(Timer, StepBeforeLoadFails) {
  EXPECT_EQ(m_timer.OneStep(), RESULT_FAILED);
  EXPECT_EQ(m_timer.Load(nullptr), RESULT_FAILED);
}

// Two reads in a row cannot tell a monotonic clock from a wall clock: the default clock's
// reading must lie between two reads of the monotonic clock around it.
TEST(Clock, DefaultClockReadsTheMonotonicClock) {
  eSetClock(nullptr);
  const auto micros = [](const timespec& t) {
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
  };
  timespec before{};
  timespec after{};
  clock_gettime(CLOCK_MONOTONIC, &before);
  const CLOCK_TIME now = eClockNow();
  clock_gettime(CLOCK_MONOTONIC, &after);
  EXPECT_LT(now.m_dwMicroseconds, 1000000u);
  // Widened before multiplying, as a 32-bit product would overflow after 4294 seconds.
  const uint64_t read = uint64_t{now.m_dwSeconds} * 1000000u + now.m_dwMicroseconds;
  EXPECT_GE(read, micros(before));
  EXPECT_LE(read, micros(after));
}

}  // namespace
