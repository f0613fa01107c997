#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "tests/host/platform/TestApplication.h"
#include "tests/support/ScopedEnv.h"

// The system's D-Bus library, which SDL starts with some of its video drivers, keeps one-time
// allocations to the end (read by LeakSanitizer only).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using LOG = std::vector<std::string>;

// Moves 40 ms at every reading, more than a tick: every turn of the loop finds the timer due.
uint64_t g_qwFakeMicroseconds = 0;

CLOCK_TIME FakeClock() {
  g_qwFakeMicroseconds += 40000;
  return CLOCK_TIME{static_cast<uint32_t>(g_qwFakeMicroseconds / 1000000),
                    static_cast<uint32_t>(g_qwFakeMicroseconds % 1000000)};
}

SDL_Event MouseButton(uint32_t type, int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int32_t x, int32_t y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event WindowEvent(uint8_t what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// The one window SDL has open.
SDL_Window* FindWindow() {
  for (uint32_t id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// The window's pixel at (x, y) as 8-bit red, green and blue.
std::vector<uint8_t> WindowPixel(int32_t x, int32_t y) {
  SDL_Surface* const surface = SDL_GetWindowSurface(FindWindow());
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return {};
  const uint8_t* const row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  uint8_t red = 0, green = 0, blue = 0;
  SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], surface->format, &red, &green, &blue);
  return {red, green, blue};
}

// The 5-6-5 channels of pixel, as the high bits of 8-bit channels.
std::vector<uint8_t> HighBits(uint16_t pixel) {
  return {static_cast<uint8_t>((pixel >> 11) << 3), static_cast<uint8_t>(((pixel >> 5) & 63) << 2),
          static_cast<uint8_t>((pixel & 31) << 3)};
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    g_qwFakeMicroseconds = 5000000;
    eSetClock(FakeClock);
    m_app.SetExitStatus(4);
    // The events planned for the launch (0) and each tick; the window is closed after them.
    m_app.m_onCallback = [this](const std::string& name) {
      if (name == "launch" || name == "timer") PushStep(m_iStep++);
    };
  }
  void TearDown() override { eSetClock(nullptr); }

  void PushStep(size_t step) {
    if (step < m_plan.size()) m_plan[step]();
    if (step >= m_plan.size()) Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event nudge{};
    nudge.type = SDL_USEREVENT;  // wakes the loop at once
    SDL_PushEvent(&nudge);
  }
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  int Run() { return RunApplicationMain(m_app, {"brivanta"}, &m_err); }

  const ScopedEnv m_driver{"SDL_VIDEODRIVER", "offscreen"};
  CTestApplication m_app;
  std::vector<std::function<void()>> m_plan;
  size_t m_iStep = 0;
  std::string m_err;
};

TEST_F(WindowRun, LeftButtonIsFingerZeroAtTheScreenPointUnderIt) {
  m_plan = {[] {
    Push(MouseMotion(10, 10));  // no button held
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 201, 101));  // landscape (100, 50)
    Push(MouseMotion(401, 301));                       // landscape (200, 150)
    Push(MouseButton(SDL_MOUSEBUTTONUP, 401, 301));
    Push(MouseMotion(10, 10));
  }};
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "down 50.5 379.5 #0", "move 150.5 279.5 #0", "timer",
                              "draw", "up 150.5 279.5 #0", "terminate"}));
}

TEST_F(WindowRun, PressesOnTheBarsAreIgnored) {
  m_plan = {[] {
              SDL_SetWindowSize(FindWindow(), 960, 800);  // bars 80 pixels high
              Push(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 40));
              Push(MouseButton(SDL_MOUSEBUTTONUP, 480, 40));
              Push(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 100));  // landscape (240, 10)
              Push(MouseButton(SDL_MOUSEBUTTONUP, 480, 790));    // below: landscape (240, 319)
            },
            [] {}};
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "down 10.5 239.5 #0", "timer", "draw", "up 319.5 239.5 #0",
                              "timer", "draw", "terminate"}));
}

TEST_F(WindowRun, DrawingPassShowsTheBufferTurnedAndScaled) {
  std::vector<std::vector<uint8_t>> shown, expected;
  m_plan = {[] { SDL_SetWindowSize(FindWindow(), 960, 800); }, [] {},
            [&] {
              // Tick 2: tick 1's picture is on the window.
              const int32_t probes[][2] = {{0, 0}, {479, 0}, {0, 319}, {123, 45}, {479, 319}};
              for (const auto& p : probes) {
                for (int32_t corner = 0; corner < 2; ++corner) {
                  shown.push_back(WindowPixel(2 * p[0] + corner, 80 + 2 * p[1] + corner));
                  expected.push_back(HighBits(
                      TestPattern(static_cast<uint16_t>(p[1]), static_cast<uint16_t>(479 - p[0]))));
                }
              }
              shown.push_back(WindowPixel(480, 40));
              expected.push_back({0, 0, 0});
            }};
  ASSERT_EQ(Run(), 4);
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    ASSERT_EQ(shown[i].size(), 3u) << i;
    for (size_t channel = 0; channel < 3; ++channel)
      EXPECT_EQ(shown[i][channel] & (channel == 1 ? 0xFC : 0xF8), expected[i][channel])
          << "probe " << i << " channel " << channel;
  }
}

// White one-pixel lines on black, every fifth column of the landscape picture (its column x
// is the buffer's row 479 - x).
constexpr int LINE_PERIOD = 5;
constexpr int LINES = 480 / LINE_PERIOD;
uint16_t Lines(uint16_t, uint16_t y) { return (479 - y) % LINE_PERIOD == 0 ? 0xFFFF : 0x0000; }

