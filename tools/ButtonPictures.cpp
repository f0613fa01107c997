/*
 * Paints the round push buttons and the casino chip as 64 x 64 RGBA images. A picture starts on a
 * transparent canvas of twice that resolution, gets its shapes from back to front and its
 * lettering through the glyph painter, and is then averaged down to texels. Later fills cover
 * earlier ones, so the order of the calls is part of the look. The painter must have its fonts
 * loaded beforehand.
 */
#include "tools/ButtonPictures.h"

#include <cmath>

#include "foundation/Angles.h"
#include "tools/Palette.h"

namespace {

constexpr float SIZE = 64.0f;
constexpr uint32_t TEXTURE = 64;
constexpr POINT CENTRE{32.0f, 32.0f};

struct BUTTON_LOOK {
  const char* m_tabLine[2];  // one or two lines of label
  float m_fCapHeight;
  COLOR m_colorDome;
  COLOR m_colorText;
  const char* m_pszCaption;  // a small line under the label, or nullptr
};

// Indexed directly by BUTTON_PICTURE, so the rows must keep the order of that enumeration.
const BUTTON_LOOK LOOK[5] = {
    {{"BET", nullptr}, 12.0f, Rgb(0x1F5FD0), WHITE, nullptr},
    {{"BET", "MAX"}, 9.5f, Rgb(0xC8102E), WHITE, nullptr},
    {{"DEAL", nullptr}, 11.0f, Rgb(0xF2B705), Rgb(0x3A2600), "DRAW"},
    {{"NEW", "HAND"}, 9.5f, Rgb(0xE0640F), WHITE, nullptr},
    {{"HELP", nullptr}, 11.0f, Rgb(0xD4D4D4), Rgb(0x202020), nullptr},
};

CCanvas ButtonCanvas() { return CCanvas::ForTexture(SIZE, SIZE, TEXTURE, TEXTURE); }

// A chrome bezel around a glossy dome.
void PaintDome(CCanvas& canvas, const COLOR& colour) {
  // A soft shadow below, ending inside the picture.
  canvas.Fill(CIRCLE{POINT{32.0f, 33.0f}, 28.8f}, Rgb(0x000000, 0.5f), 2.4f);
  canvas.Fill(CIRCLE{CENTRE, 29.5f}, LINEAR_GRADIENT{POINT{10.0f, 6.0f}, POINT{54.0f, 58.0f},
                                                     Rgb(0xF6F6F6), Rgb(0x5E5E5E)});
  canvas.Fill(CIRCLE{CENTRE, 26.3f}, Rgb(0x1A1A1A));
  canvas.Fill(CIRCLE{CENTRE, 25.6f}, RADIAL_GRADIENT{POINT{26.0f, 22.0f}, 32.0f,
                                                     Shade(colour, 1.35f), Shade(colour, 0.62f)});
  // The gloss ellipse spans y 9 to 26, the same range as its gradient, so the white has faded to
  // nothing where the ellipse ends and shows no lower edge.
  canvas.Fill(ELLIPSE{POINT{32.0f, 17.5f}, 17.0f, 8.5f},
              LINEAR_GRADIENT{POINT{0.0f, 9.0f}, POINT{0.0f, 26.0f}, Rgb(0xFFFFFF, 0.55f),
                              Rgb(0xFFFFFF, 0.0f)});
}

void PaintLabel(CCanvas& canvas, const CGlyphPainter& glyphs, const BUTTON_LOOK& look) {
  TEXT_STYLE style{FONT_FACE_SANS_BOLD, look.m_fCapHeight, look.m_colorText};
  // The red channel alone decides between a dark and a light shadow, which is enough for the white
  // and near-black label colours in the table.
  style.m_colorShadow =
      look.m_colorText.m_fRed > 0.5f ? Rgb(0x000000, 0.55f) : Rgb(0xFFFFFF, 0.45f);
  style.m_fShadowOffset = 0.7f;
  const bool twoLines = look.m_tabLine[1] != nullptr;
  const float gap = look.m_fCapHeight * 0.45f;
  const float captionCap = 6.0f;
  float block = twoLines ? 2.0f * look.m_fCapHeight + gap : look.m_fCapHeight;
  if (look.m_pszCaption != nullptr) block += captionCap + gap;
  // Centres label and caption as one block on y = 32. For DEAL the block is 11 + 6 + 4.95 = 21.95
  // high, so the label starts at 21.025, the caption at 36.975, and the block ends at 42.975.
  float top = 32.0f - block * 0.5f;
  for (const char* line : look.m_tabLine) {
    // An absent second line must not advance top, or the caption would slip down.
    if (line == nullptr) continue;
    glyphs.DrawText(canvas, line, 32.0f, top, TEXT_ALIGN_CENTRE, glyphs.Fitted(line, style, 40.0f));
    top += look.m_fCapHeight + gap;
  }
  if (look.m_pszCaption != nullptr) {
    TEXT_STYLE caption = style;
    caption.m_fCapHeight = captionCap;
    caption.m_fTracking = 0.6f;
    glyphs.DrawText(canvas, look.m_pszCaption, 32.0f, top, TEXT_ALIGN_CENTRE, caption);
  }
}

}  // namespace

