/*
 * Classifies five cards from counts of their values, a bit mask of the values present and a suit
 * comparison, then pays from a table indexed by the resulting hand. The tests run from the best
 * hand down, so each return relies on the better hands having been ruled out.
 */
#include "tests/game/ReferenceHand.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// One entry per REFERENCE_HAND in the order of that enum, the last for NOTHING; reordering either
// one alone changes the pays.
constexpr uint32_t PAY_PER_CREDIT[] = {250, 50, 25, 9, 6, 4, 3, 2, 1, 0};
constexpr uint32_t ROYAL_FLUSH_MAX_BET_PAY = 4000;
constexpr uint32_t REFERENCE_MAX_BET = 5;

// Jack, queen, king or ace.
bool IsHighValue(uint32_t value) { return value == 0 || value >= 10; }

}  // namespace

REFERENCE_HAND ClassifyHand(const CARD_ITEM (&cards)[HAND_SIZE]) {
  std::array<uint32_t, CARD_VALUES> count = {};
  // Bit v for every value present; the ace also counts as bit 13, above the king.
  uint32_t values = 0;
  bool flush = true;
  for (const CARD_ITEM& card : cards) {
    ++count[card.m_bValue];
    values |= 1u << card.m_bValue;
    flush = flush && card.m_bSuit == cards[0].m_bSuit;
  }
  if (values & 1u) values |= 1u << CARD_VALUES;
  bool straight = false;
  bool aceHigh = false;
  constexpr uint32_t RUN = (1u << HAND_SIZE) - 1;
  // Slides a window of five bits over the fourteen: low 0 is ace to five, low 9 is ten to ace.
  // Nothing wraps, so queen, king, ace, two, three is no straight.
  for (uint32_t low = 0; low + HAND_SIZE <= CARD_VALUES + 1; ++low) {
    if (((values >> low) & RUN) == RUN) {
      straight = true;
      aceHigh = low + HAND_SIZE == CARD_VALUES + 1;
    }
  }
  // A sorted copy, since count must stay indexed by value for the pair test below; a full house
  // sorts to 3, 2, 0.
  std::array<uint32_t, CARD_VALUES> groups = count;
  std::sort(groups.begin(), groups.end(), std::greater<uint32_t>());
  bool highPair = false;
  for (uint32_t v = 0; v < CARD_VALUES; ++v)
    highPair = highPair || (count[v] == 2 && IsHighValue(v));
  if (flush && straight) return aceHigh ? ROYAL_FLUSH : STRAIGHT_FLUSH;
  if (groups[0] == 4) return FOUR_OF_A_KIND;
  if (groups[0] == 3 && groups[1] == 2) return FULL_HOUSE;
  if (flush) return FLUSH;
  if (straight) return STRAIGHT;
  if (groups[0] == 3) return THREE_OF_A_KIND;
  if (groups[0] == 2 && groups[1] == 2) return TWO_PAIRS;
  return highPair ? JACKS_OR_BETTER : NOTHING;
}

uint32_t ReferencePay(REFERENCE_HAND hand, uint32_t bet) {
  if (hand == ROYAL_FLUSH && bet == REFERENCE_MAX_BET) return ROYAL_FLUSH_MAX_BET_PAY;
  return PAY_PER_CREDIT[hand] * bet;
}
