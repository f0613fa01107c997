#pragma once
// An evaluator of the tests' own, written apart from the game's: the hand a deal makes and what
// the pay table gives for it.

#include <cstdint>

#include "game/CBrivantaWorld.h"

// The hands of the pay table, from the best.
enum REFERENCE_HAND : uint8_t {
  ROYAL_FLUSH,
  STRAIGHT_FLUSH,
  FOUR_OF_A_KIND,
  FULL_HOUSE,
  FLUSH,
  STRAIGHT,
  THREE_OF_A_KIND,
  TWO_PAIRS,
  JACKS_OR_BETTER,
  NOTHING,
};

REFERENCE_HAND ClassifyHand(const CARD_ITEM (&cards)[HAND_SIZE]);

// Credits for a hand at a bet of 1 to 5: the pay per credit times the bet, but 4000 for a royal
// flush at the maximum bet.
uint32_t ReferencePay(REFERENCE_HAND hand, uint32_t bet);
