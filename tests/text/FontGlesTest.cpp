// Text drawn by the OpenGL ES renderer on real Mesa, headless: every glyph of the atlas shows
// only its own coverage, whatever lies beside it in the atlas.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine3d/gles/GlesFixture.h"
#include "tests/text/ReferenceGlyphs.h"
#include "text/CVelmorFont.h"
#include "text/EmbeddedFont.h"

namespace {

constexpr uint8_t PIXEL_SIZE = 32;
// Both u of a rectangle lie this many texels left of its cell's columns.
constexpr float U_SHIFT_TEXELS = 0.005f * 256.0f;
// Linear filtering spreads a texel half a texel further; a little room for the interpolation.
constexpr float FILTER_TEXELS = 0.5f;
constexpr float SLACK = 0.25f;
constexpr uint8_t FLAGS = TEXT_FLAG_ROTATE_90;

struct DRAW_CASE {
  const char* m_pszName;
  float m_fSize;
  float m_fLineHeight;
};
void PrintTo(const DRAW_CASE& c, std::ostream* out) { *out << c.m_pszName; }

// The layout pixel (x along the text, y down the lines) shown by a screen pixel of the
// rotated layout.
VECTOR2D LayoutCentre(uint16_t x, uint16_t y) {
  return VECTOR2D(SCREEN_HEIGHT - (y + 0.5f), x + 0.5f);
}

class FontGlesCases : public GlesTest, public ::testing::WithParamInterface<DRAW_CASE> {};

TEST_P(FontGlesCases, EveryGlyphShowsNothingOutsideItsOwnBitmap) {
  const DRAW_CASE& param = GetParam();
  CVelmorFont font(Shared());
  ASSERT_EQ(font.Load(), RESULT_OK);
  ASSERT_EQ(font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, PIXEL_SIZE),
            RESULT_OK);
  const REFERENCE_FONT reference = RenderReference(
      {embedded_font_ttf, embedded_font_ttf + embedded_font_ttf_size}, PIXEL_SIZE);
  const float cellHeight = static_cast<float>(reference.m_iAscent + reference.m_iDescent);

  ASSERT_TRUE(Frame([] {}));
  const uint16_t background = m_screen->GetPixel(0, 0);

  // One glyph per slot of a grid in the layout, each slot wider than the widest glyph.
  const float slotWidth = std::ceil(param.m_fSize / 0.7f) + 4.0f;
  const float slotHeight = param.m_fLineHeight + 4.0f;
  const uint32_t columns = static_cast<uint32_t>(SCREEN_HEIGHT / slotWidth);
  const uint32_t perFrame = columns * static_cast<uint32_t>(SCREEN_WIDTH / slotHeight);
  std::vector<uint32_t> codes;
  for (uint32_t c = 1; c < 256; c++) {
    if (c != '\n' && c != '\r') codes.push_back(c);
  }

  std::ostringstream stray;
  uint32_t inked = 0;
  for (size_t first = 0; first < codes.size(); first += perFrame) {
    const size_t count = std::min<size_t>(perFrame, codes.size() - first);
    // The bitmap of each slot's glyph, grown by the margin, in layout pixels.
    std::vector<VECTOR4D> boxes(count);
    ASSERT_TRUE(Frame([&] {
      for (size_t i = 0; i < count; i++) {
        const char text[2] = {static_cast<char>(codes[first + i]), '\0'};
        const REFERENCE_GLYPH& g = reference.m_tabGlyph[codes[first + i]];
        const VECTOR3D at((i % columns) * slotWidth + 2.0f, (i / columns) * slotHeight + 2.0f, 0);
        const float perU = font.CalculateRect(text, param.m_fSize, param.m_fLineHeight).x /
                           static_cast<float>(g.m_iAdvance + 3);
        const float perV = param.m_fLineHeight / cellHeight;
        const float left = at.x + (g.m_iLeft + U_SHIFT_TEXELS) * perU;
        const float top = at.y + (reference.m_iAscent - g.m_iTop) * perV;
        const float dx = FILTER_TEXELS * perU + SLACK, dy = FILTER_TEXELS * perV + SLACK;
        boxes[i] = VECTOR4D(left - dx, top - dy, left + g.m_iWidth * perU + dx,
                            top + g.m_iRows * perV + dy);
        font.RenderText(text, &at, FLAGS, 0xFFFFFFFF, param.m_fSize, param.m_fLineHeight,
                        nullptr, nullptr, 0);
      }
    }));
    std::vector<uint32_t> outside(count, 0);
    for (uint16_t y = 0; y < SCREEN_HEIGHT; y++) {
      for (uint16_t x = 0; x < SCREEN_WIDTH; x++) {
        if (m_screen->GetPixel(x, y) == background) continue;
        const VECTOR2D p = LayoutCentre(x, y);
        const uint32_t slot = static_cast<uint32_t>(p.y / slotHeight) * columns +
                              static_cast<uint32_t>(p.x / slotWidth);
        ASSERT_LT(slot, count) << "ink outside every slot at " << x << ", " << y;
        const VECTOR4D& box = boxes[slot];
        const bool inside = p.x > box.x && p.x < box.z && p.y > box.y && p.y < box.w;
        outside[slot] += !inside;
        inked += inside;
      }
    }
    for (size_t i = 0; i < count; i++) {
      if (outside[i]) stray << " " << codes[first + i] << " (" << outside[i] << " pixels)";
    }
  }
  EXPECT_EQ(stray.str(), "") << "codes drawn outside their own bitmap";
  EXPECT_GT(inked, 20u * codes.size());
  font.Unload();
}

// The sizes of the table's texts and of the dialogs, and one larger than the atlas.
INSTANTIATE_TEST_SUITE_P(Sizes, FontGlesCases,
                         ::testing::Values(DRAW_CASE{"Credits12On20", 12.0f, 20.0f},
                                           DRAW_CASE{"Prompt10On10", 10.0f, 10.0f},
                                           DRAW_CASE{"Dialog12On12", 12.0f, 12.0f},
                                           DRAW_CASE{"Magnified40On48", 40.0f, 48.0f}),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

}  // namespace
