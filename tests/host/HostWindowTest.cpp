// The program in a real window on a virtual X server (Xvfb): a click dismisses the help
// screen, the table shows upright, and closing the window ends the program with its files
// written, as a termination signal, the loss of the X server or the window destroyed from
// outside do; a window made huge from outside is held to its largest size; the error alert
// ends it however it is answered; without a display no window opens.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/ProgramRun.h"
#include "tests/host/TablePoints.h"
#include "tests/host/VirtualScreen.h"

namespace {

constexpr int SCALE = 2;  // a 960 x 640 window over the 480 x 320 picture
constexpr int PATIENCE_SECONDS = 20;
constexpr auto PATIENCE = std::chrono::seconds(PATIENCE_SECONDS);
constexpr const char* ERROR_ALERT = "Error Found";
// What LeakSanitizer leaves alone in a window, and says nothing of.
constexpr const char* WINDOW_LEAKS =
    "LSAN_OPTIONS=print_suppressions=0:suppressions=" WINDOW_SUPPRESSIONS;
// AddressSanitizer keeps freed memory in its quarantine: none, so that the resident size is
// what the program holds.
constexpr const char* NO_QUARANTINE = "quarantine_size_mb=0";
constexpr WINDOW_SIZE LARGEST = {8192, 8192};      // the window's largest size
constexpr WINDOW_SIZE LARGEST_X = {32767, 32767};  // the largest X allows
constexpr long MEMORY_SLACK_KB = 8 * 1024;

bool Felt(uint32_t c) {
  const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return g > r + 30 && g > b + 20;
}
bool HelpBlue(uint32_t c) {
  const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return b > r + 20 && b > g;
}
bool Red(uint32_t c) {
  const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r > 120 && r > g + 60 && r > b + 60;
}
bool Lit(uint32_t c) {
  const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r > 180 && g > 150 && b < 100;
}

constexpr int HOLD_MARKER_Y = 170;  // the red marker under a held card
// The middle of the virtual screen (1280 x 800).
constexpr POINT SCREEN_MIDDLE = {640, 400};
// The saved game's hold flag of card i.
constexpr size_t SavedHold(size_t i) { return 41 + 7 * i; }

// The colour under a point of the landscape picture, shown twice its size in the window.
uint32_t PictureColour(const VirtualScreen& screen, unsigned long window, int x, int y) {
  return screen.Colour(window, x * SCALE + SCALE / 2, y * SCALE + SCALE / 2);
}
uint32_t PictureColour(const VirtualScreen& screen, unsigned long window, POINT p) {
  return PictureColour(screen, window, p.x, p.y);
}

// The resident size of a process in kB (VmRSS); -1 when it cannot be read.
long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(strlen("VmRSS:")));
  }
  return -1;
}

// The sanitizers' options of this process with more of them.
std::string AsanOptions(const char* more) {
  const char* const inherited = getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (inherited != nullptr ? inherited : "") + ":" + more;
}

// Kills the program when the test ends before it has waited for it, so that no window is left.
struct PROGRAM_GUARD {
  ~PROGRAM_GUARD() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  pid_t m_pid;
};

// Polls until done answers true or the patience runs out.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + PATIENCE;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// The program in a window of the virtual screen, in a data folder of its own.
class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_screen.IsOpen()) << "no virtual X server"; }
  // Starts the program on the screen (with more environment entries) and waits for a window of
  // that title.
  void Start(const char* title, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> all = {"DISPLAY=" + m_screen.Name(), WINDOW_LEAKS};
    all.insert(all.end(), environment.begin(), environment.end());
    m_guard.m_pid = m_run.Start({}, all);
    ASSERT_GT(m_guard.m_pid, 0);
    ASSERT_TRUE(WaitFor([&] { return (m_window = m_screen.Find(title)) != 0; })) << title;
  }
  // A click on the point of the picture.
  bool Click(POINT p) const { return m_screen.Click(m_window, p.x * SCALE, p.y * SCALE); }
  // The program's exit status; -1 when it did not end by itself in time.
  int Wait() {
    const int status = m_run.Wait(m_guard.m_pid, PATIENCE_SECONDS);
    m_guard.m_pid = -1;
    return status;
  }
  // The game ended as when its window is closed: the language and the game written.
  ::testing::AssertionResult EndedWithItsFiles() const {
    if (ReadFileBytes(m_run.DataFile("options")).size() != 1)
      return ::testing::AssertionFailure() << "no options";
    if (access(m_run.DataFile("savegame").c_str(), F_OK) != 0)
      return ::testing::AssertionFailure() << "no saved game";
    if (m_run.Log().find("# GLOBAL_WORLD::ENDED\n") == std::string::npos)
      return ::testing::AssertionFailure() << m_run.Log();
    return ::testing::AssertionSuccess();
  }

  VirtualScreen m_screen;
  ProgramRun m_run;
  PROGRAM_GUARD m_guard{-1};
  unsigned long m_window = 0;
};

