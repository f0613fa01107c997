#include "host/DataFolderLock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/Files.h"
#include "foundation/Types.h"

namespace {

constexpr char LOCK_FILE_NAME[] = "lock";

// Prints errno, so it must be called directly after the call that failed.
int32_t CannotBeWritten(const char* folder) {
  fprintf(stderr, "brivanta: the data folder %s cannot be written: %s\n", folder, strerror(errno));
  return RESULT_FAILED;
}

// The kind of a file that is not a regular one; null for a regular file.
const char* NonRegularKind(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// What stands at path when it is no regular file ("a named pipe", "a link to a device", "a link
// to nothing"); empty when it is one, a link to one, or nothing is there.
std::string WhatIsThere(const char* path) {
  struct stat status;
  if (lstat(path, &status) != 0) return std::string();
  if (!S_ISLNK(status.st_mode)) {
    const char* const kind = NonRegularKind(status.st_mode);
    return kind ? kind : std::string();
  }
  if (stat(path, &status) != 0) return "a link to nothing";
  const char* const kind = NonRegularKind(status.st_mode);
  return kind ? std::string("a link to ") + kind : std::string();
}

// The line of a lock file that cannot be opened: what stands in its place, or why.
int32_t CannotBeOpened(const char* path) {
  const int error = errno;
  const std::string there = WhatIsThere(path);
  if (there.empty()) {
    fprintf(stderr, "brivanta: the lock file %s cannot be opened: %s\n", path, strerror(error));
  } else {
    fprintf(stderr, "brivanta: the lock file %s is %s, not a regular file\n", path, there.c_str());
  }
  return RESULT_FAILED;
}

}  // namespace

int32_t eLockDataFolder(const char* folder) {
  if (access(folder, W_OK | X_OK) != 0) return CannotBeWritten(folder);
  char path[MAX_PATH_LENGTH + sizeof(LOCK_FILE_NAME)];
  snprintf(path, sizeof(path), "%s%s", folder, LOCK_FILE_NAME);
  // Never closed: the lock lasts as long as the process.
  FILE* const lock = FileOpenRegular(path, "a");
  if (!lock) return CannotBeOpened(path);
  if (flock(fileno(lock), LOCK_EX | LOCK_NB) == 0) return RESULT_OK;
  if (errno == EWOULDBLOCK) {
    fprintf(stderr, "brivanta: the game is already running on the data folder %s\n", folder);
  } else {
    fprintf(stderr, "brivanta: the lock file %s cannot be locked: %s\n", path, strerror(errno));
  }
  FileClose(lock);
  return RESULT_FAILED;
}
