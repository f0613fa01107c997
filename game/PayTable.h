#pragma once
// Credits paid for a hand rank at a bet of 1 to 5.

#include <cstdint>

// rank is a hand-rank text index (STRING_NOTHING to STRING_JACKS_OR_BETTER); any other
// value pays nothing.
uint32_t GetHandPay(uint8_t rank, uint32_t bet);
