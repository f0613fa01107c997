/*
 * Walks the sub-objects of a loaded model and traps at the first range, texture name or index that
 * breaks its limit.
 */
#include "tests/fuzz/FuzzModel.h"

#include <cstring>

void CheckModel(const C3DObjectRaw& raw) {
  const RAW_3D_OBJECT* const model = raw.m_pObject;
  if (!model) __builtin_trap();
  for (uint32_t s = 0; s < model->m_dwNumSubObj; s++) {
    const ATTRIBUT& r = model->m_pAttribut[s];
    // Added in 64 bits, as 0xFFFFFFFF + 2 would wrap to 1; the index loop relies on this range.
    if (uint64_t{r.m_dwVertexStart} + r.m_dwNumVertex > model->m_dwNbTotalVertex ||
        uint64_t{r.m_dwIndexStart} + r.m_dwNumIndex > model->m_dwNbTotalIndex ||
        strnlen(model->m_pTextureName[s], MAX_PATH_LENGTH) == MAX_PATH_LENGTH)
      __builtin_trap();
    for (uint32_t k = 0; k < r.m_dwNumIndex; k++) {
      if (model->m_pIndex[r.m_dwIndexStart + k] >= r.m_dwNumVertex) __builtin_trap();
    }
  }
}
