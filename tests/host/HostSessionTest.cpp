// Whole runs of the program, headless, on real Mesa with the built package in a data folder
// of their own: start-up and its log, scripted play checked on shots, the files kept between
// runs, and the failures a player can meet.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/ProgramRun.h"
#include "tests/host/TablePoints.h"
#include "tests/support/NonRegularFiles.h"

namespace {

// Colour classes of the pictures (8-bit RGB).
int Red(uint32_t c) { return static_cast<int>(c >> 16); }
// The colours are packed as 0xRRGGBB: 0x206030 gives red 32, green 96 and blue 48.
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }
// Green has to lead by a margin, so greys and white do not pass. For 0x206030, 96 is above 32 + 30
// and above 48 + 20.
bool Felt(uint32_t c) { return Green(c) > Red(c) + 30 && Green(c) > Blue(c) + 20; }
bool HelpBlue(uint32_t c) { return Blue(c) > Red(c) + 20 && Blue(c) > Green(c); }
bool Paper(uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) > 200; }

// The two buttons of a question, on the landscape picture's centre line.
constexpr POINT YES = {240, 172};
constexpr POINT NO = {240, 214};

// One line of the script language, newline included, so that pieces can be joined with +: Tap(YES)
// gives "tap 240 172\n".
std::string Tap(POINT p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

// Dismisses the help screen, bets the maximum and waits for the holds.
const std::string TO_HOLD = "tick 2\n" + Tap({240, 160}) + "tick 20\n" + Tap(BET_MAX) + "tick 60\n";

// The first lines of every start, up to the opening of the package.
const std::vector<std::string> START_LINES = {
    "# STARTED...",
    "# RELEASE build",
    "# PARAM_NAME = \"Brivanta.Engine.ini\"",
    "# PARAM_NAME_EX = \"Brivanta.Appli.ini\"",
    "# DEFAULT_INI_PATH = \"",
    "# DEFAULT_DLL_PATH = \"",
    "# DEFAULT_DATA_PATH = \"",
    "# RES__PACKER build",
};

// Whether the log holds lines in this order (others may stand between them).
::testing::AssertionResult InOrder(const std::vector<std::string>& log,
                                   const std::vector<std::string>& wanted) {
  // Index of the first log line not yet passed. Each search starts there and a match moves it one
  // further, so one log line cannot serve two wanted ones: "a" and "c" in the log a, b, c move it
  // from 0 to 1 to 3.
  size_t at = 0;
  for (const std::string& line : wanted) {
    // rfind with position 0 compares only the start of the line, so a wanted line may leave out an
    // end that changes from run to run, such as an address.
    const auto found = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(at), log.end(),
                                    [&](const std::string& l) { return l.rfind(line, 0) == 0; });
    if (found == log.end()) {
      return ::testing::AssertionFailure() << "\"" << line << "\" missing after line " << at;
    }
    at = static_cast<size_t>(found - log.begin()) + 1;
  }
  return ::testing::AssertionSuccess();
}

// One line on standard error that holds every piece of wanted.
::testing::AssertionResult OneLineWith(const std::string& err,
                                       const std::vector<std::string>& wanted) {
  // The count comes first: a text with one newline is not empty, so back() is valid.
  if (std::count(err.begin(), err.end(), '\n') != 1 || err.back() != '\n')
    return ::testing::AssertionFailure() << "not one line: " << err;
  for (const std::string& piece : wanted) {
    if (err.find(piece) == std::string::npos)
      return ::testing::AssertionFailure() << "no \"" << piece << "\" in " << err;
  }
  return ::testing::AssertionSuccess();
}

// Waits up to seconds for the started program to write the file at path; whether it came. When
// it does not, the program is ended.
bool WaitForFile(const ProgramRun& run, pid_t program, const std::string& path, int seconds) {
  // Looks a hundred times a second, so 60 seconds are 6000 looks. The name's existence is all that
  // is asked; the callers use the file as a sign of progress and do not read it.
  for (int i = 0; i < seconds * 100; i++) {
    if (access(path.c_str(), F_OK) == 0) return true;
    usleep(10000);
  }
  run.Wait(program, 0);
  return false;
}

// Starts a run that reaches the holds, shows them in a shot and goes on far longer than a test
// waits; its process id, or -1 when it did not start or wrote no shot within a minute.
pid_t StartPastTheHolds(const ProgramRun& run) {
  // The shot comes right after the steps to the holds, so its file tells that the game has got
  // there. The million ticks behind it keep the program alive until the test signals it.
  const std::string holding = run.WorkFile("holding.png");
  const std::string script = run.WorkFile("long.script");
  std::ofstream(script) << TO_HOLD << "shot " << holding << "\ntick 1000000\n";
  const pid_t program = run.Start({"--headless", "--script", script});
  // The first test keeps a failed start from being waited for.
  return program > 0 && WaitForFile(run, program, holding, 60) ? program : -1;
}

