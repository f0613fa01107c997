// A message box drawn by the OpenGL ES renderer on real Mesa, headless, over a captured scene.

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine3d/gles/GlesFixture.h"
#include "tests/text/TextTestBase.h"
#include "text/EmbeddedFont.h"

namespace {

// Draws a two-button dialog with the OpenGL ES renderer over four coloured quadrants and judges
// the result by counting screen pixels. The scene is rendered and copied first, then the box is
// loaded, prepared, faded in and drawn in a second frame. Pixels outside the dialog must match the
// copy, while those inside must show enough frame, button and text colour. Frame, buttons and text
// each have their own flat colour, so a pixel's colour tells which of them drew it.
constexpr uint32_t FRAME_COLOR = 0x2040C0;
constexpr uint32_t BUTTON_COLOR = 0x20A040;
constexpr uint32_t TEXT_COLOR = 0xFFFF00;
// The scene's quadrants: top left, top right, bottom left, bottom right.
constexpr uint32_t QUADRANTS[4] = {0xC03030, 0x30C0C0, 0x8030C0, 0xC0C0C0};

// Two 5-6-5 pixels, compared with one step of slack in each channel.
bool Near565(uint16_t pixel, uint16_t expected) {
  // The operands are promoted to int, so a difference may be negative; squaring it below accepts
  // -1, 0 and 1 alike.
  const int dr = (pixel >> 11) - (expected >> 11);
  const int dg = ((pixel >> 5) & 0x3F) - ((expected >> 5) & 0x3F);
  const int db = (pixel & 0x1F) - (expected & 0x1F);
  return dr * dr <= 1 && dg * dg <= 1 && db * db <= 1;
}

class MessageBoxGlesTest : public GlesTest {
 protected:
  // A 2 x 2 picture of one colour; alpha 0 makes it invisible.
  C3DTexture* SolidTexture(uint32_t rgb, uint8_t alpha) const {
    C3DTexture* const texture = Engine()->CreateTexture(TEXTURE_SHARED, 0x52);
    uint8_t pixels[16];
    for (uint32_t i = 0; i < 4; i++) {
      pixels[4 * i] = static_cast<uint8_t>(rgb >> 16);
      pixels[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
      pixels[4 * i + 2] = static_cast<uint8_t>(rgb);
      pixels[4 * i + 3] = alpha;
    }
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_EQ(texture->MakeTextureFromRaw(2, 2, 32, pixels, 0, nullptr), RESULT_OK);
    return texture;
  }

  // One untextured screen quad per quadrant.
  void MakeScene() {
    const float halfW = SCREEN_WIDTH / 2.0f, halfH = SCREEN_HEIGHT / 2.0f;
    for (uint32_t q = 0; q < 4; q++) {
      // Bit 0 of q picks the column and bit 1 the row, so q = 2 starts at (0, halfH), the bottom
      // left.
      const float x0 = (q & 1) * halfW, y0 = (q >> 1) * halfH;
      C3DObject* const quad = MakeQuad(RENDER_STATE_BLOCK | RENDER_NO_TEXTURE, x0, y0, x0 + halfW,
                                       y0 + halfH, 0xFF000000 | QUADRANTS[q]);
      ASSERT_NE(quad, nullptr);
      m_scene.push_back(quad);
    }
  }

  std::vector<C3DObject*> m_scene;
};

TEST_F(MessageBoxGlesTest, OpenBoxShowsItsTextsOverTheCapturedScene) {
  ASSERT_EQ(Shared()->m_tabDevice[0].m_dwID & DEVICE_ID_OPENGLES, DEVICE_ID_OPENGLES);
  // Uploads while the renderer's context is still current from its Load.
  CVelmorFont font(Shared());
  ASSERT_EQ(font.Load(), RESULT_OK);
  ASSERT_EQ(font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size, 32),
            RESULT_OK);
  MESSAGE_BOX_TEXTURES textures;
  for (uint32_t i = DLG_UPPER_LEFT; i <= DLG_LOWER_RIGHT; i++) {
    textures[i] = SolidTexture(FRAME_COLOR, 0xFF);
  }
  for (uint32_t i = BUTTON_LEFT; i <= BUTTON_RIGHT; i++)
    textures[i] = SolidTexture(BUTTON_COLOR, 0xFF);
  // Invisible, so that the captured scene is not tinted by the dialog's background.
  textures[DLG_BACKGROUND] = SolidTexture(0, 0);
  // Opaque black until the fade-in captures the scene into it; without that capture the backdrop
  // comparison below would fail.
  textures[DLG_BLANK] = SolidTexture(0, 0xFF);
  MakeScene();

