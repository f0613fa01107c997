#pragma once
// The framework's entry: reads its own command-line options, chooses the presenter (a
// desktop window, or the headless runner of a script) and runs the application until it
// ends.
//
// Options:
//   (none)                  a desktop window of 960 x 640, resizable
//   --headless --script F   no window; the script F ("-": standard input) drives the run
//   --help                  prints the options
//
// Script (headless): one command a line; blank lines and lines starting with "#" are
// ignored; coordinates are pixels of the landscape picture the player sees (480 x 320, x
// right, y down), touched at their centres: screen point (y + 0.5, 479.5 - x).
//   tick [N]              N timer ticks (default 1); a virtual clock advances exactly 1/30 s
//                         before each
//   down X Y [ID]         a touch press with one point, finger ID (default 0); also move, up
//   tap X Y               down, one tick, up, one tick
//   shot FILE             the landscape picture the window would show now, as an 8-bit RGB PNG
//                         (FILE at most 259 bytes, no NUL; a link's target is replaced)
//   suspend, resume       the application's suspension
//   orientation N         the device turned to orientation N (0 to 3)
//   tilt X Y Z            an acceleration
//   alert N               press button N of the open alert
//   quit                  terminate as when the window is closed; the script's end does the same
// The whole script is read with the options: a command that cannot be read stops the program
// before anything runs, naming the file, the line and what is wrong. F is a regular file or
// "-"; a script holds at most SCRIPT_MAX_BYTES, a line other than a comment at most
// SCRIPT_MAX_LINE_BYTES.

#include <cstdint>
#include <vector>

#include "host/platform/CScriptReader.h"
#include "host/platform/CommandLine.h"

class CApplication;

// What ApplicationParseArguments decided.
struct APPLICATION_ARGUMENTS {
  COMMAND_LINE m_options;  // nothing to run either after a script that cannot be read
  std::vector<SCRIPT_COMMAND> m_commands;  // headless: the whole script
};

// Reads the framework's options and, headless, the whole script; prints the help or the error
// (standard output / error) when there is nothing to run. Touches no file.
APPLICATION_ARGUMENTS ApplicationParseArguments(int argc, char** argv);

// Runs application with the presenter the arguments choose: its launch callback, the run
// loop, its termination. Returns the exit status: the application's exit status after a
// normal end, non-zero after a script error (reported on standard error with the file and
// line) or when the presenter cannot start.
int ApplicationMain(const APPLICATION_ARGUMENTS& arguments, CApplication* application);
// Both in one.
int ApplicationMain(int argc, char** argv, CApplication* application);
