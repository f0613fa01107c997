// Slot bookkeeping of the stencil shadows. The volumes are not built yet: FrameMove leaves
// every slot without points, so nothing is drawn.

#include "engine3d/C3DStencilShadow.h"

#include <cfloat>
#include <cstdlib>
#include <new>

#include "engine3d/C3DObject.h"
#include "foundation/CMaths3D.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/Types.h"

namespace {

// Volume points per caster vertex in each of the two buffers of a slot.
constexpr uint32_t kPointsPerVertex = 200;

void ClearSlot(STENCIL_SHADOW_OBJECT& slot) {
  slot = STENCIL_SHADOW_OBJECT{};
  slot.m_vMax = VECTOR3D(FLT_MAX, FLT_MAX, FLT_MAX);
  slot.m_vMin = VECTOR3D(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void FreeBuffers(STENCIL_SHADOW_OBJECT& slot) {
  free(slot.m_pSideVertices);
  free(slot.m_pCapVertices);
  slot.m_pSideVertices = nullptr;
  slot.m_pCapVertices = nullptr;
}

// Resizes buffer to points points; false (buffer kept) when it cannot.
bool Resize(VECTOR3D*& buffer, uint32_t points) {
  void* const grown = realloc(buffer, static_cast<size_t>(points) * sizeof(VECTOR3D));
  if (!grown) return false;
  buffer = static_cast<VECTOR3D*>(grown);
  return true;
}

}  // namespace

C3DStencilShadow::C3DStencilShadow(SHARED_INFOS* sharedInfos)
    : m_pSharedInfos(sharedInfos),
      m_dwColor(0),
      m_matWorld(),
      m_bShowConstruct(0),
      m_pObjects(nullptr),
      m_dwMaxObjects(0) {}

C3DStencilShadow::~C3DStencilShadow() { ReleaseSlots(); }

void C3DStencilShadow::ReleaseSlots() {
  C3DStencilShadow::Unload();
  delete[] m_pObjects;
  m_pObjects = nullptr;
  m_dwMaxObjects = 0;
}

int32_t C3DStencilShadow::Load(uint32_t maxObjects, uint32_t color) {
  if (!m_pSharedInfos || !m_pSharedInfos->m_pMaths3D) return RESULT_FAILED;
  STENCIL_SHADOW_OBJECT* const slots = new (std::nothrow) STENCIL_SHADOW_OBJECT[maxObjects];
  if (!slots) return RESULT_FAILED;
  for (uint32_t i = 0; i < maxObjects; i++) ClearSlot(slots[i]);
  ReleaseSlots();
  m_pObjects = slots;
  m_dwMaxObjects = maxObjects;
  CUtilsParameters* const settings = m_pSharedInfos->m_pEngineParameters;
  m_bShowConstruct =
      settings && settings->ReadBool("STENCIL_SHADOW", "SHOW_CONSTRUCT", false) ? 1 : 0;
  m_dwColor = color;
  m_pSharedInfos->m_pMaths3D->_MATRIX3DIdentity(&m_matWorld);
  return RESULT_OK;
}

int32_t C3DStencilShadow::Unload() {
  for (uint32_t i = 0; m_pObjects && i < m_dwMaxObjects; i++) FreeBuffers(m_pObjects[i]);
  return RESULT_OK;
}

void C3DStencilShadow::AddObject(uint32_t slot, C3DObject* caster, MATRIX3D* matrix,
                                 const VECTOR3D& high, const VECTOR3D& low) {
  if (!m_pObjects || slot >= m_dwMaxObjects) return;
  STENCIL_SHADOW_OBJECT& s = m_pObjects[slot];
  s.m_pObject = caster;
  s.m_pMatrix = matrix;
  s.m_vMax = high;
  s.m_vMin = low;
  s.m_dwNumSideVertices = 0;
  s.m_dwNumCapVertices = 0;
  const uint32_t vertices = caster ? caster->m_dwNumVertex : 0;
  const uint64_t points = static_cast<uint64_t>(vertices) * kPointsPerVertex;
  s.m_dwMaxVertices = 0;
  if (points == 0 || points > UINT32_MAX ||
      !Resize(s.m_pSideVertices, static_cast<uint32_t>(points)) ||
      !Resize(s.m_pCapVertices, static_cast<uint32_t>(points))) {
    FreeBuffers(s);
    return;
  }
  s.m_dwMaxVertices = static_cast<uint32_t>(points);
}

void C3DStencilShadow::FrameMove(uint32_t slot) {
  if (!m_pObjects || slot >= m_dwMaxObjects) return;
  m_pObjects[slot].m_dwNumSideVertices = 0;
  m_pObjects[slot].m_dwNumCapVertices = 0;
}

void C3DStencilShadow::Render(uint32_t) {}
