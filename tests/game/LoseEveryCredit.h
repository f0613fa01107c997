#pragma once
// The end of a game, played by the rules: the last credit bet on a hand that pays nothing.

#include <gtest/gtest.h>

#include "game/CBrivantaWorld.h"
#include "tests/game/CardNotation.h"

// From a game taking bets: bets its last credit (the credits left are set to 1), lets the deal
// run, holds a hand that pays nothing and draws. The game is over and its box open.
inline void LoseEveryCredit(CBrivantaWorld& world) {
  ASSERT_EQ(world.m_dwGameState, GAME_STATE_BET);
  world.m_dwCredits = 1;
  world.DoGameButton(BUTTON_BET);
  while (world.m_dwGameState == GAME_STATE_DEAL || world.m_dwGameState == GAME_STATE_TURN) {
    world.AnimateGameState(1.0f);
  }
  ASSERT_EQ(world.m_dwGameState, GAME_STATE_HOLD);
  SetHand(world.m_tabCard, "2C 4D 6H 8S TC");
  for (CARD_ITEM& card : world.m_tabCard) card.m_bHold = 1;
  world.DoGameButton(BUTTON_DEAL);
  ASSERT_EQ(world.m_dwGameState, GAME_STATE_GAME_OVER);
  ASSERT_EQ(world.m_dwDialog, DIALOG_GAME_OVER);
}
