#pragma once
// Checks a game observed after every touch and every frame against a ledger of its own: the
// credits are always the start of the game plus the payouts of the pay table minus the bets, no
// card shows twice in a hand, the draw keeps the held cards and deals none of the hand's cards
// again.

#include <cstdint>
#include <string>

#include "game/CBrivantaWorld.h"

class HandLedger {
 public:
  // False at the first observation that breaks a rule, with what is wrong in Failure().
  bool Observe(const CBrivantaWorld& world);

  const std::string& Failure() const { return m_failure; }
  uint32_t HandsPaid() const { return m_dwHandsPaid; }
  uint32_t GamesOver() const { return m_dwGamesOver; }

 private:
  bool Fail(const CBrivantaWorld& world, const std::string& what);
  bool CheckCards(const CBrivantaWorld& world);
  bool CheckDraw(const CBrivantaWorld& world);
  bool CheckCredits(const CBrivantaWorld& world);

  bool m_bStarted = false;
  uint32_t m_dwBank = 0;  // the credits with no bet in play
  bool m_bPaid = false;   // the current hand's payout is booked
  uint32_t m_dwState = GAME_STATE_BET;
  uint32_t m_dwDialog = DIALOG_NONE;
  CARD_ITEM m_tabHeld[HAND_SIZE] = {};  // the hand while the holds are chosen
  uint32_t m_dwHandsPaid = 0;
  uint32_t m_dwGamesOver = 0;
  std::string m_failure;
};
