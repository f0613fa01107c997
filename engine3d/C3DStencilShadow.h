#pragma once
// Stencil shadows: the shadow volumes of up to m_dwMaxObjects casters, one per slot. Every frame
// FrameMove finds the silhouette of a caster's faces turned towards light 1 (its position taken
// as a direction; a caster's faces wind counter-clockwise about their normal, as
// C3DObjectPrivate::ComputeNormals has them) and extrudes it away from the light into a closed
// volume of side quads and two caps. Its sides and far cap wind the other way, clockwise seen
// from outside; the near cap lies in the lit faces and turns as they do, so that a flat caster
// does not shade its own face. Only triangle lists and fans cast. The back-end's class draws
// the volumes. The engine creates shadows (C3DEngine::CreateStencilShadow) and releases them
// with their Unload.
//
// A slot's two buffers hold 200 points per caster vertex and grow, before a frame writes them,
// to what the caster's triangles can need; a caster they cannot hold is skipped with a trace
// line. The silhouette's edge list grows with them, and a caster whose silhouette it cannot
// hold is skipped the same way. Nothing is allocated once they have grown.
// A slot without a caster or without buffers (after Unload) builds and draws nothing; slot
// numbers out of range are ignored.

#include <cstddef>
#include <cstdint>

#include "engine3d/CShadowEdgeList.h"
#include "foundation/SharedInfos.h"
#include "foundation/Vectors.h"

class C3DObject;
class C3DObjectIndex;

// One caster slot and its volume buffers.
struct STENCIL_SHADOW_OBJECT {
  C3DObject* m_pObject;  // the caster, not owned; null for an empty slot
  MATRIX3D* m_pMatrix;   // the caster's world matrix, not owned; null: the caster's own
  VECTOR3D m_vMax;       // every volume point is clamped into [m_vMin, m_vMax]
  VECTOR3D m_vMin;
  VECTOR3D* m_pSideVertices;  // triangle list of the volume's sides
  size_t m_dwMaxVertices;     // capacity of each buffer, in points
  size_t m_dwNumSideVertices;
  VECTOR3D* m_pCapVertices;  // triangle list of the volume's two caps
  size_t m_dwNumCapVertices;
};

class C3DStencilShadow {
 public:
  explicit C3DStencilShadow(SHARED_INFOS* sharedInfos);
  virtual ~C3DStencilShadow();

  C3DStencilShadow(const C3DStencilShadow&) = delete;
  C3DStencilShadow& operator=(const C3DStencilShadow&) = delete;

  // Makes maxObjects empty slots with unbounded boxes; fails without a maths object.
  virtual int32_t Load(uint32_t maxObjects, uint32_t color);
  // Frees the volume buffers of every slot; casters and boxes stay.
  virtual int32_t Unload();
  // Gives a slot its caster, matrix and box (high is the upper corner), with buffers of 200
  // points per caster vertex (the slot's own buffers are reused; no caster or no vertex: none).
  virtual void AddObject(uint32_t slot, C3DObject* caster, MATRIX3D* matrix, const VECTOR3D& high,
                         const VECTOR3D& low);
  // Rebuilds the slot's volume; points the caster's current matrix at the slot's.
  virtual void FrameMove(uint32_t slot);
  virtual void Render(uint32_t slot);

  SHARED_INFOS* m_pSharedInfos;
  uint32_t m_dwColor;  // only the alpha is used: opacity 1 - A / 255
  MATRIX3D m_matWorld;
  uint8_t m_bShowConstruct;
  STENCIL_SHADOW_OBJECT* m_pObjects;
  uint32_t m_dwMaxObjects;

 protected:
  // The slot, or null for a number out of range.
  STENCIL_SHADOW_OBJECT* Slot(uint32_t slot) const;

 private:
  // Frees every slot's buffers and the slots.
  void ReleaseSlots();
  // Grows the slot's buffers and the edge list to what the caster's triangles can need.
  int32_t Reserve(STENCIL_SHADOW_OBJECT& slot, C3DObject& caster, const C3DObjectIndex& index);
  // Leaves the slot without a volume this frame, with a trace line.
  void Skip(STENCIL_SHADOW_OBJECT& slot, uint32_t number) const;
  // Collects the silhouette of sub-object id into m_edges; false when the list has no room
  // for it.
  bool Silhouette(C3DObject& caster, const C3DObjectIndex& index, uint32_t id,
                  const MATRIX3D& world);
  // Appends the volume of the edges of m_edges to the slot's buffers.
  void AppendVolume(STENCIL_SHADOW_OBJECT& slot, C3DObject& caster, const MATRIX3D& world) const;

  CShadowEdgeList m_edges;  // the silhouette of one sub-object at a time
};
