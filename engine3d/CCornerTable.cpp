/*
 * Looks up and records mesh corners in two tiers: one array entry per position, then an
 * open-addressed table with linear probing. Store turns to the table only when the position's
 * array entry already belongs to the current group, so Find can stop as soon as that entry is
 * stale. Nothing is erased between groups; comparing vertex numbers with first makes older entries
 * count as absent.
 */
#include "engine3d/CCornerTable.h"

#include <cstdlib>
#include <limits>

#include "engine3d/FibonacciHash.h"

namespace {

constexpr uint32_t FIRST_SLOT_BITS = 10;  // 1024 slots

// Position 3 with texture 7 gives 0x0000000300000007. Stored positions start at 1, so the key is
// nonzero even for texture 0 and cannot pass for an empty slot.
uint64_t KeyOf(uint32_t position, uint32_t texture) { return uint64_t{position} << 32 | texture; }

}  // namespace

CCornerTable::CCornerTable(uint32_t maxPosition)
    : m_first(maxPosition), m_pSlots(nullptr), m_nCapacity(0), m_dwSlotBits(0), m_nUsed(0) {}

CCornerTable::~CCornerTable() { free(m_pSlots); }

void CCornerTable::Clear() {
  m_first.Clear();
  free(m_pSlots);
  m_pSlots = nullptr;
  m_nCapacity = 0;
  m_dwSlotBits = 0;
  m_nUsed = 0;
}

uint32_t CCornerTable::Find(uint32_t position, uint32_t texture, uint32_t first) const {
  if (position == 0 || position > m_first.Size()) return NOT_FOUND;
  const FIRST_VERTEX& vertex = m_first[position - 1];
  if (!MadeSince(vertex, first)) return NOT_FOUND;
  if (vertex.m_dwTexture == texture) return vertex.m_dwVertexEnd - 1;
  const uint32_t other = FindOther(KeyOf(position, texture));
  // The table may still hold this corner from an earlier group: with first at 100, a stored vertex
  // 40 is rejected.
  return other != NOT_FOUND && other >= first ? other : NOT_FOUND;
}

bool CCornerTable::Store(uint32_t position, uint32_t texture, uint32_t first, uint32_t vertex) {
  if (position == 0) return false;
  // Skipped positions get an end of 0, which is never above first, so they read as having no
  // vertex.
  while (m_first.Size() < position) {
    if (!m_first.Append(FIRST_VERTEX{0, 0})) return false;
  }
  FIRST_VERTEX& firstVertex = m_first[position - 1];
  if (MadeSince(firstVertex, first)) return StoreOther(KeyOf(position, texture), vertex);
  firstVertex = FIRST_VERTEX{texture, vertex + 1};
  return true;
}

size_t CCornerTable::SlotOf(uint64_t key) const {
  const size_t mask = m_nCapacity - 1;
  size_t slot = static_cast<size_t>(FibonacciSlot(key, m_dwSlotBits));
  while (m_pSlots[slot].m_qwKey != 0 && m_pSlots[slot].m_qwKey != key) slot = (slot + 1) & mask;
  return slot;
}

uint32_t CCornerTable::FindOther(uint64_t key) const {
  if (m_nCapacity == 0) return NOT_FOUND;
  const SLOT& slot = m_pSlots[SlotOf(key)];
  return slot.m_qwKey == key ? slot.m_dwVertex : NOT_FOUND;
}

// Replaces the vertex stored under key, which is never 0.
bool CCornerTable::StoreOther(uint64_t key, uint32_t vertex) {
  // At most half full, so that every probe ends at an empty slot soon.
  if ((m_nUsed + 1) * 2 > m_nCapacity && !Grow()) return false;
  SLOT& slot = m_pSlots[SlotOf(key)];
  if (slot.m_qwKey == 0) m_nUsed++;
  slot.m_qwKey = key;
  slot.m_dwVertex = vertex;
  return true;
}

bool CCornerTable::Grow() {
  const uint32_t bits = m_nCapacity == 0 ? FIRST_SLOT_BITS : m_dwSlotBits + 1;
  if (bits >= std::numeric_limits<size_t>::digits) return false;
  const size_t capacity = size_t{1} << bits;
  SLOT* const slots = static_cast<SLOT*>(calloc(capacity, sizeof(SLOT)));
  if (!slots) return false;
  SLOT* const old = m_pSlots;
  const size_t oldCapacity = m_nCapacity;
  m_pSlots = slots;
  m_nCapacity = capacity;
  m_dwSlotBits = bits;
  for (size_t i = 0; i < oldCapacity; i++) {
    // A key's slot depends on the bit count, so each entry is probed for anew.
    if (old[i].m_qwKey != 0) m_pSlots[SlotOf(old[i].m_qwKey)] = old[i];
  }
  free(old);
  return true;
}
