#pragma once
// Fibonacci hashing: a 64-bit key times the golden ratio in 64 bits, the product's high bits
// giving the slot.

#include <cstdint>

constexpr uint64_t FIBONACCI_HASH_FACTOR = 0x9E3779B97F4A7C15ull;

// The slot of key in a table of 2^bits slots, bits from 1 to 63.
constexpr uint64_t FibonacciSlot(uint64_t key, uint32_t bits) {
  return (key * FIBONACCI_HASH_FACTOR) >> (64 - bits);
}
