#pragma once
// Whole hands of video poker as taps and ticks, written once and played twice the same way: by
// the headless runner as a script, and here on a game loaded on the back-end without graphics.
// Every hand bets at random (BET one to five times, then DEAL, or BET MAX), holds cards at
// random, sometimes taps a flag, draws, taps the button of the game-over box (felt when there
// is none) and starts the next hand.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/FakeGame.h"
#include "tests/game/HandLedger.h"

// A tap (no ticks) at a point of the landscape picture the player sees (480 x 320), or ticks.
struct SOAK_STEP {
  uint32_t m_dwTicks;
  float m_fX, m_fY;
};

// Ticks that let the animations end at the game's speed.
struct SOAK_TIMING {
  uint32_t m_dwToHold;    // after the bet: the deal and the turn-over
  uint32_t m_dwToResult;  // after the draw: the discard, the deal and the turn-over
  uint32_t m_dwToClose;   // after the tap on the game-over box: its fade-out
};

// The embedded speed factor, and one twenty times faster.
constexpr SOAK_TIMING EMBEDDED_SPEED_TIMING = {62, 86, 20};
constexpr float FAST_SPEED_FACTOR = 0.012f;
constexpr SOAK_TIMING FAST_SPEED_TIMING = {4, 6, 3};

// The help screen dismissed, then hands; the same seed gives the same steps.
std::vector<SOAK_STEP> SoakSteps(uint32_t hands, uint32_t seed, const SOAK_TIMING& timing);

// The steps as a headless script, ending with quit.
std::string SoakScriptText(const std::vector<SOAK_STEP>& steps);

// Plays the steps on game as the headless runner would (a tap: press, frame, release, frame),
// the ledger observing after every touch and frame; false at its first failure.
bool PlaySoakSteps(const std::vector<SOAK_STEP>& steps, FakeGame* game, HandLedger* ledger);
