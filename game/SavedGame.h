#pragma once
// The saved-game file: 72 bytes, little-endian, no header.
//   0 state u32, 4 credits u32, 8 bet u32, 12 win u32, 16 first-deal byte,
//   17 five chip angles f32, 37 five cards of 7 bytes: tilt f32, hold, value, suit.

#include <cstddef>
#include <cstdint>

#include "game/GameConstants.h"

constexpr size_t SAVED_GAME_SIZE = 72;

struct SAVED_CARD {
  float m_fTilt;
  uint8_t m_bHold;
  uint8_t m_bValue;
  uint8_t m_bSuit;
};

struct SAVED_GAME {
  uint32_t m_dwGameState;
  uint32_t m_dwCredits;
  uint32_t m_dwBet;
  uint32_t m_dwWin;
  uint8_t m_bFirstDeal;
  float m_tabChipAngle[CHIP_COUNT];
  SAVED_CARD m_tabCard[HAND_SIZE];
};

// Writes the record's SAVED_GAME_SIZE bytes.
void EncodeSavedGame(const SAVED_GAME& game, uint8_t (&bytes)[SAVED_GAME_SIZE]);

// Fills game from size bytes only when they are a saved game that can be offered:
// exactly SAVED_GAME_SIZE bytes, a state before GAME_STATE_GAME_OVER, a bet of at most
// MAX_BET, credits of at most MAX_CREDITS, flags of 0 or 1, cards in range, distinct once dealt
// (any state after GAME_STATE_BET), and finite angles. While betting no card is held and a
// credit or a bet is left; the first deal is still to come while betting and holding and over
// while discarding. The win is 0 but in a result, where it is the pay of the hand at the bet and
// leaves at least one credit. Otherwise returns RESULT_FAILED and leaves game untouched.
int32_t DecodeSavedGame(const uint8_t* bytes, size_t size, SAVED_GAME* game);
