#pragma once
// The game loaded on real Mesa, headless, from the package the build writes, with the
// embedded settings, a data folder of its own and a clock that advances 1/30 s per frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine3d/ScreenBuffer.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/OsMessage.h"
#include "game/CBrivantaWorld.h"
#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

constexpr uint16_t SCREEN_WIDTH = 320;
constexpr uint16_t SCREEN_HEIGHT = 480;

// A point of the landscape picture the player sees (480 x 320, x right, y down).
struct ViewPoint {
  float x, y;
};

class LoadedGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets up the world and the files without loading it.
  void Prepare(const std::string& package);
  // Loads the world; the result of its Load.
  int32_t LoadWorld();
  // Unloads once; later calls do nothing.
  int32_t UnloadWorld();

  // One timer tick: the clock advances 1/30 s and the world runs its frame.
  void Frame();
  void Frames(int count);
  // Frames until the state changes (at most limit); the frames it took.
  int FramesUntilStateLeaves(uint32_t state, int limit = 1000);
  // One touch event with one point, in screen (portrait) pixels.
  void Touch(uint16_t type, float x, float y, uint16_t id = 0);
  // Press, one frame, release, one frame.
  void Tap(float x, float y);
  // Taps the centre of a button or a card.
  void TapButton(uint8_t button);
  void TapCard(uint32_t card);
  // Taps the dialog's button (0 or 1 of a two-button box; 0 of a one-button box) and
  // runs frames until the box has closed.
  void AnswerDialog(uint8_t button);

  uint16_t Pixel(float x, float y) const;
  // The screen pixel under a point of the landscape view.
  uint16_t ViewPixel(ViewPoint p) const;
  std::string TraceText() const;
  std::string SavePath() const { return m_dir.File("savegame"); }
  std::string OptionsPath() const { return m_dir.File("options"); }

  TempDir m_dir;
  std::string m_package;
  std::unique_ptr<CUtilsParametersStatic> m_engineSettings;
  std::unique_ptr<CUtilsParametersStatic> m_appliSettings;
  std::unique_ptr<CScreenBuffer> m_screen;
  std::unique_ptr<CBrivantaWorld> m_world;
  bool m_bUnloaded = false;
};

// The package the build writes.
std::string BuiltPackage();

// Whether a 5-6-5 pixel shows the 8-bit colour rgb (0xRRGGBB) within tolerance per channel
// (in 8-bit steps).
bool Near(uint16_t pixel, uint32_t rgb, int tolerance = 24);
// 8-bit channels of a 5-6-5 pixel.
uint32_t Rgb(uint16_t pixel);
