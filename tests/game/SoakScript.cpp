/*
 * Turns a seed into a list of taps and waits, which is then either printed as script text or
 * played directly on a game. Steps hold landscape points, while the layout constants and the
 * game's touches use portrait ones, so writing a step rotates the point and playing it rotates it
 * back. A step with zero ticks is a tap.
 */
#include "tests/game/SoakScript.h"

#include <cstdio>
#include <random>

#include "game/GameLayout.h"

namespace {

// Height of the portrait screen: the width of the landscape picture.
constexpr float SCREEN_HEIGHT = 480.0f;
// In screen pixels: the middle of the help screen, and of the game-over box's button in every
// language.
constexpr GAME_POINT HELP_SCREEN = {160.0f, 240.0f};
constexpr GAME_POINT GAME_OVER_BUTTON = {190.0f, 240.0f};
constexpr uint32_t HELP_TICKS = 20;
// Chances out of ten.
constexpr uint32_t BET_MAX_CHANCE = 3;
constexpr uint32_t HOLD_CHANCE = 4;
constexpr uint32_t FLAG_CHANCE = 2;

class StepWriter {
 public:
  StepWriter(uint32_t seed, const SOAK_TIMING& timing) : m_random(seed), m_timing(timing) {}

  // Must come before the first hand, as the opening tap is meant for the help screen.
  void Start() {
    Ticks(2);
    Tap(HELP_SCREEN);
    Ticks(HELP_TICKS);
  }

  void Hand() {
    Bet();
    Ticks(m_timing.m_dwToHold);
    for (const GAME_POINT& card : CARD_CENTRE) {
      if (Chance(HOLD_CHANCE)) Tap(card);
    }
    // Chance and Below each draw from the one generator, so an added, removed or moved draw
    // changes every later step of that seed.
    if (Chance(FLAG_CHANCE)) Tap(FLAG_CENTRE[Below(LANGUAGE_COUNT)]);
    Tap(BUTTON_CENTRE[BUTTON_DEAL]);
    Ticks(m_timing.m_dwToResult);
    Tap(GAME_OVER_BUTTON);
    Ticks(m_timing.m_dwToClose);
    Tap(BUTTON_CENTRE[BUTTON_NEWHAND]);
  }

  std::vector<SOAK_STEP> m_steps;

 private:
  void Bet() {
    if (Chance(BET_MAX_CHANCE)) {
      Tap(BUTTON_CENTRE[BUTTON_BETMAX]);
      return;
    }
    // One to MAX_BET taps, as Below(n) gives 0 to n - 1.
    const uint32_t taps = 1 + Below(MAX_BET);
    for (uint32_t i = 0; i < taps; i++) Tap(BUTTON_CENTRE[BUTTON_BET]);
    // The fifth credit deals by itself.
    if (taps < MAX_BET) Tap(BUTTON_CENTRE[BUTTON_DEAL]);
  }

  // The portrait point (190, 240) becomes the landscape point (240, 190). The leading 0 marks the
  // step as a tap, so Ticks must not be given a count of 0.
  void Tap(const GAME_POINT& screen) { m_steps.push_back({0, SCREEN_HEIGHT - screen.y, screen.x}); }
  void Ticks(uint32_t count) { m_steps.push_back({count, 0.0f, 0.0f}); }
  // A plain remainder rather than a standard distribution: the output of mt19937 is fixed by the
  // standard, that of the distributions is not.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(m_random() % n); }
  bool Chance(uint32_t inTen) { return Below(10) < inTen; }

  std::mt19937 m_random;
  SOAK_TIMING m_timing;
};

// One event or frame of the game, then the ledger's look at it.
template <typename Event>
bool Observed(FakeGame* game, HandLedger* ledger, Event event) {
  event();
  return ledger->Observe(game->World());
}

}  // namespace

std::vector<SOAK_STEP> SoakSteps(uint32_t hands, uint32_t seed, const SOAK_TIMING& timing) {
  StepWriter writer(seed, timing);
  writer.Start();
  for (uint32_t i = 0; i < hands; i++) writer.Hand();
  return writer.m_steps;
}

std::string SoakScriptText(const std::vector<SOAK_STEP>& steps) {
  std::string text;
  char line[64];
  for (const SOAK_STEP& step : steps) {
    if (step.m_dwTicks != 0) {
      snprintf(line, sizeof(line), "tick %u\n", step.m_dwTicks);
    } else {
      snprintf(line, sizeof(line), "tap %g %g\n", step.m_fX, step.m_fY);
    }
    text += line;
  }
  return text + "quit\n";
}

bool PlaySoakSteps(const std::vector<SOAK_STEP>& steps, FakeGame* game, HandLedger* ledger) {
  const auto frame = [game] { game->Frame(); };
  // The ledger sees the starting state before any step changes it.
  if (!ledger->Observe(game->World())) return false;
  for (const SOAK_STEP& step : steps) {
    for (uint32_t i = 0; i < step.m_dwTicks; i++) {
      if (!Observed(game, ledger, frame)) return false;
    }
    if (step.m_dwTicks != 0) continue;
    // The landscape point on the portrait screen.
    const float x = step.m_fY;
    // Undoes the rotation of StepWriter::Tap: (240, 190) is (190, 240) again.
    const float y = SCREEN_HEIGHT - step.m_fX;
    for (uint16_t type : {OS_MESSAGE_MOUSE_DOWN, OS_MESSAGE_MOUSE_UP}) {
      // The touch and its frame are observed separately, and a failure after the touch skips the
      // frame.
      if (!Observed(game, ledger, [&] { game->Touch(type, x, y); }) ||
          !Observed(game, ledger, frame)) {
        return false;
      }
    }
  }
  return true;
}
