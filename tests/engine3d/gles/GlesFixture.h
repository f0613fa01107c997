#pragma once
// A world with the OpenGL ES renderer loaded on real Mesa, headless, drawing into a 320 x 480
// screen buffer; helpers to build screen quads and to compare RGB 5-6-5 pixels.

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine3d/gles/C3DEngineGLES.h"
#include "engine3d/ScreenBuffer.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/CWorld.h"
#include "tests/support/TempDir.h"

constexpr uint16_t SCREEN_WIDTH = 320;
constexpr uint16_t SCREEN_HEIGHT = 480;
constexpr uint32_t SCREEN_OBJECT = 0x1010;  // OBJECT_SCREEN | OBJECT_INDEX_16
constexpr uint32_t GAME_WORD = 0xC09;
constexpr uint32_t FONT_WORD = 0xC29;
constexpr uint32_t MESSAGE_BOX_WORD = 0x20C29;

// A world whose Render runs what the test gives it.
class CTestWorld : public CWorld {
 public:
  int32_t Render() override {
    if (m_render) m_render();
    return RESULT_OK;
  }
  std::function<void()> m_render;
};

// The host's properties of a buffer of the given size.
SCREEN_BUFFER_PROPERTIES ScreenProperties(int32_t width, int32_t height);

// One value of GL's current state.
GLint GetInt(GLenum name);
GLfloat GetFloat(GLenum name);

// Whether a 5-6-5 pixel shows the 8-bit colour rgb (0xRRGGBB) within one step of each channel.
::testing::AssertionResult Shows(uint16_t pixel, uint32_t rgb);

// A pixel buffer for texture uploads that ends right before a page no access may touch, so
// that reading one byte past it stops the program.
class CGuardedPixels {
 public:
  explicit CGuardedPixels(size_t size);
  ~CGuardedPixels();
  CGuardedPixels(const CGuardedPixels&) = delete;
  CGuardedPixels& operator=(const CGuardedPixels&) = delete;
  uint8_t* Data() const { return m_pData; }

 private:
  void* m_pMapping;
  size_t m_mappingSize;
  uint8_t* m_pData;
};

class GlesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers the renderer's entries in the world before it loads.
  virtual void Register();

  C3DEngineGLES* Engine() const;
  SHARED_INFOS* Shared() const { return m_world.GetSharedInfos(); }
  // Makes the renderer's context current outside a frame, for GL queries.
  void MakeCurrent() const;
  std::string TraceText() const;
  // A built screen quad from (x0, y0) to (x1, y1) in pixels, uv (0, 0) at the top left.
  C3DObject* MakeQuad(uint32_t renderFlags, float x0, float y0, float x1, float y1,
                      uint32_t color = 0xFFFFFFFF) const;
  // One frame drawing draw (or nothing); true when the world ran it.
  bool Frame(std::function<void()> draw = nullptr);
  // Where the camera shows a point of the world: x and y in pixels of the screen buffer.
  VECTOR3D ScreenPoint(const VECTOR3D& world) const;
  // The pixel of the last frame at that place; a place off the screen fails the test.
  uint16_t PixelOf(const VECTOR3D& world) const;

  TempDir m_dir;
  std::string m_trace;
  std::unique_ptr<CUtilsParametersStatic> m_settings;
  std::unique_ptr<CScreenBuffer> m_screen;
  CTestWorld m_world;
};
