#pragma once
// A CFIFOList whose nodes also carry a shareable mark and a count of holders, so that one
// resource can be handed out several times and is unlinked when its last holder lets go.

#include <cstdint>

#include "engine3d/CFIFOList.h"

struct FIFO_NODE_RECYCLE : FIFO_NODE {
  uint8_t m_bRecycled;        // the entry may be shared
  uint32_t m_dwRecycleCount;  // holders; 1 when added
};

class CFIFOListRecycle : public CFIFOList {
 public:
  CFIFOListRecycle() = default;
  ~CFIFOListRecycle() override;

  // The plain adds make an entry that is not shareable, with one holder.
  bool AddFirst(void* p) override;
  bool AddLast(void* p) override;
  uint32_t GetSize() override;

  virtual bool AddFirst(void* p, bool recycled);
  virtual bool AddLast(void* p, bool recycled);
  // The cursor node's count: one more holder, and the current number. No cursor: nothing, 0.
  virtual void IncRecycleCount();
  virtual uint32_t GetRecycleCount();
  // Drops one holder of the cursor node; unlinks it when force is set or no holder is left,
  // else only moves on. Returns the data of the new cursor, or null.
  virtual void* DeleteAndGetNext(bool force);
  // The cursor node's shareable mark (false with no cursor).
  virtual bool IsRecycled();
  // Drops one holder of the first node holding p; true when the node was unlinked (force, or
  // no holder left), false when it stays (cursor left on it) or p is not in the list.
  virtual bool Delete(void* p, bool force);

  using CFIFOList::Delete;
  using CFIFOList::DeleteAndGetNext;

 private:
  FIFO_NODE_RECYCLE* Current() const { return static_cast<FIFO_NODE_RECYCLE*>(m_pCurrent); }
  // Gives a new node its mark and its first holder; false for null.
  bool Mark(FIFO_NODE* node, bool recycled);
  // Drops one holder of the cursor node (it has at least one); true when it must be unlinked.
  bool DropHolder(bool force);
};
