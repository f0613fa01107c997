/*
 * Checks textures on a live GLES 1 context, from raw upload through binding to the pixels that
 * reach the screen buffer. A test creates a texture through the engine, fills it with
 * MakeTextureFromRaw, then either queries the GL state or draws it on a quad with DrawTextured and
 * probes the 5-6-5 result. The GL queries read the active unit and its bound texture, so they must
 * directly follow the call they check. Textures belong to the engine and go back through
 * DeleteTexture at the end of each case.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine3d/gles/C3DTextureGLES.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

// Nearest filtering keeps each texel a solid block, so a probe at its centre sees that texel's
// colour without any blend of its neighbours.
constexpr uint32_t NEAREST = TEXTURE_MIN_NEAREST | TEXTURE_MAG_NEAREST;
constexpr uint32_t UNTEXTURED = 0xC01;  // a game word without RENDER_ALPHA: no blending

// Reads from the texture bound on the active unit, so it relies on the upload leaving its texture
// bound.
GLint TexParameter(GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

// Reads the environment of the active unit, which is the stage last passed to Render.
GLint TexEnv(GLenum name) {
  GLint value = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
  return value;
}

class TextureGlesTest : public GlesTest {
 protected:
  // The cast gives the tests access to GLES members such as m_dwTextureID. The caller hands the
  // result back with DeleteTexture.
  C3DTextureGLES* Texture(uint32_t flags, uint32_t format) const {
    return static_cast<C3DTextureGLES*>(Engine()->CreateTexture(flags, format));
  }
  // Draws texture on a quad from (x0, y0) to (x1, y1) in one frame.
  void DrawTextured(C3DTexture* texture, uint32_t word, float x0, float y0, float x1, float y1) {
    // The quad lives for this one frame. A failed ASSERT here leaves the helper but not the
    // calling test, which then goes on to its own checks.
    C3DObject* const quad = MakeQuad(word, x0, y0, x1, y1);
    ASSERT_NE(quad, nullptr);
    quad->SetOneTexture(texture, 0, 0);
    ASSERT_TRUE(Frame([&] { quad->Render(SUBOBJ_ALL); }));
    // The context is made current again after the frame, because GL calls, including those that
    // delete objects, need one.
    MakeCurrent();
    Engine()->Delete3DObject(quad);
  }
};

TEST_F(TextureGlesTest, ATexturedScreenQuadLandsTheRightWayUp) {
  // Rows bottom first: blue, white below; red, green on top.
  const uint8_t pixels[12] = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
  C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, NEAREST);
  ASSERT_EQ(texture->MakeTextureFromRaw(2, 2, 24, pixels, 0, "corners.raw"), RESULT_OK);
  Shared()->m_dwClearColor = 0x00404040;
  DrawTextured(texture, GAME_WORD, 40, 60, 200, 300);
  // The quad's middle is at x = 120, y = 180, so the first four probes are the centres of its
  // quarters, with y counted downwards. The last two lie outside it and must show the clear
  // colour.
  const struct {
    uint16_t x, y;
    uint32_t rgb;
  } expected[] = {{80, 120, 0xFF0000},  {160, 120, 0x00FF00}, {80, 240, 0x0000FF},
                  {160, 240, 0xFFFFFF}, {20, 30, 0x404040},   {220, 310, 0x404040}};
  for (const auto& e : expected)
    EXPECT_TRUE(Shows(m_screen->GetPixel(e.x, e.y), e.rgb)) << e.x << "," << e.y;
  Engine()->DeleteTexture(texture);
}

TEST_F(TextureGlesTest, AnOddWidthRgbImageUploadsExactlyItsOwnBytes) {
  const uint32_t colors[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  // With GL's default unpack alignment of 4, each 9-byte row would be stepped over as 12 bytes,
  // and the second row would end at byte 21 of an 18-byte buffer.
  CGuardedPixels pixels(3 * 2 * 3);  // 9-byte rows; the next byte cannot be read
  for (int i = 0; i < 6; i++) {
    pixels.Data()[i * 3] = static_cast<uint8_t>(colors[i] >> 16);
    pixels.Data()[i * 3 + 1] = static_cast<uint8_t>(colors[i] >> 8);
    pixels.Data()[i * 3 + 2] = static_cast<uint8_t>(colors[i]);
  }
  C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, NEAREST);
  ASSERT_EQ(texture->MakeTextureFromRaw(3, 2, 24, pixels.Data(), 0, "odd.raw"), RESULT_OK);
  DrawTextured(texture, UNTEXTURED, 0, 0, 300, 200);
  for (int i = 0; i < 6; i++) {
    // Each texel covers 100 x 100 pixels and is probed at its centre: i = 4 gives x = 150, y = 50,
    // the middle of the upper row.
    const uint16_t x = static_cast<uint16_t>(50 + 100 * (i % 3));
    const uint16_t y = i < 3 ? 150 : 50;  // the first row is the bottom one
    EXPECT_TRUE(Shows(m_screen->GetPixel(x, y), colors[i])) << i;
  }
  Engine()->DeleteTexture(texture);
}

TEST_F(TextureGlesTest, EachDepthUploadsInItsOwnFormat) {
  // For 8 bits the format word decides: 0x52 and 0x12 differ in bit 0x40, which turns the same
  // byte from luminance into alpha. Without blending, an alpha texture leaves the quad's white
  // unchanged.
  const struct {
    uint8_t bits;
    uint32_t format;
    std::vector<uint8_t> pixel;
    uint32_t shown;
  } cases[] = {
      {8, 0x52, {0x80}, 0xFFFFFF},  // alpha: the vertex colour shows
      {8, 0x12, {0x80}, 0x808080},  // luminance
      {16, 0x52, {0x80, 0xFF}, 0x808080},
      {32, 0x52, {0x20, 0x40, 0x60, 0xFF}, 0x204060},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.bits} << " bits, format " << std::hex << c.format);
    C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, c.format);
    ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, c.bits, c.pixel.data(), 0, "one.raw"), RESULT_OK);
    EXPECT_EQ(texture->m_bBitsPerPixel, c.bits);
    EXPECT_STREQ(texture->m_szName, "one.raw");
    DrawTextured(texture, UNTEXTURED, 0, 0, 100, 100);
    EXPECT_TRUE(Shows(m_screen->GetPixel(50, 50), c.shown));
    Engine()->DeleteTexture(texture);
  }

  C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, 0x52);
  const uint8_t pixel[4] = {};
  // Unsupported depths must fail before a GL name or a depth is recorded on the object.
  for (const uint8_t bits : {0, 12}) {
    EXPECT_EQ(texture->MakeTextureFromRaw(1, 1, bits, pixel, 0, "bad.raw"), RESULT_FAILED);
    EXPECT_EQ(texture->m_dwTextureID, 0u);
    EXPECT_EQ(texture->m_bBitsPerPixel, 0);
  }
  Engine()->DeleteTexture(texture);
}

TEST_F(TextureGlesTest, CreationWordsSetWrappingAndFilters) {
  // Flag bit 0x2 turns clamping into repeating. Format bits 0x1 and 0x8 select nearest for the min
  // and mag filter separately, and the last row shows that the other bits used there leave both
  // linear.
  const struct {
    uint32_t flags, format;
    GLint wrap, min, mag;
  } cases[] = {
      {0x3, 0x52, GL_REPEAT, GL_LINEAR, GL_LINEAR},
      {0x1, 0x52, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR},
      {0x1, 0x1, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_LINEAR},
      {0x1, 0x8, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_NEAREST},
      {0x1, 0x4 | 0x20 | 0x400, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR},
  };
  const uint8_t pixel[3] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.format);
    C3DTextureGLES* const texture = Texture(c.flags, c.format);
    ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, 24, pixel, 0, nullptr), RESULT_OK);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), c.wrap);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), c.wrap);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), c.min);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), c.mag);
    Engine()->DeleteTexture(texture);
  }
}

TEST_F(TextureGlesTest, AnUploadReplacesTheOldTextureAndARefusedOneLeavesNone) {
  C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, 0x52);
  const uint8_t pixel[3] = {};
  ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, 24, pixel, 0, nullptr), RESULT_OK);
  const GLuint first = texture->m_dwTextureID;
  ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, 24, pixel, 0, nullptr), RESULT_OK);
  // GL hands out a name again only once it is deleted.
  EXPECT_TRUE(first == texture->m_dwTextureID || !glIsTexture(first));
  const GLuint second = texture->m_dwTextureID;

  const GLint largest = GetInt(GL_MAX_TEXTURE_SIZE);
  ASSERT_GT(largest, 0);
  // Clears any earlier error, so that the check below speaks for the refused upload alone.
  glGetError();
  // Twice the limit is too wide for GL; the cap keeps the number within the 16-bit width
  // parameter, as with 32768 x 2 = 65536, which becomes 65535.
  EXPECT_EQ(texture->MakeTextureFromRaw(
                static_cast<uint16_t>(largest * 2 > 0xFFFF ? 0xFFFF : largest * 2), 1, 24, nullptr,
                0, nullptr),
            RESULT_FAILED);
  // A refused upload still drops the previous texture, and it must leave no GL error behind for
  // later callers to find.
  EXPECT_EQ(texture->m_dwTextureID, 0u);
  EXPECT_FALSE(glIsTexture(second));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The object stays usable after a refusal: it takes a new image, and Unload then deletes the
  // name and resets it to 0.
  ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, 24, pixel, 0, nullptr), RESULT_OK);
  const GLuint third = texture->m_dwTextureID;
  EXPECT_EQ(texture->Unload(), RESULT_OK);
  EXPECT_EQ(texture->m_dwTextureID, 0u);
  EXPECT_FALSE(glIsTexture(third));
  Engine()->DeleteTexture(texture);
}

TEST_F(TextureGlesTest, BindingSetsBlendingAndTheEnvironment) {
  // Blending needs three switches at once: the shared alpha setting, RENDER_ALPHA in the drawing
  // word and TEXTURE_ALPHA in the format. The last three rows each take one away.
  const struct {
    uint8_t alphaEnable;
    uint32_t renderFlags, format;
    bool blends;
  } blending[] = {
      {1, RENDER_ALPHA, TEXTURE_ALPHA, true},
      {0, RENDER_ALPHA, TEXTURE_ALPHA, false},
      {1, 0, TEXTURE_ALPHA, false},
      {1, RENDER_ALPHA, 0, false},
  };
  for (const auto& b : blending) {
    Shared()->m_bAlphaEnable = b.alphaEnable;
    C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, b.format);
    texture->Render(b.renderFlags, 1);
    EXPECT_EQ(glIsEnabled(GL_BLEND), b.blends)
        << int{b.alphaEnable} << " " << b.renderFlags << " " << b.format;
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), b.blends);
    EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    Engine()->DeleteTexture(texture);
  }

  const struct {
    uint32_t format;
    GLint dst, mode, combine;
  } environments[] = {
      {0x52, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, GL_MODULATE},
      {0x52 | TEXTURE_ADDITIVE, GL_ONE, GL_MODULATE, GL_MODULATE},
      {0x52 | TEXTURE_REPLACE, GL_ONE_MINUS_SRC_ALPHA, GL_REPLACE, -1},
      {0x52 | TEXTURE_INTERPOLATE, GL_ONE_MINUS_SRC_ALPHA, GL_COMBINE, GL_INTERPOLATE},
      {0x52 | TEXTURE_REPLACE | TEXTURE_INTERPOLATE, GL_ONE_MINUS_SRC_ALPHA, GL_REPLACE, -1},
  };
  for (const auto& e : environments) {
    SCOPED_TRACE(testing::Message() << std::hex << e.format);
    // GL_ADD is a marker: a combine of -1 means Render must leave it untouched. It is written to
    // the active unit, so a -1 row has to follow one that already made unit 0 active.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
    C3DTextureGLES* const texture = Texture(TEXTURE_SHARED, e.format);
    texture->Render(GAME_WORD, 0);
    EXPECT_EQ(GetInt(GL_BLEND_DST), e.dst);
    EXPECT_EQ(TexEnv(GL_TEXTURE_ENV_MODE), e.mode);
    EXPECT_EQ(TexEnv(GL_COMBINE_RGB), e.combine == -1 ? GL_ADD : e.combine);
    Engine()->DeleteTexture(texture);
  }
}

TEST_F(TextureGlesTest, AScreenCaptureBetweenFramesKeepsTheFrameShown) {
  C3DTextureGLES* const capture = Texture(TEXTURE_SHARED, 0x52);
  const uint8_t pixel[3] = {};
  ASSERT_EQ(capture->MakeTextureFromRaw(1, 1, 24, pixel, 0, "blank.raw"), RESULT_OK);
  Shared()->m_dwClearColor = 0x00FF0000;
  ASSERT_TRUE(Frame());

  // Taken after Frame has returned, so the red frame must still be readable then.
  ASSERT_EQ(capture->ScreenShot(0), RESULT_OK);
  // Width and depth still describe the 1 x 1 blank image, although the texture now holds the
  // screen.
  EXPECT_EQ(capture->m_wWidth, 1);
  EXPECT_EQ(capture->m_bBitsPerPixel, 24);
  // The next frame clears to blue, so red at both probes can come from the capture alone.
  Shared()->m_dwClearColor = 0x000000FF;
  DrawTextured(capture, UNTEXTURED, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  EXPECT_TRUE(Shows(m_screen->GetPixel(50, 450), 0xFF0000));
  EXPECT_TRUE(Shows(m_screen->GetPixel(150, 100), 0xFF0000));
  Engine()->DeleteTexture(capture);
}

}  // namespace
