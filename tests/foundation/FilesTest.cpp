#include "foundation/Files.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/FileContents.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FileOpenRegular, OpensARegularFileAsFopenWould) {
  TempDir dir;
  const std::string path = dir.File("options");
  const std::string link = dir.File("link");
  ASSERT_EQ(symlink("options", link.c_str()), 0);
  struct Case {
    const char* mode;
    const char* written;  // nullptr: the file is read
    const char* after;
  };
  const Case cases[] = {
      {"r", nullptr, "old"},
      {"rb", nullptr, "old"},
      {"w", "new", "new"},
      {"wb", "", ""},
      {"a", "+", "old+"},
      {"ab", "+", "old+"},
  };
  for (const std::string& opened : {path, link}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(opened + " " + c.mode);
      WriteFileBytes(path, Bytes("old"));
      FILE* const file = FileOpenRegular(opened.c_str(), c.mode);
      ASSERT_NE(file, nullptr) << strerror(errno);
      EXPECT_EQ(fcntl(fileno(file), F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
      if (c.written) {
        EXPECT_EQ(FileWrite(c.written, 1, strlen(c.written), file), strlen(c.written));
      } else {
        char text[8] = {};
        EXPECT_EQ(FileRead(text, 1, sizeof(text), file), 3u);
        EXPECT_STREQ(text, "old");
      }
      EXPECT_EQ(FileClose(file), 0);
      EXPECT_EQ(ReadFileText(path), c.after);
    }
  }
  // Writing creates a missing file, as fopen does.
  const std::string created = dir.File("created");
  FILE* const file = FileOpenRegular(created.c_str(), "w");
  ASSERT_NE(file, nullptr);
  FileClose(file);
  EXPECT_EQ(ReadFileText(created), "");
}

TEST(FileOpenRegular, RefusesAllButARegularFileWithoutWaiting) {
  const Deadline deadline;
  TempDir dir;
  for (const SPECIAL_FILE& special : SPECIAL_FILES) {
    const std::string path = dir.File(special.m_pszWhat);
    ASSERT_TRUE(special.m_pfnMake(path)) << special.m_pszWhat;
    for (const char* mode : {"r", "rb", "w", "wb", "a", "ab"}) {
      SCOPED_TRACE(std::string(special.m_pszWhat) + " " + mode);
      errno = 0;
      EXPECT_EQ(FileOpenRegular(path.c_str(), mode), nullptr);
      EXPECT_NE(errno, 0);
      EXPECT_NE(errno, ENOENT) << "refused as missing";
    }
    EXPECT_TRUE(IsStillSpecial(path)) << special.m_pszWhat;
  }
  struct Missing {
    const char* what;
    std::string path;
    const char* mode;
    int error;
  };
  const Missing missing[] = {
      {"no such file", dir.File("none"), "r", ENOENT},
      {"no such folder", dir.File("none/options"), "w", ENOENT},
      {"no such folder", dir.File("none/log.txt"), "a", ENOENT},
      {"a mode that is not asked for", dir.File("none"), "r+", EINVAL},
      {"a mode that is not asked for", dir.File("none"), "rw", EINVAL},
      {"no mode", dir.File("none"), "", EINVAL},
  };
  for (const Missing& c : missing) {
    errno = 0;
    EXPECT_EQ(FileOpenRegular(c.path.c_str(), c.mode), nullptr) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
  EXPECT_EQ(FileOpenRegular(nullptr, "r"), nullptr);
  EXPECT_EQ(FileOpenRegular(dir.File("none").c_str(), nullptr), nullptr);
}

TEST(FileRealSize, TellsWhatTheFileHoldsAndKeepsThePosition) {
  TempDir dir;
  const std::string path = dir.File("package");
  WriteFileBytes(path, Bytes("twelve bytes"));
  FILE* const regular = fopen(path.c_str(), "rb");
  char memory[] = "seven b";
  FILE* const inMemory = fmemopen(memory, 7, "rb");
  FILE* const device = fopen("/dev/zero", "rb");
  ASSERT_TRUE(regular && inMemory && device);
  const struct {
    const char* what;
    FILE* file;
    int64_t size;
  } cases[] = {{"a regular file", regular, 12},
               {"a stream in memory", inMemory, 7},
               {"an endless device", device, 0}};
  for (const auto& c : cases) {
    fgetc(c.file);
    EXPECT_EQ(FileRealSize(c.file), c.size) << c.what;
    if (c.size > 0) {
      EXPECT_EQ(FileTell(c.file), 1) << c.what;
    }
    fclose(c.file);
  }
}

}  // namespace
