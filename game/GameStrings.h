#pragma once
// The game's texts: one table of STRING_COUNT texts per language.

#include <cstddef>
#include <cstdint>

// Text indices (m_bMessage and the tables below).
constexpr uint8_t STRING_OK = 0;
constexpr uint8_t STRING_YES = 1;
constexpr uint8_t STRING_NO = 2;
constexpr uint8_t STRING_CANCEL = 3;
constexpr uint8_t STRING_WON_ONE = 4;
constexpr uint8_t STRING_WON_MANY = 5;
constexpr uint8_t STRING_NEW_GAME_TITLE = 6;
constexpr uint8_t STRING_NEW_GAME_TEXT = 7;
constexpr uint8_t STRING_GAME_OVER_TITLE = 8;
constexpr uint8_t STRING_GAME_OVER_TEXT = 9;
constexpr uint8_t STRING_RESTORE_TITLE = 10;
constexpr uint8_t STRING_RESTORE_TEXT = 11;
constexpr uint8_t STRING_PLACE_BET = 12;
constexpr uint8_t STRING_HOLD_CARDS = 13;
// Hand ranks, as CheckCombinaison returns them.
constexpr uint8_t STRING_NOTHING = 14;
constexpr uint8_t STRING_ROYAL_FLUSH = 15;
constexpr uint8_t STRING_STRAIGHT_FLUSH = 16;
constexpr uint8_t STRING_FOUR_OF_A_KIND = 17;
constexpr uint8_t STRING_FULL_HOUSE = 18;
constexpr uint8_t STRING_FLUSH = 19;
constexpr uint8_t STRING_STRAIGHT = 20;
constexpr uint8_t STRING_THREE_OF_A_KIND = 21;
constexpr uint8_t STRING_TWO_PAIRS = 22;
constexpr uint8_t STRING_JACKS_OR_BETTER = 23;
constexpr uint32_t STRING_COUNT = 24;
constexpr uint8_t STRING_NONE = 255;  // m_bMessage: no text

// Language indices (m_bLanguage).
constexpr uint8_t LANGUAGE_FR = 0;
constexpr uint8_t LANGUAGE_EN = 1;
constexpr uint8_t LANGUAGE_DE = 2;
constexpr uint8_t LANGUAGE_ES = 3;
constexpr uint8_t LANGUAGE_IT = 4;
constexpr uint32_t LANGUAGE_COUNT = 5;

extern const char* const g_tabString_fr[STRING_COUNT];
extern const char* const g_tabString_en[STRING_COUNT];
extern const char* const g_tabString_de[STRING_COUNT];
extern const char* const g_tabString_es[STRING_COUNT];
extern const char* const g_tabString_it[STRING_COUNT];

// Indexed by LANGUAGE_*.
extern const char* const* const g_tabStringGlobal[LANGUAGE_COUNT];

// The win line of a language for win credits: the one-credit text for 1, else the
// many-credits text with its "%d" replaced by the decimal win. Truncated to size bytes.
void FormatWinText(uint8_t language, uint32_t win, char* out, size_t size);
