/*
 * Claims a data folder for this process with a non-blocking flock on a file inside it, reporting a
 * refusal on standard error.
 */
#include "host/DataFolderLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/Files.h"
#include "foundation/Types.h"

namespace {

constexpr char LOCK_FILE_NAME[] = "lock";

// Prints errno, so it must be called directly after the call that failed.
int32_t CannotBeWritten(const char* folder) {
  fprintf(stderr, "brivanta: the data folder %s cannot be written: %s\n", folder, strerror(errno));
  return RESULT_FAILED;
}

}  // namespace

int32_t eLockDataFolder(const char* folder) {
  // Creating a file in a folder takes both write and search permission.
  if (access(folder, W_OK | X_OK) != 0) return CannotBeWritten(folder);
  char path[MAX_PATH_LENGTH + sizeof(LOCK_FILE_NAME)];
  snprintf(path, sizeof(path), "%s%s", folder, LOCK_FILE_NAME);
  // Never closed: the lock lasts as long as the process.
  FILE* const lock = FileOpenRegular(path, "a");
  if (!lock) return CannotBeWritten(folder);
  if (flock(fileno(lock), LOCK_EX | LOCK_NB) == 0) return RESULT_OK;
  // EWOULDBLOCK means that another open file holds the lock; other errors are reported as a folder
  // problem.
  if (errno != EWOULDBLOCK) return CannotBeWritten(folder);
  fprintf(stderr, "brivanta: the game is already running on the data folder %s\n", folder);
  FileClose(lock);
  return RESULT_FAILED;
}
