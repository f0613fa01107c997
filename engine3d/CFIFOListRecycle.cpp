/*
 * Adds holder counting to the plain list. An add links a node and gives it one holder,
 * IncRecycleCount adds a holder at the cursor, and the deletes that take force drop one. The
 * counting calls act on the cursor node, so the caller must first move the cursor to the entry it
 * means.
 */
#include "engine3d/CFIFOListRecycle.h"

CFIFOListRecycle::~CFIFOListRecycle() = default;

bool CFIFOListRecycle::Mark(FIFO_NODE* node, bool recycled) {
  if (!node) return false;
  FIFO_NODE_RECYCLE* const recycle = static_cast<FIFO_NODE_RECYCLE*>(node);
  recycle->m_bRecycled = recycled ? 1 : 0;
  recycle->m_dwRecycleCount = 1;
  return true;
}

bool CFIFOListRecycle::AddFirst(void* p) { return AddFirst(p, false); }

bool CFIFOListRecycle::AddLast(void* p) { return AddLast(p, false); }

bool CFIFOListRecycle::AddFirst(void* p, bool recycled) { return Mark(LinkNew(p, true), recycled); }

bool CFIFOListRecycle::AddLast(void* p, bool recycled) { return Mark(LinkNew(p, false), recycled); }

uint32_t CFIFOListRecycle::GetSize() { return sizeof(FIFO_NODE_RECYCLE); }

void CFIFOListRecycle::IncRecycleCount() {
  if (m_pCurrent) Current()->m_dwRecycleCount++;
}

uint32_t CFIFOListRecycle::GetRecycleCount() {
  return m_pCurrent ? Current()->m_dwRecycleCount : 0;
}

bool CFIFOListRecycle::IsRecycled() { return m_pCurrent && Current()->m_bRecycled != 0; }

bool CFIFOListRecycle::DropHolder(bool force) {
  FIFO_NODE_RECYCLE* const node = Current();
  node->m_dwRecycleCount--;
  return force || node->m_dwRecycleCount == 0;
}

void* CFIFOListRecycle::DeleteAndGetNext(bool force) {
  if (!m_pCurrent) return nullptr;
  // The inherited form unlinks whatever the count is, so DropHolder has to decide first.
  return DropHolder(force) ? CFIFOList::DeleteAndGetNext() : GetNext();
}

bool CFIFOListRecycle::Delete(void* p, bool force) {
  for (void* data = GetFirst(); m_pCurrent; data = GetNext()) {
    if (data != p) continue;
    // With 2 holders and no force, the first call leaves 1 and returns false; the second reaches
    // 0, unlinks the node and returns true.
    if (!DropHolder(force)) return false;
    CFIFOList::DeleteAndGetNext();
    return true;
  }
  return false;
}
