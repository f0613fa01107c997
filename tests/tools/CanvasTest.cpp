#include "tools/CCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr COLOR RED = Rgb(0xFF0000);

TEST(Canvas, EdgesAreCoveredByTheAreaInside) {
  // 4 pixels per unit: the rectangle's right edge at x = 2.125 runs through the middle of
  // pixel 8, its left edge at 0.5 between pixels 1 and 2.
  CCanvas canvas(4.0f, 1.0f, 4.0f);
  canvas.Fill(ROUND_RECT{BOX{0.5f, -1.0f, 2.125f, 2.0f}, 0.0f}, RED);
  EXPECT_FLOAT_EQ(canvas.At(1, 1).m_fAlpha, 0.0f);
  EXPECT_FLOAT_EQ(canvas.At(2, 1).m_fAlpha, 1.0f);
  EXPECT_FLOAT_EQ(canvas.At(7, 1).m_fAlpha, 1.0f);
  EXPECT_NEAR(canvas.At(8, 1).m_fAlpha, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(canvas.At(9, 1).m_fAlpha, 0.0f);

  // A feathered edge fades over the given width.
  CCanvas soft(4.0f, 1.0f, 4.0f);
  soft.Fill(ROUND_RECT{BOX{-2.0f, -1.0f, 2.0f, 2.0f}, 0.0f}, RED, 1.0f);
  EXPECT_FLOAT_EQ(soft.At(5, 1).m_fAlpha, 1.0f);
  EXPECT_NEAR(soft.At(7, 1).m_fAlpha, 0.625f, 1e-4f);
  EXPECT_NEAR(soft.At(9, 1).m_fAlpha, 0.125f, 1e-4f);
}

TEST(Canvas, OverlappingFillsBlendSourceOver) {
  CCanvas canvas(1.0f, 1.0f, 1.0f);
  const ROUND_RECT all{BOX{-1.0f, -1.0f, 2.0f, 2.0f}, 0.0f};
  canvas.Fill(all, Rgb(0x0000FF, 0.5f));
  canvas.Fill(all, Rgb(0xFF0000, 0.5f));
  const PIXEL& p = canvas.At(0, 0);  // premultiplied
  EXPECT_FLOAT_EQ(p.m_fAlpha, 0.75f);
  EXPECT_FLOAT_EQ(p.m_fRed, 0.5f);
  EXPECT_FLOAT_EQ(p.m_fBlue, 0.25f);
}

TEST(Canvas, ImageAveragesTheAreaOfEachTexel) {
  // Columns alternate red and transparent, two canvas pixels to a texel.
  CCanvas canvas(8.0f, 2.0f, 1.0f);
  for (int32_t x = 0; x < 8; x += 2) {
    canvas.Fill(ROUND_RECT{BOX{static_cast<float>(x), 0.0f, x + 1.0f, 2.0f}, 0.0f}, RED);
  }
  const IMAGE half = canvas.ToImage(4, 1, 4);
  for (uint32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(half.At(x, 0)[0], 255);  // straight colour: red, not darkened
    EXPECT_EQ(half.At(x, 0)[1], 0);
    EXPECT_EQ(half.Alpha(x, 0), 128);
  }
  // An RGB picture keeps the colour as drawn over black.
  const IMAGE opaque = canvas.ToImage(4, 1, 3);
  EXPECT_EQ(opaque.m_dwChannels, 3u);
  EXPECT_EQ(opaque.At(0, 0)[0], 128);

  // Three texels from eight pixels: each texel weighs the pixels it partly covers.
  const IMAGE third = canvas.ToImage(3, 1, 4);
  EXPECT_EQ(third.Alpha(0, 0), 159);  // pixels 0, 1 and two thirds of 2: 1.67 of 2.67 red
  EXPECT_EQ(third.Alpha(1, 0), 128);  // a third of 2, 3, 4 and a third of 5: 1.33 red
}

// Filtering at the edge of a shape mixes in the colour of the transparent texels around
// it; they carry the shape's colour, so no dark fringe shows.
TEST(Canvas, TransparentTexelsTakeTheirNeighboursColour) {
  CCanvas canvas(16.0f, 16.0f, 4.0f);
  canvas.Fill(CIRCLE{POINT{8.0f, 8.0f}, 4.0f}, Rgb(0xFFFFFF));
  const IMAGE image = canvas.ToImage(16, 16, 4);
  const uint8_t* outside = image.At(8, 13);  // two texels beyond the circle
  EXPECT_EQ(image.Alpha(8, 13), 0);
  EXPECT_EQ(outside[0], 255);
  EXPECT_EQ(outside[1], 255);
  EXPECT_EQ(image.Alpha(8, 8), 255);
  EXPECT_EQ(image.Alpha(0, 0), 0);
}

TEST(Canvas, CompositeTurnsTheLayerAboutTheCentre) {
  CCanvas canvas(10.0f, 6.0f, 1.0f);
  CCanvas layer(10.0f, 6.0f, 1.0f);
  layer.Fill(ROUND_RECT{BOX{0.0f, 0.0f, 3.0f, 2.0f}, 0.0f}, RED);
  canvas.Composite(layer, false);
  canvas.Composite(layer, true);
  EXPECT_FLOAT_EQ(canvas.At(2, 1).m_fAlpha, 1.0f);
  EXPECT_FLOAT_EQ(canvas.At(7, 4).m_fAlpha, 1.0f);
  EXPECT_FLOAT_EQ(canvas.At(9, 5).m_fAlpha, 1.0f);
  EXPECT_FLOAT_EQ(canvas.At(6, 3).m_fAlpha, 0.0f);
  EXPECT_FLOAT_EQ(canvas.At(9, 0).m_fAlpha, 0.0f);
}

TEST(Shapes, DistancesAreSignedAndCombine) {
  const ROUND_RECT rect{BOX{0.0f, 0.0f, 10.0f, 6.0f}, 2.0f};
  EXPECT_FLOAT_EQ(rect.Distance(5.0f, 3.0f), -3.0f);
  EXPECT_FLOAT_EQ(rect.Distance(12.0f, 3.0f), 2.0f);
  EXPECT_NEAR(rect.Distance(0.0f, 0.0f), std::sqrt(8.0f) - 2.0f, 1e-5f);  // rounded corner
  const POLYGON triangle{{{0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 4.0f}}};
  EXPECT_LT(triangle.Distance(1.0f, 1.0f), 0.0f);
  EXPECT_NEAR(triangle.Distance(3.0f, 3.0f), std::sqrt(2.0f), 1e-5f);
  const CIRCLE circle{POINT{0.0f, 0.0f}, 2.0f};
  EXPECT_FLOAT_EQ(Outline(circle, 0.5f).Distance(2.0f, 0.0f), -0.5f);
  EXPECT_FLOAT_EQ(Intersect(circle, rect).Distance(3.0f, 1.0f), circle.Distance(3.0f, 1.0f));
  EXPECT_FLOAT_EQ(Intersect(circle, rect).Distance(1.0f, -1.0f), rect.Distance(1.0f, -1.0f));
  const ELLIPSE ellipse{POINT{0.0f, 0.0f}, 4.0f, 2.0f};
  EXPECT_NEAR(ellipse.Distance(5.0f, 0.0f), 1.0f, 0.05f);
  EXPECT_NEAR(ellipse.Distance(0.0f, 3.0f), 1.0f, 0.05f);
  const SEGMENT segment{POINT{0.0f, 0.0f}, POINT{4.0f, 0.0f}, 1.0f};
  EXPECT_FLOAT_EQ(segment.Distance(6.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(segment.Distance(2.0f, 3.0f), 2.0f);
}

}  // namespace
