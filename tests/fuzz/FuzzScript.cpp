// libFuzzer target: the headless runner's script reader over a fuzzed script. A script it takes
// holds only commands whose arguments are in range, on lines in order, and written out again it
// reads back as the same commands; a script it refuses is named in the error.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "host/platform/CScriptReader.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr uint32_t MAX_FINGER = 255;
constexpr uint32_t MAX_ORIENTATION = 3;
// Handed to the reader as the script's name; an error must then begin with "fuzz.script:".
constexpr const char* NAME = "fuzz.script";

constexpr char TARGET[] = "script";

bool Coordinate(float value) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// Line numbers count from 1, and lines is the highest one the text can have. The finite
// coordinates checked here also matter to Same, where a NaN would never equal itself.
void CheckCommand(const SCRIPT_COMMAND& command, uint32_t lines) {
  FuzzCheck(TARGET, command.m_dwLine >= 1 && command.m_dwLine <= lines,
            "a command off the script's lines");
  FuzzCheck(TARGET,
            Coordinate(command.m_fX) && Coordinate(command.m_fY) && Coordinate(command.m_fZ),
            "a coordinate that is no finite number");
  FuzzCheck(TARGET, command.m_bFinger <= MAX_FINGER, "a finger out of range");
  if (command.m_eOp == SCRIPT_OP_TICK) FuzzCheck(TARGET, command.m_dwNumber >= 1, "zero ticks");
  if (command.m_eOp == SCRIPT_OP_ORIENTATION) {
    FuzzCheck(TARGET, command.m_dwNumber <= MAX_ORIENTATION, "an orientation out of range");
  }
}

// 17 significant digits carry the float through text unchanged: 0.1f becomes 0.10000000149011612.
// The longest result has 23 characters, so the buffer never cuts one.
std::string Number(float value) {
  char text[40];
  snprintf(text, sizeof(text), "%.17g", static_cast<double>(value));
  return text;
}

// The command as a script line that reads back as itself.
std::string Line(const SCRIPT_COMMAND& c) {
  // Built for every command, though each case writes only the parts its op takes.
  const std::string at = Number(c.m_fX) + " " + Number(c.m_fY);
  const std::string finger = " " + std::to_string(c.m_bFinger);
  const std::string number = " " + std::to_string(c.m_dwNumber);
  switch (c.m_eOp) {
    case SCRIPT_OP_TICK:
      return "tick" + number;
    case SCRIPT_OP_DOWN:
      return "down " + at + finger;
    case SCRIPT_OP_MOVE:
      return "move " + at + finger;
    case SCRIPT_OP_UP:
      return "up " + at + finger;
    case SCRIPT_OP_TAP:
      return "tap " + at;
    case SCRIPT_OP_SHOT:
      return "shot " + c.m_file;
    case SCRIPT_OP_SUSPEND:
      return "suspend";
    case SCRIPT_OP_RESUME:
      return "resume";
    case SCRIPT_OP_ORIENTATION:
      return "orientation" + number;
    case SCRIPT_OP_TILT:
      return "tilt " + at + " " + Number(c.m_fZ);
    case SCRIPT_OP_ALERT:
      return "alert" + number;
    case SCRIPT_OP_QUIT:
      return "quit";
  }
  return "";
}

bool Same(const SCRIPT_COMMAND& a, const SCRIPT_COMMAND& b) {
  return a.m_eOp == b.m_eOp && a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ &&
         a.m_dwNumber == b.m_dwNumber && a.m_bFinger == b.m_bFinger && a.m_file == b.m_file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::vector<SCRIPT_COMMAND> commands;
  std::string error;
  if (!CScriptReader::Read(in, NAME, &commands, &error)) {
    // rfind from position 0 can match only at the start, so this is a prefix test.
    FuzzCheck(TARGET, error.rfind(std::string(NAME) + ":", 0) == 0,
              "an error that names no script");
    return 0;
  }
  // One more than the newlines, as the last line may have none: "tick 1\nquit" has one newline and
  // two lines. A newline at the end makes the bound one higher, which does no harm to an upper
  // limit.
  uint32_t lines = 1;
  for (char c : text) lines += c == '\n';
  std::string again;
  uint32_t previous = 0;
  for (const SCRIPT_COMMAND& command : commands) {
    CheckCommand(command, lines);
    FuzzCheck(TARGET, command.m_dwLine > previous, "commands out of line order");
    previous = command.m_dwLine;
    again += Line(command) + "\n";
  }
  std::istringstream reread(again);
  std::vector<SCRIPT_COMMAND> read;
  FuzzCheck(TARGET, CScriptReader::Read(reread, NAME, &read, &error),
            "a written script is refused");
  // Compared before the loop, which indexes both lists by the size of one.
  FuzzCheck(TARGET, read.size() == commands.size(), "a written script has other commands");
  for (size_t i = 0; i < read.size(); i++) {
    FuzzCheck(TARGET, Same(read[i], commands[i]), "a command reads back otherwise");
  }
  return 0;
}
