#include "tools/ButtonPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/tools/Glyphs.h"
#include "tests/tools/Pixels.h"

namespace {

// Round: opaque in the middle, transparent beyond the rim, so in the corners, and all along
// the picture's border, where the quad would cut off anything drawn.
void ExpectRound(const IMAGE& image, const char* what) {
  ASSERT_EQ(image.m_dwWidth, 64u) << what;
  ASSERT_EQ(image.m_dwHeight, 64u) << what;
  ASSERT_EQ(image.m_dwChannels, 4u) << what;
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 64; ++x) {
      const double r = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0);
      const bool border = x == 0 || y == 0 || x == 63 || y == 63;
      if (r > 33.0 || border) {
        ASSERT_EQ(Texel(image, x, y).m_iAlpha, 0) << what << " " << x << "," << y;
      } else if (r < 24.0) {
        ASSERT_EQ(Texel(image, x, y).m_iAlpha, 255) << what << " " << x << "," << y;
      }
    }
  }
}

// Mean difference of the colours of a picture and the same picture turned by quarter turns.
double TurnedDifference(const IMAGE& image, int32_t quarterTurns) {
  double sum = 0.0;
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 64; ++x) {
      const uint32_t tx = quarterTurns == 1 ? 63 - y : 63 - x;
      const uint32_t ty = quarterTurns == 1 ? x : 63 - y;
      const RGBA p = Texel(image, x, y);
      const RGBA q = Texel(image, tx, ty);
      sum += std::abs(p.m_iRed - q.m_iRed) + std::abs(p.m_iGreen - q.m_iGreen) +
             std::abs(p.m_iBlue - q.m_iBlue);
    }
  }
  return sum / (64.0 * 64.0 * 3.0);
}

TEST(ButtonPictures, ButtonsAreRoundAndEachLooksItsOwn) {
  std::set<std::vector<uint8_t>> looks;
  for (uint32_t button = 0; button < 5; ++button) {
    const IMAGE image = PaintButton(Glyphs(), static_cast<BUTTON_PICTURE>(button));
    ExpectRound(image, std::to_string(button).c_str());
    looks.insert(image.m_pixels);
  }
  EXPECT_EQ(looks.size(), 5u);
}

TEST(ButtonPictures, ChipIsRoundWithAMarkThatShowsItsTurn) {
  const IMAGE chip = PaintChip(Glyphs());
  ExpectRound(chip, "chip");
  EXPECT_GT(TurnedDifference(chip, 1), 8.0);
  EXPECT_GT(TurnedDifference(chip, 2), 8.0);
}

}  // namespace
