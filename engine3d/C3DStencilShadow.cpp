#include "engine3d/C3DStencilShadow.h"

#include <cfloat>
#include <initializer_list>
#include <new>

#include "engine3d/C3DObject.h"
#include "foundation/CMaths3D.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/Trace.h"
#include "foundation/Types.h"

namespace {

// Volume points per caster vertex in each of the two buffers a slot is given.
constexpr size_t POINTS_PER_VERTEX = 200;
// Each silhouette edge adds one side quad and one triangle to each cap.
constexpr size_t POINTS_PER_EDGE = 6;
// Volumes are drawn with a signed 32-bit point count.
constexpr size_t MAX_POINTS = INT32_MAX;
// The far end of the volume lies this many light positions away from the caster.
constexpr float EXTRUSION = 10.0f;

void ClearSlot(STENCIL_SHADOW_OBJECT& slot) {
  slot = STENCIL_SHADOW_OBJECT{};
  slot.m_vMax = VECTOR3D(FLT_MAX, FLT_MAX, FLT_MAX);
  slot.m_vMin = VECTOR3D(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void FreeBuffers(STENCIL_SHADOW_OBJECT& slot) {
  delete[] slot.m_pSideVertices;
  delete[] slot.m_pCapVertices;
  slot.m_pSideVertices = nullptr;
  slot.m_pCapVertices = nullptr;
  slot.m_dwMaxVertices = 0;
}

// Gives the slot a new pair of buffers of points points; false, slot unchanged, when it cannot.
bool NewBuffers(STENCIL_SHADOW_OBJECT& slot, size_t points) {
  VECTOR3D* const side = new (std::nothrow) VECTOR3D[points];
  VECTOR3D* const cap = new (std::nothrow) VECTOR3D[points];
  if (!side || !cap) {
    delete[] side;
    delete[] cap;
    return false;
  }
  FreeBuffers(slot);
  slot.m_pSideVertices = side;
  slot.m_pCapVertices = cap;
  slot.m_dwMaxVertices = points;
  return true;
}

// Sub-object records both the caster and its index buffer have.
uint32_t RecordsOf(const C3DObject& caster, const C3DObjectIndex& index) {
  return caster.m_dwNumSubObj < index.m_dwNumSubObj ? caster.m_dwNumSubObj : index.m_dwNumSubObj;
}

// Triangles of a record that lie inside an index buffer of numIndex indices; 0 for the
// primitive types that cast nothing.
uint32_t CastingTriangles(const ATTRIBUT& record, uint32_t type, uint32_t numIndex) {
  if (record.m_dwIndexStart >= numIndex) return 0;
  const uint32_t available = numIndex - record.m_dwIndexStart;
  uint32_t fits = 0;
  if (type == PRIMITIVE_TRIANGLE_LIST) {
    fits = available / 3;
  } else if (type == PRIMITIVE_TRIANGLE_FAN) {
    fits = available > 2 ? available - 2 : 0;
  }
  return record.m_dwNumPrimitive < fits ? record.m_dwNumPrimitive : fits;
}

// The most silhouette edges those triangles can leave: a fan casts only its rim.
size_t MostEdges(uint32_t type, uint32_t triangles) {
  return type == PRIMITIVE_TRIANGLE_LIST ? size_t{3} * triangles : triangles;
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

STENCIL_SHADOW_OBJECT* C3DStencilShadow::Slot(uint32_t slot) const {
  return m_pObjects && slot < m_dwMaxObjects ? &m_pObjects[slot] : nullptr;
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
  m_edges.Release();
  return RESULT_OK;
}

void C3DStencilShadow::AddObject(uint32_t slot, C3DObject* caster, MATRIX3D* matrix,
                                 const VECTOR3D& high, const VECTOR3D& low) {
  STENCIL_SHADOW_OBJECT* const s = Slot(slot);
  if (!s) return;
  s->m_pObject = caster;
  s->m_pMatrix = matrix;
  s->m_vMax = high;
  s->m_vMin = low;
  s->m_dwNumSideVertices = 0;
  s->m_dwNumCapVertices = 0;
  const size_t points = caster ? size_t{caster->m_dwNumVertex} * POINTS_PER_VERTEX : 0;
  if (points == s->m_dwMaxVertices && s->m_pSideVertices) return;
  if (points == 0 || !NewBuffers(*s, points)) FreeBuffers(*s);
}

int32_t C3DStencilShadow::Reserve(STENCIL_SHADOW_OBJECT& slot, C3DObject& caster,
                                  const C3DObjectIndex& index) {
  const uint32_t records = RecordsOf(caster, index);
  size_t points = 0, edges = 0;
  for (uint32_t i = 0; i < records && points <= MAX_POINTS; i++) {
    const uint32_t id = index.m_pAttributs[i].m_dwId;
    if (id >= records) continue;
    const uint32_t type = caster.GetOnePrimitiveType(id);
    const size_t most =
        MostEdges(type, CastingTriangles(index.m_pAttributs[id], type, index.m_dwNumIndex));
    if (most > edges) edges = most;
    points += most * POINTS_PER_EDGE;
  }
  if (points > MAX_POINTS) return RESULT_FAILED;
  if (points > slot.m_dwMaxVertices && !NewBuffers(slot, points)) return RESULT_FAILED;
  return m_edges.Reserve(edges) ? RESULT_OK : RESULT_FAILED;
}

void C3DStencilShadow::FrameMove(uint32_t slot) {
  STENCIL_SHADOW_OBJECT* const s = Slot(slot);
  if (!s) return;
  s->m_dwNumSideVertices = 0;
  s->m_dwNumCapVertices = 0;
  C3DObject* const caster = s->m_pObject;
  const C3DObjectIndex* const index = caster ? caster->GetIndexCurrent() : nullptr;
  MATRIX3D* const matrix = s->m_pMatrix ? s->m_pMatrix : (caster ? caster->m_pMatrix : nullptr);
  if (!index || !index->m_pAttributs || !matrix || !s->m_pSideVertices) return;
  if (Reserve(*s, *caster, *index) < 0) {
    Skip(*s, slot);
    return;
  }
  const MATRIX3D world = *matrix;
  caster->m_pMatrix = matrix;
  caster->BeginConstruct();
  const uint32_t records = RecordsOf(*caster, *index);
  bool held = true;
  for (uint32_t i = 0; i < records && held; i++) {
    const uint32_t id = index->m_pAttributs[i].m_dwId;
    if (id >= records) continue;
    held = Silhouette(*caster, *index, id, world);
    if (held) AppendVolume(*s, *caster, world);
  }
  caster->EndConstruct(false);
  if (!held) Skip(*s, slot);
}

void C3DStencilShadow::Skip(STENCIL_SHADOW_OBJECT& slot, uint32_t number) const {
  slot.m_dwNumSideVertices = 0;
  slot.m_dwNumCapVertices = 0;
  eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
         "# C3DStencilShadow::FrameMove failed! (\"slot %u\")\n", number);
}

bool C3DStencilShadow::Silhouette(C3DObject& caster, const C3DObjectIndex& index, uint32_t id,
                                  const MATRIX3D& world) {
  const ATTRIBUT& record = index.m_pAttributs[id];
  const uint32_t type = caster.GetOnePrimitiveType(id);
  const uint32_t triangles = CastingTriangles(record, type, index.m_dwNumIndex);
  if (!m_edges.Start(MostEdges(type, triangles))) return false;
  CMaths3D& maths = *m_pSharedInfos->m_pMaths3D;
  const VECTOR3D light = m_pSharedInfos->m_tabLight[0].m_vPosition;
  // The vertex at index position p of the sub-object; false when it is not one.
  const auto vertexAt = [&](uint32_t p, uint32_t* vertex) {
    const uint64_t v =
        uint64_t{caster.GetIndex(record.m_dwIndexStart + p)} + record.m_dwVertexStart;
    *vertex = static_cast<uint32_t>(v);
    return v < caster.m_dwNumVertex;
  };
  const auto point = [&](uint32_t vertex) {
    const VECTOR3D p = caster.GetVertexPosition(vertex);
    return maths._VECTOR3DTransformCoord(&p, &world);
  };
  // Whether triangle (a, b, c) faces the light; a NaN does not. The normal is (b - a) x (c - b)
  // and must stay in that order: faces wind counter-clockwise about their outward normal, so
  // this one points out of the caster. (c - b) x (b - a) points into it, the faces turned
  // away from the light would count as lit, and no caster would shade anything.
  const auto lit = [&](const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c) {
    const VECTOR3D ab = b - a, bc = c - b;
    const VECTOR3D normal = maths._VECTOR3DDotProduct(&ab, &bc);
    return maths._VECTOR3DVec3Dot(&normal, &light) >= 0.0f;
  };

  if (type == PRIMITIVE_TRIANGLE_LIST) {
    for (uint32_t t = 0; t < triangles; t++) {
      uint32_t k0, k1, k2;
      if (!vertexAt(3 * t, &k0) || !vertexAt(3 * t + 1, &k1) || !vertexAt(3 * t + 2, &k2)) continue;
      if (!lit(point(k0), point(k1), point(k2))) continue;
      m_edges.AddEdge(k0, k1);
      m_edges.AddEdge(k1, k2);
      m_edges.AddEdge(k2, k0);
    }
  } else if (type == PRIMITIVE_TRIANGLE_FAN) {
    uint32_t hub;
    if (triangles == 0 || !vertexAt(0, &hub)) return true;
    const VECTOR3D centre = point(hub);
    for (uint32_t j = 1; j <= triangles; j++) {
      uint32_t a, b;
      if (vertexAt(j, &a) && vertexAt(j + 1, &b) && lit(centre, point(a), point(b)))
        m_edges.AddEdge(a, b);
    }
  }
  return true;
}

void C3DStencilShadow::AppendVolume(STENCIL_SHADOW_OBJECT& slot, C3DObject& caster,
                                    const MATRIX3D& world) const {
  const uint32_t count = m_edges.Count();
  if (count == 0) return;
  CMaths3D& maths = *m_pSharedInfos->m_pMaths3D;
  const VECTOR3D away = m_pSharedInfos->m_tabLight[0].m_vPosition * EXTRUSION;
  struct ENDS {
    VECTOR3D a, b, farA, farB;
  };
  // Both ends of an edge and their extrusions away from the light, clamped into the box.
  const auto endsOf = [&](const SHADOW_EDGE& edge) {
    const VECTOR3D pa = caster.GetVertexPosition(edge.m_dwFirst);
    const VECTOR3D pb = caster.GetVertexPosition(edge.m_dwSecond);
    ENDS e = {maths._VECTOR3DTransformCoord(&pa, &world),
              maths._VECTOR3DTransformCoord(&pb, &world), VECTOR3D(), VECTOR3D()};
    e.farA = e.a - away;
    e.farB = e.b - away;
    for (VECTOR3D* v : {&e.a, &e.b, &e.farA, &e.farB})
      maths._VECTOR3DLimit(v, &slot.m_vMax, &slot.m_vMin);
    return e;
  };

  const float share = 2.0f * static_cast<float>(count);
  VECTOR3D nearCentre(0.0f, 0.0f, 0.0f), farCentre(0.0f, 0.0f, 0.0f);
  VECTOR3D* side = slot.m_pSideVertices + slot.m_dwNumSideVertices;
  for (uint32_t i = 0; i < count; i++) {
    const ENDS e = endsOf(m_edges[i]);
    nearCentre += e.a / share;
    nearCentre += e.b / share;
    farCentre += e.farA / share;
    farCentre += e.farB / share;
    for (const VECTOR3D& p : {e.a, e.b, e.farA, e.b, e.farB, e.farA}) *side++ = p;
  }
  // The near cap lies in the lit faces and turns as they do, so that it takes one away
  // where it meets them instead of adding one: a flat caster does not shade its own face.
  VECTOR3D* cap = slot.m_pCapVertices + slot.m_dwNumCapVertices;
  for (uint32_t i = 0; i < count; i++) {
    const ENDS e = endsOf(m_edges[i]);
    for (const VECTOR3D& p : {nearCentre, e.a, e.b, farCentre, e.farA, e.farB}) *cap++ = p;
  }
  slot.m_dwNumSideVertices += POINTS_PER_EDGE * count;
  slot.m_dwNumCapVertices += POINTS_PER_EDGE * count;
}

void C3DStencilShadow::Render(uint32_t) {}
