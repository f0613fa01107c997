#include "tools/ButtonPictures.h"

#include <cmath>

#include "foundation/Angles.h"
#include "tools/Palette.h"

namespace {

constexpr float SIZE = 64.0f;
constexpr uint32_t TEXTURE = 64;
constexpr SPoint CENTRE{32.0f, 32.0f};

struct SButtonLook {
  const char* lines[2];  // one or two lines of label
  float capHeight;
  SColor dome;
  SColor text;
  const char* caption;  // a small line under the label, or nullptr
};

const SButtonLook LOOK[5] = {
    {{"BET", nullptr}, 12.0f, Rgb(0x1F5FD0), WHITE, nullptr},
    {{"BET", "MAX"}, 9.5f, Rgb(0xC8102E), WHITE, nullptr},
    {{"DEAL", nullptr}, 11.0f, Rgb(0xF2B705), Rgb(0x3A2600), "DRAW"},
    {{"NEW", "HAND"}, 9.5f, Rgb(0xE0640F), WHITE, nullptr},
    {{"HELP", nullptr}, 11.0f, Rgb(0xD4D4D4), Rgb(0x202020), nullptr},
};

CCanvas ButtonCanvas() { return CCanvas::ForTexture(SIZE, SIZE, TEXTURE, TEXTURE); }

// A chrome bezel around a glossy dome.
void PaintDome(CCanvas& canvas, const SColor& colour) {
  // A soft shadow below, ending inside the picture.
  canvas.Fill(SCircle{SPoint{32.0f, 33.0f}, 28.8f}, Rgb(0x000000, 0.5f), 2.4f);
  canvas.Fill(SCircle{CENTRE, 29.5f}, SLinearGradient{SPoint{10.0f, 6.0f}, SPoint{54.0f, 58.0f},
                                                      Rgb(0xF6F6F6), Rgb(0x5E5E5E)});
  canvas.Fill(SCircle{CENTRE, 26.3f}, Rgb(0x1A1A1A));
  canvas.Fill(SCircle{CENTRE, 25.6f}, SRadialGradient{SPoint{26.0f, 22.0f}, 32.0f,
                                                      Shade(colour, 1.35f), Shade(colour, 0.62f)});
  canvas.Fill(SEllipse{SPoint{32.0f, 17.5f}, 17.0f, 8.5f},
              SLinearGradient{SPoint{0.0f, 9.0f}, SPoint{0.0f, 26.0f}, Rgb(0xFFFFFF, 0.55f),
                              Rgb(0xFFFFFF, 0.0f)});
}

void PaintLabel(CCanvas& canvas, const CGlyphPainter& glyphs, const SButtonLook& look) {
  STextStyle style{EFace::SansBold, look.capHeight, look.text};
  style.shadow = look.text.r > 0.5f ? Rgb(0x000000, 0.55f) : Rgb(0xFFFFFF, 0.45f);
  style.shadowOffset = 0.7f;
  const bool twoLines = look.lines[1] != nullptr;
  const float gap = look.capHeight * 0.45f;
  const float captionCap = 6.0f;
  float block = twoLines ? 2.0f * look.capHeight + gap : look.capHeight;
  if (look.caption != nullptr) block += captionCap + gap;
  float top = 32.0f - block * 0.5f;
  for (const char* line : look.lines) {
    if (line == nullptr) continue;
    glyphs.DrawText(canvas, line, 32.0f, top, EAlign::Centre, glyphs.Fitted(line, style, 40.0f));
    top += look.capHeight + gap;
  }
  if (look.caption != nullptr) {
    STextStyle caption = style;
    caption.capHeight = captionCap;
    caption.tracking = 0.6f;
    glyphs.DrawText(canvas, look.caption, 32.0f, top, EAlign::Centre, caption);
  }
}

}  // namespace

SImage PaintButton(const CGlyphPainter& glyphs, EButton button) {
  const SButtonLook& look = LOOK[static_cast<uint32_t>(button)];
  CCanvas canvas = ButtonCanvas();
  PaintDome(canvas, look.dome);
  PaintLabel(canvas, glyphs, look);
  return canvas.ToImage(TEXTURE, TEXTURE, 4);
}

SImage PaintChip(const CGlyphPainter& glyphs) {
  CCanvas canvas = ButtonCanvas();
  const SColor red = Rgb(0xC4122A);
  const SCircle disc{CENTRE, 31.0f};
  canvas.Fill(disc, red);
  // Eight white edge spots.
  auto at = [](float angle, float radius) {
    return SPoint{CENTRE.x + radius * std::cos(angle), CENTRE.y + radius * std::sin(angle)};
  };
  constexpr float SPOT_HALF_ANGLE = 0.17f;
  for (int32_t i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * PI / 4.0f;
    const SPolygon spot{{at(a - SPOT_HALF_ANGLE, 23.0f), at(a - SPOT_HALF_ANGLE, 33.0f),
                         at(a + SPOT_HALF_ANGLE, 33.0f), at(a + SPOT_HALF_ANGLE, 23.0f)}};
    canvas.Fill(Intersect(spot, disc), Rgb(0xF4F4F4));
  }
  canvas.Fill(Outline(Offset(disc, -0.5f), 0.5f), Rgb(0x5A0610));
  canvas.Fill(Outline(SCircle{CENTRE, 21.5f}, 0.9f), Rgb(0xFFFFFF, 0.9f));
  canvas.Fill(SCircle{CENTRE, 20.0f},
              SRadialGradient{SPoint{27.0f, 25.0f}, 26.0f, Rgb(0xE63A4E), Rgb(0x9A0C1C)});
  // The value reads upright only when the chip is: the mark of its turn.
  STextStyle mark{EFace::SansBold, 20.0f, WHITE};
  mark.shadow = Rgb(0x000000, 0.5f);
  mark.shadowOffset = 0.9f;
  glyphs.DrawText(canvas, "1", 32.0f, 22.0f, EAlign::Centre, mark);
  return canvas.ToImage(TEXTURE, TEXTURE, 4);
}
