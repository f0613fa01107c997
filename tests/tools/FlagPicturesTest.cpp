#include "tools/FlagPictures.h"

#include <gtest/gtest.h>

#include "tests/tools/Pixels.h"

namespace {

// The game shows cells of u 0-0.5 and 0.5-1 and v 0-0.33, 0.33-0.66 and 0.66-1, the second
// cell of the left column and the third one with v reversed.
struct FLAG_PROBE {
  const char* m_pszWhat;
  uint32_t m_dwX;
  uint32_t m_dwY;
  bool (*m_pfnExpected)(const RGBA&);
};

TEST(FlagPictures, EachFlagLiesInItsCellTheWayTheGameMapsIt) {
  const IMAGE flags = PaintFlags();
  ASSERT_EQ(flags.m_dwWidth, 128u);
  ASSERT_EQ(flags.m_dwHeight, 128u);
  ASSERT_EQ(flags.m_dwChannels, 4u);
  const FLAG_PROBE probes[] = {
      {"France hoist", 12, 21, IsBlue},         {"France middle", 32, 21, IsWhite},
      {"France fly", 52, 21, IsRed},            {"United Kingdom centre", 96, 21, IsRed},
      {"United Kingdom field", 86, 8, IsBlue},  {"Germany, upside down: gold", 32, 49, IsYellow},
      {"Germany middle", 32, 63, IsRed},        {"Germany, upside down: black", 32, 78, IsBlack},
      {"Spain top", 96, 48, IsRed},             {"Spain middle", 96, 63, IsYellow},
      {"Spain bottom", 96, 79, IsRed},          {"Italy hoist", 12, 106, IsGreen},
      {"Italy middle", 32, 106, IsWhite},       {"Italy fly", 52, 106, IsRed},
  };
  for (const FLAG_PROBE& probe : probes) {
    const RGBA p = Texel(flags, probe.m_dwX, probe.m_dwY);
    EXPECT_TRUE(probe.m_pfnExpected(p))
        << probe.m_pszWhat << ": " << p.m_iRed << "," << p.m_iGreen << "," << p.m_iBlue;
  }
  EXPECT_EQ(Texel(flags, 96, 106).m_iAlpha, 0);  // the unused cell
}

// Texels on the cell boundaries are sampled by both neighbours: they hold the dark frame.
TEST(FlagPictures, CellBordersHoldOnlyTheFrame) {
  const IMAGE flags = PaintFlags();
  for (uint32_t x = 0; x < 128; ++x) {
    EXPECT_TRUE(IsBlack(Texel(flags, x, 42))) << x;
    if (x < 64) {
      EXPECT_TRUE(IsBlack(Texel(flags, x, 84))) << x;
    }
  }
  for (uint32_t y = 0; y < 84; ++y) {
    EXPECT_TRUE(IsBlack(Texel(flags, 63, y))) << y;
    EXPECT_TRUE(IsBlack(Texel(flags, 64, y))) << y;
  }
}

}  // namespace
