#pragma once
// The corners of a mesh already made into vertices, among the vertices made since a given first
// one (those of the current group): each corner, a position number and a texture-coordinate
// number, is found in constant time on average. The first vertex of each position since then is
// kept in an array indexed by the position, so that the corners of neighbouring positions are
// neighbours in memory; the vertices of a position's other texture coordinates, which the
// exporter's files seldom have, are kept in a hash table.

#include <cstddef>
#include <cstdint>

#include "engine3d/CGrowArray.h"

class CCornerTable {
 public:
  static constexpr uint32_t NOT_FOUND = 0xFFFFFFFF;

  // Position numbers run from 1 to maxPosition.
  explicit CCornerTable(uint32_t maxPosition);
  ~CCornerTable();

  CCornerTable(const CCornerTable&) = delete;
  CCornerTable& operator=(const CCornerTable&) = delete;

  // The vertex of the corner made since vertex first, NOT_FOUND when there is none.
  uint32_t Find(uint32_t position, uint32_t texture, uint32_t first) const;
  // Records the vertex just made for a corner that Find did not find since first. Vertices are
  // stored in increasing order and first never decreases. False for position 0 or above
  // maxPosition, or when the table cannot grow.
  bool Store(uint32_t position, uint32_t texture, uint32_t first, uint32_t vertex);
  // Frees what is stored: the table is empty again.
  void Clear();

 private:
  // The first vertex of a position: its texture coordinate and the vertex plus 1, 0 for none.
  struct FIRST_VERTEX {
    uint32_t m_dwTexture;
    uint32_t m_dwVertexEnd;
  };
  struct SLOT {
    uint64_t m_qwKey;  // position and texture coordinate; 0 marks an empty slot
    uint32_t m_dwVertex;
  };

  // Whether the position's first vertex was made since first.
  static bool MadeSince(const FIRST_VERTEX& vertex, uint32_t first) {
    return vertex.m_dwVertexEnd > first;
  }
  uint32_t FindOther(uint64_t key) const;
  bool StoreOther(uint64_t key, uint32_t vertex);
  // The slot that holds key, or the empty one where it would go.
  size_t SlotOf(uint64_t key) const;
  bool Grow();

  CGrowArray<FIRST_VERTEX> m_first;  // by position number - 1, up to the largest stored
  SLOT* m_pSlots;
  size_t m_nCapacity;  // a power of two, or 0 before the first store
  uint32_t m_dwSlotBits;  // m_nCapacity is 2 to this power
  size_t m_nUsed;
};
