// Text layout and drawing: measuring, batches, placement in both layouts, glyph growth, the
// touch highlight, the alpha rule and the shadow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/TextTestBase.h"

namespace {

// Size and line height that Draw passes on. A glyph is its u width divided by the widest u width,
// times the size: with 'W' at 0.25, a cell of 0.125 gives 0.125 / 0.25 * 20 = 10 pixels. Both
// constants are 20, so a mix-up of the two shows only in the tests that pass their own values,
// such as 10 and 33.
constexpr float SIZE = 20.0f;
constexpr float LINE = 20.0f;

struct POINT2 {
  float x, y;
};

// 'A', 'B', 'C' and the byte 0xE9 are 10 pixels wide at size 20 and 'W' 20: the widest glyph is
// drawn at 1 / 0.7 of the size after a TrueType load, here the table is filled by hand.
class FontLayoutTest : public TextTestBase {
 protected:
  // Load comes first, as it provides the mesh whose draws the tests read. Each cell is left u, top
  // v, right u, bottom v, with v falling from the top of the glyph to its bottom. A cell wider
  // than that of 'W' added here would change every expected width of the fixture.
  FontLayoutTest() : m_font(m_pShared) {
    EXPECT_EQ(m_font.Load(), RESULT_OK);
    m_font.AddChar('A', VECTOR4D(0.0f, 0.9f, 0.125f, 0.8f));
    m_font.AddChar('B', VECTOR4D(0.125f, 0.9f, 0.25f, 0.8f));
    m_font.AddChar('C', VECTOR4D(0.25f, 0.9f, 0.375f, 0.8f));
    m_font.AddChar('W', VECTOR4D(0.5f, 0.7f, 0.75f, 0.6f));
    m_font.AddChar(0xE9, VECTOR4D(0.375f, 0.9f, 0.5f, 0.8f));
  }
  // Runs before the members of TextTestBase are destroyed, so the font is unloaded while they
  // still exist.
  ~FontLayoutTest() override { m_font.Unload(); }

  // Returns what RenderText returns: the pen's x, the bottom of the last line, and a z of 1 for
  // touched text or 0 otherwise. The position's z of 7 equals none of the z values expected in the
  // tests, so one copied through to the result or to a vertex would be noticed.
  VECTOR3D Draw(const std::string& text, POINT2 at, uint8_t flags = 0, uint32_t color = 0xFF204060,
                const VECTOR2D* touch = nullptr, const void* grow = nullptr, uint32_t stride = 0) {
    const VECTOR3D position(at.x, at.y, 7.0f);
    return m_font.RenderText(text.c_str(), &position, flags, color, SIZE, LINE, touch, grow,
                             stride);
  }
  // Draws pile up from one call to the next. A test that counts them clears the list first; one
  // that needs just the latest reads back().
  const std::vector<FAKE_DRAW>& Draws() { return m_font.Mesh()->m_draws; }

