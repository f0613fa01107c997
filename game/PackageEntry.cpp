/*
 * Loads an entry's bytes into a fresh buffer sized to what the packer reports as available.
 */
#include "game/PackageEntry.h"

#include <new>

#include "foundation/Files.h"
#include "foundation/ResPacker.h"
#include "foundation/Types.h"

int32_t ReadPackageEntry(FILE* file, uint32_t size, PACKAGE_ENTRY* entry) {
  // Emptied first, so an entry with no data succeeds with null and 0, and a failure leaves nothing
  // of an earlier read.
  entry->m_pBytes.reset();
  entry->m_dwSize = 0;
  const _RES_PACKER packer = {size, file, {}};
  const uint32_t available = eResPackerAvailable(&packer);
  if (available == 0) return RESULT_OK;
  entry->m_pBytes.reset(new (std::nothrow) uint8_t[available]);
  if (!entry->m_pBytes) return RESULT_FAILED;
  if (FileRead(entry->m_pBytes.get(), 1, available, file) != available) {
    entry->m_pBytes.reset();
    return RESULT_FAILED;
  }
  entry->m_dwSize = available;
  return RESULT_OK;
}
