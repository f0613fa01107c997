/*
 * Checks how a command line becomes options and an exit status, and that those options decide
 * whether an application is started. Parse calls the parser alone with both output streams
 * captured; the last test goes through RunApplicationMain with a test application whose log must
 * stay empty. A refusal is expected to give status 2 and one line on standard error, help to give
 * status 0 and text on standard output alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "host/platform/ApplicationMain.h"
#include "tests/host/platform/TestApplication.h"
#include "tests/support/TempDir.h"

namespace {

struct PARSED {
  APPLICATION_ARGUMENTS m_arguments;
  std::string m_out, m_err;
};

// The arguments are taken by value, as argv needs writable pointers and the strings must outlive
// the parser's call.
PARSED Parse(std::vector<std::string> arguments) {
  std::vector<char*> argv = ArgvOf(arguments);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The two texts start empty because a capture can be read only after the parser has returned.
  PARSED parsed{ApplicationParseArguments(static_cast<int>(argv.size()), argv.data()), "", ""};
  parsed.m_err = ::testing::internal::GetCapturedStderr();
  parsed.m_out = ::testing::internal::GetCapturedStdout();
  return parsed;
}

// In the accepted cases the script exists in the test's folder. The refused ones name a bare
// "play.txt" or nothing, and the expected complaint is about the options, not about a file that
// cannot be read. A program started as /usr/games/brivanta still calls itself "brivanta" in its
// message.
TEST(ApplicationArguments, RunOnlyWithAWholeSetOfOptions) {
  TempDir dir;
  const std::string script = dir.File("play.txt");
  std::ofstream(script) << "tick\n";
  const struct {
    std::vector<std::string> arguments;
    bool run;
    int32_t status;
    std::string error;  // the whole line on standard error
  } cases[] = {
      {{"brivanta"}, true, 0, ""},
      {{"/usr/games/brivanta", "--headless", "--script", script}, true, 0, ""},
      {{"brivanta", "--script", script, "--headless"}, true, 0, ""},
      {{"brivanta", "--headless"},
       false,
       2,
       "brivanta: --headless needs --script FILE (see --help)\n"},
      {{"brivanta", "--script", "play.txt"},
       false,
       2,
       "brivanta: --script needs --headless (see --help)\n"},
      {{"brivanta", "--headless", "--script"},
       false,
       2,
       "brivanta: --script needs a FILE (see --help)\n"},
      {{"brivanta", "--headless", "--script", ""},
       false,
       2,
       "brivanta: --script needs a FILE (see --help)\n"},
      {{"/usr/games/brivanta", "--fast"},
       false,
       2,
       "brivanta: unknown argument \"--fast\" (see --help)\n"},
      {{"brivanta", "--headless", "--script", "play.txt", "extra"},
       false,
       2,
       "brivanta: unknown argument \"extra\" (see --help)\n"},
  };
  for (const auto& c : cases) {
    const PARSED parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.m_arguments.m_options.m_bRun, c.run) << c.arguments.back();
    EXPECT_EQ(parsed.m_arguments.m_options.m_iExitStatus, c.status) << c.arguments.back();
    EXPECT_EQ(parsed.m_err, c.error) << c.arguments.back();
    EXPECT_EQ(parsed.m_out, "") << c.arguments.back();
  }
}

// The second case has --headless without a script before --help and an unknown --x after it: help
// is expected to win over both, with no complaint.
TEST(ApplicationArguments, HelpPrintsTheOptionsAndStops) {
  for (const auto& arguments :
       {std::vector<std::string>{"brivanta", "--help"},
        std::vector<std::string>{"brivanta", "--headless", "--help", "--x"}}) {
    const PARSED parsed = Parse(arguments);
    EXPECT_FALSE(parsed.m_arguments.m_options.m_bRun);
    EXPECT_EQ(parsed.m_arguments.m_options.m_iExitStatus, 0);
    EXPECT_EQ(parsed.m_err, "");
    for (const char* option : {"--headless", "--script", "--help"})
      EXPECT_NE(parsed.m_out.find(option), std::string::npos) << option;
  }
}

TEST(ApplicationArguments, ApplicationMainRunsNothingWhenTheOptionsSayStop) {
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"brivanta", "--help"}, 0},
      {{"brivanta", "--window"}, 2},
      {{"brivanta", "--headless"}, 2},
  };
  for (const auto& c : cases) {
    CTestApplication app;
    std::string out, err;
    EXPECT_EQ(RunApplicationMain(app, c.arguments, &err, &out), c.status) << c.arguments.back();
    // An empty log means that not even the launch reached the application.
    EXPECT_TRUE(app.m_log.empty()) << c.arguments.back();
    if (c.status == 0) {
      EXPECT_NE(out, "");
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(out, "");
      // Counting line ends keeps the complaint to exactly one finished line, whatever its wording.
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
}

}  // namespace
