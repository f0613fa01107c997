/*
 * Feeds script text to CScriptReader and compares the resulting commands, or the exact error
 * message. Describe turns a command into one line of text with all its fields, so a field set by
 * mistake shows up as well as a wrong one. ReadText does this for text in memory, while the last
 * two tests go through ReadFile, with a path and with "-" for standard input. Errors have the form
 * name:line: message, and the tables pin down both the accepted limits and the first values beyond
 * them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/platform/CScriptReader.h"
#include "tests/support/TempDir.h"

namespace {

// Indexed by m_eOp, so the order must be that of the SCRIPT_OP values. A new operation needs its
// name here at the same position, or Describe names the wrong one or reads past the end.
const char* const OP_NAMES[] = {"tick",    "down",   "move",        "up",   "tap",   "shot",
                                "suspend", "resume", "orientation", "tilt", "alert", "quit"};

// Every field of command, as text.
std::string Describe(const SCRIPT_COMMAND& command) {
  char text[160];
  // Coordinates use %g, which drops trailing zeros, so 200.0 prints as "200". Text longer than the
  // buffer is cut at 159 characters, which is ample for the short file names used here.
  std::snprintf(text, sizeof(text), "@%u %s %g %g %g n%u #%u %s", command.m_dwLine,
                OP_NAMES[command.m_eOp], static_cast<double>(command.m_fX),
                static_cast<double>(command.m_fY), static_cast<double>(command.m_fZ),
                command.m_dwNumber, command.m_bFinger, command.m_file.c_str());
  return text;
}

bool ReadText(const std::string& text, std::vector<std::string>* described, std::string* error) {
  std::istringstream stream(text);
  std::vector<SCRIPT_COMMAND> commands;
  const bool read = CScriptReader::Read(stream, "play.txt", &commands, error);
  // Descriptions are appended, not replaced, so a caller that reuses its vector keeps the earlier
  // ones. Commands are described whether or not the read succeeded.
  for (const SCRIPT_COMMAND& command : commands) described->push_back(Describe(command));
  return read;
}

// Fields a command does not use keep their defaults: coordinates 0, number 1, finger 0 and an
// empty file name, which leaves the trailing space. So a plain "tick" means one tick. The limits
// accepted are the largest unsigned and signed 32-bit values for "tick" and "alert", and the last
// row shows that tabs, repeated blanks and a carriage return from a CRLF file only separate words.
TEST(ScriptReader, ReadsEveryCommand) {
  const struct {
    const char* text;
    const char* command;
  } cases[] = {
      {"tick", "@1 tick 0 0 0 n1 #0 "},
      {"tick 12", "@1 tick 0 0 0 n12 #0 "},
      {"tick 4294967295", "@1 tick 0 0 0 n4294967295 #0 "},
      {"down 10 20", "@1 down 10 20 0 n1 #0 "},
      {"down -1.5 2e2 255", "@1 down -1.5 200 0 n1 #255 "},
      {"move 0.25 479 7", "@1 move 0.25 479 0 n1 #7 "},
      {"up 479 319 0", "@1 up 479 319 0 n1 #0 "},
      {"tap 240 160", "@1 tap 240 160 0 n1 #0 "},
      {"shot out/first.png", "@1 shot 0 0 0 n1 #0 out/first.png"},
      {"suspend", "@1 suspend 0 0 0 n1 #0 "},
      {"resume", "@1 resume 0 0 0 n1 #0 "},
      {"orientation 0", "@1 orientation 0 0 0 n0 #0 "},
      {"orientation 3", "@1 orientation 0 0 0 n3 #0 "},
      {"tilt 0.5 -1 9.81", "@1 tilt 0.5 -1 9.81 n1 #0 "},
      {"alert 0", "@1 alert 0 0 0 n0 #0 "},
      {"alert 2147483647", "@1 alert 0 0 0 n2147483647 #0 "},
      {"quit", "@1 quit 0 0 0 n1 #0 "},
      {" \t tap  1\t2 \r", "@1 tap 1 2 0 n1 #0 "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> commands;
    std::string error;
    EXPECT_TRUE(ReadText(c.text, &commands, &error)) << c.text << ": " << error;
    EXPECT_EQ(commands, std::vector<std::string>{c.command}) << c.text;
  }
}

TEST(ScriptReader, SkipsCommentsAndBlankLinesButCountsThem) {
  std::vector<std::string> commands;
  std::string error;
  ASSERT_TRUE(ReadText("# a tap\n\ntap 1 2\n   \n  # indented\n#tick\ntick\n", &commands, &error));
  EXPECT_EQ(commands, (std::vector<std::string>{"@3 tap 1 2 0 n1 #0 ", "@7 tick 0 0 0 n1 #0 "}));
  // A script without commands is valid, not an error.
  EXPECT_TRUE(ReadText("", &commands, &error));
}

// Integers must fit without wrapping: "tick -1" is refused, not read as 4294967295. A number must
// use up its whole token, so "2y" fails, and must fit a finite float, so "1e39" fails because the
// largest float is about 3.4e38. In "up 1 2 3 4" the 3 is taken as the optional ID, which makes 4
// the extra argument; "tap" takes no ID, so there the 3 is already one too many.
TEST(ScriptReader, NamesTheFileTheLineAndWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump", "play.txt:1: unknown command \"jump\""},
      {"Tick", "play.txt:1: unknown command \"Tick\""},
      {"tick 0", "play.txt:1: tick: N must be a positive integer up to 4294967295, not \"0\""},
      {"tick -1", "play.txt:1: tick: N must be a positive integer up to 4294967295, not \"-1\""},
      {"tick 1.5", "play.txt:1: tick: N must be a positive integer up to 4294967295, not \"1.5\""},
      {"tick 4294967296",
       "play.txt:1: tick: N must be a positive integer up to 4294967295, not \"4294967296\""},
      {"tick 2 3", "play.txt:1: tick: extra argument \"3\""},
      {"down", "play.txt:1: down: missing X"},
      {"move 10", "play.txt:1: move: missing Y"},
      {"up 1 2 3 4", "play.txt:1: up: extra argument \"4\""},
      {"down x 2", "play.txt:1: down: X must be a finite number, not \"x\""},
      {"down 1 2y", "play.txt:1: down: Y must be a finite number, not \"2y\""},
      {"down 1 nan", "play.txt:1: down: Y must be a finite number, not \"nan\""},
      {"down inf 1", "play.txt:1: down: X must be a finite number, not \"inf\""},
      {"down 1 1e39", "play.txt:1: down: Y must be a finite number, not \"1e39\""},
      {"down 1 2 256", "play.txt:1: down: ID must be an integer from 0 to 255, not \"256\""},
      {"up 1 2 -1", "play.txt:1: up: ID must be an integer from 0 to 255, not \"-1\""},
      {"tap 1 2 3", "play.txt:1: tap: extra argument \"3\""},
      {"shot", "play.txt:1: shot: missing FILE"},
      {"shot a.png b.png", "play.txt:1: shot: extra argument \"b.png\""},
      {"suspend now", "play.txt:1: suspend: extra argument \"now\""},
      {"quit 0", "play.txt:1: quit: extra argument \"0\""},
      {"orientation", "play.txt:1: orientation: missing N"},
      {"orientation 4", "play.txt:1: orientation: N must be an integer from 0 to 3, not \"4\""},
      {"tilt 1 2", "play.txt:1: tilt: missing Z"},
      {"alert -1",
       "play.txt:1: alert: N must be a non-negative integer up to 2147483647, not \"-1\""},
      {"alert 2147483648",
       "play.txt:1: alert: N must be a non-negative integer up to 2147483647, not \"2147483648\""},
      {"tick\n\n# fine\ndown 1", "play.txt:4: down: missing Y"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> commands;
    std::string error;
    EXPECT_FALSE(ReadText(c.text, &commands, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Messages stay short and printable whatever the script holds: a token is cut after 32 characters
// and "..." added, and control bytes, bytes such as 0xff, quotes and backslashes are escaped. The
// ten-megabyte token is tried as a command, as an extra argument and as a number, since each has
// its own message.
TEST(ScriptReader, QuotesAShortPieceOfABadTokenWithUnprintableBytesEscaped) {
  const std::string huge(10 * 1024 * 1024, 'a');
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"ju\x01mp\xff\"\\", "play.txt:1: unknown command \"ju\\x01mp\\xff\\\"\\\\\""},
      {huge, "play.txt:1: unknown command \"" + std::string(32, 'a') + "...\""},
      {"tick 2 " + huge, "play.txt:1: tick: extra argument \"" + std::string(32, 'a') + "...\""},
      {"down 1 " + huge,
       "play.txt:1: down: Y must be a finite number, not \"" + std::string(32, 'a') + "...\""},
      {"tap 1 \x7f", "play.txt:1: tap: Y must be a finite number, not \"\\x7f\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> commands;
    std::string error;
    // The input is not added to the failure message here, unlike in the other tables, because it
    // would print ten megabytes.
    EXPECT_FALSE(ReadText(c.text, &commands, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptReader, ReadsAFileAndReportsOneThatCannotBeRead) {
  TempDir dir;
  const std::string path = dir.File("play.txt");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("tick 2\nquit\n", file);
  std::fclose(file);
  std::vector<SCRIPT_COMMAND> commands;
  std::string error;
  ASSERT_TRUE(CScriptReader::ReadFile(path, &commands, &error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].m_eOp, SCRIPT_OP_QUIT);
  EXPECT_EQ(commands[1].m_dwLine, 2u);

  EXPECT_FALSE(CScriptReader::ReadFile(dir.File("missing.txt"), &commands, &error));
  // A file that cannot be read has no line to name, so the message goes straight from the path to
  // the reason.
  EXPECT_EQ(error, dir.File("missing.txt") + ": cannot be read");
}

TEST(ScriptReader, DashReadsStandardInput) {
  TempDir dir;
  const std::string path = dir.File("input.txt");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("tick\nbogus\n", file);
  std::fclose(file);
  const int input = open(path.c_str(), O_RDONLY);
  ASSERT_GE(input, 0);
  // Standard input is replaced at descriptor level, so the reader gets the file however it reads.
  // The duplicate keeps the original open for putting it back.
  const int saved = dup(STDIN_FILENO);
  dup2(input, STDIN_FILENO);
  close(input);
  std::vector<SCRIPT_COMMAND> commands;
  std::string error;
  const bool read = CScriptReader::ReadFile("-", &commands, &error);
  dup2(saved, STDIN_FILENO);
  close(saved);
  // Reading to the end can leave end-of-file flags on both std::cin and stdin. Those belong to the
  // streams, not the descriptor, so restoring the descriptor alone would let later reads fail at
  // once.
  std::cin.clear();
  std::clearerr(stdin);
  EXPECT_FALSE(read);
  EXPECT_EQ(error, "(standard input):2: unknown command \"bogus\"");
}

}  // namespace