  ASSERT_TRUE(Frame([this] {
    for (C3DObject* quad : m_scene) quad->Render(SUBOBJ_ALL);
  }));
  // A copy is needed, because the box is later drawn to the same screen.
  const std::vector<uint16_t> scene(m_screen->GetPixels(),
                                    m_screen->GetPixels() + SCREEN_WIDTH * SCREEN_HEIGHT);
  ASSERT_TRUE(Shows(scene[10 * SCREEN_WIDTH + 10], QUADRANTS[0]));
  ASSERT_TRUE(Shows(scene[470 * SCREEN_WIDTH + 310], QUADRANTS[3]));

  MessageProbe box(Shared());
  ASSERT_EQ(box.Load(textures), RESULT_OK);
  const char* const labels[2] = {"YES", "NO"};
  ASSERT_EQ(
      box.PrepareDialogMessage("TITLE", "Some text", MESSAGE_TYPE_TWO_BUTTONS, &font,
                               TEXT_FLAG_ROTATE_90, 0xFF000000 | TEXT_COLOR, 12.0f, 12.0f, labels),
      RESULT_OK);
  // Has to come after the scene's frame, since this call takes the picture of the screen that
  // becomes the backdrop.
  box.PrepareFadeIn();
  // Progress grows by 100 times this factor, so a single FrameMove completes the fade and the
  // bounce.
  Shared()->m_dTimeFactor = 1.0;
  box.FrameMove();
  ASSERT_TRUE(Frame([&box] { box.Render(); }));

  // The frame in screen pixels: the dialog turned a quarter turn about the screen centre.
  const int32_t x0 = static_cast<int32_t>(SCREEN_WIDTH / 2 - box.Height() / 2) - 2;
  // Height spans the screen's x axis because the dialog is turned. The two extra pixels keep
  // rounding at the edges out of the backdrop comparison.
  const int32_t x1 = static_cast<int32_t>(SCREEN_WIDTH / 2 + box.Height() / 2) + 2;
  const int32_t y0 = static_cast<int32_t>(SCREEN_HEIGHT / 2 - box.Width() / 2) - 2;
  const int32_t y1 = static_cast<int32_t>(SCREEN_HEIGHT / 2 + box.Width() / 2) + 2;
  // Positive corners leave some backdrop to compare, and keep the unsigned coordinates given to
  // GetPixel from wrapping.
  ASSERT_GT(x0, 0);
  ASSERT_GT(y0, 0);
  uint32_t backdropWrong = 0, frame = 0, button = 0, text = 0, textOutside = 0;
  for (int32_t y = 0; y < SCREEN_HEIGHT; y++) {
    for (int32_t x = 0; x < SCREEN_WIDTH; x++) {
      const uint16_t pixel = m_screen->GetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      const bool inside = x > x0 && x < x1 && y > y0 && y < y1;
      if (!inside) {
        backdropWrong += !Near565(pixel, scene[y * SCREEN_WIDTH + x]);
        textOutside += Shows(pixel, TEXT_COLOR) ? 1u : 0u;
        continue;
      }
      frame += Shows(pixel, FRAME_COLOR) ? 1u : 0u;
      button += Shows(pixel, BUTTON_COLOR) ? 1u : 0u;
      text += Shows(pixel, TEXT_COLOR) ? 1u : 0u;
    }
  }
  EXPECT_EQ(backdropWrong, 0u);
  EXPECT_EQ(textOutside, 0u);
  EXPECT_GT(frame, 1000u);
  EXPECT_GT(button, 500u);
  EXPECT_GT(text, 50u);
  // The title is nearer the left of the screen than the buttons: the dialog's top.
  uint32_t leftText = 0;
  for (int32_t y = y0; y < y1; y++) {
    // Stops 10 pixels short of the centre, so only text in the dialog's upper half counts.
    for (int32_t x = x0 + 1; x < SCREEN_WIDTH / 2 - 10; x++) {
      const uint16_t pixel = m_screen->GetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      leftText += Shows(pixel, TEXT_COLOR) ? 1u : 0u;
    }
  }
  EXPECT_GT(leftText, 20u);

  box.Unload();
  font.Unload();
  // Stops before DLG_BLANK, whose texture the box has already given back in Unload.
  for (uint32_t i = 0; i < DLG_BLANK; i++) Engine()->DeleteTexture(textures[i]);
  for (C3DObject* quad : m_scene) Engine()->Delete3DObject(quad);
}

}  // namespace
