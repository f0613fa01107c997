// The data folder: chosen from the environment, created when missing, and the files of the
// program inside it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "host/HostPaths.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// Runs in folder for the life of the object.
class ScopedCurrentFolder {
 public:
  // The old folder is read in the initialiser, before the body changes it. Both calls throw when
  // they fail, so a test cannot go on in the wrong folder.
  explicit ScopedCurrentFolder(const std::string& folder)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // In a test that declares the temporary folder first, this runs before that one's destructor, so
  // the process has left the folder by then.
  ~ScopedCurrentFolder() { std::filesystem::current_path(m_previous); }
  // A copy would change the folder back a second time when it is destroyed.
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  const std::filesystem::path m_previous;
};

// A missing path gives perms::unknown (0xFFFF), which equals neither 0700 nor 0755, so a folder
// that was not made fails the comparison as well.
unsigned Mode(const std::string& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions());
}

// A missing path is simply false, which the checks for folders that must not appear rely on. Links
// are followed.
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
  // The rows go down the order of choice: BRIVANTA_DATA_DIR wins over XDG_DATA_HOME, which wins
  // over HOME. An empty value counts as unset, and a relative XDG_DATA_HOME is passed over. The
  // final slash is added to "own/a" but not doubled on "own/b/".
  const Case cases[] = {
      {own.c_str(), xdg.c_str(), own + "/"},
      {ownSlash.c_str(), nullptr, ownSlash},
      {"", xdg.c_str(), xdg + "/Brivanta.data/"},
      {nullptr, "", homeData},
      {nullptr, nullptr, homeData},
      {nullptr, "relative/share", homeData},
      {nullptr, "./share", homeData},
  };
  // Set for all the rows, though only the last four fall through to it.
  const ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    const ScopedEnv ownEnv("BRIVANTA_DATA_DIR", c.own);
    const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
    HOST_PATHS paths;
    ASSERT_EQ(eResolveHostPaths(&paths), RESULT_OK) << c.expected;
    EXPECT_EQ(paths.m_szDataFolder, c.expected);
    EXPECT_TRUE(IsFolder(c.expected)) << c.expected;
    // These two paths are globals, not members of HOST_PATHS, so each round also checks that the
    // call replaced what the round before left in them.
    EXPECT_EQ(trace_file_path, c.expected + "log.txt");
    EXPECT_EQ(hack_file_path, c.expected + "reserved");
    EXPECT_EQ(paths.m_szPackage, c.expected + "Brivanta.res.pak");
    const std::string application = paths.m_szApplicationFolder;
    ASSERT_FALSE(application.empty());
    EXPECT_EQ(application.back(), '/');
  }
  // The current folder is the temporary one, so "relative/share" would have made "relative" here
  // and "./share" would have made "share".
  EXPECT_FALSE(IsFolder(dir.File("relative"))) << "a relative XDG_DATA_HOME was used";
  EXPECT_FALSE(IsFolder(dir.File("share"))) << "a relative XDG_DATA_HOME was used";
}

// The folders the program makes are its user's alone (0700, whatever the umask allows more);
// a folder that is there keeps its mode.
TEST(HostPaths, TheFoldersMadeArePrivateAndThoseThereKeepTheirMode) {
  TempDir dir;
  const std::string kept = dir.File("kept");
  ASSERT_EQ(mkdir(kept.c_str(), 0755), 0);
  // The umask cuts the mode given to mkdir; chmod sets exactly 0755 under any umask.
  ASSERT_EQ(chmod(kept.c_str(), 0755), 0);
  // With no bits masked off, 0700 can come only from the mode the program asks for. The mask
  // belongs to the whole process, so the checks up to its restoring are EXPECTs: an ASSERT would
  // return with it still 0.
  const mode_t previousMask = umask(0);
  const std::string home = dir.File("home");
  const ScopedEnv homeEnv("HOME", home.c_str());
  const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  HOST_PATHS paths;
  {
    const ScopedEnv own("BRIVANTA_DATA_DIR", nullptr);
    EXPECT_EQ(eResolveHostPaths(&paths), RESULT_OK);
  }
  {
    const ScopedEnv own("BRIVANTA_DATA_DIR", (kept + "/made").c_str());
    EXPECT_EQ(eResolveHostPaths(&paths), RESULT_OK);
  }
  umask(previousMask);
  // The first call had to make four nested folders, and each level is checked, not just the last.
  for (const std::string& made : {home, home + "/.local", home + "/.local/share",
                                  home + "/.local/share/Brivanta.data", kept + "/made"})
    EXPECT_EQ(Mode(made), 0700u) << made;
  EXPECT_EQ(Mode(kept), 0755u);
}

// A data folder's path is at most 243 bytes, its final "/" included, whichever variable names it.
TEST(HostPaths, ADataFolderPathTooLongStopsTheStartWithTheLimit) {
  TempDir dir;
  struct Case {
    const char* variable;
    const char* after;  // what the program adds to the variable's value
    size_t length;      // of the data folder's path
  };
  const Case cases[] = {
      {"BRIVANTA_DATA_DIR", "/", 243},
      {"BRIVANTA_DATA_DIR", "/", 244},
      {"BRIVANTA_DATA_DIR", "/", 300},
      {"XDG_DATA_HOME", "/Brivanta.data/", 260},
      {"HOME", "/.local/share/Brivanta.data/", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.length));
    const std::string base = dir.File("");
    // Pads the value so that the final path has exactly the length of the row: with a base of 20
    // bytes the first row takes 222 letters, and 20 + 222 + 1 = 243. The base has to be shorter
    // than the length less the added part, or the unsigned subtraction wraps round.
    const std::string value = base + std::string(c.length - base.size() - strlen(c.after), 'x');
    const std::string folder = value + c.after;
    ASSERT_EQ(folder.size(), c.length);
    const ScopedEnv own("BRIVANTA_DATA_DIR", nullptr);
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    // Declared last, so that it overrides one of the two variables cleared above. In the HOME row
    // both stay cleared, which is what lets the choice reach HOME.
    const ScopedEnv chosen(c.variable, value.c_str());
    HOST_PATHS paths;
    testing::internal::CaptureStderr();
    const int32_t result = eResolveHostPaths(&paths);
    const std::string error = testing::internal::GetCapturedStderr();
    if (c.length <= 243) {
      EXPECT_EQ(result, RESULT_OK) << error;
      EXPECT_EQ(paths.m_szPackage, folder + "Brivanta.res.pak");
    } else {
      EXPECT_EQ(result, RESULT_FAILED);
      // The count covers the final slash, so the second row reports 244.
      EXPECT_EQ(error, "brivanta: the path of the data folder " + folder +
                           " is too long: " + std::to_string(c.length) + " bytes, at most 243\n");
    }
  }
}

// The parent of the wanted folder is a regular file, so making it fails even for root, whom
// permission bits would not stop.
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
