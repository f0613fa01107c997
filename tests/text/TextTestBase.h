#pragma once
// The font and message-box tests on the back-end without graphics, whose objects hold their
// textures and keep every draw, and the probes that read what a font and a message box keep to
// themselves.

#include <gtest/gtest.h>

#include "tests/support/FakeEngineTest.h"
#include "text/CVelmorFont.h"
#include "text/CVelmorMessage.h"

// A 320 x 480 portrait screen with a loaded fake engine, a maths object and a trace log.
class TextTestBase : public FakeEngineTest {
 protected:
  static constexpr uint16_t SCREEN_WIDTH = 320;
  static constexpr uint16_t SCREEN_HEIGHT = 480;

  TextTestBase() : FakeEngineTest(SCREEN_WIDTH, SCREEN_HEIGHT) {
    m_engine.m_bHoldTextures = true;
    m_engine.m_bRecordDraws = true;
  }
};

// Reads what a font keeps to itself.
class FontProbe : public CVelmorFont {
 public:
  using CVelmorFont::CVelmorFont;
  const VECTOR4D& Glyph(uint8_t code) const { return m_tabGlyph[code]; }
  const VECTOR2D& MaxCell() const { return m_vMaxCell; }
  FakeObject* Mesh() const { return static_cast<FakeObject*>(m_pTextObject); }
  bool AllUndefined() const {
    for (const VECTOR4D& g : m_tabGlyph) {
      if (g.x != 0.0f || g.y != 0.0f || g.z != 0.0f || g.w != 0.0f) return false;
    }
    return true;
  }
};

// Reads what a message box keeps to itself; the meshes as the fake engine makes them.
class MessageProbe : public CVelmorMessage {
 public:
  using CVelmorMessage::CVelmorMessage;
  FakeObject* Frame() const { return static_cast<FakeObject*>(m_pDlgObject); }
  FakeObject* Button() const { return static_cast<FakeObject*>(m_pButtonObject); }
  FakeObject* Background() const { return static_cast<FakeObject*>(m_pBackgroundObject); }
  FakeObject* Blank() const { return static_cast<FakeObject*>(m_pBlankObject); }
  C3DTexture* BlankTexture() const { return m_pBlankTexture; }
  float Progress() const { return m_fProgress; }
  bool Animating() const { return m_bAnimate != 0; }
  float Width() const { return m_fWidth; }
  float Height() const { return m_fHeight; }
  float Border() const { return m_fBorder; }
  uint8_t Type() const { return m_bType; }
};
