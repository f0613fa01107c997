// libFuzzer target: a TrueType font handed to the font loader from memory, on the tests'
// back-end without graphics (its texture copies every atlas byte it is given). The first byte
// gives the pixel size (0 to 16: a glyph far wider than its cell costs the square of it), the
// rest is the font. A font that loads has every glyph
// inside the atlas, and every byte code measures and draws, rotated or not.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/FakeEngineTest.h"
#include "text/CVelmorFont.h"

namespace {

constexpr uint32_t PIXEL_SIZES = 17;
constexpr float U_SHIFT = 0.005f;
constexpr float TEXT_SIZE = 12.0f;
constexpr float LINE_HEIGHT = 14.0f;

constexpr char TARGET[] = "font";

// The font with its glyph table in view.
class CProbeFont : public CVelmorFont {
 public:
  using CVelmorFont::CVelmorFont;
  const VECTOR4D& Glyph(uint32_t code) const { return m_tabGlyph[code]; }
};

// The engine, its world and maths, set up once.
struct FONT_BACK_END {
  FONT_BACK_END() {
    m_pShared = m_world.GetSharedInfos();
    m_pShared->m_pMaths3D = &m_maths;
    m_pShared->m_wWidth = 320;
    m_pShared->m_wHeight = 480;
    m_pShared->m_tabDevice[0].m_dwID = DEVICE_ID_OPENGLES;
    m_world.Hold(&m_engine);
    m_engine.Load(m_pShared, nullptr);
  }
  CMaths3D m_maths;
  HostWorld m_world;
  FakeEngine m_engine;
  SHARED_INFOS* m_pShared = nullptr;
};

bool Inside(float value, float low, float high) { return value >= low && value <= high; }

void CheckGlyphs(const CProbeFont& font) {
  for (uint32_t code = 0; code < FONT_GLYPH_COUNT; code++) {
    const VECTOR4D& g = font.Glyph(code);
    FuzzCheck(TARGET, Inside(g.x, -U_SHIFT, 1.0f) && Inside(g.z, g.x, 1.0f),
              "a glyph across the atlas");
    FuzzCheck(TARGET, Inside(g.y, 0.0f, 1.0f) && Inside(g.w, 0.0f, g.y),
              "a glyph below or above the atlas");
  }
}

void CheckText(CProbeFont* font) {
  std::string text;
  for (uint32_t code = 1; code < FONT_GLYPH_COUNT; code++) text += static_cast<char>(code);
  const VECTOR3D rect = font->CalculateRect(text.c_str(), TEXT_SIZE, LINE_HEIGHT);
  FuzzCheck(TARGET, std::isfinite(rect.x) && rect.x >= 0.0f && std::isfinite(rect.y),
            "a text without size");
  const VECTOR3D at(10.0f, 20.0f, 0.0f);
  const VECTOR2D touch(100.0f, 100.0f);
  for (uint8_t flags : {uint8_t{0}, uint8_t{TEXT_FLAG_CENTER_X | TEXT_FLAG_ROTATE_90}}) {
    const VECTOR3D end = font->RenderText(text.c_str(), &at, flags, 0xFFFFFFFF, TEXT_SIZE,
                                          LINE_HEIGHT, &touch, nullptr, 0);
    FuzzCheck(TARGET, std::isfinite(end.x) && std::isfinite(end.y), "a text drawn to nowhere");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static FONT_BACK_END backEnd;
  CProbeFont font(backEnd.m_pShared);
  FuzzCheck(TARGET, font.Load() >= 0, "no text mesh");
  const uint8_t pixelSize = static_cast<uint8_t>(data[0] % PIXEL_SIZES);
  if (font.MakeFontTTFFromAddress("fuzz.ttf", data + 1, static_cast<uint32_t>(size - 1),
                                  pixelSize) >= 0) {
    CheckGlyphs(font);
    CheckText(&font);
  }
  font.Unload();
  // The back-end's event log would grow with every input.
  backEnd.m_engine.m_log.clear();
  return 0;
}
