#pragma once
// Jacks-or-better evaluation of a five-card hand.

#include <cstdint>

#include "game/GameConstants.h"
#include "game/GameItems.h"

// The hand's rank as its text index, STRING_NOTHING to STRING_JACKS_OR_BETTER.
uint8_t EvaluateHand(const CARD_ITEM (&cards)[HAND_SIZE]);
