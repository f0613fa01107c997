#pragma once
// The resource package: a headerless sequence of entries
// {u32 data size, u32 name length, name bytes, data bytes}, little-endian.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "foundation/Types.h"

// Longest entry name the package may hold.
constexpr uint32_t RES_PACKER_MAX_NAME = MAX_PATH_LENGTH - 1;

struct _RES_PACKER {
  uint32_t m_dwSize;               // data size of the entry found last
  FILE* m_pFile;                   // the open package; positioned at the data after a lookup
  char m_szName[MAX_PATH_LENGTH];  // full name of the entry found last
};

struct _RES_STATIC {
  uint32_t m_dwSize;
  void* m_pAddress;
};

using PFN_GET_RES_PACKER = int32_t (*)(const char* name, _RES_PACKER* package);
using PFN_GET_RES_STATIC = int32_t (*)(const char* name, _RES_STATIC* resource);

// Finds the first entry whose name starts with name (ASCII case ignored; an empty name finds
// the first entry) and leaves the file at its data. RESULT_FAILED when nothing matches or the
// package is damaged.
int32_t eGetResPacker(const char* name, _RES_PACKER* package);

// One entry met by eWalkResPacker: its full name and its data size; the file is at its data.
struct RES_PACKER_ENTRY {
  const char* m_pszName;
  uint32_t m_dwSize;
};

// Answers whether the walk goes on. It may read the entry's data.
using PFN_RES_PACKER_VISIT = bool (*)(const RES_PACKER_ENTRY& entry, FILE* file, void* context);

// Meets the entries of the package in order from the first, each with the file at its data, and
// goes on past the data after each visit that answers true. RESULT_OK when a visit stopped the
// walk (the file is where that visit left it); RESULT_FAILED at the end of the package (the
// file's real size: a pipe or a device holds no entry) or where it is damaged (a name too long,
// a file ending inside a header or a name).
int32_t eWalkResPacker(FILE* file, PFN_RES_PACKER_VISIT visit, void* context);

// Bytes of the entry found last that really remain in the file from its current position:
// m_dwSize, or less when the file ends sooner.
uint32_t eResPackerAvailable(const _RES_PACKER* package);

// The data of one entry, read as far as the package file really holds it.
struct RES_PACKER_DATA {
  std::unique_ptr<uint8_t[]> m_pBytes;  // null when there are none
  uint32_t m_dwSize = 0;
};

// Reads the data of the entry found last from the file's current position: eResPackerAvailable
// bytes, so that an announced size is never trusted past the file. RESULT_FAILED, and no bytes,
// when there is no memory for them or the read fails.
int32_t eResPackerRead(const _RES_PACKER* package, RES_PACKER_DATA* data);
