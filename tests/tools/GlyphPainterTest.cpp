/*
 * Draws text and suit symbols on canvases and measures the ink that lands there, so results are
 * checked in design units whatever the scale. The helpers read only alpha, which makes the ink
 * colour irrelevant except in the shadow test. Positions are given by the top of the capitals:
 * text drawn at 7 with a cap height of 10 stands on 17. Tolerances leave room for rounding to
 * whole pixels.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/tools/Glyphs.h"
#include "tools/CGlyphPainter.h"

namespace {

constexpr COLOR INK = Rgb(0x000000);

// The box of the pixels at least half covered, in design units.
BOX InkBox(const CCanvas& canvas) {
  // Starts inside out so that the first covered pixel sets every side. A canvas without ink keeps
  // the huge values, which then fail the position checks.
  BOX box{1e9f, 1e9f, -1e9f, -1e9f};
  for (int32_t y = 0; y < canvas.Height(); ++y) {
    for (int32_t x = 0; x < canvas.Width(); ++x) {
      if (canvas.At(x, y).m_fAlpha < 0.5f) continue;
      box = BOX{std::min(box.m_fX0, static_cast<float>(x)),
                std::min(box.m_fY0, static_cast<float>(y)), std::max(box.m_fX1, x + 1.0f),
                std::max(box.m_fY1, y + 1.0f)};
    }
  }
  const float s = canvas.Scale();
  return BOX{box.m_fX0 / s, box.m_fY0 / s, box.m_fX1 / s, box.m_fY1 / s};
}

// Ink width of one pixel row at height fraction t of the ink box.
int32_t RowInk(const CCanvas& canvas, const BOX& ink, float t) {
  // Turns the fraction into a pixel row: for ink from 11 to 31 at scale 4, t = 0.2 gives (11 + 4)
  // * 4 = 60. Keep t below 1, as 1 is the row just past the ink.
  const int32_t y =
      static_cast<int32_t>((ink.m_fY0 + (ink.m_fY1 - ink.m_fY0) * t) * canvas.Scale());
  int32_t count = 0;
  for (int32_t x = 0; x < canvas.Width(); ++x) count += canvas.At(x, y).m_fAlpha >= 0.5f;
  return count;
}

TEST(GlyphPainter, CapitalsSpanTheirCapHeightAtAnyScale) {
  BOX boxes[2];
  // At scale 2 a pixel is half a unit, which the tolerance of 0.6 just covers.
  const float scales[2] = {2.0f, 5.0f};
  for (int32_t i = 0; i < 2; ++i) {
    CCanvas canvas(60.0f, 30.0f, scales[i]);
    Glyphs().DrawText(canvas, "HIH", 30.0f, 7.0f, TEXT_ALIGN_CENTRE,
                      TEXT_STYLE{FONT_FACE_SANS_BOLD, 10.0f, INK});
    boxes[i] = InkBox(canvas);
    EXPECT_NEAR(boxes[i].m_fY0, 7.0f, 0.6f) << scales[i];
    EXPECT_NEAR(boxes[i].m_fY1, 17.0f, 0.6f) << scales[i];
    EXPECT_NEAR((boxes[i].m_fX0 + boxes[i].m_fX1) * 0.5f, 30.0f, 0.6f) << scales[i];
  }
  EXPECT_NEAR(boxes[0].m_fX1 - boxes[0].m_fX0, boxes[1].m_fX1 - boxes[1].m_fX0, 0.6f);
}

TEST(GlyphPainter, InkBottomFindsLettersThatDescend) {
  const TEXT_STYLE style{FONT_FACE_SANS_BOLD, 10.0f, INK};
  // InkBottom counts from the top of the capitals, so letters without a descender give the cap
  // height itself.
  EXPECT_NEAR(Glyphs().InkBottom("HIH", style), 10.0f, 0.05f);
  for (const char* text : {"J", "Q", "AJ"}) {
    CCanvas canvas(30.0f, 30.0f, 4.0f);
    Glyphs().DrawText(canvas, text, 15.0f, 5.0f, TEXT_ALIGN_CENTRE, style);
    EXPECT_GT(Glyphs().InkBottom(text, style), 10.5f) << text;
    EXPECT_NEAR(InkBox(canvas).m_fY1, 5.0f + Glyphs().InkBottom(text, style), 0.3f) << text;
  }
}

TEST(GlyphPainter, AlignmentSqueezeAndFitting) {
  const TEXT_STYLE style{FONT_FACE_SANS, 8.0f, INK};
  const float width = Glyphs().MeasureText("TOUCH", style);
  TEXT_STYLE narrow = style;
  narrow.m_fSqueeze = 0.5f;
  EXPECT_NEAR(Glyphs().MeasureText("TOUCH", narrow), width * 0.5f, 1e-3f);
  TEXT_STYLE spaced = style;
  spaced.m_fTracking = 1.0f;
  // Tracking goes between letters only: five letters have four gaps, hence 4 units more.
  EXPECT_NEAR(Glyphs().MeasureText("TOUCH", spaced), width + 4.0f, 1e-3f);

  EXPECT_NEAR(Glyphs().MeasureText("TOUCH", Glyphs().Fitted("TOUCH", style, width * 0.8f)),
              width * 0.8f, 1e-3f);
  // Text that already fits keeps its squeeze of 1; it is not stretched to the width.
  EXPECT_FLOAT_EQ(Glyphs().Fitted("TOUCH", style, width * 2.0f).m_fSqueeze, 1.0f);

  CCanvas left(100.0f, 20.0f, 3.0f);
  Glyphs().DrawText(left, "TOUCH", 20.0f, 5.0f, TEXT_ALIGN_LEFT, style);
  CCanvas right(100.0f, 20.0f, 3.0f);
  // Anchored one text width further right, right-aligned text must cover the same pixels as the
  // left-aligned one.
  Glyphs().DrawText(right, "TOUCH", 20.0f + width, 5.0f, TEXT_ALIGN_RIGHT, style);
  EXPECT_NEAR(InkBox(left).m_fX0, 20.0f, 1.0f);
  EXPECT_NEAR(InkBox(right).m_fX0, InkBox(left).m_fX0, 0.01f);
  EXPECT_NEAR(InkBox(right).m_fX1, InkBox(left).m_fX1, 0.01f);
}

TEST(GlyphPainter, ShadowIsDrawnBehindTheText) {
  CCanvas canvas(40.0f, 20.0f, 4.0f);
  TEXT_STYLE style{FONT_FACE_SANS_BOLD, 10.0f, Rgb(0xFFFFFF)};
  style.m_colorShadow = Rgb(0x000000);
  style.m_fShadowOffset = 1.0f;
  Glyphs().DrawText(canvas, "I", 20.0f, 5.0f, TEXT_ALIGN_CENTRE, style);
  const BOX ink = InkBox(canvas);
  // The letter spans 5 to 15, and the shadow offset of 1 moves the lower end to 16.
  EXPECT_NEAR(ink.m_fY1, 16.0f, 0.6f);  // the shadow reaches one unit lower
  // Where both lie the text covers the shadow.
  const PIXEL& middle = canvas.At(static_cast<int32_t>(ink.m_fX0 * 4.0f) + 2, 40);
  // Row 40 is 10 units down at scale 4, halfway up the letter. White text gives red near 1, while
  // the black shadow on top would give 0.
  EXPECT_GT(middle.m_fRed, 0.9f);
}

TEST(GlyphPainter, SymbolsFillTheirHeightAroundTheirCentreAndTurn) {
  CCanvas up(40.0f, 40.0f, 4.0f);
  // The centre 18, 21 is off the canvas centre 20, 20, so a symbol that ignored its position would
  // fail.
  Glyphs().DrawSymbol(up, SUIT_SYMBOL[0], FONT_FACE_SANS, 18.0f, 21.0f, 20.0f, INK, false);
  const BOX ink = InkBox(up);
  EXPECT_NEAR(ink.m_fY1 - ink.m_fY0, 20.0f, 0.5f);
  EXPECT_NEAR((ink.m_fY0 + ink.m_fY1) * 0.5f, 21.0f, 0.3f);
  EXPECT_NEAR((ink.m_fX0 + ink.m_fX1) * 0.5f, 18.0f, 0.3f);
  // A heart is wide at the top and pointed at the bottom; turned, the other way round.
  EXPECT_GT(RowInk(up, ink, 0.2f), 2 * RowInk(up, ink, 0.9f));

  CCanvas down(40.0f, 40.0f, 4.0f);
  Glyphs().DrawSymbol(down, SUIT_SYMBOL[0], FONT_FACE_SANS, 18.0f, 21.0f, 20.0f, INK, true);
  const BOX turned = InkBox(down);
  // Turning must keep the ink box in place, so the turn is about the centre of the ink.
  EXPECT_NEAR(turned.m_fY0, ink.m_fY0, 0.3f);
  EXPECT_NEAR(turned.m_fX0, ink.m_fX0, 0.3f);
  // Fractions swap ends when turned: 0.8 now meets the wide part that was at 0.2.
  EXPECT_GT(RowInk(down, turned, 0.8f), 2 * RowInk(down, turned, 0.1f));
}

TEST(GlyphPainter, LoadFailsWithoutTheFonts) {
  TempDir empty;
  // Uses a painter of its own, since the one from Glyphs() already has its fonts.
  CGlyphPainter glyphs;
  EXPECT_LT(glyphs.Load(empty.Path()), 0);
}

}  // namespace
