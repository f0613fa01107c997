#pragma once
// Things that are not regular files, made where a test's code expects one, and a deadline that
// ends the test process when that code waits on one instead of refusing it.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

struct SPECIAL_FILE {
  const char* m_pszWhat;
  bool (*m_pfnMake)(const std::string& path);
};

inline const SPECIAL_FILE SPECIAL_FILES[] = {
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

// Whether path still is what make made: nothing replaced it with a regular file.
inline bool IsStillSpecial(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}
