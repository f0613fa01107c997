/*
 * Reads a small file into the caller's buffer, and replaces one by handing FileReplace a callback
 * that writes the new bytes.
 */
#include "game/GameFile.h"

#include <cerrno>
#include <cstdio>

#include "foundation/Files.h"
#include "foundation/Types.h"

namespace {

// The bytes of a file being replaced.
struct FILE_BYTES {
  const uint8_t* m_pData;
  size_t m_size;
};

bool WriteBytes(FILE* file, const void* context) {
  const FILE_BYTES& bytes = *static_cast<const FILE_BYTES*>(context);
  // Empty data succeeds without m_pData being used; a short write returns false.
  return bytes.m_size == 0 || FileWrite(bytes.m_pData, 1, bytes.m_size, file) == bytes.m_size;
}

}  // namespace

int32_t ReadGameFile(const char* path, uint8_t* buffer, size_t capacity, size_t* size,
                     bool* unreadable) {
  FILE* file = FileOpenRegular(path, "rb");
  if (!file) {
    *unreadable = errno != ENOENT;
    return RESULT_FAILED;
  }
  *size = fread(buffer, 1, capacity, file);
  // A short count is normal at the end of the file, so only ferror tells a failure, and it must be
  // asked before fclose.
  const bool failed = ferror(file) != 0;
  fclose(file);
  *unreadable = failed;
  return failed ? RESULT_FAILED : RESULT_OK;
}

int32_t ReplaceGameFile(const char* path, const uint8_t* data, size_t size) {
  if (path[0] == '\0') return RESULT_FAILED;
  const FILE_BYTES bytes = {data, size};
  return FileReplace(path, WriteBytes, &bytes);
}
