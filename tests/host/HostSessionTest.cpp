// Whole runs of the program, headless, on real Mesa with the built package in a data folder
// of their own: start-up and its log, scripted play checked on shots, the files kept between
// runs, and the failures a player can meet.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/ProgramRun.h"
#include "tests/support/SpecialFiles.h"

namespace {

// Colour classes of the pictures (8-bit RGB).
int Red(uint32_t c) { return static_cast<int>(c >> 16); }
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }
bool Felt(uint32_t c) { return Green(c) > Red(c) + 30 && Green(c) > Blue(c) + 20; }
bool HelpBlue(uint32_t c) { return Blue(c) > Red(c) + 20 && Blue(c) > Green(c); }
bool Paper(uint32_t c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) > 200; }

// Points of the landscape picture (480 x 320) where the game's things lie.
struct Point {
  int x, y;
};
constexpr Point CARD[5] = {{415, 138}, {330, 138}, {240, 138}, {150, 138}, {65, 138}};
constexpr Point BET_MAX = {190, 256};
constexpr Point DEAL = {280, 256};
constexpr Point FELT = {240, 200};  // between the cards and the buttons
// The two buttons of a question, on the landscape picture's centre line.
constexpr Point YES = {240, 172};
constexpr Point NO = {240, 214};

std::string Tap(Point p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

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
  size_t at = 0;
  for (const std::string& line : wanted) {
    const auto found = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(at), log.end(),
                                    [&](const std::string& l) { return l.rfind(line, 0) == 0; });
    if (found == log.end()) {
      return ::testing::AssertionFailure() << "\"" << line << "\" missing after line " << at;
    }
    at = static_cast<size_t>(found - log.begin()) + 1;
  }
  return ::testing::AssertionSuccess();
}

Picture Shot(const ProgramRun& run, const std::string& name) {
  Picture picture;
  EXPECT_TRUE(ReadPicture(run.WorkFile(name), &picture)) << name;
  EXPECT_EQ(picture.width, 480u);
  EXPECT_EQ(picture.height, 320u);
  return picture;
}