TEST_F(WindowProgram, ATerminationSignalEndsTheGameAsClosingTheWindowDoes) {
  m_run.InstallPackage();
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Start("Brivanta");
    EXPECT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(m_screen, m_window, FELT)); }));
    kill(m_guard.m_pid, signal);
    EXPECT_EQ(Wait(), 0) << signal << ": " << m_run.Err();
    EXPECT_TRUE(EndedWithItsFiles()) << signal;
    EXPECT_EQ(m_run.Err(), "") << signal;
  }
}

TEST_F(WindowProgram, ALostDisplayEndsTheGameWithItsFilesWritten) {
  m_run.InstallPackage();
  Start("Brivanta");
  EXPECT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(m_screen, m_window, FELT)); }));
  const std::string name = m_screen.Name();
  m_screen.Stop();
  EXPECT_EQ(Wait(), 1);
  EXPECT_TRUE(EndedWithItsFiles());
  EXPECT_EQ(m_run.Err(), "brivanta: lost the display " + name +
                             "; the game ended as when its window is closed\n");
}

TEST_F(WindowProgram, AWindowDestroyedFromOutsideEndsTheGameWithTheHandSaved) {
  m_run.InstallPackage();
  Start("Brivanta");
  ASSERT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(m_screen, m_window, FELT)); }));
  ASSERT_TRUE(Click(FELT));
  ASSERT_TRUE(WaitFor([&] { return Felt(PictureColour(m_screen, m_window, FELT)); }));
  ASSERT_TRUE(Click(BET_MAX));
  // DEAL lights up once the hand is dealt and the holds can be chosen.
  ASSERT_TRUE(WaitFor([&] { return Lit(PictureColour(m_screen, m_window, DEAL)); }));
  ASSERT_TRUE(Click(CARD[1]) && Click(CARD[3]));
  ASSERT_TRUE(WaitFor([&] {
    return Red(PictureColour(m_screen, m_window, CARD[1].x, HOLD_MARKER_Y)) &&
           Red(PictureColour(m_screen, m_window, CARD[3].x, HOLD_MARKER_Y));
  })) << "no cards held";

  m_screen.Destroy(m_window);
  EXPECT_EQ(Wait(), 1);
  EXPECT_TRUE(EndedWithItsFiles());
  EXPECT_EQ(m_run.Err(), "brivanta: the game's window was destroyed on the display " +
                             m_screen.Name() + "; the game ended as when its window is closed\n");
  const std::vector<uint8_t> saved = ReadFileBytes(m_run.DataFile("savegame"));
  ASSERT_EQ(saved.size(), 72u);
  EXPECT_EQ(saved[0], 3u) << "state: the holds";
  for (size_t i = 0; i < std::size(CARD); ++i)
    EXPECT_EQ(saved[SavedHold(i)], i == 1 || i == 3 ? 1u : 0u) << "card " << i;
}

TEST_F(WindowProgram, TheErrorAlertEndsTheProgramHoweverItIsAnswered) {
  m_run.InstallPackageWithout("CardBack.png");
  for (const char* answer : {"close", "Return", "Escape"}) {
    Start(ERROR_ALERT);
    if (std::string(answer) == "close") {
      m_screen.AskToClose(m_window);
    } else {
      EXPECT_TRUE(m_screen.PressKey(m_window, answer));
    }
    EXPECT_EQ(Wait(), 1) << answer;
    EXPECT_TRUE(WaitFor([&] { return m_screen.Find(ERROR_ALERT) == 0; })) << answer;
  }
}

