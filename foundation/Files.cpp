#include "foundation/Files.h"

#include <unistd.h>

#include <cstdarg>

#include "foundation/Types.h"

namespace {

constexpr char TEMP_SUFFIX[] = ".tmp";

}  // namespace

FILE* FileOpen(const char* path, const char* mode) { return fopen(path, mode); }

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