// In a child: a mount namespace of its own, whose mounts reach no other namespace.
bool OpenPrivateMountNamespace() {
  // A new namespace takes over the sharing of the mounts it is copied from. Where "/" is shared, a
  // mount made here would still show outside, so the whole tree is made private before anything is
  // mounted. Both calls need privileges; without them the result is false, and the tests that use
  // this skip.
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The checks do not stop the test, so the picture returned may be empty; At and Difference allow
// for that.
Picture Shot(const ProgramRun& run, const std::string& name) {
  Picture picture;
  EXPECT_TRUE(ReadPicture(run.WorkFile(name), &picture)) << name;
  EXPECT_EQ(picture.width, 480u);
  EXPECT_EQ(picture.height, 320u);
  return picture;
}

// An empty picture gives black, which is neither Felt, HelpBlue nor Paper, so a missing shot fails
// the colour checks instead of being read out of range.
uint32_t At(const Picture& picture, POINT p) {
  return picture.rgb.empty() ? 0
                             : picture.At(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
}

// The mean difference of the 8-bit channels of two pictures over a box (x0, y0, x1, y1).
double Difference(const Picture& a, const Picture& b, const int (&box)[4]) {
  // No difference for a missing picture, which fails a check that asks for more than some amount.
  if (a.rgb.empty() || b.rgb.empty()) return 0.0;
  double sum = 0.0;
  int count = 0;
  // The right and bottom edges are outside the box: {200, 150, 280, 230} covers 80 x 80 pixels.
  // The box has to hold at least one pixel, or the mean is 0 / 0.
  for (int y = box[1]; y < box[3]; y++) {
    for (int x = box[0]; x < box[2]; x++) {
      const uint32_t pa = a.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      const uint32_t pb = b.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      // Three channels are summed and counted for each pixel. For (10, 20, 30) against (40, 20, 0)
      // the sum is 30 + 0 + 30 = 60, a mean of 20.
      sum += std::abs(Red(pa) - Red(pb)) + std::abs(Green(pa) - Green(pb)) +
             std::abs(Blue(pa) - Blue(pb));
      count += 3;
    }
  }
  return sum / count;
}

TEST(HostSession, AWholeHandPlayedByScript) {
  ProgramRun run;
  run.InstallPackage();
  // Each shot is taken after enough ticks for the step before it to show. The second and fourth
  // cards are held before the draw, and the closing quit is what makes the program save the files
  // checked at the end.
  const ProgramResult result = run.RunScript(
      "# the help screen, then the table\n"
      "tick 2\n"
      "shot " +
      run.WorkFile("help.png") + "\n" + Tap({240, 160}) +
      "tick 20\n"
      "shot " +
      run.WorkFile("table.png") + "\n" + Tap(BET_MAX) +
      "tick 60\n"
      "shot " +
      run.WorkFile("hold.png") + "\n" + Tap(CARD[1]) + Tap(CARD[3]) + Tap(DEAL) +
      "tick 120\n"
      "shot " +
      run.WorkFile("result.png") +
      "\n"
      "quit\n");
  ASSERT_EQ(result.status, 0) << result.err;

  const Picture help = Shot(run, "help.png");
  const Picture table = Shot(run, "table.png");
  const Picture hold = Shot(run, "hold.png");
  const Picture end = Shot(run, "result.png");
  // The same point is looked at in both shots: blue while the help screen covers it, green once
  // the tap has dismissed it.
  EXPECT_TRUE(HelpBlue(At(help, FELT))) << std::hex << At(help, FELT);
  EXPECT_TRUE(Felt(At(table, FELT))) << std::hex << At(table, FELT);
  // An empty place while betting and a face after the deal, so that a table drawn with cards from
  // the start would not pass.
  for (const POINT& card : CARD) {
    EXPECT_TRUE(Felt(At(table, card))) << "no card while betting";
    EXPECT_TRUE(Paper(At(hold, {card.x - 20, card.y}))) << "face at " << card.x;
    EXPECT_TRUE(Paper(At(end, {card.x - 20, card.y}))) << "face at " << card.x;
  }
  // The game was saved at the end: a paid hand, and the language.
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")).size(), 72u);
  EXPECT_EQ(ReadFileBytes(run.DataFile("options")), std::vector<uint8_t>{1});
  // The first byte of the saved game is its state: 5 after the draw, as here, and 3 for a run that
  // stops at the holds.
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame"))[0], 5u) << "state: the result";
}

// The script has no quit: running out of lines has to end the run in the same orderly way, through
// applicationWillTerminate and the unloading, with status 0.
TEST(HostSession, NormalStartAndEndLogInOrder) {
  ProgramRun run;
  run.InstallPackage();
  const ProgramResult result = run.RunScript("tick 3\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> log = run.LogLines();
  ASSERT_FALSE(log.empty());
  // InOrder lets other lines stand before the first wanted one, so the very first line is checked
  // on its own.
  EXPECT_EQ(log.front(), "# STARTED...");
  // A copy, since the test of a missing package goes on from the same first lines to a different
  // end.
  std::vector<std::string> expected = START_LINES;
  expected.insert(expected.end(), {
                                      "# \"OrvantaSDK\" (v3,0) build: ",
                                      "# \"OpenGLES 1.1\" (v1,0) build: ",
                                      "# \"Brivanta\" (v1,5) build: Jun  3 2008 19:35:56",
                                      "# main::iphone_set_hack=",
                                      "# UIApplicationMain...",
                                      "# GLViewTestApp::applicationDidFinishLaunching",
                                      "# GLViewTestApp::iphone_get_hack=",
                                      "# GLViewTestApp::mGLView initWithFrame",
                                      "# UIGLCameraView::initWithFrame",
                                      "# UIGLView::iphone_get_hack=",
                                      "# UIGLView::screenSurface=0x",
                                      "# UIGLView::CoreSurfaceBufferLock(screenSurface)",
                                      "# UIGLView::screenLayer=0x",
                                      "# UIGLView::screenLayer setFrame: CGRectMake",
                                      "# UIGLView::screenLayer setContents: screenSurface",
                                      "# UIGLView::screenLayer setOpaque",
                                      "# UIGLView::_layer addSublayer: screenLayer",
                                      "# UIGLView::CoreSurfaceBufferUnlock(screenSurface)",
                                      "# GLOBAL_WORLD::Load",
                                      "# GLViewTestApp::setContentView",
                                      "# GLViewTestApp::NSTimer",
                                      "# GLViewTestApp::applicationWillTerminate",
                                      "# GLOBAL_WORLD::Unload",
                                      "# C3DEngine::m_plistTextures detected memory leaks !",
                                      "# Stack depth max = ",
                                      "# GLOBAL_WORLD::ENDED",
                                      "# UIApplicationMain ended.",
                                  });
  EXPECT_TRUE(InOrder(log, expected));
  EXPECT_EQ(run.Log().find("failed"), std::string::npos) << run.Log();

  // The hand-over file holds the table's address, the number the log gives, digits only.
  const std::string handOver = ReadFileText(run.DataFile("reserved"));
  // Numbers below eight digits are padded with zeros, so a shorter file was not written whole.
  EXPECT_GE(handOver.size(), 8u);
  EXPECT_EQ(handOver.find_first_not_of("0123456789"), std::string::npos) << handOver;
  // The newline closes the number, so a longer one that merely begins with these digits does not
  // match. The same digits must appear where the address is written and where it is read back.
  EXPECT_NE(run.Log().find("# main::iphone_set_hack=" + handOver + "\n"), std::string::npos);
  EXPECT_NE(run.Log().find("# GLViewTestApp::iphone_get_hack=" + handOver + "\n"),
            std::string::npos);
}

// Three runs on one data folder, each starting from what the last one left: the first saves a hand
// at the holds, the second quits with the question unanswered, and the third answers it.
TEST(HostSession, TheRestoreQuestionAtTheNextStart) {
  ProgramRun run;
  run.InstallPackage();
  ASSERT_EQ(
      run.RunScript("tick 2\nshot " + run.WorkFile("help.png") + "\n" + TO_HOLD + "quit\n").status,
      0);
  const std::vector<uint8_t> saved = ReadFileBytes(run.DataFile("savegame"));
  ASSERT_EQ(saved.size(), 72u);
  // The runs below need a game in progress to be asked about, so the test stops here without one.
  ASSERT_EQ(saved[0], 3u) << "state: the holds";

  // Closed while the question is open: the saved game stays as it was.
  ProgramResult result =
      run.RunScript("tick 30\nshot " + run.WorkFile("question.png") + "\nquit\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")), saved);
  // The box lies over the help screen captured at the start, which shows beside it.
  const Picture help = Shot(run, "help.png");
  // Compared with the shot of the first run, which shows the help screen without a box.
  const Picture question = Shot(run, "question.png");
  // The box measured holds the points of both buttons, (240, 172) and (240, 214).
  EXPECT_GT(Difference(help, question, {200, 150, 280, 230}), 20) << "no box";
  // A point away from the box, still the colour of the help screen.
  EXPECT_TRUE(HelpBlue(At(question, {30, 250}))) << std::hex << At(question, {30, 250});

  // Answered YES: the hand comes back, held cards and all, and the help screen is gone.
  result = run.RunScript("tick 30\n" + Tap(YES) + "tick 40\nshot " + run.WorkFile("yes.png") +
                         "\nquit\n");
  ASSERT_EQ(result.status, 0) << result.err;
  // The run shows felt and five faces without a bet or a deal in its script, so they can come only
  // from the saved game.
  const Picture restored = Shot(run, "yes.png");
  EXPECT_TRUE(Felt(At(restored, FELT)));
  for (const POINT& card : CARD) {
    EXPECT_TRUE(Paper(At(restored, {card.x - 20, card.y}))) << "face at " << card.x;
  }
  // The program saved again when it quit, so equal bytes mean that the restored hand came through
  // loading and saving unchanged.
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")), saved);
}

// A status of 0 tells that the program ended by itself: a process killed by the signal's default
// action would not exit normally. The files and the last log line then have to be those of a
// normal end.
TEST(HostSession, ATerminationSignalEndsTheRunAsQuitDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ProgramRun run;
    run.InstallPackage();
    // Waiting for the shot puts the game in a known state before the signal, so the saved state
    // can be compared with 3.
    const pid_t program = StartPastTheHolds(run);
    ASSERT_GT(program, 0) << "no shot of the holds: " << run.Err();
    kill(program, signal);
    EXPECT_EQ(run.Wait(program, 60), 0) << signal << ": " << run.Err();
    const std::vector<uint8_t> saved = ReadFileBytes(run.DataFile("savegame"));
    ASSERT_EQ(saved.size(), 72u) << signal;
    EXPECT_EQ(saved[0], 3u) << "state: the holds";
    EXPECT_EQ(ReadFileBytes(run.DataFile("options")), std::vector<uint8_t>{1});
    EXPECT_EQ(run.LogLines().back(), "# UIApplicationMain ended.") << signal;
  }
}

