#pragma once
// Game states, dialogs, buttons, card coding and the fixed sizes of the game.

#include <cstdint>

// m_dwGameState
constexpr uint32_t GAME_STATE_BET = 0;        // taking bets
constexpr uint32_t GAME_STATE_DEAL = 1;       // the cards slide in face down
constexpr uint32_t GAME_STATE_TURN = 2;       // the cards turn face up
constexpr uint32_t GAME_STATE_HOLD = 3;       // the player chooses holds
constexpr uint32_t GAME_STATE_DISCARD = 4;    // the cards not held slide out
constexpr uint32_t GAME_STATE_RESULT = 5;     // the hand is evaluated and paid
constexpr uint32_t GAME_STATE_GAME_OVER = 6;  // no credits left

// m_dwDialog
constexpr uint32_t DIALOG_NONE = 0;
constexpr uint32_t DIALOG_NEW_GAME = 1;
constexpr uint32_t DIALOG_GAME_OVER = 2;
constexpr uint32_t DIALOG_RESTORE = 3;

// Indices into m_tabButton.
constexpr uint8_t BUTTON_BET = 0;
constexpr uint8_t BUTTON_BETMAX = 1;
constexpr uint8_t BUTTON_DEAL = 2;  // deal, and later draw
constexpr uint8_t BUTTON_NEWHAND = 3;
constexpr uint8_t BUTTON_HELP = 4;
constexpr uint32_t BUTTON_COUNT = 5;

// Card suits; a card's index in the 52-entry tables is suit * CARD_VALUES + value, with
// value 0 the ace, 1 to 9 the two to the ten, 10 the jack, 11 the queen, 12 the king.
constexpr uint8_t SUIT_COEUR = 0;
constexpr uint8_t SUIT_CARO = 1;
constexpr uint8_t SUIT_TREFLE = 2;
constexpr uint8_t SUIT_PIC = 3;
constexpr uint32_t CARD_VALUES = 13;
constexpr uint32_t CARD_SUITS = 4;
constexpr uint32_t DECK_SIZE = CARD_VALUES * CARD_SUITS;

inline uint32_t CardIndex(uint8_t value, uint8_t suit) {
  return static_cast<uint32_t>(suit) * CARD_VALUES + value;
}

constexpr uint32_t HAND_SIZE = 5;
constexpr uint32_t CHIP_COUNT = 5;
constexpr uint32_t MAX_BET = 5;
constexpr uint32_t START_CREDITS = 100;
