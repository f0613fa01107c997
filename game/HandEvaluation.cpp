/*
 * Ranks five cards by counting how often each value occurs and by testing the sorted values for a
 * run. The counts yield pairs, threes and fours, the suits yield the flush, and tests from the
 * best rank down return the first that fits. Values index the count table, so they must be below
 * CARD_VALUES.
 */
#include "game/HandEvaluation.h"

#include <algorithm>

#include "game/GameStrings.h"

namespace {

constexpr uint8_t VALUE_ACE = 0;
constexpr uint8_t VALUE_TEN = 9;
constexpr uint8_t VALUE_JACK = 10;
constexpr uint8_t VALUE_KING = 12;

// Number of cards, after the lowest, that continue a run from it. With an ace and a king
// in the hand the ace counts below the ten, so 10-J-Q-K-A is a run too.
uint32_t CountStraightSteps(const uint8_t (&sorted)[HAND_SIZE], bool aceKing) {
  uint32_t base = sorted[0];
  // Sorted 0, 9, 10, 11, 12 gets base 8, so the four later cards match 9 to 12; ace to five keeps
  // base 0 because it holds no king.
  if (aceKing && base == VALUE_ACE) base = VALUE_TEN - 1;
  uint32_t steps = 0;
  for (uint32_t i = 1; i < HAND_SIZE; ++i) {
    if (sorted[i] == base + i) ++steps;
  }
  return steps;
}

}  // namespace

uint8_t EvaluateHand(const CARD_ITEM (&cards)[HAND_SIZE]) {
  uint8_t count[CARD_VALUES] = {};
  uint8_t sorted[HAND_SIZE];
  bool flush = true;
  for (uint32_t i = 0; i < HAND_SIZE; ++i) {
    ++count[cards[i].m_bValue];
    sorted[i] = cards[i].m_bValue;
    if (cards[i].m_bSuit != cards[0].m_bSuit) flush = false;
  }
  std::sort(sorted, sorted + HAND_SIZE);

  const bool aceKing = count[VALUE_ACE] > 0 && count[VALUE_KING] > 0;
  const bool straight = CountStraightSteps(sorted, aceKing) == HAND_SIZE - 1;

  uint32_t pairs = 0;
  bool three = false;
  bool four = false;
  for (uint32_t v = 0; v < CARD_VALUES; ++v) {
    if (count[v] == 2) ++pairs;
    if (count[v] == 3) three = true;
    if (count[v] == 4) four = true;
  }
  bool highPair = count[VALUE_ACE] == 2;
  for (uint32_t v = VALUE_JACK; v <= VALUE_KING; ++v) {
    if (count[v] == 2) highPair = true;
  }

  // A run with both ace and king can only be ten to ace, since a run from a low ace ends at value
  // 4.
  if (flush && straight && aceKing) return STRING_ROYAL_FLUSH;
  if (flush && straight) return STRING_STRAIGHT_FLUSH;
  if (four) return STRING_FOUR_OF_A_KIND;
  if (pairs > 0 && three) return STRING_FULL_HOUSE;
  if (flush) return STRING_FLUSH;
  if (straight) return STRING_STRAIGHT;
  if (three) return STRING_THREE_OF_A_KIND;
  if (pairs == 2) return STRING_TWO_PAIRS;
  if (highPair) return STRING_JACKS_OR_BETTER;
  return STRING_NOTHING;
}
