// Loading and unloading the game from the package the build writes.

#include <gtest/gtest.h>

#include "tests/game/LoadedGameFixture.h"

namespace {

using GameLoad = LoadedGameTest;

TEST_F(GameLoad, LoadsFromTheBuiltPackageWithTheHelpScreenShown) {
  ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  EXPECT_EQ(m_world->m_dwGameState, GAME_STATE_BET);
  EXPECT_EQ(m_world->m_dwCredits, 100u);
  EXPECT_EQ(m_world->m_bHelpShown, 1);
  EXPECT_EQ(m_world->m_fHelpSlide, 1.0f);
  EXPECT_EQ(m_world->m_bDialogShown, 0);
  EXPECT_FLOAT_EQ(m_world->m_fSpeedFactor, 0.0006f);
}

}  // namespace
