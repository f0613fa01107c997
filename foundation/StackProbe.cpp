/*
 * Turns the distance from the stored stack base to a local's address into a high-water mark in the
 * shared record.
 */
#include "foundation/StackProbe.h"

#include <cstdint>

void eStackProbeAt(SHARED_INFOS* sharedInfos, const void* local) {
  if (!sharedInfos || !sharedInfos->m_pStackBase) return;
  const intptr_t depth = reinterpret_cast<intptr_t>(sharedInfos->m_pStackBase) -
                         reinterpret_cast<intptr_t>(local);
  // A depth above UINT32_MAX would lose its high bits in the cast below, so it is dropped.
  if (depth <= 0 || depth > static_cast<intptr_t>(UINT32_MAX)) return;
  const uint32_t bytes = static_cast<uint32_t>(depth);
  if (bytes > sharedInfos->m_dwStackDepthMax) sharedInfos->m_dwStackDepthMax = bytes;
}

// Kept out of line so that its local lies below the caller's frame.
__attribute__((noinline)) void eStackProbe(SHARED_INFOS* sharedInfos) {
  const uint8_t marker = 0;
  eStackProbeAt(sharedInfos, &marker);
}
