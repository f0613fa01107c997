/*
 * Draws random numbers from a block of state words: a draw that finds the block used up renews it
 * whole, then mixes the bits of one word. INIT_RANDOM_INTERNAL must run before the first draw, and
 * each range function consumes one raw draw.
 */
#include "foundation/Random.h"

#include <cstdlib>

#include "foundation/SharedInfos.h"
#include "foundation/SystemHelpers.h"

namespace {

constexpr uint32_t STATE_WORDS = RANDOM_STATE_WORDS;
constexpr uint32_t MIDDLE = 397;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr uint32_t TWIST[2] = {0u, 0x9908B0DFu};

// Regenerates every state word in place.
void Regenerate(uint32_t* words) {
  for (uint32_t k = 0; k < STATE_WORDS; ++k) {
    // The update must stay in place and in this order: from k = 227 on, the word MIDDLE places
    // ahead wraps round to one already renewed.
    const uint32_t y = (words[k] & UPPER_MASK) | (words[(k + 1) % STATE_WORDS] & LOWER_MASK);
    words[k] = words[(k + MIDDLE) % STATE_WORDS] ^ (y >> 1) ^ TWIST[y & 1u];
  }
}

}  // namespace

void INIT_RANDOM_INTERNAL(SHARED_INFOS* infos, uint32_t seed) {
  if (seed == 0) {
    srand(GetTimerCount());
    seed = static_cast<uint32_t>(rand());
  }
  uint32_t* const words = infos->m_tabRandom;
  words[0] = seed;
  for (uint32_t i = 1; i < STATE_WORDS; ++i) {
    words[i] = 1812433253u * (words[i - 1] ^ (words[i - 1] >> 30)) + i;
  }
  // Marks the block as used up, so the first draw renews it instead of handing out seed words.
  infos->m_wRandomIndex = static_cast<uint16_t>(STATE_WORDS);
}

uint32_t RANOM_INTERNAL(SHARED_INFOS* infos) {
  if (infos->m_wRandomIndex >= STATE_WORDS) {
    Regenerate(infos->m_tabRandom);
    infos->m_wRandomIndex = 0;
  }
  uint32_t y = infos->m_tabRandom[infos->m_wRandomIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

float RANDOM_FLOAT_EX(float min, float max, SHARED_INFOS* infos) {
  const float u = static_cast<float>(RANOM_INTERNAL(infos));
  const float range = max - min;
  const float scaled = range * u;
  return scaled / 4294967296.0f + min;
}

uint32_t RANDOM_DWORD_EX(uint32_t min, uint32_t max, SHARED_INFOS* infos) {
  const uint64_t r = RANOM_INTERNAL(infos);
  // The product needs 64 bits; its top half is the offset: min 10, max 20 and r 0x80000000 give 10
  // + 5 = 15.
  const uint64_t range = static_cast<uint32_t>(max - min);
  return min + static_cast<uint32_t>((range * r) >> 32);
}