TEST_F(WindowProgram, ASignalWhileTheErrorAlertIsUpEndsTheProgramAndItsBox) {
  m_run.InstallPackageWithout("CardBack.png");
  Start(ERROR_ALERT);
  kill(m_guard.m_pid, SIGTERM);
  EXPECT_EQ(Wait(), 1);
  EXPECT_TRUE(WaitFor([&] { return m_screen.Find(ERROR_ALERT) == 0; })) << "a box left behind";
  EXPECT_NE(m_run.Log().find("# GLOBAL_WORLD::ENDED\n"), std::string::npos) << m_run.Log();
}

TEST_F(WindowProgram, AHugeWindowIsHeldToTheLargestSizeAndGivesItsMemoryBack) {
  m_run.InstallPackage();
  Start("Brivanta", {AsanOptions(NO_QUARANTINE)});
  ASSERT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(m_screen, m_window, FELT)); }));
  EXPECT_EQ(m_screen.LargestSize(m_window), LARGEST);
  const long before = ResidentKilobytes(m_guard.m_pid);
  ASSERT_GT(before, 0);

  // Made larger from outside, the window is brought back to its largest size and the picture
  // drawn over it, at a scale that is not whole (its middle moved onto the screen to be seen).
  m_screen.Place(m_window, 0, 0, LARGEST_X);
  ASSERT_TRUE(WaitFor([&] { return m_screen.Size(m_window) == LARGEST; }))
      << m_screen.Size(m_window).width << " x " << m_screen.Size(m_window).height << "\n"
      << m_run.Err();
  m_screen.Place(m_window, SCREEN_MIDDLE.x - LARGEST.width / 2,
                 SCREEN_MIDDLE.y - LARGEST.height / 2, LARGEST);
  EXPECT_TRUE(WaitFor(
      [&] { return HelpBlue(m_screen.Colour(m_window, LARGEST.width / 2, LARGEST.height / 2)); }));

  // Back at a whole scale, what the large size took is let go.
  m_screen.Place(m_window, 0, 0, {480 * SCALE, 320 * SCALE});
  EXPECT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(m_screen, m_window, FELT)); }));
  EXPECT_TRUE(WaitFor([&] { return ResidentKilobytes(m_guard.m_pid) <= before + MEMORY_SLACK_KB; }))
      << before << " kB before, " << ResidentKilobytes(m_guard.m_pid) << " kB after";
  m_screen.AskToClose(m_window);
  EXPECT_EQ(Wait(), 0) << m_run.Err();
}

TEST(HostWindow, WithoutADisplayNoWindowOpensAndNothingIsLost) {
  ProgramRun run;
  run.InstallPackage();
  const std::vector<uint8_t> options = {2};
  WriteFileBytes(run.DataFile("options"), options);
  const pid_t program = run.Start({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.Wait(program, PATIENCE_SECONDS), 1);
  EXPECT_EQ(run.Err(),
            "brivanta: no display to open a window on (DISPLAY is not set); use --headless "
            "--script FILE to run without one; see the log " +
                run.DataFile("log.txt") + "\n");
  EXPECT_EQ(ReadFileBytes(run.DataFile("options")), options);
  EXPECT_NE(access(run.DataFile("savegame").c_str(), F_OK), 0);
  EXPECT_NE(run.Log().find("# GLOBAL_WORLD::ENDED\n"), std::string::npos) << run.Log();
}

TEST_F(WindowProgram, PlaysInAWindowAndClosesWithItsFilesWritten) {
  m_run.InstallPackage();
  ASSERT_NO_FATAL_FAILURE(Start("Brivanta"));
  // The help screen first, over the whole window.
  EXPECT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(m_screen, m_window, FELT)); }));
  ASSERT_TRUE(Click(FELT));
  // The table, upright: felt between the cards and the buttons, the cards' slots on felt, and
  // the red new-game label in the lower right corner.
  EXPECT_TRUE(WaitFor([&] {
    return Felt(PictureColour(m_screen, m_window, FELT)) &&
           Felt(PictureColour(m_screen, m_window, 100, 110));
  }));
  EXPECT_TRUE(Red(PictureColour(m_screen, m_window, 400, 306)))
      << std::hex << PictureColour(m_screen, m_window, 400, 306);
  EXPECT_FALSE(Red(PictureColour(m_screen, m_window, 80, 14)));

  m_screen.AskToClose(m_window);
  EXPECT_EQ(Wait(), 0) << m_run.Err();
  EXPECT_TRUE(EndedWithItsFiles());
  // A new game without a bet: the saved game is written empty.
  EXPECT_EQ(ReadFileText(m_run.DataFile("savegame")), "");
}

}  // namespace