IMAGE PaintButton(const CGlyphPainter& glyphs, BUTTON_PICTURE button) {
  const BUTTON_LOOK& look = LOOK[button];
  CCanvas canvas = ButtonCanvas();
  PaintDome(canvas, look.m_colorDome);
  PaintLabel(canvas, glyphs, look);
  return canvas.ToImage(TEXTURE, TEXTURE, 4);
}

IMAGE PaintChip(const CGlyphPainter& glyphs) {
  CCanvas canvas = ButtonCanvas();
  const COLOR red = Rgb(0xC4122A);
  const CIRCLE disc{CENTRE, 31.0f};
  canvas.Fill(disc, red);
  // Eight white edge spots.
  auto at = [](float angle, float radius) {
    return POINT{CENTRE.m_fX + radius * std::cos(angle), CENTRE.m_fY + radius * std::sin(angle)};
  };
  constexpr float SPOT_HALF_ANGLE = 0.17f;
  for (int32_t i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * PI / 4.0f;
    // The outer corners lie at radius 33, and the straight edge between them still passes at 33 *
    // cos(0.17), about 32.5. That is outside the disc's 31, so the intersection gives the spot the
    // disc's own curved edge.
    const POLYGON spot{{at(a - SPOT_HALF_ANGLE, 23.0f), at(a - SPOT_HALF_ANGLE, 33.0f),
                        at(a + SPOT_HALF_ANGLE, 33.0f), at(a + SPOT_HALF_ANGLE, 23.0f)}};
    canvas.Fill(Intersect(spot, disc), Rgb(0xF4F4F4));
  }
  canvas.Fill(Outline(Offset(disc, -0.5f), 0.5f), Rgb(0x5A0610));
  canvas.Fill(Outline(CIRCLE{CENTRE, 21.5f}, 0.9f), Rgb(0xFFFFFF, 0.9f));
  canvas.Fill(CIRCLE{CENTRE, 20.0f},
              RADIAL_GRADIENT{POINT{27.0f, 25.0f}, 26.0f, Rgb(0xE63A4E), Rgb(0x9A0C1C)});
  // The value reads upright only when the chip is: the mark of its turn.
  TEXT_STYLE mark{FONT_FACE_SANS_BOLD, 20.0f, WHITE};
  mark.m_colorShadow = Rgb(0x000000, 0.5f);
  mark.m_fShadowOffset = 0.9f;
  // Capitals 20 high starting at y = 22 end at 42, centred on the chip.
  glyphs.DrawText(canvas, "1", 32.0f, 22.0f, TEXT_ALIGN_CENTRE, mark);
  return canvas.ToImage(TEXTURE, TEXTURE, 4);
}