// The red of window row wy from wx0 up to wx1.
std::vector<int> RedRow(int32_t wy, int32_t wx0, int32_t wx1) {
  std::vector<int> reds;
  for (int32_t wx = wx0; wx < wx1; ++wx) {
    const std::vector<uint8_t> pixel = WindowPixel(wx, wy);
    reds.push_back(pixel.empty() ? -1 : pixel[0]);
  }
  return reds;
}

TEST_F(WindowRun, WholeScalesStaySharpAndOthersKeepEvenStrokes) {
  const struct {
    int32_t width, height;  // the window; the picture fills it
    bool whole;
  } scales[] = {{960, 640, true}, {401, 267, false}, {1010, 673, false}};
  for (const auto& scale : scales) {
    TEST_APPLICATION_OPTIONS options;
    options.m_pfnPattern = Lines;
    CTestApplication app(options);
    std::vector<int> reds;
    int step = 0;
    app.m_onCallback = [&](const std::string& name) {
      if (name != "timer") return;
      if (step == 0) SDL_SetWindowSize(FindWindow(), scale.width, scale.height);
      if (step == 2) reds = RedRow(scale.height / 2, 0, scale.width);
      if (step++ == 2) Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    };
    ASSERT_EQ(RunApplicationMain(app, {"brivanta"}, nullptr), 0);
    ASSERT_EQ(reds.size(), static_cast<size_t>(scale.width));
    // The red of each line: every window pixel counts for the line nearest to it in the picture.
    const double factor = scale.width / 480.0;
    std::vector<int> ink(LINES, 0);
    for (int32_t wx = 0; wx < scale.width; ++wx) {
      const double x = (wx + 0.5) / factor - 0.5;
      ink[std::clamp(static_cast<int>(std::lround(x / LINE_PERIOD)), 0, LINES - 1)] += reds[wx];
    }
    // The lines at the picture's edges lose ink beyond them.
    const auto [least, most] = std::minmax_element(ink.begin() + 1, ink.end() - 1);
    // Within a fifth of each other (linear filtering is not area averaging).
    EXPECT_LE(*most, *least * 1.2) << scale.width << ": strokes of " << *least << " to " << *most;
    if (scale.whole) {
      // Each line two pixels of full white between black ones.
      for (int wx = 0; wx < 4 * LINE_PERIOD; ++wx)
        EXPECT_EQ(reds[wx], (wx / 2) % LINE_PERIOD == 0 ? 255 : 0) << wx;
    }
  }
}

TEST_F(WindowRun, MinimisingSuspendsRestoringResumesClosingTerminates) {
  m_plan = {[] {},
            [] {
              Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
              Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
            },
            [] { Push(WindowEvent(SDL_WINDOWEVENT_RESTORED)); },
            [] { Push(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)); }};
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "timer", "draw", "suspend", "timer", "resume", "timer",
                              "draw", "down 0.5 479.5 #0", "timer", "draw", "terminate"}));
}

TEST_F(WindowRun, ReleaseWaitsForADrawingPassWhileSuspended) {
  m_plan = {[] {},
            [] {
              Push(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
              Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
              Push(MouseButton(SDL_MOUSEBUTTONUP, 0, 0));
            },
            [] { Push(WindowEvent(SDL_WINDOWEVENT_RESTORED)); }};
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "timer", "draw", "down 0.5 479.5 #0", "suspend", "timer",
                              "resume", "timer", "draw", "up 0.5 479.5 #0", "terminate"}));
}

TEST_F(WindowRun, AnAlertThatCannotBeShownIsAnsweredByItsDefault) {
  // No message box can be shown on the offscreen driver.
  m_app.m_onCallback = [this](const std::string& name) {
    if (name == "launch") m_app.PopAlert("Error", "Failed", {"Cancel", "OK"}, 1);
    if (name == "alert") m_app.Terminate();
    if (name == "timer") PushStep(m_iStep++);  // closes the window
  };
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "alert Error 1", "terminate"}));
}

TEST_F(WindowRun, ATerminationSignalEndsTheRunAsClosingTheWindowDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    CTestApplication app;
    app.m_onCallback = [&app, signal](const std::string& name) {
      if (name == "timer") raise(signal);
    };
    EXPECT_EQ(RunApplicationMain(app, {"brivanta"}, nullptr), 0) << signal;
    EXPECT_EQ(app.m_log, (LOG{"launch", "timer", "draw", "terminate"})) << signal;
  }
}

TEST_F(WindowRun, NoWindowWithoutAVideoDriver) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  EXPECT_NE(Run(), 0);
  EXPECT_EQ(m_err.rfind("brivanta: cannot open a window: ", 0), 0u) << m_err;
  EXPECT_EQ(m_err.find('\n'), m_err.size() - 1) << m_err;
  EXPECT_TRUE(m_app.m_log.empty());
}

TEST_F(WindowRun, NoInvisibleWindowWithoutADisplay) {
  const struct {
    const char* display;  // null: not set
    std::string line;
  } cases[] = {
      {nullptr,
       "brivanta: no display to open a window on (DISPLAY is not set); use --headless --script "
       "FILE to run without one\n"},
      {":9999",
       "brivanta: no display to open a window on (the display :9999 cannot be opened); use "
       "--headless --script FILE to run without one\n"},
  };
  for (const auto& c : cases) {
    const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // Wayland's library, tried by SDL, says on standard error that this is missing.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnv display("DISPLAY", c.display);
    CTestApplication app;
    app.m_onCallback = [&app](const std::string& name) {
      if (name == "timer") app.Terminate();  // a window that should not be there
    };
    std::string err;
    EXPECT_EQ(RunApplicationMain(app, {"brivanta"}, &err), 1);
    // The one line, with nothing of SDL's tries of its drivers.
    EXPECT_EQ(err, c.line);
    EXPECT_TRUE(app.m_log.empty());
  }
}

}  // namespace
