/*
 * Sets up a complete world on an in-memory 16-bit screen for each test and unloads it afterwards.
 * SetUp creates the settings and the screen before the world that is given their pointers, and
 * registers the renderer before Load asks for it by device id. A test then calls Frame, which
 * hands its callable to the world, runs one step in which Render calls it, and takes it back.
 */
#pragma once
// The OpenGL ES renderer on real Mesa, headless, drawing into a 320 x 480 portrait screen
// buffer; each frame draws what the test hands it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine3d/C3DEngine.h"
#include "engine3d/ScreenBuffer.h"
#include "engine3d/gles/Api3DGLES.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/CWorld.h"
#include "foundation/EmbeddedSettings.h"
#include "tests/support/TempDir.h"

class GlesTextTest : public ::testing::Test {
 public:
  static constexpr uint16_t WIDTH = 320;
  static constexpr uint16_t HEIGHT = 480;

 protected:
  void SetUp() override {
    m_settings = std::make_unique<CUtilsParametersStatic>(GetEngineSettingsText(),
                                                          GetEngineSettingsLength());
    // Two bytes a pixel: rows of 640 bytes, 640 * 480 = 307200 in all.
    const SCREEN_BUFFER_PROPERTIES properties = {2 * WIDTH, WIDTH, HEIGHT,
                                                 SCREEN_PIXEL_FORMAT_565L, 2 * WIDTH * HEIGHT};
    m_screen.reset(CScreenBuffer::Create(properties));
    ASSERT_TRUE(m_screen);
    const std::string trace = m_dir.File("log.txt");
    ASSERT_EQ(
        m_world.SetParameters(m_settings.get(), nullptr, nullptr, nullptr, nullptr, trace.c_str()),
        RESULT_OK);
    ASSERT_EQ(eRegister_3D_GLES(&m_world), RESULT_OK);
    ASSERT_EQ(m_world.Load(m_screen.get(), WIDTH, HEIGHT, 16, false, ORIENTATION_PORTRAIT, false,
                           DEVICE_ID_OPENGLES, m_dir.Path().c_str()),
              RESULT_OK);
  }
  // Also runs after a failed assertion in SetUp.
  void TearDown() override { m_world.Unload(); }

  SHARED_INFOS* Shared() const { return m_world.GetSharedInfos(); }
  C3DEngine* Engine() const { return eGet3DEngine(Shared()); }

  // One frame that draws with draw; false when the renderer fails it.
  bool Frame(std::function<void()> draw) {
    m_world.m_draw = std::move(draw);
    const bool shown = m_world.RenderOneStep() >= 0;
    // The callable may refer to locals of the test, so it must not outlive the frame.
    m_world.m_draw = nullptr;
    return shown;
  }

  class CDrawWorld : public CWorld {
   public:
    int32_t Render() override {
      if (m_draw) m_draw();
      return RESULT_OK;
    }
    std::function<void()> m_draw;
  };

  TempDir m_dir;
  std::unique_ptr<CUtilsParametersStatic> m_settings;
  std::unique_ptr<CScreenBuffer> m_screen;
  // Declared last, so destroyed first, before the screen and settings it points to.
  CDrawWorld m_world;
};
