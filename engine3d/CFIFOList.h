#pragma once
// Singly linked list of untyped pointers with its one iteration cursor kept inside the list.
// The list owns its nodes, never the pointed-to data; its destructor frees no node, so the
// owner empties the list first.

#include <cstdint>

struct FIFO_NODE {
  void* m_pData;
  FIFO_NODE* m_pNext;
};

class CFIFOList {
 public:
  CFIFOList();
  virtual ~CFIFOList();

  CFIFOList(const CFIFOList&) = delete;
  CFIFOList& operator=(const CFIFOList&) = delete;

  // Both add a node holding p and make it the cursor; false (list unchanged) when no node can
  // be allocated.
  virtual bool AddFirst(void* p);
  virtual bool AddLast(void* p);
  // Cursor to the head; its data, or null for an empty list.
  virtual void* GetFirst();
  // Cursor to the next node; its data, or null at the end (or with no cursor).
  virtual void* GetNext();
  // Unlinks and frees the cursor node; the cursor moves to the node that followed it, whose
  // data is returned (null at the end or with no cursor).
  virtual void* DeleteAndGetNext();
  // Unlinks the first node holding p; false when p is not in the list.
  virtual bool Delete(void* p);
  // Bytes of one node.
  virtual uint32_t GetSize();

 protected:
  // Links a new node of GetSize() bytes and makes it the cursor; null when allocation fails.
  FIFO_NODE* LinkNew(void* p, bool first);

  FIFO_NODE* m_pHead;
  FIFO_NODE* m_pTail;
  FIFO_NODE* m_pCurrent;
  FIFO_NODE* m_pPrevious;  // the node before the cursor, null when the cursor is the head
};
