#pragma once
// Hands written as text for the game tests: "TH JH QH KH AH" (value A 2-9 T J Q K, suit
// H hearts, D diamonds, C clubs, S spades).

#include <cstring>
#include <string>

#include "game/GameConstants.h"
#include "game/GameItems.h"

inline CARD_ITEM ParseCard(const char* text) {
  static const char VALUES[] = "A23456789TJQK";
  static const char SUITS[] = "HDCS";
  CARD_ITEM card = {};
  card.m_bValue = static_cast<uint8_t>(strchr(VALUES, text[0]) - VALUES);
  card.m_bSuit = static_cast<uint8_t>(strchr(SUITS, text[1]) - SUITS);
  return card;
}

// Fills the five cards from a hand such as "AS KS QS JS TS", keeping positions and tilts.
inline void SetHand(CARD_ITEM (&cards)[HAND_SIZE], const std::string& hand) {
  for (uint32_t i = 0; i < HAND_SIZE; ++i) {
    const CARD_ITEM parsed = ParseCard(hand.c_str() + 3 * i);
    cards[i].m_bValue = parsed.m_bValue;
    cards[i].m_bSuit = parsed.m_bSuit;
  }
}
