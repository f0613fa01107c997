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

// A copy of the play command in a repository of stubs, and a folder to run it from.
class PlayScript : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder :
         {"repo", "repo/scripts", "repo/build", "repo/build/bin", "stubs", "elsewhere"})
      ASSERT_EQ(mkdir(m_dir.File(folder).c_str(), 0755), 0) << folder;
    WriteFileBytes(m_dir.File("repo/scripts/play.sh"),
                   ReadFileBytes(BRIVANTA_SOURCE_DIR "/scripts/play.sh"));
    WriteScript(m_dir.File("repo/scripts/install-deps.sh"), "exit 0\n");
    WriteScript(m_dir.File("stubs/cmake"), "exit 0\n");
    std::ofstream(m_dir.File("repo/build/bin/Brivanta.res.pak")) << "package";
    // The program: where it runs and whether the script it is given can be read from there.
    WriteScript(m_dir.File("repo/build/bin/brivanta"),
                "echo \"$PWD $1 $2\"; [ -r \"$3\" ] && echo \"read $3\"; exit 0\n");
  }
  // Runs the play command from "elsewhere" with the environment and arguments given; its
  // output.
  std::string Play(const std::string& environment, const std::string& arguments) {
    const std::string command = "cd " + m_dir.File("elsewhere") + " && env -u BRIVANTA_DATA_DIR " +
                                "-u XDG_DATA_HOME PATH=" + m_dir.File("stubs") + ":$PATH " +
                                environment + " bash ../repo/scripts/play.sh " + arguments +
                                " > " + m_dir.File("out.txt") + " 2>&1";
    EXPECT_EQ(system(command.c_str()), 0) << ReadFileText(m_dir.File("out.txt"));
    return ReadFileText(m_dir.File("out.txt"));
  }

  TempDir m_dir;
};

TEST_F(PlayScript, RelativePathsInItsArgumentsStayTheCallersOwn) {
  std::ofstream(m_dir.File("elsewhere/mine.script")) << "quit\n";
  EXPECT_EQ(Play("BRIVANTA_DATA_DIR=" + m_dir.File("data"), "--headless --script mine.script"),
            m_dir.File("elsewhere") + " --headless --script\nread mine.script\n");
  EXPECT_EQ(ReadFileText(m_dir.File("data/Brivanta.res.pak")), "package");
}

TEST_F(PlayScript, ThePackageGoesToTheProgramsDataFolderMadePrivate) {
  // A relative XDG_DATA_HOME is ignored, as the program ignores it.
  Play("HOME=" + m_dir.File("home") + " XDG_DATA_HOME=share", "");
  const std::string data = m_dir.File("home/.local/share/Brivanta.data");
  EXPECT_EQ(ReadFileText(data + "/Brivanta.res.pak"), "package");
  struct stat status;
  EXPECT_NE(stat(m_dir.File("elsewhere/share").c_str(), &status), 0);
  for (const std::string& folder : {m_dir.File("home"), m_dir.File("home/.local"), data}) {
    ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
  }
}

}  // namespace
