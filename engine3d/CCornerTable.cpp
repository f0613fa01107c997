#include "engine3d/CCornerTable.h"

#include <cstdlib>

namespace {

constexpr size_t FIRST_CAPACITY = 1024;
constexpr uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15ull;

}  // namespace

CCornerTable::CCornerTable() : m_pSlots(nullptr), m_nCapacity(0), m_nUsed(0) {}

CCornerTable::~CCornerTable() { free(m_pSlots); }

size_t CCornerTable::SlotOf(uint64_t key) const {
  const size_t mask = m_nCapacity - 1;
  size_t slot = static_cast<size_t>((key * HASH_MULTIPLIER) >> 32) & mask;
  while (m_pSlots[slot].m_qwKey != 0 && m_pSlots[slot].m_qwKey != key) slot = (slot + 1) & mask;
  return slot;
}

uint32_t CCornerTable::Find(uint64_t key) const {
  if (m_nCapacity == 0 || key == 0) return NOT_FOUND;
  const SLOT& slot = m_pSlots[SlotOf(key)];
  return slot.m_qwKey == key ? slot.m_dwVertex : NOT_FOUND;
}

bool CCornerTable::Store(uint64_t key, uint32_t vertex) {
  if (key == 0) return false;
  // At most half full, so that every probe ends at an empty slot soon.
  if ((m_nUsed + 1) * 2 > m_nCapacity && !Grow()) return false;
  SLOT& slot = m_pSlots[SlotOf(key)];
  if (slot.m_qwKey == 0) m_nUsed++;
  slot.m_qwKey = key;
  slot.m_dwVertex = vertex;
  return true;
}

bool CCornerTable::Grow() {
  const size_t capacity = m_nCapacity == 0 ? FIRST_CAPACITY : m_nCapacity * 2;
  if (capacity < m_nCapacity) return false;
  SLOT* const slots = static_cast<SLOT*>(calloc(capacity, sizeof(SLOT)));
  if (!slots) return false;
  SLOT* const old = m_pSlots;
  const size_t oldCapacity = m_nCapacity;
  m_pSlots = slots;
  m_nCapacity = capacity;
  for (size_t i = 0; i < oldCapacity; i++) {
    if (old[i].m_qwKey != 0) m_pSlots[SlotOf(old[i].m_qwKey)] = old[i];
  }
  free(old);
  return true;
}
