// The headless runner's calendar: it stands still, so that a generator seeded from it at launch,
// as the world seeds the game's, deals the same cards on every run, whatever the date.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/Random.h"
#include "foundation/SharedInfos.h"
#include "host/platform/ApplicationMain.h"
#include "tests/host/platform/TestApplication.h"
#include "tests/support/CalendarCheck.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t DRAWS = 5;
constexpr uint32_t A_DAY = 1700000000;
constexpr uint32_t THE_NEXT_DAY = A_DAY + 86400;

// The first draws of a generator seeded from the calendar at launch, in a headless run started
// on the calendar given.
std::vector<uint32_t> DrawsAtLaunch(PFN_CALENDAR calendar, const std::string& script) {
  eSetCalendar(calendar);
  CTestApplication app;
  const auto infos = std::make_unique<SHARED_INFOS>();
  std::vector<uint32_t> draws;
  app.m_onCallback = [&](const std::string& name) {
    if (name != "launch") return;
    INIT_RANDOM_INTERNAL(infos.get(), 0);
    for (uint32_t i = 0; i < DRAWS; ++i) draws.push_back(RANOM_INTERNAL(infos.get()));
  };
  std::ofstream(script) << "tick\n";
  EXPECT_EQ(RunApplicationMain(app, {"brivanta", "--headless", "--script", script}, nullptr), 0);
  return draws;
}

TEST(HeadlessCalendar, RunsOnDifferentDaysDealTheSameCards) {
  TempDir dir;
  const std::vector<uint32_t> first = DrawsAtLaunch([] { return A_DAY; }, dir.File("a.script"));
  const std::vector<uint32_t> second =
      DrawsAtLaunch([] { return THE_NEXT_DAY; }, dir.File("b.script"));
  ASSERT_EQ(first.size(), DRAWS);
  EXPECT_EQ(first, second);

  EXPECT_TRUE(TimerCountIsTheCalendarTime()) << "the real calendar is not back";
  eSetCalendar(nullptr);
}

}  // namespace
