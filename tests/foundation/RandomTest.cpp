/*
 * Compares the generator with std::mt19937 and the range helpers with results for chosen raw
 * draws. The fixture owns the record that holds the generator's state. Sequence tests seed that
 * record, while range tests plant a single word in it with SetNextRaw before each draw.
 */
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "foundation/Clock.h"
#include "foundation/SharedInfos.h"

namespace {

// Inverse of the generator's output tempering.
uint32_t Untemper(uint32_t y) {
  // The shift is more than half of the 32 bits, so the bits it reads were never changed and the
  // same step undoes itself.
  y ^= y >> 18;
  y ^= (y << 15) & 0xEFC60000u;
  uint32_t x = y;
  // The low 7 bits are right at the start and each pass settles 7 more: 14, 21, 28, then all 32.
  for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9D2C5680u);
  y = x;
  x = y;
  // Works from the top: 11 bits are right at first, then 22, then all 32.
  for (int i = 0; i < 3; ++i) x = y ^ (x >> 11);
  return x;
}

class Random : public ::testing::Test {
 protected:
  // The record the world would allocate: zero-filled.
  std::unique_ptr<SHARED_INFOS> m_infos = std::make_unique<SHARED_INFOS>();

  // Makes the next raw draw return r.
  void SetNextRaw(uint32_t r) {
    m_infos->m_wRandomIndex = 0;
    m_infos->m_tabRandom[0] = Untemper(r);
  }

  void ExpectReferenceSequence(uint32_t seed) {
    std::mt19937 reference(seed);
    // 2000 draws go through the 624-word state more than three times, so its renewal is compared
    // as well.
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(RANOM_INTERNAL(m_infos.get()), reference()) << "seed " << seed << " draw " << i;
    }
  }
};

TEST_F(Random, MatchesTheReferenceGenerator) {
  for (const uint32_t seed : {1u, 5489u, 19650218u, 0xFFFFFFFFu}) {
    INIT_RANDOM_INTERNAL(m_infos.get(), seed);
    ExpectReferenceSequence(seed);
  }
  // Seeding again restarts the sequence.
  INIT_RANDOM_INTERNAL(m_infos.get(), 5489u);
  ExpectReferenceSequence(5489u);
}

TEST_F(Random, SeedZeroSeedsFromTheCalendar) {
  eSetCalendar([] { return 77u; });
  INIT_RANDOM_INTERNAL(m_infos.get(), 0);
  eSetCalendar(nullptr);
  // Seed 0 takes the first rand() after srand with the calendar's value, so repeating that here
  // gives the same seed.
  srand(77);
  ExpectReferenceSequence(static_cast<uint32_t>(rand()));
}

TEST_F(Random, UnseededDrawsStayZero) {
  // A zero state renews itself to zeros; 1300 draws go past two blocks of 624.
  for (int i = 0; i < 1300; ++i) ASSERT_EQ(RANOM_INTERNAL(m_infos.get()), 0u) << i;
}

TEST_F(Random, DwordRangeBounds) {
  // The draw is scaled as min + (max - min) * r / 2^32 and max is left out: 10..20 with half the
  // range gives 15.
  const struct {
    uint32_t min, max, r, expected;
  } cases[] = {
      {0, 13, 0, 0},
      {0, 13, 0xFFFFFFFFu, 12},
      {0, 4, 0xFFFFFFFFu, 3},
      {0, 4, 0x40000000u, 1},
      {10, 20, 0x80000000u, 15},
      {5, 5, 0xFFFFFFFFu, 5},
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFEu},
      {7, 0xFFFFFFFFu, 0, 7},
  };
  for (const auto& c : cases) {
    SetNextRaw(c.r);
    EXPECT_EQ(RANDOM_DWORD_EX(c.min, c.max, m_infos.get()), c.expected)
        << c.min << ".." << c.max << " r=" << c.r;
  }
}

TEST_F(Random, DwordCardDrawsCoverTheRange) {
  INIT_RANDOM_INTERNAL(m_infos.get(), 42);
  int seen[13] = {};
  for (int i = 0; i < 5000; ++i) {
    const uint32_t value = RANDOM_DWORD_EX(0, 13, m_infos.get());
    ASSERT_LT(value, 13u);
    ++seen[value];
  }
  for (int value = 0; value < 13; ++value) EXPECT_GT(seen[value], 0) << value;
}

TEST_F(Random, FloatRangeBounds) {
  // Here max can be reached, and a reversed range runs downwards: 2 to 1 at one half gives 1.5.
  const struct {
    float min, max;
    uint32_t r;
    float expected;
  } cases[] = {
      {0.0f, 1.0f, 0, 0.0f},
      {0.0f, 1.0f, 0xFFFFFFFFu, 1.0f},
      {0.0f, 1.0f, 0x80000000u, 0.5f},
      {-0.6f, 0.6f, 0, -0.6f},
      {0.0f, 6.2831855f, 0xFFFFFFFFu, 6.2831855f},
      {2.0f, 1.0f, 0, 2.0f},
      {2.0f, 1.0f, 0x80000000u, 1.5f},
  };
  for (const auto& c : cases) {
    SetNextRaw(c.r);
    EXPECT_EQ(RANDOM_FLOAT_EX(c.min, c.max, m_infos.get()), c.expected)
        << c.min << ".." << c.max << " r=" << c.r;
  }
  SetNextRaw(0xFFFFFFFFu);
  const float top = RANDOM_FLOAT_EX(-0.6f, 0.6f, m_infos.get());
  EXPECT_LE(top, 0.6f);
  EXPECT_GT(top, 0.5999f);
}

}  // namespace
