#pragma once
// Stencil shadows: the shadow volumes of up to m_dwMaxObjects casters, one per slot, built
// every frame from the silhouette seen from light 1; the back-end's class draws them. The
// engine creates them (C3DEngine::CreateStencilShadow) and releases them with their Unload.
// Only the slots and their buffers are kept so far: no volume is built, nothing is drawn.

#include <cstdint>

#include "foundation/SharedInfos.h"
#include "foundation/Vectors.h"

class C3DObject;

// One caster slot and its volume buffers.
struct STENCIL_SHADOW_OBJECT {
  C3DObject* m_pObject;  // the caster, not owned; null for an empty slot
  MATRIX3D* m_pMatrix;   // the caster's world matrix, not owned
  VECTOR3D m_vMax;       // every volume point is clamped into [m_vMin, m_vMax]
  VECTOR3D m_vMin;
  VECTOR3D* m_pSideVertices;  // triangle list of the volume's sides
  uint32_t m_dwMaxVertices;   // capacity of each buffer, in points
  uint32_t m_dwNumSideVertices;
  VECTOR3D* m_pCapVertices;  // triangle list of the volume's two caps
  uint32_t m_dwNumCapVertices;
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
  // Gives a slot its caster, matrix and box, with buffers of 200 points per caster vertex (the
  // slot's own buffers are reused; no caster or no vertex: none). A slot out of range is ignored.
  virtual void AddObject(uint32_t slot, C3DObject* caster, MATRIX3D* matrix, const VECTOR3D& high,
                         const VECTOR3D& low);
  // Empties the slot's volume.
  virtual void FrameMove(uint32_t slot);
  virtual void Render(uint32_t slot);

  SHARED_INFOS* m_pSharedInfos;
  uint32_t m_dwColor;  // only the alpha is used: opacity 1 - A / 255
  MATRIX3D m_matWorld;
  uint8_t m_bShowConstruct;
  STENCIL_SHADOW_OBJECT* m_pObjects;
  uint32_t m_dwMaxObjects;

 private:
  // Frees every slot's buffers and the slots.
  void ReleaseSlots();
};
