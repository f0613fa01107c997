// The data folder: chosen from the environment, created when missing, and the files of the
// program inside it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "host/HostPaths.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// Each test points the environment into a TempDir, calls eResolveHostPaths, and checks either the
// paths it sets or the error it prints. IsFolder asks the file system itself, so a folder that was
// only named and not created does not pass.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(HostPaths, DataFolderFromTheEnvironmentCreatedWhenMissing) {
  TempDir dir;
  struct Case {
    const char* own;   // BRIVANTA_DATA_DIR
    const char* xdg;   // XDG_DATA_HOME, relative to dir
    std::string expected;
  };
  // An empty variable counts as unset: the third row falls through to XDG_DATA_HOME, the fourth to
  // HOME. The last two rows share one folder, so the fifth finds it already made by the fourth.
  const Case cases[] = {
      {"own/a", "xdg", dir.File("own/a/")},
      {"own/b/", nullptr, dir.File("own/b/")},
      {"", "xdg", dir.File("xdg/Brivanta.data/")},
      {nullptr, "", dir.File("home/.local/share/Brivanta.data/")},
      {nullptr, nullptr, dir.File("home/.local/share/Brivanta.data/")},
  };
  const std::string home = dir.File("home");
  const ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    // Empty values stay empty, since joining them to dir would give a real path and hide the
    // fallback.
    const std::string own = c.own && c.own[0] ? dir.File(c.own) : "";
    const std::string xdg = c.xdg && c.xdg[0] ? dir.File(c.xdg) : "";
    const ScopedEnv ownEnv("BRIVANTA_DATA_DIR", c.own ? own.c_str() : nullptr);
    const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg ? xdg.c_str() : nullptr);
    HOST_PATHS paths;
    ASSERT_EQ(eResolveHostPaths(&paths), RESULT_OK) << c.expected;
    EXPECT_EQ(paths.m_szDataFolder, c.expected);
    EXPECT_TRUE(IsFolder(c.expected)) << c.expected;
    EXPECT_EQ(trace_file_path, c.expected + "log.txt");
    EXPECT_EQ(hack_file_path, c.expected + "reserved");
    EXPECT_EQ(paths.m_szPackage, c.expected + "Brivanta.res.pak");
    const std::string application = paths.m_szApplicationFolder;
    ASSERT_FALSE(application.empty());
    EXPECT_EQ(application.back(), '/');
  }
}

TEST(HostPaths, AFolderThatCannotBeMadeStopsTheStart) {
  TempDir dir;
  const std::string file = dir.File("plain");
  // With a regular file as its parent, the folder cannot be made, whatever the user's permissions.
  fclose(fopen(file.c_str(), "w"));
  const std::string inside = file + "/data";
  const ScopedEnv own("BRIVANTA_DATA_DIR", inside.c_str());
  HOST_PATHS paths;
  testing::internal::CaptureStderr();
  EXPECT_EQ(eResolveHostPaths(&paths), RESULT_FAILED);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find(inside), std::string::npos) << error;
}

}  // namespace
