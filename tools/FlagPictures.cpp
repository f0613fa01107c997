/*
 * Paints five flags into one 128 x 128 texture, laid out as two columns and three rows. PaintFlags
 * hands each cell to PaintCell with a colour function and a flip switch; PaintCell fills the cell
 * with the dark frame, then asks that function for the colour at each (u, v) of the smaller face.
 * The lower right cell is left unpainted.
 */
#include "tools/FlagPictures.h"

#include <cmath>

#include "tools/CCanvas.h"

namespace {

constexpr uint32_t TEXTURE = 128;
constexpr float FLAG_WIDTH = 28.0f;
constexpr float FLAG_HEIGHT = 14.0f;
constexpr float ROW_SPLIT = 0.33f;  // v of the first split; the second is at 0.66
// 14 / 0.33 is about 42.42 units, so the first two rows are 14 units high and the last, from v
// 0.66 to 1, about 14.42.
constexpr float DESIGN_HEIGHT = FLAG_HEIGHT / ROW_SPLIT;
constexpr float FRAME = 0.9f;  // dark border inside each cell; neighbours bleed only into it
constexpr COLOR FRAME_COLOUR = Rgb(0x141414);

// A flag's colour at (u, v) of the flag, both 0..1 from its top-left corner.
using PFN_FLAG_COLOUR = COLOR (*)(float u, float v);

COLOR Stripes3(float t, const COLOR& a, const COLOR& b, const COLOR& c) {
  return t < 1.0f / 3.0f ? a : (t < 2.0f / 3.0f ? b : c);
}

COLOR France(float u, float) { return Stripes3(u, Rgb(0x0055A4), Rgb(0xFFFFFF), Rgb(0xEF4135)); }

COLOR Italy(float u, float) { return Stripes3(u, Rgb(0x009246), Rgb(0xFFFFFF), Rgb(0xCE2B37)); }

COLOR Germany(float, float v) { return Stripes3(v, Rgb(0x000000), Rgb(0xDD0000), Rgb(0xFFCE00)); }

COLOR Spain(float, float v) { return (v < 0.25f || v >= 0.75f) ? Rgb(0xAA151B) : Rgb(0xF1BF00); }

// The Union flag on its 60 x 30 grid.
COLOR UnitedKingdom(float u, float v) {
  const float x = u * 60.0f;
  const float y = v * 30.0f;
  const COLOR blue = Rgb(0x012169);
  const COLOR white = Rgb(0xFFFFFF);
  const COLOR red = Rgb(0xC8102E);
  // Folding the field around its centre lets one test cover both diagonals. The upright cross is
  // tested first because it lies over them. At x 45, y 7.5, ax is 15 and ay 7.5, so the diagonal
  // distance is 0 and the colour red.
  const float ax = std::fabs(x - 30.0f);
  const float ay = std::fabs(y - 15.0f);
  if (ax < 3.0f || ay < 3.0f) return red;
  if (ax < 5.0f || ay < 5.0f) return white;
  // Distance from the diagonals, across the 2:1 field.
  const float diagonal = std::fabs(ax * 15.0f - ay * 30.0f) / Length(15.0f, 30.0f);
  if (diagonal < 1.0f) return red;
  if (diagonal < 3.0f) return white;
  return blue;
}

void PaintCell(CCanvas& canvas, uint32_t column, float v0, float v1, PFN_FLAG_COLOUR flag,
               bool upsideDown) {
  const BOX cell{column * FLAG_WIDTH, v0 * DESIGN_HEIGHT, (column + 1) * FLAG_WIDTH,
                 v1 * DESIGN_HEIGHT};
  canvas.Fill(ROUND_RECT{cell, 0.0f}, FRAME_COLOUR);
  const BOX face = cell.Grown(-FRAME);
  canvas.Fill(ROUND_RECT{face, 0.0f}, [&](float x, float y) {
    const float u = (x - face.m_fX0) / (face.m_fX1 - face.m_fX0);
    const float v = (y - face.m_fY0) / (face.m_fY1 - face.m_fY0);
    return flag(u, upsideDown ? 1.0f - v : v);
  });
}

}  // namespace

IMAGE PaintFlags() {
  CCanvas canvas = CCanvas::ForTexture(2.0f * FLAG_WIDTH, DESIGN_HEIGHT, TEXTURE, TEXTURE);
  PaintCell(canvas, 0, 0.0f, ROW_SPLIT, France, false);
  PaintCell(canvas, 1, 0.0f, ROW_SPLIT, UnitedKingdom, false);
  // The switch turns v into 1 - v, which puts the gold stripe on top. Spain's bands are symmetric
  // in v and need no flip.
  PaintCell(canvas, 0, ROW_SPLIT, 2.0f * ROW_SPLIT, Germany, true);
  PaintCell(canvas, 1, ROW_SPLIT, 2.0f * ROW_SPLIT, Spain, false);
  PaintCell(canvas, 0, 2.0f * ROW_SPLIT, 1.0f, Italy, true);
  return canvas.ToImage(TEXTURE, TEXTURE, 4);
}
