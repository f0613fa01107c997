#include "tools/TablePicture.h"

#include <algorithm>

#include "tools/Palette.h"
#include "tools/Grain.h"

namespace {

constexpr float VIEW_WIDTH = 480.0f;
constexpr float VIEW_HEIGHT = 320.0f;
constexpr float BAND_BOTTOM = 90.0f;  // the dark band of the texts
constexpr float RAIL_TOP = 292.0f;    // the dark rail of the flags and the new-game label
constexpr float WINDOW_TOP = 7.0f;    // the windows of the credits and the bet
constexpr float WINDOW_BOTTOM = 37.0f;
constexpr float LABEL_CAP = 6.0f;
constexpr float PLATE_MARGIN_X = 4.0f;  // around a window's label on its plate
constexpr float PLATE_MARGIN_Y = 1.0f;
constexpr float CARD_X[5] = {65.0f, 150.0f, 240.0f, 330.0f, 415.0f};
constexpr float CARD_Y = 138.0f;
constexpr POINT BUTTON_CENTRE[5] = {
    {100.0f, 246.0f}, {190.0f, 256.0f}, {280.0f, 256.0f}, {370.0f, 246.0f}, {440.0f, 241.0f}};

ROUND_RECT Rect(float x0, float y0, float x1, float y1, float radius = 0.0f) {
  return ROUND_RECT{BOX{x0, y0, x1, y1}, radius};
}

LINEAR_GRADIENT Vertical(float y0, float y1, const COLOR& top, const COLOR& bottom) {
  return LINEAR_GRADIENT{POINT{0.0f, y0}, POINT{0.0f, y1}, top, bottom};
}

void PaintFelt(CCanvas& canvas) {
  const RADIAL_GRADIENT light{POINT{240.0f, 190.0f}, 330.0f, FELT_LIGHT, FELT_DARK};
  canvas.Fill(Rect(0.0f, 0.0f, VIEW_WIDTH, VIEW_HEIGHT), [&](float x, float y) {
    return Shade(light(x, y), 1.0f + 0.035f * Grain(x, y, 2.0f));
  });
}

// A dark panel across the view with a gold trim on its felt side and a shadow on the felt.
void PaintPanel(CCanvas& canvas, float y0, float y1, bool trimBelow) {
  canvas.Fill(Rect(0.0f, y0, VIEW_WIDTH, y1), Vertical(y0, y1, PANEL_DARK, PANEL_LIGHT));
  const float trim = trimBelow ? y1 : y0;
  const float faded = trimBelow ? trim + 6.0f : trim - 6.0f;  // end of the shadow on the felt
  canvas.Fill(Rect(0.0f, std::min(trim, faded), VIEW_WIDTH, std::max(trim, faded)),
              Vertical(trim, faded, Rgb(0x000000, 0.45f), Rgb(0x000000, 0.0f)));
  canvas.Fill(Rect(0.0f, trim - 0.8f, VIEW_WIDTH, trim + 0.8f), GOLD);
}

// A recessed window for a number, named on a plate over its top edge: beside the window the
// band is left to the game's prompts.
void PaintCounter(CCanvas& canvas, const CGlyphPainter& glyphs, float x0, float x1,
                  const char* label) {
  const ROUND_RECT window = Rect(x0, WINDOW_TOP, x1, WINDOW_BOTTOM, 5.0f);
  canvas.Fill(window, Rgb(0x000000, 0.6f));
  canvas.Fill(Outline(window, 0.5f), GOLD_DARK);

  TEXT_STYLE style{FONT_FACE_SANS_BOLD, LABEL_CAP, GOLD};
  style.m_colorShadow = SHADOW;
  style.m_fShadowOffset = 0.6f;
  const float centre = (x0 + x1) * 0.5f;
  const float halfWidth = glyphs.MeasureText(label, style) * 0.5f + PLATE_MARGIN_X;
  const float halfHeight = LABEL_CAP * 0.5f + PLATE_MARGIN_Y;
  const ROUND_RECT plate = Rect(centre - halfWidth, WINDOW_TOP - halfHeight, centre + halfWidth,
                                WINDOW_TOP + halfHeight, 3.0f);
  canvas.Fill(plate, PANEL_DARK);
  canvas.Fill(Outline(plate, 0.5f), GOLD_DARK);
  glyphs.DrawText(canvas, label, centre, WINDOW_TOP - LABEL_CAP * 0.5f, TEXT_ALIGN_CENTRE, style);
}

void PaintCardSlots(CCanvas& canvas) {
  for (float x : CARD_X) {
    const ROUND_RECT slot = Rect(x - 31.0f, CARD_Y - 43.0f, x + 31.0f, CARD_Y + 43.0f, 4.5f);
    canvas.Fill(slot, Rgb(0x000000, 0.16f));
    canvas.Fill(Outline(slot, 0.6f), Rgb(0x7FE0A8, 0.45f));
  }
}

void PaintButtonWells(CCanvas& canvas) {
  for (const POINT& centre : BUTTON_CENTRE) {
    canvas.Fill(CIRCLE{centre, 30.0f}, Rgb(0x000000, 0.3f), 4.0f);
  }
}

void PaintNewGameLabel(CCanvas& canvas, const CGlyphPainter& glyphs) {
  const ROUND_RECT label = Rect(374.0f, 296.0f, 476.0f, 317.0f, 4.0f);
  canvas.Fill(label, Vertical(296.0f, 317.0f, Rgb(0xC0182A), Rgb(0x6A0A12)));
  canvas.Fill(Outline(label, 0.6f), GOLD);
  TEXT_STYLE style{FONT_FACE_SANS_BOLD, 8.0f, WHITE};
  style.m_colorShadow = SHADOW;
  style.m_fShadowOffset = 0.6f;
  glyphs.DrawText(canvas, "NEW GAME", 425.0f, 302.5f, TEXT_ALIGN_CENTRE, style);
}

}  // namespace