uint32_t At(const Picture& picture, Point p) {
  return picture.rgb.empty() ? 0
                             : picture.At(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
}

// The mean difference of the 8-bit channels of two pictures over a box (x0, y0, x1, y1).
double Difference(const Picture& a, const Picture& b, const int (&box)[4]) {
  if (a.rgb.empty() || b.rgb.empty()) return 0.0;
  double sum = 0.0;
  int count = 0;
  for (int y = box[1]; y < box[3]; y++) {
    for (int x = box[0]; x < box[2]; x++) {
      const uint32_t pa = a.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      const uint32_t pb = b.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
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
  EXPECT_TRUE(HelpBlue(At(help, FELT))) << std::hex << At(help, FELT);
  EXPECT_TRUE(Felt(At(table, FELT))) << std::hex << At(table, FELT);
  for (const Point& card : CARD) {
    EXPECT_TRUE(Felt(At(table, card))) << "no card while betting";
    EXPECT_TRUE(Paper(At(hold, {card.x - 20, card.y}))) << "face at " << card.x;
    EXPECT_TRUE(Paper(At(end, {card.x - 20, card.y}))) << "face at " << card.x;
  }
  // The game was saved at the end: a paid hand, and the language.
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")).size(), 72u);
  EXPECT_EQ(ReadFileBytes(run.DataFile("options")), std::vector<uint8_t>{1});
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame"))[0], 5u) << "state: the result";
}

TEST(HostSession, NormalStartAndEndLogInOrder) {
  ProgramRun run;
  run.InstallPackage();
  const ProgramResult result = run.RunScript("tick 3\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> log = run.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "# STARTED...");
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
  EXPECT_GE(handOver.size(), 8u);
  EXPECT_EQ(handOver.find_first_not_of("0123456789"), std::string::npos) << handOver;
  EXPECT_NE(run.Log().find("# main::iphone_set_hack=" + handOver + "\n"), std::string::npos);
  EXPECT_NE(run.Log().find("# GLViewTestApp::iphone_get_hack=" + handOver + "\n"),
            std::string::npos);
}

TEST(HostSession, TheRestoreQuestionAtTheNextStart) {
  ProgramRun run;
  run.InstallPackage();
  ASSERT_EQ(
      run.RunScript("tick 2\nshot " + run.WorkFile("help.png") + "\n" + TO_HOLD + "quit\n").status,
      0);
  const std::vector<uint8_t> saved = ReadFileBytes(run.DataFile("savegame"));
  ASSERT_EQ(saved.size(), 72u);
  ASSERT_EQ(saved[0], 3u) << "state: the holds";

  // Closed while the question is open: the saved game stays as it was.
  ProgramResult result =
      run.RunScript("tick 30\nshot " + run.WorkFile("question.png") + "\nquit\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")), saved);
  // The box lies over the help screen captured at the start, which shows beside it.
  const Picture help = Shot(run, "help.png");
  const Picture question = Shot(run, "question.png");
  EXPECT_GT(Difference(help, question, {200, 150, 280, 230}), 20) << "no box";
  EXPECT_TRUE(HelpBlue(At(question, {30, 250}))) << std::hex << At(question, {30, 250});

  // Answered YES: the hand comes back, held cards and all, and the help screen is gone.
  result = run.RunScript("tick 30\n" + Tap(YES) + "tick 40\nshot " + run.WorkFile("yes.png") +
                         "\nquit\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const Picture restored = Shot(run, "yes.png");
  EXPECT_TRUE(Felt(At(restored, FELT)));
  for (const Point& card : CARD) {
    EXPECT_TRUE(Paper(At(restored, {card.x - 20, card.y}))) << "face at " << card.x;
  }
  EXPECT_EQ(ReadFileBytes(run.DataFile("savegame")), saved);
}

TEST(HostSession, AMissingPackageStopsTheStartWithItsMessageAndLog) {
  ProgramRun run;
  const ProgramResult result = run.RunScript("tick 3\n");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("resource package"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(run.DataFile("log.txt")), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  std::vector<std::string> expected = START_LINES;
  expected.push_back("# CWorld::SetParameters failed! (\"" + run.DataFile("Brivanta.res.pak") +
                     "\")");

  const std::vector<std::string> log = run.LogLines();
  ASSERT_EQ(log.size(), expected.size()) << run.Log();
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_EQ(log[i].rfind(expected[i], 0), 0u) << log[i];
}

TEST(HostSession, WithoutTheEntryTableTheViewFailsAndTheAlertShows) {
  struct Case {
    const char* name;
    bool missingPicture;  // else the hand-over file cannot be used
  };
  for (const Case c : {Case{"damaged hand-over file", false}, Case{"missing picture", true}}) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    run.InstallPackage();
    if (c.missingPicture) {
      // The same package without its card back.
      std::vector<uint8_t> bytes = ReadFileBytes(run.DataFile("Brivanta.res.pak"));
      const std::string name = "CardBack.png";
      auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
      ASSERT_NE(at, bytes.end());
      *at = '~';
      std::ofstream(run.DataFile("Brivanta.res.pak"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    } else {
      // A folder where the file should be: main cannot write it, the views read nothing.
      ASSERT_EQ(mkdir(run.DataFile("reserved").c_str(), 0755), 0);
    }
    const ProgramResult result = run.RunScript("tick 3\nalert 0\ntick 3\n");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("Error Found"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Missing resources,\nplease reinstall the program to\ntry to solve "
                              "the problem."),
              std::string::npos)
        << result.err;
    const std::vector<std::string> log = run.LogLines();
    EXPECT_TRUE(InOrder(log, {"# GLViewTestApp::mGLView initWithFrame FAILED -> NOW EXIT",
                              "# GLOBAL_WORLD::Unload", "# GLOBAL_WORLD::ENDED"}));
    EXPECT_EQ(run.Log().find("# GLViewTestApp::NSTimer"), std::string::npos);
    // Unloaded at the failure (through the table when there is one) and again at the end:
    // the second time only the two lines are written.
    const auto count = [&](const std::string& line) {
      return std::count(log.begin(), log.end(), line);
    };
    EXPECT_EQ(count("# GLOBAL_WORLD::Unload"), c.missingPicture ? 2 : 1);
    EXPECT_EQ(count("# GLOBAL_WORLD::ENDED"), c.missingPicture ? 2 : 1);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.rfind("# Stack depth max", 0) == 0; }),
        1);
    // A start that failed never writes the player's files.
    struct stat info;
    EXPECT_NE(stat(run.DataFile("options").c_str(), &info), 0);
    EXPECT_NE(stat(run.DataFile("savegame").c_str(), &info), 0);
    const bool loaded = run.Log().find("# GLOBAL_WORLD::Load\n") != std::string::npos;
    EXPECT_EQ(loaded, c.missingPicture);
  }
}

TEST(HostSession, DataFilesThatAreNoRegularFilesDoNotHoldThePlayUp) {
  for (const char* name : {"log.txt", "options", "savegame"}) {
    for (const SPECIAL_FILE& special : SPECIAL_FILES) {
      SCOPED_TRACE(std::string(name) + " is " + special.m_pszWhat);
      ProgramRun run;
      run.InstallPackage();
      ASSERT_TRUE(special.m_pfnMake(run.DataFile(name)));
      const ProgramResult result = run.RunScript(TO_HOLD);
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_TRUE(IsStillSpecial(run.DataFile(name)));
    }
  }
}

TEST(HostSession, ScriptErrorsNameTheirLine) {
  ProgramRun run;
  run.InstallPackage();
  const ProgramResult result = run.RunScript("tick 2\n# fine\nfly 3 4\n");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("session.script:3:"), std::string::npos) << result.err;
  // Nothing of the game ran.
  EXPECT_EQ(run.Log().find("# GLOBAL_WORLD::Load"), std::string::npos) << run.Log();
}

TEST(HostSession, HelpAndUnknownOptions) {
  ProgramRun run;
  ProgramResult result = run.Run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("--headless"), std::string::npos) << result.out;
  result = run.Run({"--fly"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("--fly"), std::string::npos) << result.err;
  // Neither starts the game nor writes its log.
  EXPECT_TRUE(run.Log().empty());
}

}  // namespace
