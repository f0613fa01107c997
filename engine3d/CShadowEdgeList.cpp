#include "engine3d/CShadowEdgeList.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "engine3d/FibonacciHash.h"

namespace {

constexpr uint32_t NO_PLACE = 0xFFFFFFFF;

// Index entries for runs of up to edges additions: a power of two, at least twice as many,
// so that a probe always ends on a free entry soon.
size_t IndexSizeFor(size_t edges) {
  // Three edges give 8 entries. The least size, 2, keeps the shift set in Start below 64, as a
  // shift of a 64-bit value requires.
  size_t size = 2;
  while (size < 2 * edges) size <<= 1;
  return size;
}

bool SameEdge(const SHADOW_EDGE& e, uint32_t a, uint32_t b) {
  return (e.m_dwFirst == a && e.m_dwSecond == b) || (e.m_dwFirst == b && e.m_dwSecond == a);
}

}  // namespace

CShadowEdgeList::CShadowEdgeList()
    : m_pEdges(nullptr),
      m_pPlaces(nullptr),
      m_nCapacity(0),
      m_dwMask(0),
      m_dwBits(0),
      m_nRun(0),
      m_dwCount(0) {}

CShadowEdgeList::~CShadowEdgeList() { Release(); }

bool CShadowEdgeList::Reserve(size_t edges) {
  if (edges <= m_nCapacity) return true;
  SHADOW_EDGE* const grown = new (std::nothrow) SHADOW_EDGE[edges];
  uint32_t* const places = new (std::nothrow) uint32_t[IndexSizeFor(edges)];
  if (!grown || !places) {
    delete[] grown;
    delete[] places;
    return false;
  }
  // Both allocations have succeeded, so the old room can go. Its edges are not carried over, and
  // the new index is unfilled until Start.
  Release();
  m_pEdges = grown;
  m_pPlaces = places;
  m_nCapacity = edges;
  return true;
}

void CShadowEdgeList::Release() {
  delete[] m_pEdges;
  delete[] m_pPlaces;
  m_pEdges = nullptr;
  m_pPlaces = nullptr;
  m_nCapacity = 0;
  m_nRun = 0;
  m_dwCount = 0;
}

bool CShadowEdgeList::Start(size_t edges) {
  m_dwCount = 0;
  m_nRun = 0;
  if (edges > m_nCapacity) return false;
  if (!m_pPlaces) return true;  // nothing reserved: a run of no additions
  m_nRun = edges;
  const size_t size = IndexSizeFor(edges);
  m_dwMask = static_cast<uint32_t>(size - 1);
  m_dwBits = 0;
  for (size_t s = size; s > 1; s >>= 1) m_dwBits++;
  std::fill(m_pPlaces, m_pPlaces + size, NO_PLACE);
  return true;
}

uint32_t CShadowEdgeList::Home(uint32_t a, uint32_t b) const {
  const uint64_t low = a < b ? a : b;
  const uint64_t high = a < b ? b : a;
  return static_cast<uint32_t>(FibonacciSlot(low << 32 | high, m_dwBits));
}

uint32_t CShadowEdgeList::Find(uint32_t a, uint32_t b) const {
  uint32_t entry = Home(a, b);
  while (m_pPlaces[entry] != NO_PLACE && !SameEdge(m_pEdges[m_pPlaces[entry]], a, b))
    entry = (entry + 1) & m_dwMask;
  return entry;
}

void CShadowEdgeList::Erase(uint32_t entry) {
  // With mask 7 and entry 3 freed, an edge at 4 whose home is 3 moves back (1 >= 1), while one
  // whose home is 4 stays (0 < 1).
  for (uint32_t next = (entry + 1) & m_dwMask; m_pPlaces[next] != NO_PLACE;
       next = (next + 1) & m_dwMask) {
    const SHADOW_EDGE& e = m_pEdges[m_pPlaces[next]];
    const uint32_t home = Home(e.m_dwFirst, e.m_dwSecond);
    // It may fill the freed entry unless its home lies after that entry, up to its own.
    if (((next - home) & m_dwMask) >= ((next - entry) & m_dwMask)) {
      m_pPlaces[entry] = m_pPlaces[next];
      entry = next;
    }
  }
  m_pPlaces[entry] = NO_PLACE;
}

void CShadowEdgeList::AddEdge(uint32_t a, uint32_t b) {
  // Within the run, the list holds fewer edges than additions made, and may take one more.
  assert(m_dwCount < m_nRun);
  const uint32_t entry = Find(a, b);
  const uint32_t place = m_pPlaces[entry];
  if (place == NO_PLACE) {
    m_pPlaces[entry] = m_dwCount;
    m_pEdges[m_dwCount++] = SHADOW_EDGE{a, b};
    return;
  }
  Erase(entry);
  const uint32_t last = --m_dwCount;
  if (place == last) return;
  const SHADOW_EDGE moved = m_pEdges[last];
  m_pEdges[place] = moved;
  m_pPlaces[Find(moved.m_dwFirst, moved.m_dwSecond)] = place;
}
