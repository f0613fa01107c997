// A long session through the game's touch entry on the back-end without graphics: 100,000
// hands with random bets, holds and flag taps at twenty times the embedded speed, the ledger
// looking after every touch and every frame.

#include <gtest/gtest.h>

#include "tests/game/SoakScript.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t HANDS = 100000;
constexpr uint32_t SEED = 20260314;

TEST(GameSoak, EveryHandKeepsTheLedger) {
  TempDir dir;
  FakeGame game(AppliSettingsWithSpeed(FAST_SPEED_FACTOR), dir.Path());
  ASSERT_EQ(game.Load(), RESULT_OK);
  HandLedger ledger;
  ASSERT_TRUE(PlaySoakSteps(SoakSteps(HANDS, SEED, FAST_SPEED_TIMING), &game, &ledger))
      << ledger.Failure();
  EXPECT_EQ(ledger.HandsPaid(), HANDS);
  EXPECT_GT(ledger.GamesOver(), 0u);
}

}  // namespace
