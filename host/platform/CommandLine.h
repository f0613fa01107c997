#pragma once
// The framework's command-line options.

#include <cstdint>
#include <string>

struct COMMAND_LINE {
  bool m_bRun;            // false: nothing to run, exit with m_iExitStatus
  int32_t m_iExitStatus;  // 0 after --help, 2 after a wrong option or an unreadable script
  bool m_bHelp;           // the help was printed
  bool m_bHeadless;       // --headless, with the script m_script ("-": standard input)
  std::string m_script;
  std::string m_program;  // the program's name in messages
};

// Reads the options of argv; prints the help on standard output, or one line naming what
// is wrong on standard error, when there is nothing to run.
COMMAND_LINE ReadCommandLine(int argc, char** argv);
