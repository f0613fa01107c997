#include "game/SavedGame.h"

#include <cmath>
#include <cstring>

#include "foundation/LittleEndian.h"
#include "foundation/Types.h"
#include "game/GameItems.h"
#include "game/HandEvaluation.h"
#include "game/PayTable.h"

namespace {

constexpr size_t OFFSET_FIRST_DEAL = 16;
constexpr size_t OFFSET_CHIPS = 17;
constexpr size_t OFFSET_CARDS = 37;
constexpr size_t CARD_BYTES = 7;
static_assert(OFFSET_CARDS + HAND_SIZE * CARD_BYTES == SAVED_GAME_SIZE, "saved-game layout");

bool IsFlag(uint8_t value) { return value <= 1; }

// The win the game holds in the saved state: the pay of the hand in a result, else none.
uint32_t WinOf(const SAVED_GAME& game) {
  if (game.m_dwGameState != GAME_STATE_RESULT) return 0;
  CARD_ITEM hand[HAND_SIZE] = {};
  for (uint32_t i = 0; i < HAND_SIZE; ++i) {
    hand[i].m_bValue = game.m_tabCard[i].m_bValue;
    hand[i].m_bSuit = game.m_tabCard[i].m_bSuit;
  }
  return GetHandPay(EvaluateHand(hand), game.m_dwBet);
}

bool IsValid(const SAVED_GAME& game) {
  const uint32_t state = game.m_dwGameState;
  if (state >= GAME_STATE_GAME_OVER) return false;
  if (game.m_dwBet > MAX_BET || !IsFlag(game.m_bFirstDeal)) return false;
  if (game.m_dwCredits > MAX_CREDITS) return false;
  // A paid hand that leaves no credit ends the game; such a result is never saved.
  if (state == GAME_STATE_RESULT && game.m_dwCredits == 0) return false;
  const bool betting = state == GAME_STATE_BET;
  // The first deal is still to come while betting and holding, and over while discarding.
  if ((betting || state == GAME_STATE_HOLD) && game.m_bFirstDeal != 1) return false;
  if (state == GAME_STATE_DISCARD && game.m_bFirstDeal != 0) return false;
  // With neither a credit nor a bet the game is over: nothing could be dealt on it.
  if (betting && game.m_dwCredits == 0 && game.m_dwBet == 0) return false;
  for (float angle : game.m_tabChipAngle) {
    if (!std::isfinite(angle)) return false;
  }
  bool used[DECK_SIZE] = {};
  for (const SAVED_CARD& card : game.m_tabCard) {
    if (!std::isfinite(card.m_fTilt) || !IsFlag(card.m_bHold)) return false;
    if (betting && card.m_bHold) return false;
    if (card.m_bValue >= CARD_VALUES || card.m_bSuit >= CARD_SUITS) return false;
    // Between hands the cards are the last hand's, or the zero-filled cards of a world
    // that has not dealt yet: they are off the table and may repeat.
    const uint32_t index = CardIndex(card.m_bValue, card.m_bSuit);
    if (used[index] && !betting) return false;
    used[index] = true;
  }
  // The win is paid into the credits: a result holds at least that much.
  const uint32_t win = WinOf(game);
  return game.m_dwWin == win && game.m_dwCredits >= win;
}

}  // namespace

void EncodeSavedGame(const SAVED_GAME& game, uint8_t (&bytes)[SAVED_GAME_SIZE]) {
  LeWriteU32(bytes + 0, game.m_dwGameState);
  LeWriteU32(bytes + 4, game.m_dwCredits);
  LeWriteU32(bytes + 8, game.m_dwBet);
  LeWriteU32(bytes + 12, game.m_dwWin);
  bytes[OFFSET_FIRST_DEAL] = game.m_bFirstDeal;
  for (size_t i = 0; i < CHIP_COUNT; ++i)
    LeWriteF32(bytes + OFFSET_CHIPS + 4 * i, game.m_tabChipAngle[i]);
  for (size_t i = 0; i < HAND_SIZE; ++i) {
    uint8_t* card = bytes + OFFSET_CARDS + CARD_BYTES * i;
    LeWriteF32(card, game.m_tabCard[i].m_fTilt);
    card[4] = game.m_tabCard[i].m_bHold;
    card[5] = game.m_tabCard[i].m_bValue;
    card[6] = game.m_tabCard[i].m_bSuit;
  }
}

int32_t DecodeSavedGame(const uint8_t* bytes, size_t size, SAVED_GAME* game) {
  if (size != SAVED_GAME_SIZE) return RESULT_FAILED;
  SAVED_GAME read;
  read.m_dwGameState = LeReadU32(bytes + 0);
  read.m_dwCredits = LeReadU32(bytes + 4);
  read.m_dwBet = LeReadU32(bytes + 8);
  read.m_dwWin = LeReadU32(bytes + 12);
  read.m_bFirstDeal = bytes[OFFSET_FIRST_DEAL];
  for (size_t i = 0; i < CHIP_COUNT; ++i)
    read.m_tabChipAngle[i] = LeReadF32(bytes + OFFSET_CHIPS + 4 * i);
  for (size_t i = 0; i < HAND_SIZE; ++i) {
    const uint8_t* card = bytes + OFFSET_CARDS + CARD_BYTES * i;
    read.m_tabCard[i].m_fTilt = LeReadF32(card);
    read.m_tabCard[i].m_bHold = card[4];
    read.m_tabCard[i].m_bValue = card[5];
    read.m_tabCard[i].m_bSuit = card[6];
  }
  if (!IsValid(read)) return RESULT_FAILED;
  *game = read;
  return RESULT_OK;
}
