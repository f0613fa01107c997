#include "game/GameFile.h"

#include <unistd.h>

#include <cstdio>

#include "foundation/Types.h"

namespace {

constexpr char TEMP_SUFFIX[] = ".tmp";

bool WriteAndClose(FILE* file, const uint8_t* data, size_t size) {
  bool ok = size == 0 || fwrite(data, 1, size, file) == size;
  ok = ok && fflush(file) == 0 && fsync(fileno(file)) == 0;
  return fclose(file) == 0 && ok;
}

}  // namespace

int32_t ReadGameFile(const char* path, uint8_t* buffer, size_t capacity, size_t* size) {
  FILE* file = fopen(path, "rb");
  if (!file) return RESULT_FAILED;
  *size = fread(buffer, 1, capacity, file);
  const bool failed = ferror(file) != 0;
  fclose(file);
  return failed ? RESULT_FAILED : RESULT_OK;
}

int32_t ReplaceGameFile(const char* path, const uint8_t* data, size_t size) {
  if (path[0] == '\0') return RESULT_FAILED;
  char tempPath[MAX_PATH_LENGTH + sizeof(TEMP_SUFFIX)];
  const int length = snprintf(tempPath, sizeof(tempPath), "%s%s", path, TEMP_SUFFIX);
  if (length < 0 || static_cast<size_t>(length) >= sizeof(tempPath)) return RESULT_FAILED;

  FILE* file = fopen(tempPath, "wb");
  if (!file) return RESULT_FAILED;
  if (!WriteAndClose(file, data, size) || rename(tempPath, path) != 0) {
    remove(tempPath);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}
