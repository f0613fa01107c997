#pragma once
// Credits paid for a hand rank at a bet of 1 to 5.

#include <cstdint>

#include "game/GameConstants.h"

// The largest pay: a royal flush at the maximum bet.
constexpr uint32_t LARGEST_PAY = 4000;
// The most credits a game holds: with a bet and the largest pay on top they still fit 32 bits.
constexpr uint32_t MAX_CREDITS = UINT32_MAX - MAX_BET - LARGEST_PAY;

// rank is a hand-rank text index (STRING_NOTHING to STRING_JACKS_OR_BETTER); any other
// value pays nothing.
uint32_t GetHandPay(uint8_t rank, uint32_t bet);

// The credits after a pay: credits + pay, stopping at MAX_CREDITS.
uint32_t AddPay(uint32_t credits, uint32_t pay);
