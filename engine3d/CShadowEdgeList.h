#pragma once
// The silhouette edges of one sub-object as the stencil shadows collect them: an edge met a
// second time, in either direction, leaves the list (the last edge takes its place), any other
// is appended. A hash index beside the list keeps the place of every edge, so that finding one
// costs the same however long the list has grown.

#include <cstddef>
#include <cstdint>

// One silhouette edge: two vertex numbers of the caster, in the order of a lit face.
struct SHADOW_EDGE {
  uint32_t m_dwFirst;
  uint32_t m_dwSecond;
};

class CShadowEdgeList {
 public:
  CShadowEdgeList();
  ~CShadowEdgeList();

  CShadowEdgeList(const CShadowEdgeList&) = delete;
  CShadowEdgeList& operator=(const CShadowEdgeList&) = delete;

  // Makes room for runs of up to edges additions; allocates only to grow. False, the room as
  // it was, when it cannot.
  bool Reserve(size_t edges);
  void Release();
  // Empties the list for a run of up to edges additions. False, the list empty and closed to
  // additions, when the run needs more room than is reserved.
  bool Start(size_t edges);
  // Removes edge (a, b) or (b, a) when the list holds it, else appends (a, b). Only within the
  // additions Start made room for.
  void AddEdge(uint32_t a, uint32_t b);

  uint32_t Count() const { return m_dwCount; }
  const SHADOW_EDGE& operator[](uint32_t i) const { return m_pEdges[i]; }

 private:
  // The index entry where edge (a, b) starts its probe.
  uint32_t Home(uint32_t a, uint32_t b) const;
  // The index entry of edge (a, b) in either direction, or the free entry that ends its probe.
  uint32_t Find(uint32_t a, uint32_t b) const;
  // Frees an index entry, moving back the entries after it that probed past it.
  void Erase(uint32_t entry);

  SHADOW_EDGE* m_pEdges;
  uint32_t* m_pPlaces;  // the index: places in m_pEdges, or NO_PLACE
  size_t m_nCapacity;   // edges
  uint32_t m_dwMask;    // entries of the current run, less one
  uint32_t m_dwBits;    // entries of the current run: 2 to this power
  size_t m_nRun;        // edges the current run may hold
  uint32_t m_dwCount;
};
