#include "foundation/Files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "foundation/Types.h"

namespace {

// A replacement's temporary file: the file's name, the suffix and six random letters or digits.
constexpr char TEMP_SUFFIX[] = ".tmp.";
constexpr char TEMP_UNIQUE[] = "XXXXXX";
constexpr size_t TEMP_UNIQUE_LENGTH = sizeof(TEMP_UNIQUE) - 1;
constexpr char TEMP_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried for a temporary file before the replacement gives up.
constexpr int32_t MAX_TEMP_NAMES = 100;
// Links followed from a replaced path before it is taken for a loop.
constexpr int32_t MAX_LINK_HOPS = 40;
// Permissions of a file created by open, before the process's mask.
constexpr mode_t NEW_FILE_MODE = 0666;

// The open flags of a "r", "w" or "a" mode, optionally followed by "b"; false for any other.
bool OpenFlags(const char* mode, int* flags) {
  if (mode[0] == '\0' || (mode[1] != '\0' && strcmp(mode + 1, "b") != 0)) return false;
  switch (mode[0]) {
    case 'r': *flags = O_RDONLY; return true;
    case 'w': *flags = O_WRONLY | O_CREAT | O_TRUNC; return true;
    case 'a': *flags = O_WRONLY | O_CREAT | O_APPEND; return true;
    default: return false;
  }
}

// Closes descriptor, leaving error in errno.
void CloseWithError(int descriptor, int error) {
  close(descriptor);
  errno = error;
}

// The descriptor, checked to be a regular file and made blocking again; false, with errno set
// and the descriptor closed, otherwise.
bool KeepRegular(int descriptor) {
  struct stat status;
  int error = 0;
  if (fstat(descriptor, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = EINVAL;
  } else {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error == 0) return true;
  CloseWithError(descriptor, error);
  return false;
}

// Length of the folder part of path, its last "/" included; 0 for a bare name.
size_t FolderLength(const char* path) {
  const char* const slash = strrchr(path, '/');
  return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

// The file that path names once its chain of links is followed (it may not exist yet), into
// target; false when the chain loops, cannot be read or does not fit.
bool FollowLinks(const char* path, char (&target)[MAX_PATH_LENGTH]) {
  const size_t length = strlen(path);
  if (length >= sizeof(target)) return false;
  memcpy(target, path, length + 1);
  for (int32_t hop = 0; hop < MAX_LINK_HOPS; hop++) {
    char link[MAX_PATH_LENGTH];
    const ssize_t linkLength = readlink(target, link, sizeof(link));
    // Not a link, or nothing there yet: target is the file to replace.
    if (linkLength < 0) return errno == EINVAL || errno == ENOENT;
    // A relative link is read from the folder that holds it.
    const size_t folder = link[0] == '/' ? 0 : FolderLength(target);
    if (folder + static_cast<size_t>(linkLength) >= sizeof(target)) return false;
    memcpy(target + folder, link, static_cast<size_t>(linkLength));
    target[folder + static_cast<size_t>(linkLength)] = '\0';
  }
  return false;
}

// Whether what is at path may be replaced: nothing yet (*exists false), or a regular file,
// whose permissions go to *mode. A device, a pipe or a folder is kept.
bool OldFileMode(const char* path, bool* exists, mode_t* mode) {
  struct stat status;
  *exists = stat(path, &status) == 0;
  if (!*exists) return errno == ENOENT;
  *mode = status.st_mode & ALLPERMS;
  return S_ISREG(status.st_mode);
}

// Whether name is one of the temporary files of a replacement of file.
bool IsTemporaryOf(const char* name, const char* file) {
  const size_t fileLength = strlen(file);
  const size_t suffixLength = sizeof(TEMP_SUFFIX) - 1;
  if (strncmp(name, file, fileLength) != 0 ||
      strncmp(name + fileLength, TEMP_SUFFIX, suffixLength) != 0)
    return false;
  const char* const unique = name + fileLength + suffixLength;
  if (strlen(unique) != TEMP_UNIQUE_LENGTH) return false;
  for (const char* c = unique; *c != '\0'; c++) {
    if (!isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

// Whether descriptor is the regular file that name (in folder, a link not followed) is now.
bool IsNamed(int descriptor, int folder, const char* name) {
  struct stat opened;
  struct stat named;
  return fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
         fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the temporary file name in folder when it is stale. A replacement holds a lock on its
// temporary from its creation to its rename or removal, so one whose lock can be taken was
// left by a replacement cut short. A remover may take the lock of a new temporary in the moment
// before its creator does: the creator then finds it locked, or gone from its name, and leaves
// it for another name. Once locked, the name is checked to still hold the file opened: its
// replacement may have renamed it away and ended meanwhile. A temporary that cannot be opened
// (its permissions) is left.
void RemoveIfStale(int folder, const char* name) {
  struct stat status;
  // Only a regular file is opened, never a device or a pipe.
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
    return;
  }
  const int descriptor =
      openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && IsNamed(descriptor, folder, name)) {
    unlinkat(folder, name, 0);
  }
  close(descriptor);
}

// Removes the temporary files that replacements of target cut short (a kill, a crash) left.
void RemoveStaleTemporaries(const char* target) {
  const size_t folderLength = FolderLength(target);
  char folder[MAX_PATH_LENGTH] = ".";
  if (folderLength > 0) {
    memcpy(folder, target, folderLength);
    folder[folderLength] = '\0';
  }
  DIR* const dir = opendir(folder);
  if (!dir) return;
  const char* const file = target + folderLength;
  while (const dirent* const entry = readdir(dir)) {
    if (IsTemporaryOf(entry->d_name, file)) RemoveIfStale(dirfd(dir), entry->d_name);
  }
  closedir(dir);
}

// Random letters and digits in place of the unique part that ends temp; false on failure.
bool MakeUnique(char* temp, size_t length) {
  uint8_t bytes[TEMP_UNIQUE_LENGTH];
  if (getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes))) return false;
  char* const unique = temp + length - TEMP_UNIQUE_LENGTH;
  for (size_t i = 0; i < TEMP_UNIQUE_LENGTH; i++) {
    unique[i] = TEMP_CHARACTERS[bytes[i] % (sizeof(TEMP_CHARACTERS) - 1)];
  }
  return true;
}

// Creates and locks a new temporary file, its name into temp (length characters, ending in the
// unique part): its descriptor, or -1. Made by open, it gets the mode of a new file under the
// process's mask. On a file system without locks no remover takes one either.
int CreateTemporary(char* temp, size_t length) {
  for (int32_t i = 0; i < MAX_TEMP_NAMES; i++) {
    if (!MakeUnique(temp, length)) return -1;
    const int descriptor = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (locked && IsNamed(descriptor, AT_FDCWD, temp)) return descriptor;
    close(descriptor);
  }
  return -1;
}

// A stream writing the locked temporary file through a descriptor of its own, so that the lock
// outlasts the stream's close; the old file's permissions are given first when there is one.
FILE* OpenTemporaryStream(int lock, bool exists, mode_t mode) {
  if (exists && fchmod(lock, mode) != 0) return nullptr;
  const int descriptor = fcntl(lock, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return nullptr;
  FILE* const file = fdopen(descriptor, "wb");
  if (!file) close(descriptor);
  return file;
}

// Removes the temporary file temp, then releases its lock: RESULT_FAILED.
int32_t AbandonTemporary(const char* temp, int lock) {
  remove(temp);
  close(lock);
  return RESULT_FAILED;
}

}  // namespace

FILE* FileOpen(const char* path, const char* mode) { return fopen(path, mode); }

FILE* FileOpenRegular(const char* path, const char* mode) {
  int flags = 0;
  if (path == nullptr || mode == nullptr || !OpenFlags(mode, &flags)) {
    errno = EINVAL;
    return nullptr;
  }
  // Not blocking, a pipe without a writer or a reader cannot hold the open up.
  const int descriptor = open(path, flags | O_NONBLOCK | O_CLOEXEC, NEW_FILE_MODE);
  if (descriptor < 0) return nullptr;
  if (!KeepRegular(descriptor)) return nullptr;
  FILE* const file = fdopen(descriptor, mode);
  if (file == nullptr) CloseWithError(descriptor, errno);
  return file;
}

int32_t FileClose(FILE* file) { return fclose(file); }

size_t FileRead(void* buffer, size_t size, size_t count, FILE* file) {
  return fread(buffer, size, count, file);
}

size_t FileWrite(const void* data, size_t size, size_t count, FILE* file) {
  return fwrite(data, size, count, file);
}

int32_t FileSeek(FILE* file, int64_t offset, int32_t origin) {
  return fseeko(file, static_cast<off_t>(offset), origin);
}

int64_t FileTell(FILE* file) { return static_cast<int64_t>(ftello(file)); }

char* FileGets(char* buffer, int32_t size, FILE* file) { return fgets(buffer, size, file); }

int32_t FileFlush(FILE* file) { return fflush(file); }

int32_t FilePrint(FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int32_t written = vfprintf(file, format, args);
  va_end(args);
  return written;
}

bool FileLength(FILE* file, uint32_t* size) {
  if (FileSeek(file, 0, FILE_SEEK_END) < 0) return false;
  const int64_t end = FileTell(file);
  if (FileSeek(file, 0, FILE_SEEK_SET) < 0) return false;
  if (end < 0 || end > static_cast<int64_t>(UINT32_MAX)) return false;
  *size = static_cast<uint32_t>(end);
  return true;
}

int64_t FileRealSize(FILE* file) {
  const int descriptor = fileno(file);
  if (descriptor >= 0) {
    struct stat status;
    return fstat(descriptor, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
  }
  // A stream in memory has no descriptor: its end is its size.
  const int64_t position = FileTell(file);
  if (position < 0 || FileSeek(file, 0, FILE_SEEK_END) < 0) return -1;
  const int64_t end = FileTell(file);
  return FileSeek(file, position, FILE_SEEK_SET) < 0 ? -1 : end;
}

int32_t FileReplace(const char* path, bool (*write)(FILE* file, const void* context),
                    const void* context) {
  char target[MAX_PATH_LENGTH];
  if (!path || path[0] == '\0' || !write || !FollowLinks(path, target)) return RESULT_FAILED;
  char temp[MAX_PATH_LENGTH + sizeof(TEMP_SUFFIX) + sizeof(TEMP_UNIQUE)];
  const int length = snprintf(temp, sizeof(temp), "%s%s%s", target, TEMP_SUFFIX, TEMP_UNIQUE);
  if (length < 0 || static_cast<size_t>(length) >= sizeof(temp)) return RESULT_FAILED;
  bool exists = false;
  mode_t mode = 0;
  if (!OldFileMode(target, &exists, &mode)) return RESULT_FAILED;
  RemoveStaleTemporaries(target);
  const int lock = CreateTemporary(temp, static_cast<size_t>(length));
  if (lock < 0) return RESULT_FAILED;
  FILE* const file = OpenTemporaryStream(lock, exists, mode);
  if (!file) return AbandonTemporary(temp, lock);
  const bool synced = write(file, context) && FileFlush(file) == 0 && fsync(fileno(file)) == 0;
  if (FileClose(file) != 0 || !synced || rename(temp, target) != 0) {
    return AbandonTemporary(temp, lock);
  }
  close(lock);
  RemoveStaleTemporaries(target);
  return RESULT_OK;
}
