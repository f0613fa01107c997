/*
 * Walks the entries of a package file and hands each to a visitor, which decides whether to go on.
 * A lookup is such a walk with FindEntry as visitor: it stops at the match, leaving the file at
 * the data and the size in the package record. eResPackerRead then relies on both, so nothing may
 * move the file between lookup and read.
 */
#include "foundation/ResPacker.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/Files.h"
#include "foundation/LittleEndian.h"

namespace {

// One little-endian 32-bit field; false when the file ends first.
bool ReadField(FILE* file, uint32_t* value) {
  uint8_t bytes[4];
  if (FileRead(bytes, 1, sizeof(bytes), file) != sizeof(bytes)) return false;
  *value = LeReadU32(bytes);
  return true;
}

}  // namespace

int32_t eWalkResPacker(FILE* file, PFN_RES_PACKER_VISIT visit, void* context) {
  if (file == nullptr || visit == nullptr || FileSeek(file, 0, FILE_SEEK_SET) < 0) {
    return RESULT_FAILED;
  }
  // A device can deliver bytes for ever: the walk ends where the file really does.
  const int64_t end = FileRealSize(file);
  char name[MAX_PATH_LENGTH];
  // An end of -1, when the size cannot be told, skips the loop and fails like an empty package.
  for (int64_t next = 0; next < end;) {
    uint32_t dataSize = 0;
    uint32_t nameLength = 0;
    if (!ReadField(file, &dataSize) || !ReadField(file, &nameLength)) return RESULT_FAILED;
    // Checked before the read, because name has room for just this many bytes and the NUL.
    if (nameLength > RES_PACKER_MAX_NAME) return RESULT_FAILED;
    if (FileRead(name, 1, nameLength, file) != nameLength) return RESULT_FAILED;
    name[nameLength] = '\0';
    // Noted before the visit, which may move the file by reading. With a first entry of 4 name
    // bytes and 100 data bytes, data is 12 and next is 112; the 64-bit sum cannot wrap on a large
    // dataSize.
    const int64_t data = FileTell(file);
    if (data < 0) return RESULT_FAILED;
    if (!visit(RES_PACKER_ENTRY{name, dataSize}, file, context)) return RESULT_OK;
    next = data + dataSize;
    if (FileSeek(file, next, FILE_SEEK_SET) < 0) return RESULT_FAILED;
  }
  return RESULT_FAILED;
}

namespace {

// The lookup of eGetResPacker: the name looked for, and the package record to fill.
struct RES_PACKER_LOOKUP {
  const char* m_pszName;
  size_t m_nLength;
  _RES_PACKER* m_pPackage;
};

bool FindEntry(const RES_PACKER_ENTRY& entry, FILE*, void* context) {
  const RES_PACKER_LOOKUP& lookup = *static_cast<const RES_PACKER_LOOKUP*>(context);
  // Only the length of the wanted name is compared, so "menu" finds "MENU.png" if no earlier entry
  // starts that way.
  if (strncasecmp(lookup.m_pszName, entry.m_pszName, lookup.m_nLength) != 0) return true;
  lookup.m_pPackage->m_dwSize = entry.m_dwSize;
  // Copied because the entry's name lives in the walk's local buffer.
  snprintf(lookup.m_pPackage->m_szName, sizeof(lookup.m_pPackage->m_szName), "%s", entry.m_pszName);
  return false;
}

}  // namespace

int32_t eGetResPacker(const char* name, _RES_PACKER* package) {
  if (name == nullptr || package == nullptr || package->m_pFile == nullptr) {
    return RESULT_FAILED;
  }
  RES_PACKER_LOOKUP lookup = {name, strlen(name), package};
  return eWalkResPacker(package->m_pFile, FindEntry, &lookup);
}

uint32_t eResPackerAvailable(const _RES_PACKER* package) {
  if (package == nullptr || package->m_pFile == nullptr) return 0;
  FILE* const file = package->m_pFile;
  const int64_t position = FileTell(file);
  const int64_t end = FileRealSize(file);
  if (position < 0 || end <= position) return 0;
  const int64_t left = end - position;
  // Compared in 64 bits, so the cast is reached only when left is below a 32-bit size.
  return left < static_cast<int64_t>(package->m_dwSize) ? static_cast<uint32_t>(left)
                                                        : package->m_dwSize;
}

int32_t eResPackerRead(const _RES_PACKER* package, RES_PACKER_DATA* data) {
  data->m_pBytes.reset();
  data->m_dwSize = 0;
  const uint32_t available = eResPackerAvailable(package);
  if (available == 0) return RESULT_OK;
  data->m_pBytes.reset(new (std::nothrow) uint8_t[available]);
  if (!data->m_pBytes) return RESULT_FAILED;
  // A short read drops the whole buffer, so callers never get partly filled data.
  if (FileRead(data->m_pBytes.get(), 1, available, package->m_pFile) != available) {
    data->m_pBytes.reset();
    return RESULT_FAILED;
  }
  data->m_dwSize = available;
  return RESULT_OK;
}
