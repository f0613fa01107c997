#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/tools/Glyphs.h"
#include "tools/CGlyphPainter.h"

namespace {

constexpr SColor INK = Rgb(0x000000);

// The box of the pixels at least half covered, in design units.
SBox InkBox(const CCanvas& canvas) {
  SBox box{1e9f, 1e9f, -1e9f, -1e9f};
  for (int32_t y = 0; y < canvas.Height(); ++y) {
    for (int32_t x = 0; x < canvas.Width(); ++x) {
      if (canvas.At(x, y).a < 0.5f) continue;
      box = SBox{std::min(box.x0, static_cast<float>(x)), std::min(box.y0, static_cast<float>(y)),
                 std::max(box.x1, x + 1.0f), std::max(box.y1, y + 1.0f)};
    }
  }
  const float s = canvas.Scale();
  return SBox{box.x0 / s, box.y0 / s, box.x1 / s, box.y1 / s};
}

// Ink width of one pixel row at height fraction t of the ink box.
int32_t RowInk(const CCanvas& canvas, const SBox& ink, float t) {
  const int32_t y = static_cast<int32_t>((ink.y0 + (ink.y1 - ink.y0) * t) * canvas.Scale());
  int32_t count = 0;
  for (int32_t x = 0; x < canvas.Width(); ++x) count += canvas.At(x, y).a >= 0.5f;
  return count;
}

TEST(GlyphPainter, CapitalsSpanTheirCapHeightAtAnyScale) {
  SBox boxes[2];
  const float scales[2] = {2.0f, 5.0f};
  for (int32_t i = 0; i < 2; ++i) {
    CCanvas canvas(60.0f, 30.0f, scales[i]);
    Glyphs().DrawText(canvas, "HIH", 30.0f, 7.0f, EAlign::Centre,
                      STextStyle{EFace::SansBold, 10.0f, INK});
    boxes[i] = InkBox(canvas);
    EXPECT_NEAR(boxes[i].y0, 7.0f, 0.6f) << scales[i];
    EXPECT_NEAR(boxes[i].y1, 17.0f, 0.6f) << scales[i];
    EXPECT_NEAR((boxes[i].x0 + boxes[i].x1) * 0.5f, 30.0f, 0.6f) << scales[i];
  }
  EXPECT_NEAR(boxes[0].x1 - boxes[0].x0, boxes[1].x1 - boxes[1].x0, 0.6f);
}

TEST(GlyphPainter, InkBottomFindsLettersThatDescend) {
  const STextStyle style{EFace::SansBold, 10.0f, INK};
  EXPECT_NEAR(Glyphs().InkBottom("HIH", style), 10.0f, 0.05f);
  for (const char* text : {"J", "Q", "AJ"}) {
    CCanvas canvas(30.0f, 30.0f, 4.0f);
    Glyphs().DrawText(canvas, text, 15.0f, 5.0f, EAlign::Centre, style);
    EXPECT_GT(Glyphs().InkBottom(text, style), 10.5f) << text;
    EXPECT_NEAR(InkBox(canvas).y1, 5.0f + Glyphs().InkBottom(text, style), 0.3f) << text;
  }
}

TEST(GlyphPainter, AlignmentSqueezeAndFitting) {
  const STextStyle style{EFace::Sans, 8.0f, INK};
  const float width = Glyphs().MeasureText("TOUCH", style);
  STextStyle narrow = style;
  narrow.squeeze = 0.5f;
  EXPECT_NEAR(Glyphs().MeasureText("TOUCH", narrow), width * 0.5f, 1e-3f);
  STextStyle spaced = style;
  spaced.tracking = 1.0f;
  EXPECT_NEAR(Glyphs().MeasureText("TOUCH", spaced), width + 4.0f, 1e-3f);

  EXPECT_NEAR(Glyphs().MeasureText("TOUCH", Glyphs().Fitted("TOUCH", style, width * 0.8f)),
              width * 0.8f, 1e-3f);
  EXPECT_FLOAT_EQ(Glyphs().Fitted("TOUCH", style, width * 2.0f).squeeze, 1.0f);

  CCanvas left(100.0f, 20.0f, 3.0f);
  Glyphs().DrawText(left, "TOUCH", 20.0f, 5.0f, EAlign::Left, style);
  CCanvas right(100.0f, 20.0f, 3.0f);
  Glyphs().DrawText(right, "TOUCH", 20.0f + width, 5.0f, EAlign::Right, style);
  EXPECT_NEAR(InkBox(left).x0, 20.0f, 1.0f);
  EXPECT_NEAR(InkBox(right).x0, InkBox(left).x0, 0.01f);
  EXPECT_NEAR(InkBox(right).x1, InkBox(left).x1, 0.01f);
}

TEST(GlyphPainter, ShadowIsDrawnBehindTheText) {
  CCanvas canvas(40.0f, 20.0f, 4.0f);
  STextStyle style{EFace::SansBold, 10.0f, Rgb(0xFFFFFF)};
  style.shadow = Rgb(0x000000);
  style.shadowOffset = 1.0f;
  Glyphs().DrawText(canvas, "I", 20.0f, 5.0f, EAlign::Centre, style);
  const SBox ink = InkBox(canvas);
  EXPECT_NEAR(ink.y1, 16.0f, 0.6f);  // the shadow reaches one unit lower
  // Where both lie the text covers the shadow.
  const SPixel& middle = canvas.At(static_cast<int32_t>(ink.x0 * 4.0f) + 2, 40);
  EXPECT_GT(middle.r, 0.9f);
}

TEST(GlyphPainter, SymbolsFillTheirHeightAroundTheirCentreAndTurn) {
  CCanvas up(40.0f, 40.0f, 4.0f);
  Glyphs().DrawSymbol(up, SUIT_SYMBOL[0], EFace::Sans, 18.0f, 21.0f, 20.0f, INK, false);
  const SBox ink = InkBox(up);
  EXPECT_NEAR(ink.y1 - ink.y0, 20.0f, 0.5f);
  EXPECT_NEAR((ink.y0 + ink.y1) * 0.5f, 21.0f, 0.3f);
  EXPECT_NEAR((ink.x0 + ink.x1) * 0.5f, 18.0f, 0.3f);
  // A heart is wide at the top and pointed at the bottom; turned, the other way round.
  EXPECT_GT(RowInk(up, ink, 0.2f), 2 * RowInk(up, ink, 0.9f));

  CCanvas down(40.0f, 40.0f, 4.0f);
  Glyphs().DrawSymbol(down, SUIT_SYMBOL[0], EFace::Sans, 18.0f, 21.0f, 20.0f, INK, true);
  const SBox turned = InkBox(down);
  EXPECT_NEAR(turned.y0, ink.y0, 0.3f);
  EXPECT_NEAR(turned.x0, ink.x0, 0.3f);
  EXPECT_GT(RowInk(down, turned, 0.8f), 2 * RowInk(down, turned, 0.1f));
}

TEST(GlyphPainter, LoadFailsWithoutTheFonts) {
  TempDir empty;
  CGlyphPainter glyphs;
  EXPECT_LT(glyphs.Load(empty.Path()), 0);
}

}  // namespace
