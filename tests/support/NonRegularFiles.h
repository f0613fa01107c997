#pragma once
// Things that are not regular files, made where a test's code expects one, under a deadline that
// ends the test process when that code waits on one instead of refusing it.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"

struct NON_REGULAR_FILE {
  const char* m_pszWhat;
  bool (*m_pfnMake)(const std::string& path);
};

inline const NON_REGULAR_FILE NON_REGULAR_FILES[] = {
    {"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
    {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }},
    {"a link to an endless device",
     [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
};

// Kills the test process (the test fails) when it outlives the deadline.
class Deadline {
 public:
  explicit Deadline(unsigned seconds = 10) {
    signal(SIGALRM, SIG_DFL);
    alarm(seconds);
  }
  ~Deadline() { alarm(0); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

// Runs check(kind, dir, path) for each kind of file that is not regular, made at path, name in
// a folder dir of its own, all under one deadline.
template <typename Check>
void ForEachNonRegularFile(const char* name, Check check) {
  const Deadline deadline;
  for (const NON_REGULAR_FILE& kind : NON_REGULAR_FILES) {
    SCOPED_TRACE(kind.m_pszWhat);
    const TempDir dir;
    const std::string path = dir.File(name);
    ASSERT_TRUE(kind.m_pfnMake(path));
    check(kind, dir, path);
  }
}

// Whether path still is what make made: nothing replaced it with a regular file.
inline bool IsStillNonRegular(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}
