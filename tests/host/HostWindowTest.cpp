// The program in a real window on a virtual X server (Xvfb): a click dismisses the help
// screen, the table shows upright, and closing the window ends the program with its files
// written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/host/ProgramRun.h"
#include "tests/host/VirtualScreen.h"

namespace {

constexpr int SCALE = 2;  // a 960 x 640 window over the 480 x 320 picture
constexpr auto PATIENCE = std::chrono::seconds(20);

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

// The colour under a point of the landscape picture, shown twice its size in the window.
uint32_t PictureColour(const VirtualScreen& screen, unsigned long window, int x, int y) {
  return screen.Colour(window, x * SCALE + SCALE / 2, y * SCALE + SCALE / 2);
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

TEST(HostWindow, PlaysInAWindowAndClosesWithItsFilesWritten) {
  VirtualScreen screen;
  ASSERT_TRUE(screen.IsOpen()) << "no virtual X server";
  ProgramRun run;
  run.InstallPackage();
  const pid_t program =
      run.Start({}, {"DISPLAY=" + screen.Name(), "LSAN_OPTIONS=suppressions=" WINDOW_SUPPRESSIONS});
  ASSERT_GT(program, 0);
  PROGRAM_GUARD guard{program};

  unsigned long window = 0;
  ASSERT_TRUE(WaitFor([&] { return (window = screen.Find("Brivanta")) != 0; }));
  // The help screen first, over the whole window.
  EXPECT_TRUE(WaitFor([&] { return HelpBlue(PictureColour(screen, window, 240, 200)); }));

  const std::string click = "xdotool mousemove --window " + std::to_string(window) + " 480 400 " +
                            "click 1 > /dev/null 2>&1";
  const std::string command = "DISPLAY=" + screen.Name() + " " + click;
  ASSERT_EQ(system(command.c_str()), 0);
  // The table, upright: felt between the cards and the buttons, the cards' slots on felt, and
  // the red new-game label in the lower right corner.
  EXPECT_TRUE(WaitFor([&] {
    return Felt(PictureColour(screen, window, 240, 200)) &&
           Felt(PictureColour(screen, window, 100, 110));
  }));
  EXPECT_TRUE(Red(PictureColour(screen, window, 400, 306)))
      << std::hex << PictureColour(screen, window, 400, 306);
  EXPECT_FALSE(Red(PictureColour(screen, window, 80, 14)));

  screen.AskToClose(window);
  EXPECT_EQ(run.Wait(program), 0) << ReadFileText(run.WorkFile("stderr.txt"));
  guard.m_pid = -1;
  EXPECT_EQ(ReadFileBytes(run.DataFile("options")).size(), 1u);
  // A new game without a bet: the saved game is written empty.
  EXPECT_EQ(ReadFileText(run.DataFile("savegame")), "");
  EXPECT_EQ(access(run.DataFile("savegame").c_str(), F_OK), 0);
  EXPECT_NE(run.Log().find("# GLOBAL_WORLD::ENDED\n"), std::string::npos) << run.Log();
}

}  // namespace
