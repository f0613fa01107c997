#include "foundation/Files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "foundation/Types.h"

namespace {

constexpr char TEMP_SUFFIX[] = ".tmp";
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
  close(descriptor);
  errno = error;
  return false;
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
  const int descriptor = open(path, flags | O_NONBLOCK, NEW_FILE_MODE);
  if (descriptor < 0) return nullptr;
  if (!KeepRegular(descriptor)) return nullptr;
  FILE* const file = fdopen(descriptor, mode);
  if (file == nullptr) {
    const int error = errno;
    close(descriptor);
    errno = error;
  }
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
  if (!path || !write) return RESULT_FAILED;
  char temp[MAX_PATH_LENGTH + sizeof(TEMP_SUFFIX)];
  const int length = snprintf(temp, sizeof(temp), "%s%s", path, TEMP_SUFFIX);
  if (length < 0 || static_cast<size_t>(length) >= sizeof(temp)) return RESULT_FAILED;
  FILE* const file = FileOpen(temp, "wb");
  if (!file) return RESULT_FAILED;
  const bool synced = write(file, context) && FileFlush(file) == 0 && fsync(fileno(file)) == 0;
  if (FileClose(file) != 0 || !synced || rename(temp, path) != 0) {
    remove(temp);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
