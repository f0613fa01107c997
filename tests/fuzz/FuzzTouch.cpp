// libFuzzer target: touch events through the game's IncomingOSMessage, on the game loaded once
// on the back-end without graphics (twenty times the embedded speed, no files). The input is a
// sequence of records: a header byte whose low three bits choose a press (0), a slide (1), a
// release (2), a message of another type (3, the type in the high bits) or frames (4 to 7, one
// to thirty-two of them from the high bits). A message record goes on with its point count
// byte (sign-extended into the 16-bit count) and as many points as that count gives, at most
// ten, five bytes each: x and y (0xFFFF not a number, 0xFFFE infinite, else hundredths of a
// pixel from -50) and the finger (bit 7 lifts it above 255). Every input starts a new game;
// the ledger looks after every message and every frame.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/Random.h"
#include "tests/game/FakeGame.h"
#include "tests/game/HandLedger.h"
#include "tests/game/SoakScript.h"

namespace {

constexpr uint32_t RECORD_KINDS = 8;
constexpr uint32_t MESSAGE_KINDS = 4;
constexpr uint32_t FRAMES_PER_RECORD = 32;
constexpr uint32_t MAX_FRAMES = 64;
constexpr size_t POINT_BYTES = 5;
constexpr uint16_t NOT_A_NUMBER = 0xFFFF;
constexpr uint16_t INFINITE = 0xFFFE;
constexpr float ORIGIN = -50.0f;
constexpr float STEP = 0.01f;
constexpr uint16_t FINGER_ABOVE = 256;
constexpr uint32_t SEED = 20260314;

FakeGame& Game() {
  static FakeGame* const game = [] {
    FakeGame* const loaded = new FakeGame(AppliSettingsWithSpeed(FAST_SPEED_FACTOR), "");
    if (loaded->Load() < 0) __builtin_trap();
    return loaded;
  }();
  return *game;
}

// A new game with nothing left of the last input: no dialog, no finger down, the same cards
// and the same random numbers.
void NewGame(CBrivantaWorld* world, bool help) {
  OS_MESSAGE lift = {};
  lift.m_wType = OS_MESSAGE_MOUSE_UP;
  lift.m_wPointCount = OS_MESSAGE_MAX_POINTS;
  for (uint32_t id = 0; id < TOUCH_POINT_IDS; id += OS_MESSAGE_MAX_POINTS) {
    for (uint32_t i = 0; i < OS_MESSAGE_MAX_POINTS; i++) {
      lift.m_wPointID[i] = static_cast<uint16_t>(id + i);
    }
    world->IncomingOSMessage(&lift);
  }
  SHARED_INFOS* const shared = world->GetSharedInfos();
  shared->m_bTouchDown = 0;
  memset(shared->m_bTouchReleased, 0, sizeof(shared->m_bTouchReleased));
  INIT_RANDOM_INTERNAL(shared, SEED);
  world->m_bDialogShown = 0;
  world->m_dwDialog = DIALOG_NONE;
  world->m_bHelpShown = help ? 1 : 0;
  world->m_fHelpSlide = help ? 1.0f : 0.0f;
  world->m_bLanguage = LANGUAGE_EN;
  for (CARD_ITEM& card : world->m_tabCard) {
    card.m_bValue = card.m_bSuit = card.m_bHold = 0;
    card.m_fTilt = 0.0f;
  }
  for (CHIPS_ITEM& chip : world->m_tabChips) chip.m_fAngle = 0.0f;
  for (BUTTON_ITEM& button : world->m_tabButton) button.m_fAngle = 0.0f;
  world->InitGameState(true);
}

float Coordinate(uint16_t raw) {
  if (raw == NOT_A_NUMBER) return std::numeric_limits<float>::quiet_NaN();
  if (raw == INFINITE) return std::numeric_limits<float>::infinity();
  return ORIGIN + STEP * static_cast<float>(raw);
}

// Reads one message record's count and points at data[*at].
OS_MESSAGE ReadMessage(uint16_t type, const uint8_t* data, size_t size, size_t* at) {
  OS_MESSAGE message = {};
  message.m_wType = type;
  if (*at >= size) return message;
  const uint8_t count = data[(*at)++];
  message.m_wPointCount = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(count)));
  for (uint32_t i = 0; i < (count & 0x0F) && i < OS_MESSAGE_MAX_POINTS; i++) {
    if (*at + POINT_BYTES > size) break;
    const uint8_t* const point = data + *at;
    *at += POINT_BYTES;
    message.m_fPointX[i] = Coordinate(static_cast<uint16_t>(point[0] | point[1] << 8));
    message.m_fPointY[i] = Coordinate(static_cast<uint16_t>(point[2] | point[3] << 8));
    message.m_wPointID[i] =
        static_cast<uint16_t>((point[4] & 0x7F) + (point[4] & 0x80 ? FINGER_ABOVE : 0));
  }
  message.m_fX = message.m_fPointX[0];
  message.m_fY = message.m_fPointY[0];
  return message;
}

void Observe(HandLedger* ledger, const CBrivantaWorld& world) {
  if (ledger->Observe(world)) return;
  fprintf(stderr, "touch: %s\n", ledger->Failure().c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FakeGame& game = Game();
  CBrivantaWorld& world = game.World();
  NewGame(&world, (data[0] & 1) != 0);
  HandLedger ledger;
  Observe(&ledger, world);
  uint32_t frames = 0;
  for (size_t at = 1; at < size && frames < MAX_FRAMES;) {
    const uint8_t header = data[at++];
    const uint32_t kind = header % RECORD_KINDS;
    if (kind >= MESSAGE_KINDS) {
      const uint32_t count = 1 + (header / RECORD_KINDS) % FRAMES_PER_RECORD;
      for (uint32_t i = 0; i < count; i++, frames++) {
        game.Frame();
        Observe(&ledger, world);
      }
      continue;
    }
    const uint16_t type = kind < 3 ? static_cast<uint16_t>(kind) : header / RECORD_KINDS;
    OS_MESSAGE message = ReadMessage(type, data, size, &at);
    world.IncomingOSMessage(&message);
    Observe(&ledger, world);
  }
  return 0;
}
