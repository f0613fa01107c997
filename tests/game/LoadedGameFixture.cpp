/*
 * Runs the whole game on a memory screen with a clock that moves only when a frame is rendered.
 * SetUp prepares the settings, screen and world but does not load the world, so a test calls
 * LoadWorld before it sends touches or frames. Taps and dialog answers are built from Touch and
 * Frame, and their effect can be read from the world, the pixels or the trace file.
 */
#include "tests/game/LoadedGameFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine3d/gles/Api3DGLES.h"
#include "foundation/Clock.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/GameLayout.h"
#include "tests/game/TouchMessage.h"
#include "text/CVelmorMessage.h"

namespace {

// Microseconds of the test clock; frames advance it by 1/30 s, kept exact in thirtieths.
uint64_t g_frames = 0;

// Computed from the frame count rather than by adding a rounded step, so no error builds up: frame
// 1 is 1000.033333 s and frame 3 exactly 1000.1 s.
CLOCK_TIME TestClock() {
  const uint64_t micros = 1000000000ull + g_frames * 1000000ull / 30ull;
  return CLOCK_TIME{static_cast<uint32_t>(micros / 1000000ull),
                    static_cast<uint32_t>(micros % 1000000ull)};
}

}  // namespace

std::string BuiltPackage() { return BRIVANTA_PACKAGE_PATH; }

// Widens each 565 channel to 0 to 255, multiplying before dividing so that a full channel reaches
// 255: 0xF800 gives 0xFF0000.
uint32_t Rgb(uint16_t pixel) {
  const uint32_t r = (pixel >> 11) * 255 / 31;
  const uint32_t g = ((pixel >> 5) & 0x3F) * 255 / 63;
  const uint32_t b = (pixel & 0x1F) * 255 / 31;
  return r << 16 | g << 8 | b;
}

// The tolerance applies to each channel on its own. The channels are signed here because an
// unsigned difference would wrap below zero.
bool Near(uint16_t pixel, uint32_t rgb, int tolerance) {
  const uint32_t got = Rgb(pixel);
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF);
    const int b = static_cast<int>((rgb >> shift) & 0xFF);
    if (a - b > tolerance || b - a > tolerance) return false;
  }
  return true;
}

void LoadedGameTest::SetUp() {
  // The count is shared by the tests of the process, so each one starts it again before the world
  // can read the clock.
  g_frames = 0;
  eSetClock(TestClock);
  Prepare(BuiltPackage());
}

// The world is unloaded and destroyed while the settings and screen it was given still exist. The
// clock goes back last, so any time read on the way is still test time.
void LoadedGameTest::TearDown() {
  UnloadWorld();
  m_world.reset();
  eSetClock(nullptr);
}

void LoadedGameTest::Prepare(const std::string& package) {
  m_package = package;
  m_engineSettings =
      std::make_unique<CUtilsParametersStatic>(GetEngineSettingsText(), GetEngineSettingsLength());
  m_appliSettings =
      std::make_unique<CUtilsParametersStatic>(GetAppliSettingsText(), GetAppliSettingsLength());
  // Row and buffer sizes are in bytes, two for each 565 pixel.
  const SCREEN_BUFFER_PROPERTIES properties = {2 * SCREEN_WIDTH, SCREEN_WIDTH, SCREEN_HEIGHT,
                                               SCREEN_PIXEL_FORMAT_565L,
                                               2 * SCREEN_WIDTH * SCREEN_HEIGHT};
  m_screen.reset(CScreenBuffer::Create(properties));
  ASSERT_TRUE(m_screen);
  m_world = std::make_unique<CBrivantaWorld>();
  const std::string trace = m_dir.File("log.txt");
  // The world receives plain pointers to the settings, which the fixture keeps owning and must
  // hold for as long as the world lives.
  ASSERT_EQ(m_world->SetParameters(m_engineSettings.get(), m_appliSettings.get(), nullptr,
                                   m_package.c_str(), eGetResPacker, trace.c_str()),
            RESULT_OK);
  ASSERT_EQ(m_world->SetDataFolder(m_dir.Path().c_str()), RESULT_OK);
  ASSERT_EQ(eRegister_3D_GLES(m_world.get()), RESULT_OK);
  m_bUnloaded = false;
}

