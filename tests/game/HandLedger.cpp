/*
 * Follows a game from the outside by comparing each observed world with what the previous
 * observation left behind. Observe checks ranges first, then looks for a restarted game, then
 * checks credits, cards and the draw. The remembered state and dialog are updated last, because
 * those checks need the previous values. The first failure text is kept, and each later call
 * returns false without looking at the world.
 */
#include "tests/game/HandLedger.h"

#include <algorithm>

#include "tests/game/ReferenceHand.h"

namespace {

constexpr uint32_t LEDGER_START_CREDITS = 100;
constexpr uint32_t LEDGER_MAX_BET = 5;

bool SameCard(const CARD_ITEM& a, const CARD_ITEM& b) {
  return a.m_bValue == b.m_bValue && a.m_bSuit == b.m_bSuit;
}

bool Dealt(uint32_t state) { return state != GAME_STATE_BET; }

// Relies on the order of the state constants: those below GAME_STATE_RESULT count as a bet not yet
// settled.
bool BetInPlay(uint32_t state) { return state < GAME_STATE_RESULT; }

}  // namespace

bool HandLedger::Observe(const CBrivantaWorld& world) {
  if (!m_failure.empty()) return false;
  if (!m_bStarted) {
    m_bStarted = true;
    m_dwBank = LEDGER_START_CREDITS;
  }
  const uint32_t state = world.m_dwGameState;
  if (state > GAME_STATE_GAME_OVER) return Fail(world, "unknown state");
  if (world.m_dwBet > LEDGER_MAX_BET) return Fail(world, "bet above the maximum");
  if (world.m_bLanguage >= LANGUAGE_COUNT) return Fail(world, "unknown language");
  // A new game answered yes: the ledger starts again.
  const bool askedNewGame = m_dwDialog == DIALOG_NEW_GAME || m_dwDialog == DIALOG_GAME_OVER;
  // m_dwDialog still holds the box of the previous observation. The restart is accepted only when
  // that box is gone and the world shows the starting credits with no bet.
  if (askedNewGame && !world.m_bDialogShown && state == GAME_STATE_BET &&
      world.m_dwCredits == LEDGER_START_CREDITS && world.m_dwBet == 0) {
    m_dwBank = LEDGER_START_CREDITS;
    m_bPaid = false;
  }
  // The order decides which broken rule is reported, and the draw is compared only once the cards
  // themselves have passed.
  if (!CheckCredits(world) || (Dealt(state) && !CheckCards(world)) || !CheckDraw(world)) {
    return false;
  }
  m_dwState = state;
  m_dwDialog = world.m_bDialogShown ? world.m_dwDialog : DIALOG_NONE;
  return true;
}

bool HandLedger::Fail(const CBrivantaWorld& world, const std::string& what) {
  m_failure = "after " + std::to_string(m_dwHandsPaid) + " hands, in state " +
              std::to_string(world.m_dwGameState) + " with " + std::to_string(world.m_dwCredits) +
              " credits and a bet of " + std::to_string(world.m_dwBet) + ": " + what;
  return false;
}

bool HandLedger::CheckCredits(const CBrivantaWorld& world) {
  const uint32_t state = world.m_dwGameState;
  // Placing a bet only moves credits: with 100 in the bank, a bet of 5 must show as 95 credits and
  // 5 bet. Coming back here also opens the next hand for settling.
  if (BetInPlay(state)) {
    m_bPaid = false;
    if (world.m_dwCredits + world.m_dwBet != m_dwBank) {
      return Fail(world,
                  "credits and bet do not make the " + std::to_string(m_dwBank) + " of the ledger");
    }
    return true;
  }
  // Settles a hand once, at the first observation that shows its result; later frames of the same
  // result skip this. With a bank of 100, a bet of 5 and a full house paying 45, the bank becomes
  // 140.
  if (!m_bPaid) {
    const uint32_t pay = ReferencePay(ClassifyHand(world.m_tabCard), world.m_dwBet);
    m_dwBank = m_dwBank - world.m_dwBet + pay;
    m_bPaid = true;
    ++m_dwHandsPaid;
    if (world.m_dwWin != pay)
      return Fail(world, "won " + std::to_string(world.m_dwWin) + " where the pay table gives " +
                             std::to_string(pay));
  }
  if (world.m_dwCredits != m_dwBank) {
    return Fail(world, "the ledger holds " + std::to_string(m_dwBank) + " credits");
  }
  if (state == GAME_STATE_RESULT && world.m_dwCredits == 0) {
    return Fail(world, "no credit left and the game goes on");
  }
  // m_dwState is still the previous state, so a game over lasting many frames is counted once, on
  // entry.
  if (state == GAME_STATE_GAME_OVER && m_dwState != GAME_STATE_GAME_OVER) {
    ++m_dwGamesOver;
    if (!world.m_bDialogShown || world.m_dwDialog != DIALOG_GAME_OVER) {
      return Fail(world, "game over without its box");
    }
  }
  return true;
}

bool HandLedger::CheckCards(const CBrivantaWorld& world) {
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    const CARD_ITEM& card = world.m_tabCard[i];
    if (card.m_bValue >= CARD_VALUES || card.m_bSuit >= CARD_SUITS) {
      return Fail(world, "card " + std::to_string(i) + " is no card");
    }
    // Looks only at earlier cards, so each pair is compared once and no card meets itself.
    for (uint32_t j = 0; j < i; j++) {
      if (SameCard(card, world.m_tabCard[j])) {
        return Fail(world,
                    "cards " + std::to_string(j) + " and " + std::to_string(i) + " are the same");
      }
    }
  }
  return true;
}

bool HandLedger::CheckDraw(const CBrivantaWorld& world) {
  const uint32_t state = world.m_dwGameState;
  // Copied again at each observation in this state, so the last copy is the hand as it stood
  // before the draw.
  if (state == GAME_STATE_HOLD) {
    std::copy(std::begin(world.m_tabCard), std::end(world.m_tabCard), m_tabHeld);
    return true;
  }
  const bool drawn =
      state == GAME_STATE_DISCARD || state == GAME_STATE_RESULT || state == GAME_STATE_GAME_OVER;
  // Compares only at the first observation after the hold state; by the next one m_dwState has
  // moved on.
  if (m_dwState != GAME_STATE_HOLD || !drawn) return true;
  // The holds are the game's at the draw: one message may choose one and draw.
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    const CARD_ITEM& card = world.m_tabCard[i];
    if (card.m_bHold && !SameCard(card, m_tabHeld[i])) {
      return Fail(world, "held card " + std::to_string(i) + " changed in the draw");
    }
    // A new card is compared with all five old ones, not just the one in its place, so a discard
    // that returns in another position is caught too.
    const bool again = std::any_of(std::begin(m_tabHeld), std::end(m_tabHeld),
                                   [&](const CARD_ITEM& held) { return SameCard(card, held); });
    if (!card.m_bHold && again) {
      return Fail(world, "the draw dealt card " + std::to_string(i) + " of the hand again");
    }
  }
  return true;
}
