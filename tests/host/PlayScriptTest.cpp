// The play command, run from another folder with relative paths in its arguments: cmake and
// the installer stand in as stubs, the program as a script that tells what it was given.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

namespace {

void WriteScript(const std::string& path, const std::string& text) {
  std::ofstream(path) << "#!/bin/sh\n" << text;
  chmod(path.c_str(), 0755);
}

TEST(PlayScript, RelativePathsInItsArgumentsStayTheCallersOwn) {
  TempDir dir;
  for (const char* folder :
       {"repo", "repo/scripts", "repo/build", "repo/build/bin", "stubs", "elsewhere", "data"})
    ASSERT_EQ(mkdir(dir.File(folder).c_str(), 0755), 0) << folder;
  WriteFileBytes(dir.File("repo/scripts/play.sh"),
                 ReadFileBytes(BRIVANTA_SOURCE_DIR "/scripts/play.sh"));
  WriteScript(dir.File("repo/scripts/install-deps.sh"), "exit 0\n");
  WriteScript(dir.File("stubs/cmake"), "exit 0\n");
  std::ofstream(dir.File("repo/build/bin/Brivanta.res.pak")) << "package";
  // The program: where it runs and whether the script it is given can be read from there.
  WriteScript(dir.File("repo/build/bin/brivanta"),
              "echo \"$PWD $1 $2\"; [ -r \"$3\" ] && echo \"read $3\"\n");
  std::ofstream(dir.File("elsewhere/mine.script")) << "quit\n";

  const std::string command = "cd " + dir.File("elsewhere") + " && PATH=" + dir.File("stubs") +
                              ":$PATH BRIVANTA_DATA_DIR=" + dir.File("data") +
                              " bash ../repo/scripts/play.sh --headless --script mine.script > " +
                              dir.File("out.txt") + " 2>&1";
  ASSERT_EQ(system(command.c_str()), 0) << ReadFileText(dir.File("out.txt"));
  EXPECT_EQ(ReadFileText(dir.File("out.txt")),
            dir.File("elsewhere") + " --headless --script\nread mine.script\n");
  EXPECT_EQ(ReadFileText(dir.File("data/Brivanta.res.pak")), "package");
}

}  // namespace
