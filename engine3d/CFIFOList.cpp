/*
 * Keeps a singly linked list whose cursor is paired with the node before it, so that removing at
 * the cursor needs no search. Adding, stepping and removing move that pair together. Removal by
 * value walks with the same cursor, so it disturbs an iteration in progress.
 */
#include "engine3d/CFIFOList.h"

#include <cstdlib>

CFIFOList::CFIFOList()
    : m_pHead(nullptr), m_pTail(nullptr), m_pCurrent(nullptr), m_pPrevious(nullptr) {}

CFIFOList::~CFIFOList() = default;

FIFO_NODE* CFIFOList::LinkNew(void* p, bool first) {
  // GetSize is virtual, so a derived list gets room for its larger node here, its extra fields
  // zeroed.
  FIFO_NODE* node = static_cast<FIFO_NODE*>(calloc(1, GetSize()));
  if (!node) return nullptr;
  node->m_pData = p;
  node->m_pNext = nullptr;
  if (first) {
    node->m_pNext = m_pHead;
    m_pHead = node;
    if (!m_pTail) m_pTail = node;
    m_pPrevious = nullptr;
  } else {
    m_pPrevious = m_pTail;
    if (m_pTail) m_pTail->m_pNext = node;
    m_pTail = node;
    if (!m_pHead) m_pHead = node;
  }
  m_pCurrent = node;
  return node;
}

bool CFIFOList::AddFirst(void* p) { return LinkNew(p, true) != nullptr; }

bool CFIFOList::AddLast(void* p) { return LinkNew(p, false) != nullptr; }

void* CFIFOList::GetFirst() {
  m_pPrevious = nullptr;
  m_pCurrent = m_pHead;
  return m_pCurrent ? m_pCurrent->m_pData : nullptr;
}

void* CFIFOList::GetNext() {
  if (!m_pCurrent) return nullptr;
  m_pPrevious = m_pCurrent;
  m_pCurrent = m_pCurrent->m_pNext;
  return m_pCurrent ? m_pCurrent->m_pData : nullptr;
}

void* CFIFOList::DeleteAndGetNext() {
  FIFO_NODE* const node = m_pCurrent;
  if (!node) return nullptr;
  if (node == m_pHead) {
    m_pHead = node->m_pNext;
    m_pPrevious = nullptr;
  } else {
    m_pPrevious->m_pNext = node->m_pNext;
  }
  // When the only node goes, m_pPrevious is null, so the tail becomes null like the head.
  if (node == m_pTail) m_pTail = m_pPrevious;
  m_pCurrent = node->m_pNext;
  free(node);
  return m_pCurrent ? m_pCurrent->m_pData : nullptr;
}

bool CFIFOList::Delete(void* p) {
  // The cursor, not the data, ends the walk, because a node may hold a null pointer.
  for (void* data = GetFirst(); m_pCurrent; data = GetNext()) {
    if (data == p) {
      DeleteAndGetNext();
      return true;
    }
  }
  return false;
}

uint32_t CFIFOList::GetSize() { return sizeof(FIFO_NODE); }
