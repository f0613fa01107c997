// The data folder: chosen from the environment, created when missing, and the files of the
// program inside it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "host/HostPaths.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// Runs in folder for the life of the object.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(m_previous); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  const std::filesystem::path m_previous;
};

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(HostPaths, DataFolderFromTheEnvironmentCreatedWhenMissing) {
  TempDir dir;
  // A relative value would name a folder under this one.
  const ScopedCurrentFolder here(dir.Path());
  const std::string own = dir.File("own/a");
  const std::string ownSlash = dir.File("own/b/");
  const std::string xdg = dir.File("xdg");
  const std::string home = dir.File("home");
  const std::string homeData = home + "/.local/share/Brivanta.data/";
  struct Case {
    const char* own;  // BRIVANTA_DATA_DIR
    const char* xdg;  // XDG_DATA_HOME
    std::string expected;
  };
  const Case cases[] = {
      {own.c_str(), xdg.c_str(), own + "/"},
      {ownSlash.c_str(), nullptr, ownSlash},
      {"", xdg.c_str(), xdg + "/Brivanta.data/"},
      {nullptr, "", homeData},
      {nullptr, nullptr, homeData},
      {nullptr, "relative/share", homeData},
      {nullptr, "./share", homeData},
  };
  const ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    const ScopedEnv ownEnv("BRIVANTA_DATA_DIR", c.own);
    const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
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
  EXPECT_FALSE(IsFolder(dir.File("relative"))) << "a relative XDG_DATA_HOME was used";
  EXPECT_FALSE(IsFolder(dir.File("share"))) << "a relative XDG_DATA_HOME was used";
}

TEST(HostPaths, AFolderThatCannotBeMadeStopsTheStart) {
  TempDir dir;
  const std::string file = dir.File("plain");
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
