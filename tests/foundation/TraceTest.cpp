/*
 * Checks the trace log through the contents of real files in a temporary folder. eINIT_eTRACE
 * empties the log, and eTRACE then formats a message and appends it, unless the level is 0 or the
 * path cannot be used.
 */
#include "foundation/Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Trace, InitTruncatesAndLinesAppendInOrder) {
  TempDir dir;
  const std::string log = dir.File("log.txt");
  // The temporary stream closes at the end of this statement, so the old contents are in the file
  // before it is emptied.
  std::ofstream(log) << "old contents\n";

  eINIT_eTRACE(log.c_str());
  EXPECT_EQ(ReadAll(log), "");

  eTRACE(log.c_str(), 1, "# GLOBAL_WORLD::Load\n");
  eTRACE(log.c_str(), 0, "# level 0 is silent\n");
  eTRACE(nullptr, 1, "# no path\n");
  eTRACE(dir.File("missing/log.txt").c_str(), 1, "# folder missing\n");
  eTRACE(log.c_str(), 1, "# %s failed! (\"%d\")\n", "CWorld::Load", 7);
  EXPECT_EQ(ReadAll(log), "# GLOBAL_WORLD::Load\n# CWorld::Load failed! (\"7\")\n");
}

TEST(Trace, PercentInArgumentsIsWrittenUnchanged) {
  TempDir dir;
  const std::string log = dir.File("log.txt");
  // The expanded message must not go through formatting again, or the %s and %n inside the
  // argument would be taken as directives.
  eTRACE(log.c_str(), 1, "# Load failed! (\"%s\")\n", "100%s%n%d.png");
  EXPECT_EQ(ReadAll(log), "# Load failed! (\"100%s%n%d.png\")\n");
}

TEST(Trace, LongMessageIsCutToTheBuffer) {
  TempDir dir;
  const std::string name(3000, 'x');
  struct Case {
    const char* format;
    char last;
  };
  // A format ending in a line feed keeps it; any other ends where the buffer does.
  for (const Case& c : {Case{"# %s\n", '\n'}, Case{"# %s", 'x'}}) {
    const std::string log = dir.File("log.txt");
    // Both rounds use the same path, so the log is emptied for the size check to see one message.
    eINIT_eTRACE(log.c_str());
    eTRACE(log.c_str(), 1, c.format, name.c_str());
    const std::string text = ReadAll(log);
    // One byte of the buffer goes to the NUL, and the line feed takes the place of the last kept
    // character rather than adding one.
    ASSERT_EQ(text.size(), TRACE_BUFFER_LENGTH - 1) << c.format;
    EXPECT_EQ(text.substr(0, 4), "# xx");
    EXPECT_EQ(text.back(), c.last) << c.format;
    EXPECT_EQ(text.find('\n'), c.last == '\n' ? text.size() - 1 : std::string::npos);
  }
}

TEST(Trace, ALogThatIsNoRegularFileIsLeftAlone) {
  ForEachNonRegularFile("log.txt", [](const auto&, const TempDir&, const std::string& log) {
    eINIT_eTRACE(log.c_str());
    eTRACE(log.c_str(), 1, "# GLOBAL_WORLD::Load\n");
    EXPECT_TRUE(IsStillNonRegular(log));
  });
}

}  // namespace
