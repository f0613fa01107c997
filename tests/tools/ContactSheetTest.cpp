/*
 * Builds packages of plain coloured PNGs in memory and checks the contact sheet made from them.
 * Each colour marks one picture, so counting its texels on the sheet gives the size at which that
 * picture was shown. A second test covers the result codes, where 0 is success and a negative
 * value is failure.
 */
#include "tools/ContactSheet.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/tools/Glyphs.h"
#include "tests/tools/Pixels.h"
#include "tools/ImageCodec.h"

namespace {

std::vector<uint8_t> Png(uint32_t width, uint32_t height, uint8_t red, uint8_t green) {
  IMAGE image;
  image.m_dwWidth = width;
  image.m_dwHeight = height;
  image.m_dwChannels = 4;
  for (uint32_t i = 0; i < width * height; ++i) {
    image.m_pixels.insert(image.m_pixels.end(), {red, green, 0, 255});
  }
  std::vector<uint8_t> png;
  EncodePng(image, png);
  return png;
}

TEST(ContactSheet, ShowsEveryPictureLargeOrSmall) {
  CResPackage package;
  ASSERT_EQ(package.Add("big.png", Png(512, 512, 255, 0)), 0);
  ASSERT_EQ(package.Add("small.png", Png(8, 8, 0, 255)), 0);
  // The cards are black, so neither colour count below picks them up.
  for (int32_t i = 0; i < 30; ++i) {
    ASSERT_EQ(package.Add("card_" + std::to_string(i) + ".png", Png(128, 128, 0, 0)), 0);
  }
  IMAGE sheet;
  ASSERT_EQ(MakeContactSheet(package, Glyphs(), sheet), 0);
  EXPECT_EQ(sheet.m_dwChannels, 3u);
  // Testing both channels keeps white texels, which have red and green at 255, out of both counts.
  const auto red = [](const RGBA& p) { return p.m_iRed == 255 && p.m_iGreen == 0; };
  const auto green = [](const RGBA& p) { return p.m_iGreen == 255 && p.m_iRed == 0; };
  // The big picture is shown at 256 x 256, the small one enlarged to 48 x 48; the cards that
  // do not fit on the first row go on further rows.
  EXPECT_EQ(Count(sheet, 0, 0, sheet.m_dwWidth, sheet.m_dwHeight, red), 256 * 256);
  EXPECT_EQ(Count(sheet, 0, 0, sheet.m_dwWidth, sheet.m_dwHeight, green), 48 * 48);
  EXPECT_GT(sheet.m_dwHeight, 3u * 128u);
}

TEST(ContactSheet, RefusesAnEntryThatIsNoPicture) {
  TempDir dir;
  CResPackage package;
  ASSERT_EQ(package.Add("a.png", Png(4, 4, 1, 2)), 0);
  ASSERT_EQ(package.Add("font.ttf", std::vector<uint8_t>{0, 1, 0, 0}), 0);
  // Add took the font entry without complaint, so the refusal has to come from here. An empty
  // package is no error.
  EXPECT_LT(WriteContactSheet(package, Glyphs(), dir.File("sheet.png")), 0);
  EXPECT_EQ(WriteContactSheet(CResPackage(), Glyphs(), dir.File("sheet.png")), 0);
}

}  // namespace
