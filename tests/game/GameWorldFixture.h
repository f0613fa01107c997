#pragma once
// A game world with a seeded generator, driven without a display.

#include <gtest/gtest.h>

#include "foundation/Random.h"
#include "game/CBrivantaWorld.h"

class GameWorldTest : public ::testing::Test {
 protected:
  static constexpr uint32_t SEED = 20260101;
  static constexpr int FRAME_LIMIT = 100000;

  void SetUp() override {
    INIT_RANDOM_INTERNAL(world.GetSharedInfos(), SEED);
    world.m_tabButton[BUTTON_HELP].m_bEnable = 1;
    world.InitGameState(true);
  }

  // Runs the state animation at t until the state changes; returns the frames it took.
  int FramesInState(float t) {
    const uint32_t state = world.m_dwGameState;
    int frames = 0;
    while (world.m_dwGameState == state && frames < FRAME_LIMIT) {
      world.AnimateGameState(t);
      ++frames;
    }
    return frames;
  }

  // Runs the animation until the game reaches state.
  void AnimateTo(uint32_t state) {
    for (int frames = 0; world.m_dwGameState != state && frames < FRAME_LIMIT; ++frames) {
      world.AnimateGameState(0.01f);
    }
    ASSERT_EQ(world.m_dwGameState, state);
  }

  void ExpectGameButtons(uint8_t bet, uint8_t betMax, uint8_t deal, uint8_t newHand) const {
    EXPECT_EQ(world.m_tabButton[BUTTON_BET].m_bEnable, bet);
    EXPECT_EQ(world.m_tabButton[BUTTON_BETMAX].m_bEnable, betMax);
    EXPECT_EQ(world.m_tabButton[BUTTON_DEAL].m_bEnable, deal);
    EXPECT_EQ(world.m_tabButton[BUTTON_NEWHAND].m_bEnable, newHand);
    EXPECT_EQ(world.m_tabButton[BUTTON_HELP].m_bEnable, 1);
  }

  void HoldAll(uint8_t hold) {
    for (CARD_ITEM& card : world.m_tabCard) card.m_bHold = hold;
  }

  CBrivantaWorld world;
};