int32_t LoadedGameTest::LoadWorld() {
  return m_world->Load(m_screen.get(), SCREEN_WIDTH, SCREEN_HEIGHT, 16, false,
                       ORIENTATION_PORTRAIT, false, DEVICE_ID_OPENGLES, m_dir.Path().c_str());
}

int32_t LoadedGameTest::UnloadWorld() {
  // A test may unload by itself to check the result; the call from TearDown then does nothing and
  // reports RESULT_OK.
  if (m_bUnloaded || !m_world) return RESULT_OK;
  m_bUnloaded = true;
  return m_world->Unload();
}

void LoadedGameTest::Frame() {
  ++g_frames;
  m_world->RenderOneStep();
}

void LoadedGameTest::Frames(int count) {
  for (int i = 0; i < count; i++) Frame();
}

// A result equal to limit can mean that the state never changed, so callers should pass a limit
// well above the expected count.
int LoadedGameTest::FramesUntilStateLeaves(uint32_t state, int limit) {
  int frames = 0;
  while (m_world->m_dwGameState == state && frames < limit) {
    Frame();
    ++frames;
  }
  return frames;
}

void LoadedGameTest::Touch(uint16_t type, float x, float y, uint16_t id) {
  OS_MESSAGE message = OnePointMessage(type, x, y, id);
  m_world->IncomingOSMessage(&message);
}

// The frame between press and release lets the game run a step with the finger down.
void LoadedGameTest::Tap(float x, float y) {
  Touch(OS_MESSAGE_MOUSE_DOWN, x, y);
  Frame();
  Touch(OS_MESSAGE_MOUSE_UP, x, y);
  Frame();
}

void LoadedGameTest::TapButton(uint8_t button) {
  Tap(BUTTON_CENTRE[button].x, BUTTON_CENTRE[button].y);
}

void LoadedGameTest::TapCard(uint32_t card) { Tap(CARD_CENTRE[card].x, CARD_CENTRE[card].y); }

// Finds the button by trial instead of by stored positions: it presses every 2 pixels from the
// centre to the right edge and asks the box which button is down. The box must already be showing
// or about to show.
void LoadedGameTest::AnswerDialog(uint8_t button) {
  // Let the box open fully, then find the button by touching along the dialog's axis.
  Frames(20);
  ASSERT_TRUE(m_world->m_bDialogShown);
  const uint32_t dialog = m_world->m_dwDialog;
  bool pressed = false;
  // The buttons lie on the screen's centre row, to the right of the texts.
  for (float x = SCREEN_WIDTH / 2.0f; x < SCREEN_WIDTH && !pressed; x += 2.0f) {
    Touch(OS_MESSAGE_MOUSE_DOWN, x, SCREEN_HEIGHT / 2.0f);
    Frame();
    // Read after a frame and before the finger lifts, while the press is still in effect.
    const uint8_t state = m_world->m_pMessage->GetState();
    if (state == button) {
      Touch(OS_MESSAGE_MOUSE_UP, x, SCREEN_HEIGHT / 2.0f);
      pressed = true;
    } else {
      // Slid away from a wrong button: lifting it outside any button leaves the box open.
      Touch(OS_MESSAGE_MOUSE_MOVE, 2.0f, 2.0f);
      Frame();
      Touch(OS_MESSAGE_MOUSE_UP, 2.0f, 2.0f);
    }
    Frame();
  }
  ASSERT_TRUE(pressed) << "no button " << int{button} << " in dialog " << dialog;
  // One box may give way to another, so a changed dialog number ends the wait as well as a closed
  // box. After 40 frames, 1.33 s of test time, it returns either way.
  for (int i = 0; i < 40 && m_world->m_bDialogShown && m_world->m_dwDialog == dialog; i++) Frame();
}

uint16_t LoadedGameTest::Pixel(float x, float y) const {
  return m_screen->GetPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

// Turns a point of the view into one of the portrait screen: view y becomes the column, and view x
// counts rows up from the bottom. The point (10, 20) reads column 20, row SCREEN_HEIGHT - 10.
uint16_t LoadedGameTest::ViewPixel(ViewPoint p) const {
  return Pixel(p.y, SCREEN_HEIGHT - p.x);
}

// Reads the log whose path Prepare gave to the world; if the file cannot be opened, the text is
// empty.
std::string LoadedGameTest::TraceText() const {
  std::ifstream in(m_dir.File("log.txt"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
