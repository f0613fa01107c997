/*
 * Runs scripts through the headless runner inside the test process and checks what the application
 * was told, what was printed and which pictures were left. RunScript writes the script to a file
 * and hands it to RunApplicationMain; the application logs its callbacks as text, so a test can
 * compare a whole run with an expected log. Through m_onCallback a test acts in the middle of a
 * run: it pops an alert, raises a signal, terminates or paints the buffer. Signal handlers and the
 * file size limit belong to the whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine3d/ScreenBuffer.h"
#include "foundation/Clock.h"
#include "host/platform/ApplicationMain.h"
#include "host/platform/CHardware.h"
#include "host/platform/CTimerRegistry.h"
#include "tests/host/platform/TestApplication.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

using LOG = std::vector<std::string>;

// Runs app on script, written to path; the exit status, standard error in err.
int RunScript(CTestApplication& app, const std::string& path, const std::string& script,
              std::string* err = nullptr) {
  // The stream is a temporary, so the file is flushed and closed before the runner opens it.
  std::ofstream(path) << script;
  return RunApplicationMain(app, {"brivanta", "--headless", "--script", path}, err);
}

// Run uses the fixture's own application and suits a test with a single run. Tests that loop over
// cases make a new application for each, so that every log starts empty.
class HeadlessRun : public ::testing::Test {
 protected:
  int Run(const std::string& script) { return RunScript(m_app, ScriptPath(), script, &m_err); }
  std::string ScriptPath() const { return m_dir.File("test.script"); }
  // The error line for line of the script.
  std::string ErrorAt(int line, const std::string& what) const {
    return "brivanta: " + ScriptPath() + ":" + std::to_string(line) + ": " + what + "\n";
  }

  TempDir m_dir;
  CTestApplication m_app;
  std::string m_err;
};

bool SameTime(const CLOCK_TIME& a, const CLOCK_TIME& b) {
  return a.m_dwSeconds == b.m_dwSeconds && a.m_dwMicroseconds == b.m_dwMicroseconds;
}

uint64_t Microseconds(const CLOCK_TIME& time) {
  // The ull factor makes the product 64 bits wide; in 32 bits it would overflow after 4294
  // seconds.
  return time.m_dwSeconds * 1000000ull + time.m_dwMicroseconds;
}

uint64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are rounded down, which keeps two readings in order when they are compared in
  // microseconds.
  return static_cast<uint64_t>(now.tv_sec) * 1000000ull + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

TEST_F(HeadlessRun, LaunchesThenTicksTimersBeforeEachDrawingPass) {
  EXPECT_EQ(Run("tick\ntick 2\n"), 0);
  // One tick and then two make three pairs of timer and draw; the end of the script brings the
  // termination.
  EXPECT_EQ(m_app.m_log,
            (LOG{"launch", "timer", "draw", "timer", "draw", "timer", "draw", "terminate"}));
  EXPECT_EQ(m_err, "");
  // The registry is shared by the whole process, so a timer left here would still be registered
  // when the next run starts.
  EXPECT_EQ(CTimerRegistry::Instance().GetCount(), 0u) << "timers outlive the run";
}

// The time has to come from the number of ticks, not from adding up a rounded step: three steps of
// 33333 would give 99999 microseconds, where the third tick must read 100000.
TEST_F(HeadlessRun, VirtualClockMovesExactlyAThirtiethOfASecondPerTick) {
  ASSERT_EQ(Run("tick 30\ntick 3\n"), 0);
  EXPECT_TRUE(SameTime(m_app.m_launchTime, {1000, 0}));
  // The indexes below reach up to 32, so a shorter list has to end the test here.
  ASSERT_EQ(m_app.m_tickTimes.size(), 33u);
  EXPECT_TRUE(SameTime(m_app.m_tickTimes[0], {1000, 33333}));
  EXPECT_TRUE(SameTime(m_app.m_tickTimes[1], {1000, 66666}));
  EXPECT_TRUE(SameTime(m_app.m_tickTimes[2], {1000, 100000}));
  // The thirtieth tick is one whole second after the launch; thirty rounded steps would fall 10
  // microseconds short.
  EXPECT_TRUE(SameTime(m_app.m_tickTimes[29], {1001, 0}));
  // The second tick command carries on from the first: 33 thirtieths of a second are 1.1 seconds.
  EXPECT_TRUE(SameTime(m_app.m_tickTimes[32], {1001, 100000}));

  // The real clock is back.
  const uint64_t before = MonotonicMicroseconds();
  const uint64_t now = Microseconds(eClockNow());
  const uint64_t after = MonotonicMicroseconds();
  // The reading must lie between two taken directly from the monotonic clock. A virtual clock left
  // in place would stand still at 1001.1 seconds and fit between them only by chance.
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

// The two ticks between suspend and resume show up as two timers with no draw after either.
TEST_F(HeadlessRun, SuspendedApplicationGetsTimersButNoDrawingPass) {
  EXPECT_EQ(Run("tick\nsuspend\ntick 2\nresume\ntick\n"), 0);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "timer", "draw", "suspend", "timer", "timer", "resume",
                              "timer", "draw", "terminate"}));
}

TEST_F(HeadlessRun, TouchesReachTheViewAtTheirScreenPoints) {
  const struct {
    const char* what;
    TEST_APPLICATION_OPTIONS options;
    const char* script;
    LOG touches;
  } cases[] = {
      {"portrait 320 x 480",
       {},
       "down 10 20\nmove 30.5 40 3\ntick\nup 479 319 255\n",
       {"down 20.5 469.5 #0", "move 40.5 449 #3", "up 319.5 0.5 #255"}},
      {"a buffer 400 high", {200, 400, true}, "down 10 20 7\n", {"down 20.5 389.5 #7"}},
      {"no buffer shown", {200, 400, false}, "down 10 20\n", {"down 20.5 469.5 #0"}},
  };
  for (const auto& c : cases) {
    CTestApplication app(c.options);
    ASSERT_EQ(RunScript(app, ScriptPath(), c.script), 0) << c.what;
    LOG touches;
    for (const std::string& entry : app.m_log) {
      // Ticks add timer and draw entries of their own, so only entries that begin with a touch's
      // name are compared.
      if (entry.rfind("down", 0) == 0 || entry.rfind("move", 0) == 0 || entry.rfind("up", 0) == 0)
        touches.push_back(entry);
    }
    EXPECT_EQ(touches, c.touches) << c.what;
  }
}

// A release is held back until a drawing pass has followed its press, so that the application gets
// to draw the pressed state. In the first case the later move waits behind the release, which
// keeps the touches in order. In the second, the draw before the press does not count and the
// suspended tick has none, so the release comes only after the tick that follows the resume.
TEST_F(HeadlessRun, ReleaseWaitsForADrawingPassSinceItsPress) {
  const struct {
    const char* script;
    LOG log;
  } cases[] = {
      {"down 0 0\nup 0 0\nmove 1 1\ntick\n",
       {"launch", "down 0.5 479.5 #0", "timer", "draw", "up 0.5 479.5 #0", "move 1.5 478.5 #0",
        "terminate"}},
      {"tick\ndown 0 0\nsuspend\nup 0 0\ntick\nresume\ntick\n",
       {"launch", "timer", "draw", "down 0.5 479.5 #0", "suspend", "timer", "resume", "timer",
        "draw", "up 0.5 479.5 #0", "terminate"}},
  };
  for (const auto& c : cases) {
    CTestApplication app;
    ASSERT_EQ(RunScript(app, ScriptPath(), c.script), 0) << c.script;
    EXPECT_EQ(app.m_log, c.log) << c.script;
  }
}

// A tap is a press, a tick, a release and another tick. The point (240, 160) becomes 160.5 and 480
// - 240 - 0.5 = 239.5.
TEST_F(HeadlessRun, TapPressesAndReleasesAroundOneTickEach) {
  EXPECT_EQ(Run("tap 240 160\n"), 0);
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "down 160.5 239.5 #0", "timer", "draw", "up 160.5 239.5 #0",
                              "timer", "draw", "terminate"}));
}

TEST_F(HeadlessRun, OrientationAndTiltReachTheApplication) {
  CHardware::SetDeviceOrientation(2);  // left over from before the run
  EXPECT_EQ(Run("orientation 3\ntilt 0.5 -1 9.81\norientation 1\n"), 0);
  // The launch must see orientation 0, not the 2 set above: the runner has to reset the device
  // before the application looks at it.
  EXPECT_EQ(m_app.m_iLaunchOrientation, 0);
  EXPECT_EQ(m_app.m_log,
            (LOG{"launch", "orientation 3", "tilt 0.5 -1 9.81", "orientation 1", "terminate"}));
}

TEST_F(HeadlessRun, AlertIsWrittenToStandardErrorAndAnswered) {
  m_app.m_onCallback = [this](const std::string& name) {
    // The count of tick times limits the alert to the first timer; without it the second tick
    // would show another one after the answer.
    if (name == "timer" && m_app.m_tickTimes.size() == 1)
      m_app.PopAlert("Out of credits", "Play again?");
  };
  EXPECT_EQ(Run("tick\nalert 1\ntick\n"), 0);
  EXPECT_EQ(m_err, "alert: Out of credits\nPlay again?\n");
  EXPECT_EQ(m_app.m_log, (LOG{"launch", "timer", "draw", "alert Out of credits 1", "timer", "draw",
                              "terminate"}));
  // The answer must also take the alert down, since the shown one is reached through the class and
  // not through this application.
  EXPECT_EQ(CAlertSheet::GetShown(), nullptr);
}

// One undisturbed run gives the full log. Then the run is repeated with Terminate called from each
// kind of callback in turn, and the log must be the full one cut after that callback's first
// entry, plus one termination. For "draw" that is launch, timer, draw, terminate.
TEST_F(HeadlessRun, TerminateFromAnyCallbackEndsTheRunWithOneTermination) {
  const char* const script =
      "tick\ndown 1 1\ntick\nup 1 1\nsuspend\nresume\norientation 1\ntilt 1 2 3\nalert 0\n"
      "tick 2\n";
  const auto run = [this, script](const std::string& terminateIn) {
    CTestApplication app;
    app.m_onCallback = [&app, &terminateIn](const std::string& name) {
      // The script's "alert 0" needs an alert to answer, so each run pops one at its launch.
      if (name == "launch") app.PopAlert("Question", "");
      if (name != terminateIn) return;
      app.SetExitStatus(3);
      app.Terminate();
    };
    const int status = RunScript(app, ScriptPath(), script);
    return std::make_pair(status, app.m_log);
  };
  // No callback has an empty name, so this run goes to the end of the script. The assertion also
  // ensures that the search below finds every name in the log.
  const LOG full = run("").second;
  ASSERT_EQ(full, (LOG{"launch", "timer", "draw", "down 1.5 478.5 #0", "timer", "draw",
                       "up 1.5 478.5 #0", "suspend", "resume", "orientation 1", "tilt 1 2 3",
                       "alert Question 0", "timer", "draw", "timer", "draw", "terminate"}));
  for (const char* callback : {"launch", "timer", "draw", "down", "up", "suspend", "resume",
                               "orientation", "tilt", "alert", "terminate"}) {
    // Everything up to the first callback of that name, then the termination, once.
    size_t first = 0;
    while (full[first].rfind(callback, 0) != 0) ++first;
    LOG expected(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(first) + 1);
    // For "terminate" the cut log is already complete: calling Terminate during the termination
    // must not bring a second one.
    if (expected.back() != "terminate") expected.push_back("terminate");
    const auto [status, log] = run(callback);
    // The status is set within the callback itself, so the runner has to read it after the run and
    // not before.
    EXPECT_EQ(status, 3) << callback;
    EXPECT_EQ(log, expected) << callback;
  }
}

// Whether the disposition of signal is handler.
bool Handles(int signal, void (*handler)(int)) {
  struct sigaction action {};
  // With no new action given, sigaction only reports the present one.
  sigaction(signal, nullptr, &action);
  return action.sa_handler == handler;
}

// A real function instead of SIG_IGN: the test can recognise it when it is restored, and a signal
// the runner failed to catch would land here instead of ending the test process.
void Ignore(int) {}

// The signal arrives during the second of 1000 ticks. That tick still gets its drawing pass, then
// the application is terminated and its own status, 7, is returned.
TEST_F(HeadlessRun, ATerminationSignalEndsTheRunAsQuitDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction mine {
    }, saved{};
    mine.sa_handler = Ignore;
    sigaction(signal, &mine, &saved);
    CTestApplication app;
    app.SetExitStatus(7);
    app.m_onCallback = [&app, signal](const std::string& name) {
      if (name == "timer" && app.m_tickTimes.size() == 2) raise(signal);
    };
    EXPECT_EQ(RunScript(app, ScriptPath(), "tick 1000\n"), 7) << signal;
    EXPECT_EQ(app.m_log, (LOG{"launch", "timer", "draw", "timer", "draw", "terminate"})) << signal;
    // This must be checked before the saved action is put back, which would hide a handler left
    // behind by the runner.
    EXPECT_TRUE(Handles(signal, Ignore)) << "the handler of " << signal << " is not restored";
    sigaction(signal, &saved, nullptr);
  }
}

// The script may end by itself, by quit or by being empty. Each way the application is launched
// and terminated once and its own status is returned; a tick after quit is not run.
TEST_F(HeadlessRun, NormalEndReturnsTheApplicationsExitStatus) {
  const struct {
    const char* script;
    LOG log;
  } cases[] = {
      {"tick\n", {"launch", "timer", "draw", "terminate"}},
      {"quit\ntick\n", {"launch", "terminate"}},
      {"", {"launch", "terminate"}},
  };
  for (const auto& c : cases) {
    CTestApplication app;
    app.SetExitStatus(7);
    EXPECT_EQ(RunScript(app, ScriptPath(), c.script), 7) << c.script;
    EXPECT_EQ(app.m_log, c.log) << c.script;
  }
}

TEST_F(HeadlessRun, ScriptErrorStopsTheRunBeforeTheLaunch) {
  EXPECT_EQ(Run("tick\n\n# fine so far\ntap 1\n"), 2);
  EXPECT_EQ(m_err, ErrorAt(4, "tap: missing Y"));
  EXPECT_TRUE(m_app.m_log.empty());

  CTestApplication app;
  std::string err;
  EXPECT_EQ(
      RunApplicationMain(app, {"brivanta", "--headless", "--script", m_dir.File("none")}, &err), 2);
  EXPECT_EQ(err,
            "brivanta: " + m_dir.File("none") + ": cannot be read: No such file or directory\n");
  EXPECT_TRUE(app.m_log.empty());
}

// These errors can be found only while the script runs. The tick before the error has its effect
// and the one after it does not, the application is still terminated, and status 2 takes the place
// of the application's 5.
TEST_F(HeadlessRun, RunTimeErrorNamesTheLineAndTerminatesTheApplication) {
  const struct {
    const char* what;
    std::vector<std::string> buttons;  // of the alert shown at the launch; none: no alert
    std::string script;
    std::string error;
  } cases[] = {
      {"no alert", {}, "tick\nalert 0\ntick\n", "alert: no alert is shown"},
      {"no such button",
       {"No", "Yes"},
       "tick\nalert 2\ntick\n",
       "alert: the alert has no button 2; its buttons are 0 to 1"},
      {"one button",
       {"OK"},
       "tick\nalert 1\ntick\n",
       "alert: the alert has no button 1; its buttons are 0 to 0"},
      {"shot not written",
       {},
       "tick\nshot " + m_dir.File("no/such/folder.png") + "\ntick\n",
       "shot: cannot write \"" + m_dir.File("no/such/folder.png") + "\""},
  };
  for (const auto& c : cases) {
    CTestApplication app;
    app.SetExitStatus(5);
    app.m_onCallback = [&app, &c](const std::string& name) {
      if (name == "launch" && !c.buttons.empty()) app.PopAlert("Question", "Sure?", c.buttons, 0);
    };
    std::string err;
    EXPECT_EQ(RunScript(app, ScriptPath(), c.script, &err), 2) << c.what;
    // The alert shown at the launch has already been written to standard error, so the comparison
    // starts at the runner's own message. If that is missing, substr throws and the test fails.
    EXPECT_EQ(err.substr(err.find("brivanta: " + ScriptPath())), ErrorAt(2, c.error)) << c.what;
    EXPECT_EQ(app.m_log, (LOG{"launch", "timer", "draw", "terminate"})) << c.what;
  }
}

// Reads the PNG at path as 8-bit RGB; empty when it is not one.
std::vector<uint8_t> ReadPng(const std::string& path, png_uint_32* width, png_uint_32* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The format must be read before the next line overwrites it: asking libpng for RGB makes it
  // convert, and a picture stored in another format would then pass.
  const bool rgb8 = image.format == PNG_FORMAT_RGB;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE works from the format now set, three bytes for each pixel.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!rgb8 || !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    // When the format is refused, png_image_finish_read is not reached, so what the first call
    // allocated has to be released here.
    png_image_free(&image);
    return {};
  }
  *width = image.width;
  *height = image.height;
  return pixels;
}

struct RGB {
  uint8_t r, g, b;
  bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Rows lie one after another from the top. In a picture of 480 x 320, the point (479, 319) starts
// at (319 * 480 + 479) * 3 = 460797, the last three of 460800 bytes. The point is not checked
// against the picture's size.
RGB PixelAt(const std::vector<uint8_t>& pixels, png_uint_32 width, uint32_t x, uint32_t y) {
  const size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return RGB{pixels[at], pixels[at + 1], pixels[at + 2]};
}

// Widens a pixel of 5, 6 and 5 bits to 8 bits each by repeating the top bits below, so that full
// stays full: 31 becomes 248 + 7 = 255. 0x8410 holds 16, 32 and 16 and becomes 132, 130, 132.
RGB Widened(uint16_t pixel) {
  const uint32_t r = pixel >> 11, g = (pixel >> 5) & 63u, b = pixel & 31u;
  return RGB{static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
             static_cast<uint8_t>(b << 3 | b >> 2)};
}

// The landscape point (x, y) comes from row 479 - x and column y of the portrait buffer. Two
// opposite corners are marked with colours of their own, and other points are compared with the
// test pattern.
TEST_F(HeadlessRun, ShotIsTheShownBufferTurnedToLandscape) {
  m_app.m_onCallback = [this](const std::string& name) {
    if (name != "draw") return;
    m_app.GetBuffer()->GetRow(479)[0] = 0xFFFF;  // landscape (0, 0)
    m_app.GetBuffer()->GetRow(0)[319] = 0x8410;  // landscape (479, 319)
  };
  const std::string shot = m_dir.File("shot.png");
  ASSERT_EQ(Run("tick\nshot " + shot + "\n"), 0);
  png_uint_32 width = 0, height = 0;
  const std::vector<uint8_t> pixels = ReadPng(shot, &width, &height);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(width, 480u);
  EXPECT_EQ(height, 320u);
  EXPECT_EQ(PixelAt(pixels, width, 0, 0), (RGB{255, 255, 255}));
  EXPECT_EQ(PixelAt(pixels, width, 479, 319), (RGB{132, 130, 132}));
  // The two unmarked corners and the neighbours of the marked ones would show up a mirrored,
  // wrongly turned or shifted picture. The probe (123, 45) is column 45 of row 356.
  const uint32_t probes[][2] = {{1, 0}, {479, 0}, {0, 319}, {123, 45}, {300, 200}, {478, 318}};
  for (const auto& p : probes) {
    const uint16_t expected =
        TestPattern(static_cast<uint16_t>(p[1]), static_cast<uint16_t>(479 - p[0]));
    EXPECT_EQ(PixelAt(pixels, width, p[0], p[1]), Widened(expected)) << p[0] << "," << p[1];
  }
}

TEST_F(HeadlessRun, AShotThatCannotBeWrittenLeavesTheFileInItsPlace) {
  const std::string old = "the previous picture";
  const std::string picture = m_dir.File("old.png");
  std::ofstream(picture) << old;
  // A disk that fills up while the picture is written: files may not grow past 1000 bytes.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered; the hard one stays, so that the old value can be set again
  // without privileges.
  const rlimit small{1000, saved.rlim_max};
  // Growing a file past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that the runner can report.
  void (*const previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The script file is written under the limit too, so it has to stay short.
  const int status = Run("tick\nshot " + picture + "\n");
  // Limit and signal are put back before anything is checked, as they apply to the whole test
  // process.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(m_err, ErrorAt(2, "shot: cannot write \"" + picture + "\""));
  EXPECT_EQ(ReadFileText(picture), old);
  EXPECT_FALSE(HoldsTemporaryOf(picture)) << "the temporary file is left";
}

// The picture must end up in the file the link leads to, whether or not that file exists yet, and
// the link must remain a link.
TEST_F(HeadlessRun, AShotThroughALinkReplacesTheFileAtItsEnd) {
  std::ofstream(m_dir.File("old.png")) << "the previous picture";
  const struct {
    const char* what;
    std::string link, target;  // the link, and the file at its end
    std::string content;       // of the link
  } cases[] = {
      {"a relative link", m_dir.File("link.png"), m_dir.File("old.png"), "old.png"},
      {"a link to a file not there yet", m_dir.File("ahead.png"), m_dir.File("new.png"),
       m_dir.File("new.png")},
  };
  for (const auto& c : cases) {
    // The first link holds just "old.png", which counts from the link's own folder and not from
    // the folder the test runs in.
    ASSERT_EQ(symlink(c.content.c_str(), c.link.c_str()), 0) << c.what;
    CTestApplication app;
    std::string err;
    EXPECT_EQ(RunScript(app, ScriptPath(), "tick\nshot " + c.link + "\n", &err), 0) << err;
    struct stat status;
    // lstat looks at the link itself, where stat would follow it and report the file at its end.
    EXPECT_TRUE(lstat(c.link.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) << c.what;
    png_uint_32 width = 0, height = 0;
    EXPECT_FALSE(ReadPng(c.target, &width, &height).empty()) << c.what;
  }
}

TEST_F(HeadlessRun, AShotIsNeverWrittenOverWhatIsNotARegularFile) {
  const std::string device = m_dir.File("full.png");
  // Making a device node usually takes privileges, so a failure drops this one case and not the
  // test.
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const std::string folder = m_dir.File("folder.png");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string link = m_dir.File("link.png");
  // The link leads to the folder, so the runner has to judge what lies at the link's end.
  ASSERT_EQ(symlink(folder.c_str(), link.c_str()), 0);
  for (const std::string& target : {device, folder, link}) {
    if (target == device && !haveDevice) continue;  // no device node can be made here
    CTestApplication app;
    std::string err;
    EXPECT_EQ(RunScript(app, ScriptPath(), "tick\nshot " + target + "\n", &err), 2) << target;
    // The message names the path as the script gave it, even for the link.
    EXPECT_EQ(err, ErrorAt(2, "shot: \"" + target + "\" is not a regular file")) << target;
    EXPECT_TRUE(IsStillNonRegular(target)) << target << " removed or replaced";
  }
}

// With no buffer shown, a shot still succeeds and has the usual size.
TEST_F(HeadlessRun, ShotWithoutABufferIsBlack) {
  CTestApplication app({320, 480, false});
  const std::string shot = m_dir.File("black.png");
  ASSERT_EQ(RunScript(app, ScriptPath(), "tick\nshot " + shot + "\n"), 0);
  png_uint_32 width = 0, height = 0;
  const std::vector<uint8_t> pixels = ReadPng(shot, &width, &height);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(width, 480u);
  EXPECT_EQ(height, 320u);
  // All 480 * 320 * 3 = 460800 bytes must be zero.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
}

}  // namespace