// A file system of one page, filled, in a mount namespace of the child's own: the saved game
// links into it, so that its save meets a full disk.
bool MountFullDisk(const std::string& folder) {
  // Mounted only once the namespace is private; the other way round, the mount would land in the
  // one the tests run in.
  if (!OpenPrivateMountNamespace() || mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") != 0)
    return false;
  FILE* const filler = fopen((folder + "/filler").c_str(), "wb");
  if (!filler) return false;
  // Two pages are written to a file system that holds one. The results of fwrite are not looked
  // at, because the buffering of stdio can put the failure off until the file is closed.
  const std::vector<char> page(4096, 'x');
  fwrite(page.data(), 1, page.size(), filler);
  fwrite(page.data(), 1, page.size(), filler);
  // A failing fclose is the good outcome: it shows that no room is left. If it succeeded, the disk
  // would not be full and the setup would count as failed.
  return fclose(filler) != 0;  // the disk is full
}

TEST(HostSession, SavesThatFailAreReportedAndThePreviousFilesKept) {
  const struct {
    const char* what;
    std::vector<const char*> folders;  // made where the files should be
    bool full;                         // the saved game on a full disk
    const char* line;
  } cases[] = {
      {"a folder for the saved game",
       {"savegame"},
       false,
       "the game in progress could not be saved; the previous file is kept"},
      {"folders for both",
       {"options", "savegame"},
       false,
       "the chosen language and the game in progress could not be saved; the previous files "
       "are kept"},
      {"a full disk",
       {},
       true,
       "the game in progress could not be saved; the previous file is kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    run.InstallPackage();
    // A folder under the file's own name keeps the file from being written even by root, whom
    // permission bits would not stop.
    for (const char* folder : c.folders) ASSERT_EQ(mkdir(run.DataFile(folder).c_str(), 0755), 0);
    const std::string full = run.WorkFile("full");
    ChildSetup setup = nullptr;
    if (c.full) {
      ASSERT_EQ(mkdir(full.c_str(), 0755), 0);
      // The link is made outside but points into the folder that only the child mounts over. The
      // child therefore saves onto the full disk, while the rest of the data folder stays on the
      // normal one.
      ASSERT_EQ(symlink((full + "/savegame").c_str(), run.DataFile("savegame").c_str()), 0);
      // The folder's name is captured by value, so the setup keeps its own copy.
      setup = [full] { return MountFullDisk(full); };
    }
    const ProgramResult result = run.RunScript(TO_HOLD + "quit\n", {}, {}, setup);
    // GTEST_SKIP leaves the whole test, not just this round. The row that mounts stands last, so
    // the others have been checked by then; a new row should go before it.
    if (result.status == CHILD_SETUP_FAILED) GTEST_SKIP() << "no file system can be mounted here";
    // The play itself went well; the failed save alone makes the status 1.
    EXPECT_EQ(result.status, 1);
    // One line even when both files fail, and it names the folder where the previous files are.
    EXPECT_TRUE(OneLineWith(result.err, {std::string("brivanta: ") + c.line, run.DataFolder()}));
  }
}

// The folder goes only after the shot of the holds, so the start has succeeded and the loss is met
// at the saving.
TEST(HostSession, ADataFolderRemovedDuringTheRunIsReportedGoneAtTheEnd) {
  ProgramRun run;
  run.InstallPackage();
  const pid_t program = StartPastTheHolds(run);
  ASSERT_GT(program, 0) << "no shot of the holds: " << run.Err();
  std::filesystem::remove_all(run.DataFolder());
  kill(program, SIGTERM);
  EXPECT_EQ(run.Wait(program, 60), 1);
  // Compared whole: one message stands for both files, with no further line for each save. The
  // program writes the folder with a final slash, which DataFolder() leaves out.
  EXPECT_EQ(run.Err(), "brivanta: the data folder " + run.DataFolder() +
                           "/ is gone; nothing could be saved\n");
}

// No package is installed, so the start has to stop when it tries to open one.
TEST(HostSession, AMissingPackageStopsTheStartWithItsMessageAndLog) {
  ProgramRun run;
  const ProgramResult result = run.RunScript("tick 3\n");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("resource package"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(run.DataFile("log.txt")), std::string::npos) << result.err;
  // A single message for the player; the details are left to the log it names.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  std::vector<std::string> expected = START_LINES;
  expected.push_back("# CWorld::SetParameters failed! (\"" + run.DataFile("Brivanta.res.pak") +
                     "\")");

  const std::vector<std::string> log = run.LogLines();
  // Equal sizes keep the index below in range, and make any line logged after the failure an
  // error.
  ASSERT_EQ(log.size(), expected.size()) << run.Log();
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_EQ(log[i].rfind(expected[i], 0), 0u) << log[i];
}

TEST(HostSession, AGameThatCannotLoadShowsTheAlert) {
  ProgramRun run;
  // The package opens but lacks one picture, so the failure comes later than with no package at
  // all, while the game loads, and is shown as an alert.
  run.InstallPackageWithout("CardBack.png");
  const ProgramResult result = run.RunScript("tick 3\nalert 0\ntick 3\n");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("brivanta: the game cannot be loaded; see the log " +
                            run.DataFile("log.txt") + "\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Error Found"), std::string::npos) << result.err;
  // The text of the alert spans several lines on standard error, so OneLineWith cannot be used
  // here.
  EXPECT_NE(result.err.find("Missing resources,\nplease reinstall the program to\ntry to solve "
                            "the problem."),
            std::string::npos)
      << result.err;
  const std::vector<std::string> log = run.LogLines();
  EXPECT_TRUE(InOrder(
      log, {"# GLOBAL_WORLD::Load", "# GLViewTestApp::mGLView initWithFrame FAILED -> NOW EXIT",
            "# GLOBAL_WORLD::Unload", "# GLOBAL_WORLD::ENDED"}));
  // With no timer line the game never got as far as running.
  EXPECT_EQ(run.Log().find("# GLViewTestApp::NSTimer"), std::string::npos);
  // Unloaded at the failure through the table and again at the end: the second time only the
  // two lines are written.
  const auto count = [&](const std::string& line) {
    // Whole lines are compared here. The line of the stack depth ends in a number, so it is
    // counted below by its beginning.
    return std::count(log.begin(), log.end(), line);
  };
  EXPECT_EQ(count("# GLOBAL_WORLD::Unload"), 2);
  EXPECT_EQ(count("# GLOBAL_WORLD::ENDED"), 2);
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(),
                    [](const std::string& l) { return l.rfind("# Stack depth max", 0) == 0; }),
      1);
  // A start that failed never writes the player's files.
  EXPECT_NE(access(run.DataFile("options").c_str(), F_OK), 0);
  EXPECT_NE(access(run.DataFile("savegame").c_str(), F_OK), 0);
}

