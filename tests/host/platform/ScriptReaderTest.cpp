/*
 * Checks the commands CScriptReader makes of a script and the exact wording of its errors, so
 * rewording a message means changing the tables here too. In-memory text goes through ReadText,
 * which flattens the parsed commands into strings that a table can hold. The tests of size,
 * missing files and special files call ReadFile on a path, or on "-" for standard input. Input
 * that might block or never end is read by ExpectBoundedReadError in a limited child process, so a
 * reader that hangs or hoards memory fails a test instead of stalling the run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/platform/CScriptReader.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

// Indexed by m_eOp in Describe, so the order here must follow the values of the SCRIPT_OP
// constants.
const char* const OP_NAMES[] = {"tick",    "down",   "move",        "up",   "tap",   "shot",
                                "suspend", "resume", "orientation", "tilt", "alert", "quit"};

// Every field of command, as text.
std::string Describe(const SCRIPT_COMMAND& command) {
  // snprintf cuts what does not fit, so a long file name would lose its end here; the test of the
  // 259-byte name compares m_file itself for that reason.
  char text[160];
  std::snprintf(text, sizeof(text), "@%u %s %g %g %g n%u #%u %s", command.m_dwLine,
                OP_NAMES[command.m_eOp], static_cast<double>(command.m_fX),
                static_cast<double>(command.m_fY), static_cast<double>(command.m_fZ),
                command.m_dwNumber, command.m_bFinger, command.m_file.c_str());
  return text;
}

// Appends to described without clearing it, and does so even when the read fails, so a caller that
// wants only this text's commands passes an empty vector. The errors carry the name "play.txt",
// which is only a label: no such file is opened.
bool ReadText(const std::string& text, std::vector<std::string>* described, std::string* error) {
  std::istringstream stream(text);
  std::vector<SCRIPT_COMMAND> commands;
  const bool read = CScriptReader::Read(stream, "play.txt", &commands, error);
  for (const SCRIPT_COMMAND& command : commands) described->push_back(Describe(command));
  return read;
}

// Arguments left out show their defaults in the expected text: finger #0, number n1 and zero
// coordinates. "down -1.5 2e2 255" gives X -1.5, Y 200 (as %g prints 2e2) and finger 255.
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
    // Comparing whole vectors also proves that the line gave exactly one command.
    EXPECT_EQ(commands, std::vector<std::string>{c.command}) << c.text;
  }
}

TEST(ScriptReader, SkipsCommentsAndBlankLinesButCountsThem) {
  std::vector<std::string> commands;
  std::string error;
  ASSERT_TRUE(ReadText("# a tap\n\ntap 1 2\n   \n  # indented\n#tick\ntick\n", &commands, &error));
  EXPECT_EQ(commands, (std::vector<std::string>{"@3 tap 1 2 0 n1 #0 ", "@7 tick 0 0 0 n1 #0 "}));
  EXPECT_TRUE(ReadText("", &commands, &error));
}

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

TEST(ScriptReader, QuotesAShortPieceOfABadTokenWithUnprintableBytesEscaped) {
  // At 400 bytes the token is far longer than the 32 that are quoted, yet its line stays below the
  // 512-byte limit, so the error is about the token and not about the line.
  const std::string huge(400, 'a');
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
    EXPECT_FALSE(ReadText(c.text, &commands, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptReader, AShotTakesOnlyAFileNameAPathCanHold) {
  const std::string longest(259, 'f');
  std::istringstream text("shot " + longest);
  std::vector<SCRIPT_COMMAND> read;
  std::string error;
  ASSERT_TRUE(CScriptReader::Read(text, "play.txt", &read, &error)) << error;
  ASSERT_EQ(read.size(), 1u);
  // Compared directly because Describe's buffer is too short for this name.
  EXPECT_EQ(read[0].m_file, longest);

  const std::string rule =
      "play.txt:2: shot: FILE must be a file name of at most 259 bytes and no NUL";
  // The explicit lengths, 12 and 6, keep the NUL inside the strings; built from the bare literals
  // they would end before it and the names would be valid.
  const struct {
    std::string file;
    std::string error;
  } cases[] = {
      {std::string("/tmp/x\0y.png", 12), rule + ", not \"/tmp/x\\x00y.png\""},
      {std::string("x.png\0", 6), rule + ", not \"x.png\\x00\""},
      {longest + "f", rule + ", not \"" + std::string(32, 'f') + "...\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> commands;
    EXPECT_FALSE(ReadText("tick\nshot " + c.file + "\n", &commands, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptReader, RefusesALineLongerThanTheLongestCommandButSkipsALongComment) {
  const auto padded = [](const std::string& line, size_t bytes) {
    // bytes must be at least line.size(): the subtraction is unsigned and would wrap to a huge
    // count.
    return line + std::string(bytes - line.size(), ' ');
  };
  const std::string longestShot = "shot " + std::string(259, 'f');
  // The limit is on the line without its newline, but a carriage return counts: 511 bytes and "\r"
  // make exactly 512. Blank lines are held to it as well, while comments are bound only by the
  // size of the script; the first comment case comes to 2 + (SCRIPT_MAX_BYTES - 10) + 6, two bytes
  // under that. The 10 MiB line breaks both bounds and must be reported as a long line.
  const struct {
    std::string text;
    std::string error;  // empty: read
  } cases[] = {
      {padded(longestShot, 512) + "\n", ""},
      {padded("tap 1 2", 511) + "\r\n", ""},
      {"# " + std::string(SCRIPT_MAX_BYTES - 10, '#') + "\ntick\n", ""},
      {"  \t#tick " + std::string(100000, 'x'), ""},
      {padded("tap 1 2", 513) + "\n", "play.txt:1: line longer than 512 bytes"},
      {"tick\n" + padded("", 513), "play.txt:2: line longer than 512 bytes"},
      {"tick\n\ndown 1 " + std::string(10 * 1024 * 1024, 'a'),
       "play.txt:3: line longer than 512 bytes"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> commands;
    std::string error;
    // An empty expected error means that the read must succeed. Only the first 40 bytes are
    // printed, as some texts run to megabytes.
    EXPECT_EQ(ReadText(c.text, &commands, &error), c.error.empty()) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
  }
}

// A script file of size bytes: a long comment, then "tick".
std::string ScriptOfSize(const TempDir& dir, size_t size) {
  const std::string path = dir.File("long.txt");
  const std::string last = "\ntick\n";
  // The "#" is 1 byte and last is 6, so size - 7 dots fill the rest; a size below 7 would wrap.
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path) << "#" << std::string(size - 1 - last.size(), '.') << last;
  return path;
}

TEST(ScriptReader, RefusesAScriptLargerThanTheBound) {
  TempDir dir;
  std::vector<SCRIPT_COMMAND> commands;
  std::string error;
  EXPECT_TRUE(CScriptReader::ReadFile(ScriptOfSize(dir, SCRIPT_MAX_BYTES), &commands, &error))
      << error;
  EXPECT_EQ(commands.size(), 1u);
  // Rewrites the same long.txt, now one byte over the bound.
  const std::string path = ScriptOfSize(dir, SCRIPT_MAX_BYTES + 1);
  EXPECT_FALSE(CScriptReader::ReadFile(path, &commands, &error));
  EXPECT_EQ(error, path + ": larger than 1048576 bytes");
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

  // The second path treats a regular file as a directory, which fails with a different system
  // error than a missing name, so the reason has to come from the system and not be a fixed text.
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {dir.File("missing.txt"), "No such file or directory"},
      {path + "/inside.txt", "Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CScriptReader::ReadFile(c.path, &commands, &error));
    EXPECT_EQ(error, c.path + ": cannot be read: " + c.why);
  }
}

// Seconds a child reading a script may take, less than the deadline of the test around it.
constexpr unsigned CHILD_SECONDS = 5;

// Reads the script at path in a child process whose address space may grow by 64 MB only,
// killed when it waits; expects error.
void ExpectBoundedReadError(const std::string& path, const std::string& expected) {
  // Runs inside the child that EXPECT_EXIT starts, so the deadline and the memory limit do not
  // touch the test process. Both are set before the read they are to bound.
  const auto read = [&] {
    const Deadline deadline(CHILD_SECONDS);
    LimitAddressSpace(size_t{64} << 20);
    std::vector<SCRIPT_COMMAND> commands;
    std::string error;
    CScriptReader::ReadFile(path, &commands, &error);
    // EXPECT_EXIT matches this output as well as the exit status; on a mismatch the error actually
    // given appears in the test's failure message.
    std::fprintf(stderr, "%s\n", error == expected ? "as expected" : error.c_str());
    // Ends the child here without running exit handlers, and must be reached on every path, since
    // EXPECT_EXIT fails if the statement returns.
    _exit(error == expected ? 0 : 1);
  };
  EXPECT_EXIT(read(), testing::ExitedWithCode(0), "as expected") << expected;
}

TEST(ScriptReader, RefusesAPathToWhatIsNotARegularFileWithoutReadingIt) {
  ForEachNonRegularFile(
      "play.txt", [](const NON_REGULAR_FILE&, const TempDir&, const std::string& path) {
        ExpectBoundedReadError(path, path + ": cannot be read: not a regular file");
      });
}

// The reading end of a pipe that a child process fills with text, once or, endless, until
// nothing reads the pipe any more.
int PipeOf(const std::string& text, bool endless, pid_t* writer) {
  // Returns -1 when no pipe can be made. If only the fork fails, *writer is -1 and the reader
  // finds an empty pipe.
  int ends[2];
  if (pipe(ends) != 0) return -1;
  *writer = fork();
  if (*writer == 0) {
    signal(SIGPIPE, SIG_DFL);
    // While the child held a reading end itself, the pipe would never be without a reader, and an
    // endless writer would block on a full pipe instead of being ended by SIGPIPE.
    close(ends[0]);
    do {
      if (write(ends[1], text.data(), text.size()) < 0) break;
    } while (endless);
    _exit(0);
  }
  // The reader sees the end of the input only once every writing end is closed, this copy
  // included.
  close(ends[1]);
  return ends[0];
}

TEST(ScriptReader, DashReadsStandardInputOfAnyKindBounded) {
  TempDir dir;
  const std::string script = "tick\nbogus\n";
  const std::string path = dir.File("input.txt");
  std::ofstream(path) << script;
  const std::string bogus = "(standard input):2: unknown command \"bogus\"";
  const struct {
    const char* what;
    std::function<int(pid_t*)> open;
    std::string error;
  } cases[] = {
      {"a file", [&](pid_t*) { return open(path.c_str(), O_RDONLY); }, bogus},
      {"a pipe", [&](pid_t* writer) { return PipeOf(script, false, writer); }, bogus},
      {"an endless pipe", [](pid_t* writer) { return PipeOf("tick\n", true, writer); },
       "(standard input): larger than 1048576 bytes"},
      {"an endless device", [](pid_t*) { return open("/dev/zero", O_RDONLY); },
       "(standard input):1: line longer than 512 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pid_t writer = 0;
    const int input = c.open(&writer);
    ASSERT_GE(input, 0);
    // Standard input is swapped in this process because the child inherits it; the saved copy lets
    // the next case start from the original.
    const int saved = dup(STDIN_FILENO);
    dup2(input, STDIN_FILENO);
    close(input);
    ExpectBoundedReadError("-", c.error);
    // Must come before waitpid: standard input is the last reading end of the pipe here, and an
    // endless writer dies only when that is gone.
    dup2(saved, STDIN_FILENO);
    close(saved);
    // writer stays 0 for the cases that start no child, and waitpid with 0 or -1 would wait for
    // unrelated children.
    if (writer > 0) waitpid(writer, nullptr, 0);
  }
}

}  // namespace