  FontProbe m_font;
};

// Leaves z out, because its meaning differs: a constant in vertices, the touch result in a
// returned position.
void ExpectPoint(const VECTOR3D& actual, POINT2 expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// The height is one line more than the number of line feeds, so empty text is still one line high
// and a trailing line feed adds an empty one. "W\nABC\n" has lines of 20, 30 and 0, giving 30 by
// 60. Carriage returns and codes absent from the table, such as 'z', add no width.
TEST_F(FontLayoutTest, CalculateRectMeasuresTheWidestLineAndCountsLines) {
  struct {
    const char* m_pszText;
    float m_fWidth;
    float m_fHeight;
  } const cases[] = {
      {"", 0, LINE},
      {"AB", 20, LINE},
      {"AB\nC", 20, 2 * LINE},
      {"A\r\nWW", 40, 2 * LINE},
      {"A\001z\377B", 20, LINE},
      {"\n", 0, 2 * LINE},
      {"W\nABC\n", 30, 3 * LINE},
      // Bytes above 127 index the table as unsigned codes.
      {"\351A\351", 30, LINE},
  };
  for (const auto& c : cases) {
    const VECTOR3D rect = m_font.CalculateRect(c.m_pszText, SIZE, LINE);
    EXPECT_FLOAT_EQ(rect.x, c.m_fWidth) << c.m_pszText;
    EXPECT_FLOAT_EQ(rect.y, c.m_fHeight) << c.m_pszText;
    EXPECT_EQ(rect.z, 0.0f);
  }
  // Half the size, half the width; the line height alone sets the height.
  EXPECT_FLOAT_EQ(m_font.CalculateRect("AB", 10.0f, 33.0f).x, 10.0f);
  // A line height unlike the size proves that the size has no part in the height.
  EXPECT_FLOAT_EQ(m_font.CalculateRect("AB", 10.0f, 33.0f).y, 33.0f);
}

// Sixteen characters at six vertices each fill a draw with 96 vertices. Characters are counted as
// read, not as drawn: "A\r" and fourteen more 'A' fill the first batch with 15 glyphs, 90
// vertices, and the last 'A' and 'B' make the second, 12. A batch with nothing to show is still
// drawn, with 0 vertices. The end is the start plus the last line's width, and 20 down per line:
// "AB\nC" from (100, 50) ends at (110, 90).
TEST_F(FontLayoutTest, TextIsDrawnInBatchesOfSixteenCharacters) {
  struct {
    std::string m_text;
    std::vector<size_t> m_vertices;  // per draw
    POINT2 m_end;
  } const cases[] = {
      {"", {0}, {100, 70}},
      {"AB\nC", {18}, {110, 90}},
      {std::string(16, 'A'), {96}, {260, 70}},
      {std::string(17, 'A'), {96, 6}, {270, 70}},
      {std::string(33, 'A'), {96, 96, 6}, {430, 70}},
      {"A\rB\001C", {18}, {130, 70}},
      // The carriage return counts towards the first batch but draws nothing.
      {"A\r" + std::string(15, 'A') + "B", {90, 12}, {270, 70}},
      {std::string(15, 'A') + "\n", {90}, {100, 90}},
      {std::string(16, 'A') + "\n", {96, 0}, {100, 90}},
      {"\351\351", {12}, {120, 70}},
  };
  for (const auto& c : cases) {
    m_font.Mesh()->m_draws.clear();
    const VECTOR3D end = Draw(c.m_text, {100, 50});
    ExpectPoint(end, c.m_end, c.m_text);
    // No touch point was given, so the result reports no hit.
    EXPECT_EQ(end.z, 0.0f);
    ASSERT_EQ(Draws().size(), c.m_vertices.size()) << c.m_text;
    for (size_t i = 0; i < c.m_vertices.size(); i++) {
      EXPECT_EQ(Draws()[i].m_vertices.size(), c.m_vertices[i]) << c.m_text << " batch " << i;
    }
  }
}

// A glyph's corners come as left-top, right-top, left-bottom, then left-bottom, right-top,
// right-bottom; the two triangles share the diagonal. The line feed takes no vertices, hence 3 * 6
// = 18.
TEST_F(FontLayoutTest, GlyphsAreTwoTrianglesWithTheirAtlasCorners) {
  Draw("AB\nW", {100, 50}, 0, 0x80FF0000);
  ASSERT_EQ(Draws().size(), 1u);
  const std::vector<FAKE_VERTEX>& v = Draws()[0].m_vertices;
  ASSERT_EQ(v.size(), 18u);
  struct {
    POINT2 m_at;
    POINT2 m_uv;
  } const expected[18] = {
      // 'A' at (100, 50), 10 x 20
      {{100, 50}, {0, 0.9f}},
      {{110, 50}, {0.125f, 0.9f}},
      {{100, 70}, {0, 0.8f}},
      {{100, 70}, {0, 0.8f}},
      {{110, 50}, {0.125f, 0.9f}},
      {{110, 70}, {0.125f, 0.8f}},
      // 'B' follows
      {{110, 50}, {0.125f, 0.9f}},
      {{120, 50}, {0.25f, 0.9f}},
      {{110, 70}, {0.125f, 0.8f}},
      {{110, 70}, {0.125f, 0.8f}},
      {{120, 50}, {0.25f, 0.9f}},
      {{120, 70}, {0.25f, 0.8f}},
      // 'W' on the next line, 20 wide
      {{100, 70}, {0.5f, 0.7f}},
      {{120, 70}, {0.75f, 0.7f}},
      {{100, 90}, {0.5f, 0.6f}},
      {{100, 90}, {0.5f, 0.6f}},
      {{120, 70}, {0.75f, 0.7f}},
      {{120, 90}, {0.75f, 0.6f}},
  };
  for (size_t i = 0; i < 18; i++) {
    ExpectPoint(v[i].m_vPosition, expected[i].m_at, "vertex " + std::to_string(i));
    // Vertices lie at z 1, whatever z the position has.
    EXPECT_EQ(v[i].m_vPosition.z, 1.0f);
    EXPECT_EQ(v[i].m_dwColor, 0x80FF0000u);
    EXPECT_FLOAT_EQ(v[i].m_vUV.x, expected[i].m_uv.x) << i;
    EXPECT_FLOAT_EQ(v[i].m_vUV.y, expected[i].m_uv.y) << i;
  }
  // The mesh's record must agree with the vertices written: one index per vertex, and 18 / 3 = 6
  // triangles.
  const ATTRIBUT* const record = m_font.Mesh()->Record(0);
  EXPECT_EQ(record->m_dwNumVertex, 18u);
  EXPECT_EQ(record->m_dwNumIndex, 18u);
  EXPECT_EQ(record->m_dwNumPrimitive, 6u);
  EXPECT_EQ(record->m_dwPrimitiveType, PRIMITIVE_TRIANGLE_LIST);
  EXPECT_EQ(record->m_dwCullMode, CULL_CW);
  EXPECT_TRUE(m_font.Mesh()->m_bLastEndFinalizes);
}

// "ABC\nW" is 30 wide and 40 high; the first vertex is the placed corner, turned to the
// screen under TEXT_FLAG_ROTATE_90.
TEST_F(FontLayoutTest, PlacementCentresAlignsAndRotates) {
  struct {
    const char* m_pszName;
    uint8_t m_bFlags;
    POINT2 m_position;
    POINT2 m_layout;  // placed corner before rotation
  } const cases[] = {
      {"plain", 0, {100, 50}, {100, 50}},
      {"centre x", TEXT_FLAG_CENTER_X, {5, 50}, {150, 50}},
      {"centre y", TEXT_FLAG_CENTER_Y, {100, 5}, {100, 225}},
      {"centre both", TEXT_FLAG_CENTER_X | TEXT_FLAG_CENTER_Y, {0, 0}, {145, 220}},
      {"right", TEXT_FLAG_ALIGN_RIGHT, {100, 50}, {290, 50}},
      {"centre wins over right", TEXT_FLAG_CENTER_X | TEXT_FLAG_ALIGN_RIGHT, {0, 50}, {145, 50}},
      {"shadow only", TEXT_FLAG_SHADOW, {100, 50}, {100, 50}},
      {"rotated", TEXT_FLAG_ROTATE_90, {100, 50}, {100, 50}},
      {"rotated centre x", TEXT_FLAG_ROTATE_90 | TEXT_FLAG_CENTER_X, {5, 50}, {230, 50}},
      {"rotated centre y", TEXT_FLAG_ROTATE_90 | TEXT_FLAG_CENTER_Y, {100, 5}, {100, 145}},
      {"rotated right", TEXT_FLAG_ROTATE_90 | TEXT_FLAG_ALIGN_RIGHT, {100, 50}, {450, 50}},
  };
  for (const auto& c : cases) {
    m_font.Mesh()->m_draws.clear();
    const VECTOR3D end = Draw("ABC\nW", c.m_position, c.m_bFlags);
    const bool rotated = c.m_bFlags & TEXT_FLAG_ROTATE_90;
    // The quarter turn: layout (230, 50) is shown at screen (50, 480 - 230) = (50, 250).
    auto screen = [&](POINT2 p) { return rotated ? POINT2{p.y, SCREEN_HEIGHT - p.x} : p; };
    ASSERT_FALSE(Draws().empty()) << c.m_pszName;
    // The last draw is the text itself; with a shadow, the moved copy is drawn before it.
    const std::vector<FAKE_VERTEX>& v = Draws().back().m_vertices;
    ASSERT_EQ(v.size(), 24u) << c.m_pszName;
    ExpectPoint(v[0].m_vPosition, screen(c.m_layout), c.m_pszName);
    // Lines start at the same x: the block is placed on its widest line.
    ExpectPoint(v[18].m_vPosition, screen({c.m_layout.x, c.m_layout.y + LINE}), c.m_pszName);
    // The far corner of the last glyph.
    ExpectPoint(v[23].m_vPosition, screen({c.m_layout.x + 20, c.m_layout.y + 2 * LINE}),
                c.m_pszName);
    // The returned end stays in layout coordinates even when the vertices are rotated, so a caller
    // can continue the text from it.
    ExpectPoint(end, {c.m_layout.x + 20, c.m_layout.y + 2 * LINE}, c.m_pszName);
  }
}

// Growth pushes each side outwards by the entry's first float along screen x and its second along
// screen y: 10 by 20 becomes 12 by 24. It is applied after the turn, so when rotated the 1 still
// widens screen x, from 50..70 to 49..71, and the 2 screen y, from 370..380 to 368..382. It needs
// both the flag and a table.
TEST_F(FontLayoutTest, GrowthActsAlongTheScreenAxesInBothLayouts) {
  std::vector<float> table(256 * 3, 0.0f);  // stride of three floats
  table['A' * 3] = 1.0f;
  table['A' * 3 + 1] = 2.0f;
  // The stride is in bytes and the table is indexed by character code: the entry of 'A', code 65,
  // starts at 65 * 12 = 780 bytes, float 195. A reader that assumed packed pairs would find zeros
  // at float 130.
  const uint32_t stride = 3 * sizeof(float);
  const uint8_t grow = TEXT_FLAG_GLYPH_GROW;
  const uint8_t rotate = TEXT_FLAG_ROTATE_90;
  // Corners left-top, right-top, left-bottom, right-bottom of the glyph on the screen.
  struct {
    const char* m_pszName;
    uint8_t m_bFlags;
    bool m_bTable;
    POINT2 m_corner[4];
  } const cases[] = {
      {"plain", 0, true, {{100, 50}, {110, 50}, {100, 70}, {110, 70}}},
      {"grown", grow, true, {{99, 48}, {111, 48}, {99, 72}, {111, 72}}},
      {"grow without table", grow, false, {{100, 50}, {110, 50}, {100, 70}, {110, 70}}},
      {"rotated", rotate, true, {{50, 380}, {50, 370}, {70, 380}, {70, 370}}},
      {"rotated grown", rotate | grow, true, {{49, 382}, {49, 368}, {71, 382}, {71, 368}}},
  };
  for (const auto& c : cases) {
    m_font.Mesh()->m_draws.clear();
    const VECTOR3D end = Draw("A", {100, 50}, c.m_bFlags, 0xFFFFFFFF, nullptr,
                              c.m_bTable ? table.data() : nullptr, stride);
    ExpectPoint(end, {110, 70}, c.m_pszName);  // growth does not move the pen
    const std::vector<FAKE_VERTEX>& v = Draws().back().m_vertices;
    ASSERT_EQ(v.size(), 6u);
    // Maps the six vertices to the four corners; 1 and 2 are the shared diagonal.
    const int corner[6] = {0, 1, 2, 2, 1, 3};
    for (size_t i = 0; i < 6; i++) {
      ExpectPoint(v[i].m_vPosition, c.m_corner[corner[i]],
                  std::string(c.m_pszName) + " vertex " + std::to_string(i));
    }
  }
}

// A touch on any edge misses. For the rotated rows the rectangle is turned first: its layout x of
// 100..130 becomes screen y 350..380. The last row, (115, 70), would hit the unrotated rectangle
// and misses the turned one.
TEST_F(FontLayoutTest, TouchTestIsStrictInsideTheRectangle) {
  const VECTOR3D rect(30.0f, 40.0f, 0.0f);
  struct {
    uint8_t m_bFlags;
    POINT2 m_touch;
    bool m_bHit;
  } const cases[] = {
      // Rectangle (100, 50) to (130, 90).
      {0, {115, 70}, true},
      {0, {100, 70}, false},
      {0, {100.5f, 70}, true},
      {0, {130, 70}, false},
      {0, {129.5f, 70}, true},
      {0, {115, 50}, false},
      {0, {115, 90}, false},
      {0, {115, 89.5f}, true},
      // Rotated: screen x from 50 to 90, screen y from 480 - 130 to 480 - 100.
      {TEXT_FLAG_ROTATE_90, {70, 365}, true},
      {TEXT_FLAG_ROTATE_90, {50, 365}, false},
      {TEXT_FLAG_ROTATE_90, {90, 365}, false},
      {TEXT_FLAG_ROTATE_90, {89.5f, 365}, true},
      {TEXT_FLAG_ROTATE_90, {70, 350}, false},
      {TEXT_FLAG_ROTATE_90, {70, 380}, false},
      {TEXT_FLAG_ROTATE_90, {70, 379.5f}, true},
      {TEXT_FLAG_ROTATE_90, {115, 70}, false},
  };
  for (const auto& c : cases) {
    // Made anew for each case, because a hit writes 1 into its z.
    VECTOR3D position(100.0f, 50.0f, 0.0f);
    const VECTOR2D touch(c.m_touch.x, c.m_touch.y);
    // The hit area comes from the position and rect alone; the text passed has no size in common
    // with it.
    EXPECT_EQ(m_font.TestHighLight("ignored", rect, c.m_bFlags, &position, &touch, SCREEN_HEIGHT),
              c.m_bHit)
        << int(c.m_bFlags) << " at " << c.m_touch.x << ", " << c.m_touch.y;
    EXPECT_EQ(position.z, c.m_bHit ? 1.0f : 0.0f);
    EXPECT_EQ(position.x, 100.0f);
  }
}

// The touch is tested against the text where it is placed, not where it was asked for: centred
// "AB" spans x (320 - 20) / 2 = 150 to 170, so 160 hits and 10 misses. A hit gives the vertices
// the full-channel colour and sets the returned z to 1.
TEST_F(FontLayoutTest, TouchedTextIsHighlighted) {
  // "AB" is 20 x 20.
  struct {
    const char* m_pszName;
    uint8_t m_bFlags;
    POINT2 m_position;
    POINT2 m_touch;
    bool m_bHit;
  } const cases[] = {
      {"at the position", 0, {100, 50}, {110, 60}, true},
      {"on the edge", 0, {100, 50}, {100, 60}, false},
      {"centred, at the placed text", TEXT_FLAG_CENTER_X, {0, 50}, {160, 60}, true},
      {"centred, at the given position", TEXT_FLAG_CENTER_X, {0, 50}, {10, 60}, false},
      {"rotated", TEXT_FLAG_ROTATE_90, {100, 50}, {60, 370}, true},
  };
  for (const auto& c : cases) {
    const VECTOR2D touch(c.m_touch.x, c.m_touch.y);
    const VECTOR3D end = Draw("AB", c.m_position, c.m_bFlags, 0xFF804000, &touch);
    EXPECT_EQ(end.z, c.m_bHit ? 1.0f : 0.0f) << c.m_pszName;
    EXPECT_EQ(Draws().back().m_vertices[0].m_dwColor, c.m_bHit ? 0xFFFFFF00u : 0xFF804000u)
        << c.m_pszName;
  }
}

// Alpha is kept, and a colour channel of 1 already counts as lit, while 0 stays 0. So 0x00010203
// becomes 0x00FFFFFF and black does not change.
TEST(HighLightColor, EveryLitChannelBecomesFull) {
  const uint32_t cases[][2] = {
      {0xFFD8D800, 0xFFFFFF00}, {0xFF000000, 0xFF000000}, {0xFF804000, 0xFFFFFF00},
      {0x00010203, 0x00FFFFFF}, {0x7F000001, 0x7F0000FF}, {0x00000000, 0x00000000},
  };
  for (const auto& c : cases) EXPECT_EQ(GET_HIGH_LIGHT_COLOR(c[0]), c[1]) << std::hex << c[0];
}

// Only an alpha of exactly 0 drops RENDER_ALPHA; an alpha of 1 keeps it, whatever the colour
// channels hold. The other flags must be the same in both cases.
TEST_F(FontLayoutTest, TransparentColourTurnsBlendingOff) {
  const uint32_t cases[][2] = {
      {0x00FFFFFF, 0}, {0x01000000, RENDER_ALPHA}, {0xFF123456, RENDER_ALPHA}};
  for (const auto& c : cases) {
    Draw("A", {0, 0}, 0, c[0]);
    EXPECT_EQ(Draws().back().m_dwRenderFlags & RENDER_ALPHA, c[1]) << std::hex << c[0];
    EXPECT_EQ(Draws().back().m_dwRenderFlags & ~RENDER_ALPHA, 0xC21u);
  }
}

// Each batch is drawn as shadow, then text, before the next batch starts, so shadows have even
// indices and texts odd ones. Elements 12 and 13 of the matrix hold the translation, here (2, -2).
// The text's own matrix must be the identity, or the shadow's offset would carry over to it.
TEST_F(FontLayoutTest, ShadowIsALitCopyMovedAlongXAndMinusY) {
  Draw(std::string(17, 'A'), {0, 0}, TEXT_FLAG_SHADOW);
  ASSERT_EQ(Draws().size(), 4u);  // two batches, each drawn twice
  for (size_t batch = 0; batch < 2; batch++) {
    const FAKE_DRAW& shadow = Draws()[2 * batch];
    const FAKE_DRAW& text = Draws()[2 * batch + 1];
    EXPECT_TRUE(shadow.m_dwRenderFlags & RENDER_LIGHTING);
    EXPECT_FALSE(text.m_dwRenderFlags & RENDER_LIGHTING);
    MATRIX3D moved;
    m_maths._MATRIX3DIdentity(&moved);
    moved.m[12] = 2.0f;
    moved.m[13] = -2.0f;
    MATRIX3D identity;
    m_maths._MATRIX3DIdentity(&identity);
    for (int i = 0; i < 16; i++) {
      EXPECT_EQ(shadow.m_matrix.m[i], moved.m[i]) << i;
      EXPECT_EQ(text.m_matrix.m[i], identity.m[i]) << i;
    }
  }
  m_font.Mesh()->m_draws.clear();
  Draw("A", {0, 0});
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FALSE(Draws()[0].m_dwRenderFlags & RENDER_LIGHTING);
}

// Uses the base fixture because FontLayoutTest loads its font. Without Load the layout still
// works: the sole cell is the widest, so 'A' is 8 wide and the end is (10 + 8, 20 + 2 * 10). The
// touch at (15, 25) lies inside 16 by 20 pixels and is reported, and Unload succeeds with nothing
// to release.
TEST_F(TextTestBase, FontWithoutMeshLaysOutButDrawsNothing) {
  FontProbe font(m_pShared);
  font.AddChar('A', VECTOR4D(0.0f, 1.0f, 0.5f, 0.5f));
  const VECTOR3D position(10.0f, 20.0f, 0.0f);
  const VECTOR2D touch(15.0f, 25.0f);
  const VECTOR3D end = font.RenderText("AA\nA", &position, TEXT_FLAG_SHADOW, 0xFFFFFFFF, 8.0f,
                                       10.0f, &touch, nullptr, 0);
  EXPECT_FLOAT_EQ(end.x, 18.0f);
  EXPECT_FLOAT_EQ(end.y, 40.0f);
  EXPECT_EQ(end.z, 1.0f);
  EXPECT_EQ(font.Unload(), RESULT_OK);
  EXPECT_EQ(m_engine.ObjectCount(), 0u);
}

}  // namespace