TEST(HostSession, TheImageLibrariesReportADamagedPackageInTheLog) {
  const struct {
    const char* what;
    const char* near;    // the damage goes after the first of these bytes in the package
    // Counted from the first byte of the marker, as the copy below applies it: 12 from the start
    // of "IDAT" skips its 4 letters and the 8 bytes after them.
    size_t offset;       // that far after them
    std::string damage;  // bytes written there
    const char* said;    // what the library says
    const char* line;    // the trace line that says it
  } cases[] = {
      {"a PNG's data", "IDAT", 12, "\x55", "IDAT: ", "# libpng error: IDAT: "},
      {"a JPEG's data", "\xff\xda", 400, "\xff\xd9", "Corrupt JPEG data",
       "# libjpeg warning: Corrupt JPEG data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    std::vector<uint8_t> bytes = ReadFileBytes(BRIVANTA_PACKAGE_PATH);
    // strlen ends at a zero byte, so a marker in the table must not contain one.
    const std::vector<uint8_t> near(c.near, c.near + strlen(c.near));
    // The first match in the whole package is taken, whichever picture it belongs to. The damage
    // overwrites bytes and adds none, so the entries behind it stay where they were.
    const auto at = std::search(bytes.begin(), bytes.end(), near.begin(), near.end());
    ASSERT_NE(at, bytes.end());
    std::copy(c.damage.begin(), c.damage.end(), at + static_cast<std::ptrdiff_t>(c.offset));
    WriteFileBytes(run.DataFile("Brivanta.res.pak"), bytes);
    const ProgramResult result = run.RunScript("tick 3\nquit\n");
    // Only the place of the report is checked; the exit status is left open, so the test does not
    // say whether the damage stops the load.
    EXPECT_EQ(result.err.find(c.said), std::string::npos) << result.err;
    const std::string log = run.Log();
    // Kept as a position, to show that the report falls between the first line of the load and
    // that of the unload.
    const size_t reported = log.find(c.line);
    EXPECT_NE(reported, std::string::npos) << log;
    // Among the load's own lines.
    EXPECT_LT(log.find("# GLOBAL_WORLD::Load\n"), reported);
    EXPECT_GT(log.find("# GLOBAL_WORLD::Unload\n"), reported);
  }
}

// A log that is no file is done without; the player's files that are none are kept and the
// saves they would have taken reported.
TEST(HostSession, DataFilesThatAreNoRegularFilesDoNotHoldThePlayUp) {
  const struct {
    const char* name;
    int status;
    const char* line;  // on standard error, or nullptr
  } cases[] = {
      {"log.txt", 0, nullptr},
      {"options", 1, "the chosen language could not be saved; the previous file is kept"},
      {"savegame", 1, "the game in progress could not be saved; the previous file is kept"},
  };
  // Each of the three files is tried as each kind of non-regular file, with a fresh data folder
  // every time.
  for (const auto& c : cases) {
    for (const NON_REGULAR_FILE& kind : NON_REGULAR_FILES) {
      SCOPED_TRACE(std::string(c.name) + " is " + kind.m_pszWhat);
      ProgramRun run;
      run.InstallPackage();
      ASSERT_TRUE(kind.m_pfnMake(run.DataFile(c.name)));
      // Played as far as the holds, so that there is a game in progress to save when the script
      // runs out.
      const ProgramResult result = run.RunScript(TO_HOLD);
      EXPECT_EQ(result.status, c.status) << result.err;
      // The null test comes first, because a string cannot be joined with a null pointer. It also
      // means that the row without a line asks nothing of standard error.
      EXPECT_TRUE(!c.line || OneLineWith(result.err, {std::string("brivanta: ") + c.line}));
      // The program must not have put a regular file in its place either.
      EXPECT_TRUE(IsStillNonRegular(run.DataFile(c.name)));
    }
  }
}

// The previous run's log and options in run's data folder, to see that a refused start leaves
// them as they are.
const std::string PREVIOUS_LOG = "# the previous run's log\n";
// Differs from the 1 that the other runs here leave in this file, so a rewritten file can be told
// from a kept one.
const std::vector<uint8_t> PREVIOUS_OPTIONS = {2};

// Writes no hand-over file, so that PreviousFilesKept can take the presence of one as a sign that
// the start went too far.
void WritePreviousFiles(const ProgramRun& run) {
  std::ofstream(run.DataFile("log.txt")) << PREVIOUS_LOG;
  WriteFileBytes(run.DataFile("options"), PREVIOUS_OPTIONS);
}

::testing::AssertionResult PreviousFilesKept(const ProgramRun& run) {
  // Compared whole, so a log that was emptied or added to is noticed alike.
  if (run.Log() != PREVIOUS_LOG) return ::testing::AssertionFailure() << "log: " << run.Log();
  if (ReadFileBytes(run.DataFile("options")) != PREVIOUS_OPTIONS)
    return ::testing::AssertionFailure() << "options rewritten";
  if (access(run.DataFile("reserved").c_str(), F_OK) == 0)
    return ::testing::AssertionFailure() << "hand-over file written";
  return ::testing::AssertionSuccess();
}

TEST(HostSession, AHandOverFileThatCannotBeWrittenStopsTheStart) {
  ProgramRun run;
  run.InstallPackage();
  // A folder where the file should be.
  ASSERT_EQ(mkdir(run.DataFile("reserved").c_str(), 0755), 0);
  // The table's address cannot be handed over, so the run has to stop before UIApplicationMain.
  const ProgramResult result = run.RunScript("tick 3\nalert 0\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(OneLineWith(result.err, {"brivanta: ", run.DataFile("reserved"),
                                       "see the log " + run.DataFile("log.txt")}));
  // The log is already open at this point, unlike in the refusals that must keep the previous one.
  // It shows where the start stopped: the application was not entered, but the clean-up that
  // writes the stack depth still ran.
  EXPECT_EQ(run.Log().find("# UIApplicationMain..."), std::string::npos) << run.Log();
  EXPECT_NE(run.Log().find("# Stack depth max"), std::string::npos) << "the world not deleted";
}

