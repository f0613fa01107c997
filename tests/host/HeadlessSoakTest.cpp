// 1,000 hands through the program on real Mesa, headless: twenty runs of 50 hands, each driven
// by a script of taps and ticks. Each script is replayed on the back-end without graphics on the
// runner's own clock, so that it deals the same cards: the ledger checks every hand of the
// replay, and the program must leave the replay's saved game and options, byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/EmbeddedSettings.h"
#include "host/platform/CVirtualClock.h"
#include "tests/game/SoakScript.h"
#include "tests/host/ProgramRun.h"

namespace {

constexpr uint32_t RUNS = 20;
constexpr uint32_t HANDS_PER_RUN = 50;
constexpr uint32_t SEED = 20260314;

// The game of the replay, on the clock of the headless runner.
class ReplayGame : public FakeGame {
 public:
  using FakeGame::FakeGame;

 protected:
  void StartClock() override { CVirtualClock::Install(); }
  void AdvanceClock() override { CVirtualClock::Advance(); }
};

::testing::AssertionResult NoSanitizerReport(const std::string& err) {
  for (const char* report : {"Sanitizer", "runtime error"}) {
    if (err.find(report) != std::string::npos) return ::testing::AssertionFailure() << err;
  }
  return ::testing::AssertionSuccess();
}

class HeadlessSoak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(HeadlessSoak, TheProgramPlaysTheHandsOfItsReplay) {
  const std::vector<SOAK_STEP> steps =
      SoakSteps(HANDS_PER_RUN, SEED + GetParam(), EMBEDDED_SPEED_TIMING);

  TempDir replayData;
  ReplayGame replay(std::string(GetAppliSettingsText(), GetAppliSettingsLength()),
                    replayData.Path());
  ASSERT_EQ(replay.Load(), RESULT_OK);
  HandLedger ledger;
  ASSERT_TRUE(PlaySoakSteps(steps, &replay, &ledger)) << ledger.Failure();
  EXPECT_EQ(ledger.HandsPaid(), HANDS_PER_RUN);
  replay.Unload();

  ProgramRun run;
  run.InstallPackage();
  const std::string script = run.WorkFile("soak.script");
  std::ofstream(script) << SoakScriptText(steps);
  // One rendering thread: the runs share the machine.
  const ProgramResult result = run.Run({"--headless", "--script", script}, {"LP_NUM_THREADS=1"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(NoSanitizerReport(result.err));
  const std::vector<std::string> log = run.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "# UIApplicationMain ended.");
  EXPECT_EQ(run.Log().find("failed"), std::string::npos) << run.Log();

  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")), ReadFileBytes(replayData.File("savegame")));
  EXPECT_EQ(ReadFileBytes(run.DataFile("options")), ReadFileBytes(replayData.File("options")));
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessSoak, ::testing::Range(0u, RUNS));

}  // namespace
