#pragma once
// Reads the headless runner's script: one command a line, blank lines and lines starting
// with "#" ignored. The whole script is read before anything runs.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The exit status after a script that cannot be read or a command of it that fails.
constexpr int32_t EXIT_SCRIPT_ERROR = 2;

// The most bytes a script holds.
constexpr size_t SCRIPT_MAX_BYTES = size_t{1} << 20;
// The most bytes a line other than a comment holds: room for the longest command, a shot of the
// longest file name, with spaces around. A comment's bytes are skipped, not kept.
constexpr size_t SCRIPT_MAX_LINE_BYTES = 512;

enum SCRIPT_OP : uint8_t {
  SCRIPT_OP_TICK,
  SCRIPT_OP_DOWN,
  SCRIPT_OP_MOVE,
  SCRIPT_OP_UP,
  SCRIPT_OP_TAP,
  SCRIPT_OP_SHOT,
  SCRIPT_OP_SUSPEND,
  SCRIPT_OP_RESUME,
  SCRIPT_OP_ORIENTATION,
  SCRIPT_OP_TILT,
  SCRIPT_OP_ALERT,
  SCRIPT_OP_QUIT,
};

struct SCRIPT_COMMAND {
  SCRIPT_OP m_eOp;
  uint32_t m_dwLine;       // 1 for the first line
  float m_fX, m_fY, m_fZ;  // coordinates, in the order given
  uint32_t m_dwNumber;     // tick count (1 unless given), orientation, alert button
  uint8_t m_bFinger;       // touch ID, 0 unless given
  std::string m_file;      // shot
};

class CScriptReader {
 public:
  // The name messages give the script at path: "(standard input)" for "-".
  static std::string NameOf(const std::string& path);
  // Reads the script at path ("-": standard input; any other path only a regular file, never
  // waiting on a pipe or a device). False with "FILE:LINE: what is wrong" in error, or
  // "FILE: cannot be read: why" or "FILE: larger than ..." for the whole script.
  static bool ReadFile(const std::string& path, std::vector<SCRIPT_COMMAND>* commands,
                       std::string* error);
  // Reads the script text, at most SCRIPT_MAX_BYTES of it; name stands for it in messages.
  static bool Read(std::istream& text, const std::string& name,
                   std::vector<SCRIPT_COMMAND>* commands, std::string* error);
};
