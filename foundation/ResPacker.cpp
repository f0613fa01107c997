#include "foundation/ResPacker.h"

#include <strings.h>

#include <cstring>

#include "foundation/Files.h"

namespace {

// One little-endian 32-bit field; false when the file ends first.
bool ReadField(FILE* file, uint32_t* value) {
  uint8_t bytes[4];
  if (FileRead(bytes, 1, sizeof(bytes), file) != sizeof(bytes)) return false;
  *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

}  // namespace

int32_t eGetResPacker(const char* name, _RES_PACKER* package) {
  if (name == nullptr || name[0] == '\0' || package == nullptr || package->m_pFile == nullptr) {
    return RESULT_FAILED;
  }
  FILE* const file = package->m_pFile;
  if (FileSeek(file, 0, FILE_SEEK_SET) < 0) return RESULT_FAILED;

  const size_t nameLength = strlen(name);
  char entryName[MAX_PATH_LENGTH];
  for (;;) {
    uint32_t dataSize = 0;
    uint32_t entryNameLength = 0;
    if (!ReadField(file, &dataSize) || !ReadField(file, &entryNameLength)) return RESULT_FAILED;
    if (entryNameLength > RES_PACKER_MAX_NAME) return RESULT_FAILED;
    if (FileRead(entryName, 1, entryNameLength, file) != entryNameLength) return RESULT_FAILED;
    entryName[entryNameLength] = '\0';

    if (strncasecmp(name, entryName, nameLength) == 0) {
      package->m_dwSize = dataSize;
      memcpy(package->m_szName, entryName, entryNameLength + 1);
      return RESULT_OK;
    }
    if (FileSeek(file, dataSize, FILE_SEEK_CUR) < 0) return RESULT_FAILED;
  }
}

uint32_t eResPackerAvailable(const _RES_PACKER* package) {
  if (package == nullptr || package->m_pFile == nullptr) return 0;
  FILE* const file = package->m_pFile;
  const int64_t position = FileTell(file);
  if (position < 0 || FileSeek(file, 0, FILE_SEEK_END) < 0) return 0;
  const int64_t end = FileTell(file);
  if (FileSeek(file, position, FILE_SEEK_SET) < 0 || end <= position) return 0;
  const int64_t left = end - position;
  return left < static_cast<int64_t>(package->m_dwSize) ? static_cast<uint32_t>(left)
                                                         : package->m_dwSize;
}
