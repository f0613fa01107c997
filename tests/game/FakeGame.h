#pragma once
// The game loaded on the back-end without graphics of tests/support/FakeEngine.h: the embedded
// engine settings, application settings of the caller's choice, a package with an empty entry
// for every picture those settings name, and a clock that advances 1/30 s per frame.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CUtilsParametersStatic.h"
#include "foundation/OsMessage.h"
#include "game/CBrivantaWorld.h"
#include "tests/support/TempDir.h"

// The embedded application settings with the game's speed factor replaced.
std::string AppliSettingsWithSpeed(float speedFactor);

class FakeGame {
 public:
  // dataFolder: where "options" and "savegame" are kept; "" keeps the game away from files.
  FakeGame(const std::string& appliSettings, const std::string& dataFolder);
  virtual ~FakeGame();

  FakeGame(const FakeGame&) = delete;
  FakeGame& operator=(const FakeGame&) = delete;

  // Starts the clock and loads the world; the result of its Load.
  int32_t Load();
  // Unloads once (the game saves its files); later calls do nothing.
  void Unload();

  // One timer tick: the clock advances and the world runs its frame.
  void Frame();
  void Frames(uint32_t count);
  // One touch event with one point, in screen (portrait) pixels.
  void Touch(uint16_t type, float x, float y, uint16_t id = 0);

  CBrivantaWorld& World() { return m_world; }

 protected:
  // The engine clock the frames run on: installed by Load, advanced before every frame.
  virtual void StartClock();
  virtual void AdvanceClock();

 private:
  TempDir m_dir;
  std::string m_package;
  std::string m_appliText;
  std::unique_ptr<CUtilsParametersStatic> m_engineSettings;
  std::unique_ptr<CUtilsParametersStatic> m_appliSettings;
  CBrivantaWorld m_world;
  bool m_bLoaded = false;
};