TEST(HostSession, ADataFolderThatCannotBeMadeOrWrittenStopsTheStartBeforeAnyFileIsTouched) {
  ProgramRun run;
  run.InstallPackage();
  WritePreviousFiles(run);
  // A regular file where the folder should be.
  const std::string plain = run.WorkFile("plain");
  std::ofstream(plain) << "not a folder";
  // The environment points this run at the plain file. The data folder with the previous files is
  // left for the second half.
  ProgramResult result = run.RunScript("tick 3\n", {}, {"BRIVANTA_DATA_DIR=" + plain});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(OneLineWith(result.err, {"brivanta: ", plain, "Not a directory"}));

  // The folder on a file system mounted read-only, in a mount namespace of the program's own.
  const std::string data = run.DataFolder();
  // A read-only mount stops root as well, whom mode bits would not. The folder is first bound onto
  // itself to become a mount of its own; Linux ignores the read-only flag in that first call, so a
  // second one remounts it with the flag.
  const ChildSetup readOnly = [data] {
    return OpenPrivateMountNamespace() &&
           mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, data.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  };
  result = run.RunScript("tick 3\n", {}, {}, readOnly);
  // The half with the plain file has been checked by now, so only the read-only half is given up.
  if (result.status == CHILD_SETUP_FAILED) GTEST_SKIP() << "no read-only mount can be made here";
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(OneLineWith(result.err, {"brivanta: ", data, "cannot be written"}));
  // Read from outside the program's namespace, where the folder is not read-only. It covers both
  // refused starts.
  EXPECT_TRUE(PreviousFilesKept(run));
}

