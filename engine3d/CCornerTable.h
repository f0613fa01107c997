#pragma once
// The corners of a mesh already made into vertices: a hash table from a corner's key to the
// number of its vertex, so that each corner is found in constant time on average. Key 0 marks
// an empty slot and is never stored.

#include <cstddef>
#include <cstdint>

class CCornerTable {
 public:
  static constexpr uint32_t NOT_FOUND = 0xFFFFFFFF;

  CCornerTable();
  ~CCornerTable();

  CCornerTable(const CCornerTable&) = delete;
  CCornerTable& operator=(const CCornerTable&) = delete;

  // The vertex stored under key, NOT_FOUND when there is none.
  uint32_t Find(uint64_t key) const;
  // Stores vertex under key, replacing what was there; false for key 0 or when the table
  // cannot grow.
  bool Store(uint64_t key, uint32_t vertex);

 private:
  struct SLOT {
    uint64_t m_qwKey;
    uint32_t m_dwVertex;
  };

  // The slot that holds key, or the empty one where it would go.
  size_t SlotOf(uint64_t key) const;
  bool Grow();

  SLOT* m_pSlots;
  size_t m_nCapacity;  // a power of two, or 0 before the first store
  size_t m_nUsed;
};
