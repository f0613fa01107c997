#include <gtest/gtest.h>

#include "tests/tools/Glyphs.h"
#include "tests/tools/Pixels.h"
#include "tools/HelpPicture.h"
#include "tools/TablePicture.h"

namespace {

// Both pictures are stretched over the 480 x 320 view.
struct SArea {
  const char* what;
  float x0;
  float y0;
  float x1;
  float y1;
};

uint32_t TexelX(const SImage& image, float x) {
  return static_cast<uint32_t>(x * image.width / 480.0f);
}
uint32_t TexelY(const SImage& image, float y) {
  return static_cast<uint32_t>(y * image.height / 320.0f);
}

bool Bright(const SRgba& p) { return Luminance(p) > 150; }
bool NotDark(const SRgba& p) { return Luminance(p) > 60; }
bool NotFelt(const SRgba& p) { return !(p.g > p.r + 40 && p.g > p.b + 30); }

template <class Test>
int32_t CountIn(const SImage& image, const SArea& area, Test test) {
  return Count(image, TexelX(image, area.x0), TexelY(image, area.y0), TexelX(image, area.x1),
               TexelY(image, area.y1), test);
}

TEST(TablePicture, WhiteTextsOfTheGameFallOnDarkPlainGround) {
  const SImage table = PaintTable(Glyphs());
  ASSERT_EQ(table.width, 512u);
  ASSERT_EQ(table.height, 512u);
  ASSERT_EQ(table.channels, 3u);
  const SArea texts[] = {
      {"credits", 25.0f, 12.0f, 65.0f, 32.0f},
      {"bet", 418.0f, 12.0f, 448.0f, 32.0f},
      {"prompt", 150.0f, 5.0f, 330.0f, 36.0f},
      {"win", 220.0f, 50.0f, 410.0f, 75.0f},
  };
  for (const SArea& area : texts) {
    EXPECT_EQ(CountIn(table, area, NotDark), 0) << area.what;
  }
}

TEST(TablePicture, FeltUnderTheCardsAndButtonsWithLabelsWhereTheGameExpectsThem) {
  const SImage table = PaintTable(Glyphs());
  const SArea felt[] = {
      {"between the cards", 100.0f, 100.0f, 110.0f, 180.0f},
      {"below the cards", 20.0f, 185.0f, 60.0f, 200.0f},
      {"between the buttons", 130.0f, 280.0f, 150.0f, 288.0f},
  };
  for (const SArea& area : felt) {
    EXPECT_EQ(CountIn(table, area, NotFelt), 0) << area.what;
  }
  // The band of the texts is darker than the felt.
  const SRgba band = Texel(table, TexelX(table, 200.0f), TexelY(table, 60.0f));
  const SRgba cloth = Texel(table, TexelX(table, 200.0f), TexelY(table, 200.0f));
  EXPECT_LT(Luminance(band) * 2, Luminance(cloth));

  const SArea labels[] = {
      {"CREDITS", 88.0f, 16.0f, 150.0f, 28.0f},
      {"BET", 370.0f, 16.0f, 405.0f, 28.0f},
      {"NEW GAME", 370.0f, 292.0f, 480.0f, 320.0f},
  };
  for (const SArea& area : labels) {
    EXPECT_GT(CountIn(table, area, Bright), 20) << area.what;
  }
  EXPECT_GT(CountIn(table, labels[2], IsRed), 500);
}

TEST(HelpPicture, TitleAboveThePayTableAndThePromptAtTheBottom) {
  const SImage help = PaintHelp(Glyphs());
  ASSERT_EQ(help.width, 512u);
  ASSERT_EQ(help.height, 512u);
  ASSERT_EQ(help.channels, 3u);
  auto gold = [](const SRgba& p) { return p.r > 180 && p.g > 140 && p.b < 120; };
  EXPECT_GT(CountIn(help, SArea{"title", 100.0f, 10.0f, 380.0f, 34.0f}, gold), 400);
  EXPECT_EQ(CountIn(help, SArea{"foot", 100.0f, 306.0f, 380.0f, 316.0f}, gold), 0);
  EXPECT_GT(CountIn(help, SArea{"prompt", 150.0f, 280.0f, 330.0f, 306.0f}, IsRed), 500);
  EXPECT_GT(CountIn(help, SArea{"prompt", 150.0f, 280.0f, 330.0f, 306.0f}, IsWhite), 150);
}

}  // namespace
