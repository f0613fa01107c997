#pragma once
// The shared random generator: MT19937 whose state lives in the shared record
// (m_tabRandom, m_wRandomIndex).

#include <cstdint>

struct SHARED_INFOS;

// Seeds the generator; a seed of 0 takes one from the calendar clock (GetTimerCount, srand/rand).
void INIT_RANDOM_INTERNAL(SHARED_INFOS* infos, uint32_t seed);

// The next raw 32-bit output.
uint32_t RANOM_INTERNAL(SHARED_INFOS* infos);

// min + (max - min) * r / 2^32 in single precision; may return max itself on rare draws.
float RANDOM_FLOAT_EX(float min, float max, SHARED_INFOS* infos);

// A value in [min, max); min when min equals max.
uint32_t RANDOM_DWORD_EX(uint32_t min, uint32_t max, SHARED_INFOS* infos);
