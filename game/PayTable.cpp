#include "game/PayTable.h"

#include "game/GameStrings.h"

namespace {

// Pay per credit bet, indexed by rank - STRING_NOTHING.
constexpr uint32_t PAY_PER_CREDIT[] = {
    0,    // nothing
    250,  // royal flush (below the maximum bet)
    50,   // straight flush
    25,   // four of a kind
    9,    // full house
    6,    // flush
    4,    // straight
    3,    // three of a kind
    2,    // two pairs
    1,    // jacks or better
};
static_assert(sizeof(PAY_PER_CREDIT) / sizeof(PAY_PER_CREDIT[0]) ==
                  STRING_JACKS_OR_BETTER - STRING_NOTHING + 1,
              "one pay per hand rank");

}  // namespace

uint32_t GetHandPay(uint8_t rank, uint32_t bet) {
  if (rank < STRING_NOTHING || rank > STRING_JACKS_OR_BETTER) return 0;
  if (rank == STRING_ROYAL_FLUSH && bet == MAX_BET) return LARGEST_PAY;
  return PAY_PER_CREDIT[rank - STRING_NOTHING] * bet;
}

uint32_t AddPay(uint32_t credits, uint32_t pay) {
  if (credits >= MAX_CREDITS) return credits;
  return pay < MAX_CREDITS - credits ? credits + pay : MAX_CREDITS;
}
