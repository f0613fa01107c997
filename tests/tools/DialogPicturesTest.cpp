/*
 * Checks the dialog box pictures: nine frame slices, three button slices, the dimmer and the
 * blank. Slices are numbered row by row from the top left, so i % 3 is the column and i / 3 the
 * row. The main rule is that neighbouring slices agree along their shared edge, since a difference
 * there would show as a line across the box. The other tests probe corners, body and opacity at
 * single texels.
 */
#include "tools/DialogPictures.h"

#include <gtest/gtest.h>

#include "tests/tools/Pixels.h"

namespace {

bool Clear(const RGBA& p) { return p.m_iAlpha == 0; }

// Two slices that the box draws side by side must agree along the edge they share.
void ExpectSeam(const IMAGE& first, const IMAGE& second, bool sideBySide, const char* what) {
  // Side by side, the last column of the first slice is compared with the first column of the
  // second; otherwise its last row with the second's first row. The edge lengths must match before
  // texels can be paired.
  const uint32_t count = sideBySide ? first.m_dwHeight : first.m_dwWidth;
  ASSERT_EQ(count, sideBySide ? second.m_dwHeight : second.m_dwWidth) << what;
  for (uint32_t i = 0; i < count; ++i) {
    const RGBA a =
        sideBySide ? Texel(first, first.m_dwWidth - 1, i) : Texel(first, i, first.m_dwHeight - 1);
    const RGBA b = sideBySide ? Texel(second, 0, i) : Texel(second, i, 0);
    EXPECT_TRUE(Close(a, b, 8)) << what << " at " << i << ": " << a.m_iRed << "," << a.m_iGreen
                                << "," << a.m_iBlue << "," << a.m_iAlpha << " / " << b.m_iRed << ","
                                << b.m_iGreen << "," << b.m_iBlue << "," << b.m_iAlpha;
  }
}

TEST(DialogPictures, NineSlicesJoinWithoutSeams) {
  IMAGE slice[9];
  for (uint32_t i = 0; i < 9; ++i) {
    slice[i] = PaintDialogSlice(i);
    ASSERT_EQ(slice[i].m_dwChannels, 4u);
    // Only the middle column is 8 wide and only the middle row 8 high: slice 5, in column 2 and
    // row 1, is 32 by 8.
    ASSERT_EQ(slice[i].m_dwWidth, i % 3 == 1 ? 8u : 32u) << i;
    ASSERT_EQ(slice[i].m_dwHeight, i / 3 == 1 ? 8u : 32u) << i;
  }
  for (uint32_t row = 0; row < 3; ++row) {
    // The last column has no neighbour to its right, so each row has two seams: 3 with 4, then 4
    // with 5.
    for (uint32_t column = 0; column < 2; ++column) {
      const uint32_t i = row * 3 + column;
      ExpectSeam(slice[i], slice[i + 1], true, ("across " + std::to_string(i)).c_str());
    }
  }
  for (uint32_t row = 0; row < 2; ++row) {
    for (uint32_t column = 0; column < 3; ++column) {
      // The slice below is three further on: row 1, column 2 gives 5, which must meet 8.
      const uint32_t i = row * 3 + column;
      ExpectSeam(slice[i], slice[i + 3], false, ("down " + std::to_string(i)).c_str());
    }
  }
}

TEST(DialogPictures, FrameIsRoundedOutsideAndDarkInside) {
  const IMAGE upLeft = PaintDialogSlice(0);
  const IMAGE upRight = PaintDialogSlice(2);
  const IMAGE downLeft = PaintDialogSlice(6);
  const IMAGE downRight = PaintDialogSlice(8);
  EXPECT_TRUE(Clear(Texel(upLeft, 0, 0)));
  EXPECT_TRUE(Clear(Texel(upRight, 31, 0)));
  EXPECT_TRUE(Clear(Texel(downLeft, 0, 31)));
  EXPECT_TRUE(Clear(Texel(downRight, 31, 31)));
  // The inner corners are body already; the outer edges of the straight slices are opaque
  // right up to the edge.
  const IMAGE body = PaintDialogSlice(4);
  for (const IMAGE* corner : {&upLeft, &upRight, &downLeft, &downRight}) {
    // Picks the texel of each corner slice that is nearest the body: for the upper right slice
    // that is x = 0, y = 31.
    const uint32_t x = corner == &upLeft || corner == &downLeft ? 31 : 0;
    const uint32_t y = corner == &upLeft || corner == &upRight ? 31 : 0;
    EXPECT_TRUE(Close(Texel(*corner, x, y), Texel(body, 4, 4), 8));
  }
  EXPECT_GT(PaintDialogSlice(1).At(4, 0)[3], 128);
  // The body behind the white text is one dark, opaque colour.
  for (uint32_t y = 0; y < 8; ++y) {
    for (uint32_t x = 0; x < 8; ++x) {
      // No tolerance here: the body must be exactly one colour.
      EXPECT_TRUE(Close(Texel(body, x, y), Texel(body, 0, 0), 0));
      EXPECT_LT(Luminance(Texel(body, x, y)), 50);
      EXPECT_EQ(Texel(body, x, y).m_iAlpha, 255);
    }
  }
}

TEST(DialogPictures, ButtonIsOneRoundedBarInThreeSlices) {
  const IMAGE left = PaintButtonSlice(0);
  const IMAGE body = PaintButtonSlice(1);
  const IMAGE right = PaintButtonSlice(2);
  ASSERT_EQ(left.m_dwHeight, 64u);
  ASSERT_EQ(body.m_dwHeight, 64u);
  ASSERT_EQ(right.m_dwHeight, 64u);
  ExpectSeam(left, body, true, "left cap");
  ExpectSeam(body, right, true, "right cap");
  for (uint32_t y : {0u, 63u}) {
    EXPECT_TRUE(Clear(Texel(left, 0, y)));
    EXPECT_TRUE(Clear(Texel(right, right.m_dwWidth - 1, y)));
  }
  EXPECT_EQ(Texel(left, 31, 32).m_iAlpha, 255);
  EXPECT_EQ(Texel(right, 0, 32).m_iAlpha, 255);
}

TEST(DialogPictures, DimmerIsTranslucentBlackAndBlankIsOpaque) {
  const IMAGE dimmer = PaintDimmer();
  ASSERT_EQ(dimmer.m_dwChannels, 4u);
  for (uint32_t y = 0; y < dimmer.m_dwHeight; ++y) {
    for (uint32_t x = 0; x < dimmer.m_dwWidth; ++x) {
      const RGBA p = Texel(dimmer, x, y);
      // Colour channels cannot be negative, so a sum of 0 means that each of them is 0.
      ASSERT_EQ(p.m_iRed + p.m_iGreen + p.m_iBlue, 0);
      ASSERT_GT(p.m_iAlpha, 100);
      ASSERT_LT(p.m_iAlpha, 220);
    }
  }
  // The dimmer is not even: it is more transparent at 64, 64 than in the corner.
  EXPECT_LT(Texel(dimmer, 64, 64).m_iAlpha, Texel(dimmer, 0, 0).m_iAlpha);
  const IMAGE blank = PaintBlank();
  EXPECT_EQ(blank.m_dwChannels, 3u);
  EXPECT_EQ(blank.m_dwWidth, 64u);
  EXPECT_EQ(blank.m_dwHeight, 64u);
}

}  // namespace
