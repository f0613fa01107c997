/*
 * Reads argv from left to right into a COMMAND_LINE: the first --help or faulty argument ends the
 * pass with a record whose m_bRun is false, and a pass that reaches the end is checked for options
 * that need each other. Help and error lines are printed on the way, so the caller can act on the
 * record alone.
 */
#include "host/platform/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t EXIT_WRONG_OPTION = 2;

constexpr const char* OPTIONS_TEXT =
    "Options:\n"
    "  (none)                  play in a desktop window of 960 x 640, resizable\n"
    "  --headless --script F   no window; the script F (\"-\": standard input) drives the run\n"
    "  --help                  print these options\n";

const char* ProgramName(int argc, char** argv) {
  // A process may be started with argc 0, so the name falls back to a fixed one.
  if (argc < 1 || argv[0] == nullptr) return "brivanta";
  const char* const slash = std::strrchr(argv[0], '/');
  // "/opt/bin/play" gives "play"; the result points into argv, not to a copy.
  return slash != nullptr ? slash + 1 : argv[0];
}

COMMAND_LINE Stop(const char* program, int32_t status, bool help) {
  return COMMAND_LINE{false, status, help, false, std::string(), program};
}

COMMAND_LINE Wrong(const char* program, const std::string& what) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, what.c_str());
  return Stop(program, EXIT_WRONG_OPTION, false);
}

// Checks that --headless and --script come together.
COMMAND_LINE Checked(const char* program, const COMMAND_LINE& options, bool scriptGiven) {
  // Tested after the whole pass, so "--script F --headless" is as good as the other order.
  if (options.m_bHeadless && !scriptGiven) return Wrong(program, "--headless needs --script FILE");
  if (scriptGiven && !options.m_bHeadless) return Wrong(program, "--script needs --headless");
  return options;
}

}  // namespace

COMMAND_LINE ReadCommandLine(int argc, char** argv) {
  const char* const program = ProgramName(argc, argv);
  COMMAND_LINE options{true, 0, false, false, std::string(), program};
  bool scriptGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::printf("Usage: %s [--headless --script FILE]\n%s", program, OPTIONS_TEXT);
      return Stop(program, 0, true);
    }
    if (argument == "--headless") {
      options.m_bHeadless = true;
    } else if (argument == "--script") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return Wrong(program, "--script needs a FILE");
      // Stepping i past the value keeps the loop from reading it as an option; when --script is
      // repeated, the last value stays.
      options.m_script = argv[++i];
      scriptGiven = true;
    } else {
      return Wrong(program, "unknown argument \"" + argument + "\"");
    }
  }
  return Checked(program, options, scriptGiven);
}
