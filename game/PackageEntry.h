#pragma once
// The data of one resource package entry, read as far as the package file really holds it.

#include <cstdint>
#include <cstdio>
#include <memory>

struct PACKAGE_ENTRY {
  std::unique_ptr<uint8_t[]> m_pBytes;  // null when there are none
  uint32_t m_dwSize = 0;
};

// Reads the data of the entry that file is at and that announces size bytes: size bytes, or
// fewer when the file ends sooner, so that an announced size is never trusted past the file.
// RESULT_FAILED, and no bytes, when there is no memory for them or the read fails.
int32_t ReadPackageEntry(FILE* file, uint32_t size, PACKAGE_ENTRY* entry);