IMAGE PaintTable(const CGlyphPainter& glyphs) {
  CCanvas canvas = CCanvas::ForTexture(VIEW_WIDTH, VIEW_HEIGHT, 512, 512);
  PaintFelt(canvas);
  PaintPanel(canvas, 0.0f, BAND_BOTTOM, true);
  PaintPanel(canvas, RAIL_TOP, VIEW_HEIGHT, false);

  // Credits at x 45 and the bet at x 433, drawn by the game from y 12.
  PaintCounter(canvas, glyphs, 6.0f, 84.0f, "CREDITS");
  PaintCounter(canvas, glyphs, 410.0f, 456.0f, "BET");

  // The chips of the bet lie from x 40 to 140 around y 62.
  const ROUND_RECT tray = Rect(18.0f, 42.0f, 162.0f, 82.0f, 8.0f);
  canvas.Fill(tray, Rgb(0x000000, 0.35f));
  canvas.Fill(Outline(tray, 0.5f), WithAlpha(GOLD_DARK, 0.7f));

  PaintCardSlots(canvas);
  TEXT_STYLE title{FONT_FACE_SERIF_BOLD, 10.0f, GOLD};
  title.m_fTracking = 1.2f;
  title.m_colorShadow = SHADOW;
  title.m_fShadowOffset = 0.8f;
  glyphs.DrawText(canvas, "JACKS OR BETTER", 240.0f, 191.0f, TEXT_ALIGN_CENTRE, title);
  PaintButtonWells(canvas);

  // The five flags lie from x 166 to 354, y 301 to 315.
  canvas.Fill(Rect(161.0f, 298.0f, 359.0f, 318.0f, 3.0f), Rgb(0x000000, 0.45f));
  PaintNewGameLabel(canvas, glyphs);
  return canvas.ToImage(512, 512, 3);
}
