#include "tools/DialogPictures.h"

#include <gtest/gtest.h>

#include "tests/tools/Pixels.h"

namespace {

bool Clear(const SRgba& p) { return p.a == 0; }

// Two slices that the box draws side by side must agree along the edge they share.
void ExpectSeam(const SImage& first, const SImage& second, bool sideBySide, const char* what) {
  const uint32_t count = sideBySide ? first.height : first.width;
  ASSERT_EQ(count, sideBySide ? second.height : second.width) << what;
  for (uint32_t i = 0; i < count; ++i) {
    const SRgba a =
        sideBySide ? Texel(first, first.width - 1, i) : Texel(first, i, first.height - 1);
    const SRgba b = sideBySide ? Texel(second, 0, i) : Texel(second, i, 0);
    EXPECT_TRUE(Close(a, b, 8)) << what << " at " << i << ": " << a.r << "," << a.g << ","
                                << a.b << "," << a.a << " / " << b.r << "," << b.g << ","
                                << b.b << "," << b.a;
  }
}

TEST(DialogPictures, NineSlicesJoinWithoutSeams) {
  SImage slice[9];
  for (uint32_t i = 0; i < 9; ++i) {
    slice[i] = PaintDialogSlice(i);
    ASSERT_EQ(slice[i].channels, 4u);
    ASSERT_EQ(slice[i].width, i % 3 == 1 ? 8u : 32u) << i;
    ASSERT_EQ(slice[i].height, i / 3 == 1 ? 8u : 32u) << i;
  }
  for (uint32_t row = 0; row < 3; ++row) {
    for (uint32_t column = 0; column < 2; ++column) {
      const uint32_t i = row * 3 + column;
      ExpectSeam(slice[i], slice[i + 1], true, ("across " + std::to_string(i)).c_str());
    }
  }
  for (uint32_t row = 0; row < 2; ++row) {
    for (uint32_t column = 0; column < 3; ++column) {
      const uint32_t i = row * 3 + column;
      ExpectSeam(slice[i], slice[i + 3], false, ("down " + std::to_string(i)).c_str());
    }
  }
}

TEST(DialogPictures, FrameIsRoundedOutsideAndDarkInside) {
  const SImage upLeft = PaintDialogSlice(0);
  const SImage upRight = PaintDialogSlice(2);
  const SImage downLeft = PaintDialogSlice(6);
  const SImage downRight = PaintDialogSlice(8);
  EXPECT_TRUE(Clear(Texel(upLeft, 0, 0)));
  EXPECT_TRUE(Clear(Texel(upRight, 31, 0)));
  EXPECT_TRUE(Clear(Texel(downLeft, 0, 31)));
  EXPECT_TRUE(Clear(Texel(downRight, 31, 31)));
  // The inner corners are body already; the outer edges of the straight slices are opaque
  // right up to the edge.
  const SImage body = PaintDialogSlice(4);
  for (const SImage* corner : {&upLeft, &upRight, &downLeft, &downRight}) {
    const uint32_t x = corner == &upLeft || corner == &downLeft ? 31 : 0;
    const uint32_t y = corner == &upLeft || corner == &upRight ? 31 : 0;
    EXPECT_TRUE(Close(Texel(*corner, x, y), Texel(body, 4, 4), 8));
  }
  EXPECT_GT(PaintDialogSlice(1).At(4, 0)[3], 128);
  // The body behind the white text is one dark, opaque colour.
  for (uint32_t y = 0; y < 8; ++y) {
    for (uint32_t x = 0; x < 8; ++x) {
      EXPECT_TRUE(Close(Texel(body, x, y), Texel(body, 0, 0), 0));
      EXPECT_LT(Luminance(Texel(body, x, y)), 50);
      EXPECT_EQ(Texel(body, x, y).a, 255);
    }
  }
}

TEST(DialogPictures, ButtonIsOneRoundedBarInThreeSlices) {
  const SImage left = PaintButtonSlice(0);
  const SImage body = PaintButtonSlice(1);
  const SImage right = PaintButtonSlice(2);
  ASSERT_EQ(left.height, 64u);
  ASSERT_EQ(body.height, 64u);
  ASSERT_EQ(right.height, 64u);
  ExpectSeam(left, body, true, "left cap");
  ExpectSeam(body, right, true, "right cap");
  for (uint32_t y : {0u, 63u}) {
    EXPECT_TRUE(Clear(Texel(left, 0, y)));
    EXPECT_TRUE(Clear(Texel(right, right.width - 1, y)));
  }
  EXPECT_EQ(Texel(left, 31, 32).a, 255);
  EXPECT_EQ(Texel(right, 0, 32).a, 255);
}

TEST(DialogPictures, DimmerIsTranslucentBlackAndBlankIsOpaque) {
  const SImage dimmer = PaintDimmer();
  ASSERT_EQ(dimmer.channels, 4u);
  for (uint32_t y = 0; y < dimmer.height; ++y) {
    for (uint32_t x = 0; x < dimmer.width; ++x) {
      const SRgba p = Texel(dimmer, x, y);
      ASSERT_EQ(p.r + p.g + p.b, 0);
      ASSERT_GT(p.a, 100);
      ASSERT_LT(p.a, 220);
    }
  }
  EXPECT_LT(Texel(dimmer, 64, 64).a, Texel(dimmer, 0, 0).a);
  const SImage blank = PaintBlank();
  EXPECT_EQ(blank.channels, 3u);
  EXPECT_EQ(blank.width, 64u);
  EXPECT_EQ(blank.height, 64u);
}

}  // namespace