TEST(HostSession, ALockFileThatIsNoRegularFileStopsTheStartNamingWhatIsThere) {
  // In the order of NON_REGULAR_FILES.
  const char* const said[] = {"a named pipe", "a folder", "a link to a device"};
  // Stops the build when a kind is added without its words. It compares only the sizes, so the
  // order has to be kept by hand.
  static_assert(std::size(said) == std::size(NON_REGULAR_FILES));
  for (size_t i = 0; i < std::size(said); i++) {
    SCOPED_TRACE(said[i]);
    ProgramRun run;
    run.InstallPackage();
    WritePreviousFiles(run);
    const std::string lock = run.DataFile("lock");
    ASSERT_TRUE(NON_REGULAR_FILES[i].m_pfnMake(lock));
    const ProgramResult result = run.RunScript("tick 3\n");
    EXPECT_EQ(result.status, 1);
    // The whole message is compared, so it also has to be the only output.
    EXPECT_EQ(result.err,
              "brivanta: the lock file " + lock + " is " + said[i] + ", not a regular file\n");
    EXPECT_TRUE(PreviousFilesKept(run));
    // The refusal leaves the thing in place instead of removing it to make a lock file.
    EXPECT_TRUE(IsStillNonRegular(lock));
  }
}

TEST(HostSession, OneRunAtATimeOnADataFolder) {
  ProgramRun run;
  run.InstallPackage();
  WritePreviousFiles(run);
  // Another run holds the folder.
  const int lock = open(run.DataFile("lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  // A flock belongs to the opened file, so this one conflicts with the lock the program tries to
  // take through an opening of its own. LOCK_NB makes a refusal come at once instead of waiting.
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  ProgramResult result = run.RunScript("tick 3\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(OneLineWith(result.err, {"brivanta: ", "already running", run.DataFolder()}));
  EXPECT_TRUE(PreviousFilesKept(run));
  // Closing the only descriptor lets go of the lock, which the next run needs to start.
  close(lock);

  // A run holds it from its start to its end.
  const std::string running = run.WorkFile("running.png");
  const std::string script = run.WorkFile("long.script");
  // The shot comes first, as the sign that the program is up; the ticks keep it running while the
  // lock is tried.
  std::ofstream(script) << "shot " << running << "\ntick 100000\n";
  const pid_t program = run.Start({"--headless", "--script", script});
  ASSERT_GT(program, 0);
  ASSERT_TRUE(WaitForFile(run, program, running, 20)) << "no " << running << ": " << run.Err();
  const int mine = open(run.DataFile("lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(mine, 0);
  // Must be refused. The same descriptor is tried again after the program's end, so the two
  // results differ only by the running program.
  EXPECT_NE(flock(mine, LOCK_EX | LOCK_NB), 0) << "the running program holds no lock";
  // SIGKILL leaves the program no chance to clean up, so the release has to come from the system
  // closing its files.
  kill(program, SIGKILL);
  // The lock goes only when the process has ended; without this wait the next try could come too
  // early.
  run.Wait(program);
  EXPECT_EQ(flock(mine, LOCK_EX | LOCK_NB), 0) << "the lock outlives the program";
  close(mine);
}

TEST(HostSession, AScriptThatCannotBeReadStopsTheRunBeforeAnyFileIsTouched) {
  ProgramRun run;
  run.InstallPackage();
  std::ofstream(run.DataFile("log.txt")) << PREVIOUS_LOG;
  const std::string folder = run.WorkFile("folder.script");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {"bad line", {}, "session.script:3: unknown command \"fly\""},
      {"missing file",
       {"--headless", "--script", run.WorkFile("none.script")},
       run.WorkFile("none.script") + ": cannot be read: No such file or directory"},
      {"a folder",
       {"--headless", "--script", folder},
       folder + ": cannot be read: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result =
        c.arguments.empty() ? run.RunScript("tick 2\n# fine\nfly 3 4\n") : run.Run(c.arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(OneLineWith(result.err, {c.error}));
    // An unchanged log shows that the script was read before the log was opened.
    EXPECT_EQ(run.Log(), PREVIOUS_LOG);
    EXPECT_NE(access(run.DataFile("reserved").c_str(), F_OK), 0) << "hand-over file written";
  }
}

// The shared objects the dynamic loader initialised in a run, from its LD_DEBUG=libs trace
// written into folder.
std::vector<std::string> LoadedLibraries(const std::string& folder) {
  // Stays empty when the folder cannot be opened. The caller tells that from a clean result by
  // also looking for a library that must be there.
  std::vector<std::string> loaded;
  DIR* const dir = opendir(folder.c_str());
  if (dir == nullptr) return loaded;
  const std::string marker = "calling init: ";
  // The loader adds the process id to the name it is given and writes one file for each process,
  // so the whole folder is gone through.
  while (const dirent* entry = readdir(dir)) {
    std::istringstream in(ReadFileText(folder + "/" + entry->d_name));
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find(marker);
      // Keeps what follows the marker: "calling init: /lib/libEGL.so.1" gives "/lib/libEGL.so.1".
      if (at != std::string::npos) loaded.push_back(line.substr(at + marker.size()));
    }
  }
  closedir(dir);
  return loaded;
}

TEST(HostSession, AHeadlessRunLoadsNoWindowLibrary) {
  ProgramRun run;
  run.InstallPackage();
  const std::string trace = run.WorkFile("loader");
  ASSERT_EQ(mkdir(trace.c_str(), 0755), 0);
  const ProgramResult result = run.Run({"--headless", "--script", "-"},
                                       {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + trace + "/ld"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> loaded = LoadedLibraries(trace);
  // Looks for a part of the path, so the folder and the version at the end do not matter. The
  // slash in the names ties the match to the beginning of the file name.
  const auto any = [&](const char* name) {
    return std::any_of(loaded.begin(), loaded.end(), [&](const std::string& path) {
      return path.find(name) != std::string::npos;
    });
  };
  // Has to come first: with an empty trace, the two checks below would pass without having shown
  // anything.
  ASSERT_TRUE(any("/libEGL.so")) << "no loader trace";
  EXPECT_FALSE(any("/libSDL2")) << "SDL2 loaded";
  EXPECT_FALSE(any("/libX11.so")) << "libX11 loaded";
}

// No package is installed, so both answers have to come before the program looks for one.
TEST(HostSession, HelpAndUnknownOptions) {
  ProgramRun run;
  ProgramResult result = run.Run({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const std::string& piece :
       {std::string("--headless"), std::string("BRIVANTA_DATA_DIR"), run.DataFolder() + "/"})
    EXPECT_NE(result.out.find(piece), std::string::npos) << piece << " in " << result.out;
  result = run.Run({"--fly"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("--fly"), std::string::npos) << result.err;
  // Neither starts the game nor writes its log.
  EXPECT_TRUE(run.Log().empty());
}

TEST(HostSession, TheHelpNamesTheDataFolderOfTheEnvironment) {
  ProgramRun run;
  const std::string home = run.WorkFile("home");
  const std::string folder = run.WorkFile("");
  // Filled up to 299 bytes, to which the program adds the final slash: the 300 of the message. The
  // work folder's own path must be shorter than 299 bytes, or the subtraction wraps round.
  const std::string longer = folder + std::string(299 - folder.size(), 'x');
  // The rows cover a folder named outright, one reached through HOME because the first variable is
  // empty and the second relative, and one that is refused for its length.
  const struct {
    std::vector<std::string> environment;
    std::string here;
  } cases[] = {
      {{}, run.DataFolder() + "/"},
      {{"BRIVANTA_DATA_DIR=", "XDG_DATA_HOME=relative/share", "HOME=" + home},
       home + "/.local/share/Brivanta.data/"},
      {{"BRIVANTA_DATA_DIR=" + longer},
       "none, the path of the data folder " + longer + "/ is too long: 300 bytes, at most 243"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.here);
    const ProgramResult result = run.Run({"--help"}, c.environment);
    // The help succeeds even where a start would be refused for the length of the path.
    EXPECT_EQ(result.status, 0);
    // The closing bracket ends the match, so a path that goes on beyond the expected one does not
    // pass.
    EXPECT_NE(result.out.find("(here: " + c.here + ")"), std::string::npos) << result.out;
  }
}

}  // namespace
