/*
 * Runs EvaluateHand and GetHandPay against tables of expected results. Hands are written as text
 * and turned into cards by SetHand. The rank that comes out is a STRING_ id, and the same ids
 * select the row of the pay table, so the two tests together cover the way from cards to payout.
 */
#include <gtest/gtest.h>

#include "game/GameStrings.h"
#include "game/HandEvaluation.h"
#include "game/PayTable.h"
#include "tests/game/CardNotation.h"

namespace {

struct HandCase {
  const char* hand;
  uint8_t rank;
};

// Near misses stand beside the real hands: an ace may end a run at either side, as in A-2-3-4-5
// and 10-J-Q-K-A, but J-Q-K-A-2 must rank as nothing. Several hands are listed out of order, so
// the rank cannot depend on the order of the cards.
TEST(HandEvaluation, RanksEveryKindOfHand) {
  const HandCase cases[] = {
      {"AH KH TH QH JH", STRING_ROYAL_FLUSH},
      {"9S TS JS QS KS", STRING_STRAIGHT_FLUSH},
      {"AD 2D 3D 4D 5D", STRING_STRAIGHT_FLUSH},  // ace low, one suit
      {"7C 7D 7H 7S 2C", STRING_FOUR_OF_A_KIND},
      {"AC AD AH AS KC", STRING_FOUR_OF_A_KIND},  // an ace and a king, no run
      {"3C 3D 3H 9S 9C", STRING_FULL_HOUSE},
      {"KS KC 2H KD 2S", STRING_FULL_HOUSE},
      {"2H 5H 9H JH KH", STRING_FLUSH},
      {"AH KH QH JH 9H", STRING_FLUSH},  // ace and king, but no run
      {"8C 5D 6H 7S 4C", STRING_STRAIGHT},
      {"AD 2C 3D 4S 5H", STRING_STRAIGHT},  // A-2-3-4-5
      {"TH JC QD KS AH", STRING_STRAIGHT},  // 10-J-Q-K-A
      {"QC QD QH 2S 7C", STRING_THREE_OF_A_KIND},
      {"4C 4D 9H 9S KC", STRING_TWO_PAIRS},
      {"JC JD 3H 7S 9C", STRING_JACKS_OR_BETTER},
      {"3H QC 7S QD 9C", STRING_JACKS_OR_BETTER},
      {"KC 9C 3H 7S KD", STRING_JACKS_OR_BETTER},
      {"AC AD 3H 7S 9C", STRING_JACKS_OR_BETTER},
      {"TC TD 3H 7S 9C", STRING_NOTHING},  // tens are not high enough
      {"2C 2D 3H 7S 9C", STRING_NOTHING},
      {"2C 4D 6H 8S TC", STRING_NOTHING},
      {"JH QC KD AS 2H", STRING_NOTHING},  // wrap-arounds are no straights
      {"QH KC AD 2S 3H", STRING_NOTHING},
      {"KH AC 2D 3S 4H", STRING_NOTHING},
      {"AH 2C 3D 4S 6H", STRING_NOTHING},
  };
  for (const HandCase& c : cases) {
    // A fresh zeroed hand for each case, so nothing carries over from the case before.
    CARD_ITEM cards[HAND_SIZE] = {};
    SetHand(cards, c.hand);
    EXPECT_EQ(EvaluateHand(cards), c.rank) << c.hand;
  }
}

struct PayCase {
  uint8_t rank;
  uint32_t pay[MAX_BET];  // at bets 1 to 5
};

// Pay grows in step with the bet except for the royal flush: 250 per credit up to 1000 at bet 4,
// then 4000 instead of 1250 at bet 5. The full table is therefore spelled out rather than
// multiplied.
TEST(PayTable, PaysEveryRankAtBetsOneToFive) {
  const PayCase cases[] = {
      {STRING_ROYAL_FLUSH, {250, 500, 750, 1000, 4000}},
      {STRING_STRAIGHT_FLUSH, {50, 100, 150, 200, 250}},
      {STRING_FOUR_OF_A_KIND, {25, 50, 75, 100, 125}},
      {STRING_FULL_HOUSE, {9, 18, 27, 36, 45}},
      {STRING_FLUSH, {6, 12, 18, 24, 30}},
      {STRING_STRAIGHT, {4, 8, 12, 16, 20}},
      {STRING_THREE_OF_A_KIND, {3, 6, 9, 12, 15}},
      {STRING_TWO_PAIRS, {2, 4, 6, 8, 10}},
      {STRING_JACKS_OR_BETTER, {1, 2, 3, 4, 5}},
      {STRING_NOTHING, {0, 0, 0, 0, 0}},
      {STRING_PLACE_BET, {0, 0, 0, 0, 0}},  // not a hand rank
      {STRING_NONE, {0, 0, 0, 0, 0}},
  };
  for (const PayCase& c : cases) {
    for (uint32_t bet = 1; bet <= MAX_BET; ++bet) {
      // Bets count from 1 and the array from 0, so bet 5 reads pay[4].
      EXPECT_EQ(GetHandPay(c.rank, bet), c.pay[bet - 1])
          << "rank " << int(c.rank) << " bet " << bet;
    }
  }
}

}  // namespace
