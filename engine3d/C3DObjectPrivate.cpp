/*
 * Builds the shared behaviour of a 3D object on its vertex, index and texture calls: computing
 * normals, filling texture slots and merging several objects into one. EndConstruct closes a
 * construction, and there any requested normals are computed before the state block is made. The
 * calls that make or load a texture go through Attach, which creates it and hands it to the slots.
 * ConstructFromObjects checks its sources, drops the present contents, sizes the object for the
 * totals and then copies indices, vertices and records, each pass in the same source order so that
 * the offsets agree.
 */
#include "engine3d/C3DObjectPrivate.h"

#include <utility>

#include "engine3d/C3DEngine.h"
#include "foundation/CMaths3D.h"
#include "foundation/Trace.h"

namespace {

// v turned by the 3x3 part of m (row vector, no translation).
VECTOR3D Turned(const VECTOR3D& v, const MATRIX3D& m) {
  // The length follows the matrix: a scale of 2 turns (0, 1, 0) into (0, 2, 0).
  return VECTOR3D(v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8],
                  v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
                  v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]);
}

// The cull mode a merged sub-object keeps: the source's render flags override its own.
uint32_t CullModeAsDrawn(uint32_t cullMode, uint32_t renderFlags) {
  // When several flags are set, no culling wins, then CULL_CCW, then CULL_CW.
  if (renderFlags & RENDER_CULL_NONE) return CULL_NONE;
  if (renderFlags & RENDER_CULL_CCW) return CULL_CCW;
  if (renderFlags & RENDER_CULL_CW) return CULL_CW;
  return cullMode;
}

}  // namespace

void C3DObjectPrivate::EndConstruct(bool finalize) {
  const bool normals =
      (m_dwFlags & OBJECT_COMPUTE_NORMALS) && !(m_dwFlags & (OBJECT_POINT_SPRITE | OBJECT_SCREEN));
  if (normals) {
    // The request is cleared as it is served, so later constructions keep the normals until the
    // flag is set again. Point sprites and screen objects skip this and keep the flag.
    m_dwFlags &= ~OBJECT_COMPUTE_NORMALS;
    ComputeNormals();
  }
  if (finalize) CreateStateBlock();
}

// Gives each vertex a normal blended from the triangles that use it. Vertices used by no triangle,
// or all of them when there is no index table, end with a zero normal.
void C3DObjectPrivate::ComputeNormals() {
  const VECTOR3D zero(0.0f, 0.0f, 0.0f);
  // ComputeOneNormals adds to the stored normal, so old values left here would leak into the new
  // ones.
  for (uint32_t v = 0; v < m_dwNumVertex; v++) SetVertexNormal(v, &zero);

  C3DObjectIndex* const index = GetIndexCurrent();
  if (!index || !index->m_pAttributs) return;
  const uint32_t records =
      m_dwNumSubObj < index->m_dwNumSubObj ? m_dwNumSubObj : index->m_dwNumSubObj;
  for (uint32_t s = 0; s < records; s++) {
    const ATTRIBUT record = *index->GetSubObjParsing(s);
    const uint64_t begin = record.m_dwIndexStart;
    // The 64-bit sum cannot wrap, and the range is then cut to the indices that exist.
    const uint64_t wanted = begin + record.m_dwNumIndex;
    const uint64_t end = wanted < index->m_dwNumIndex ? wanted : index->m_dwNumIndex;
    // A corner as a vertex number; one that does not fit 32 bits becomes an invalid number.
    const auto corner = [&](uint64_t k) {
      const uint64_t vertex =
          uint64_t{record.m_dwVertexStart} + index->GetIndex(static_cast<uint32_t>(k));
      // The vertex count itself serves as the invalid number, and ComputeOneNormals drops a
      // triangle that contains it.
      return vertex < m_dwNumVertex ? static_cast<uint32_t>(vertex) : m_dwNumVertex;
    };
    switch (GetOnePrimitiveType(s)) {
      case PRIMITIVE_TRIANGLE_LIST:
        for (uint64_t k = begin; k + 2 < end; k += 3)
          ComputeOneNormals(corner(k), corner(k + 1), corner(k + 2));
        break;
      case PRIMITIVE_TRIANGLE_STRIP: {
        // A strip is bounded twice, by its primitive count and by its index range; whichever ends
        // first stops the loop.
        const uint64_t last = begin + record.m_dwNumPrimitive;
        bool odd = false;
        for (uint64_t k = begin; k < last && k + 2 < end; k++) {
          uint32_t a = corner(k), b = corner(k + 1);
          // Every second triangle of a strip has the opposite winding, and the swap turns its
          // normal to the same side as its neighbours. Indices 0 1 2 3 give (0, 1, 2) and then (2,
          // 1, 3).
          if (odd) std::swap(a, b);
          // The turn follows the position in the strip, so it also flips after a triangle that
          // ComputeOneNormals drops.
          odd = !odd;
          ComputeOneNormals(a, b, corner(k + 2));
        }
        break;
      }
      case PRIMITIVE_TRIANGLE_FAN:
        // The first index is shared by the whole fan. Five indices 0 to 4 give (0, 1, 2), (0, 2,
        // 3) and (0, 3, 4).
        for (uint64_t k = begin + 1; k + 1 < end; k++)
          ComputeOneNormals(corner(begin), corner(k), corner(k + 1));
        break;
      default:
        break;
    }
  }
}

void C3DObjectPrivate::ComputeOneNormals(uint32_t a, uint32_t b, uint32_t c) {
  if (a >= m_dwNumVertex || b >= m_dwNumVertex || c >= m_dwNumVertex) return;
  CMaths3D* const maths = m_pSharedInfos ? m_pSharedInfos->m_pMaths3D : nullptr;
  if (!maths) return;
  const VECTOR3D pa = GetVertexPosition(a);
  const VECTOR3D ab = pa - GetVertexPosition(b);
  const VECTOR3D ac = pa - GetVertexPosition(c);
  // This call yields a vector, which is used as the direction of the face; the order of a, b and c
  // decides which side it points to.
  const VECTOR3D cross = maths->_VECTOR3DDotProduct(&ab, &ac);
  const VECTOR3D face = maths->_VECTOR3DNormalize(&cross);
  for (const uint32_t v : {a, b, c}) {
    // The sum is normalized after each face, so the result depends on the order of the triangles.
    // Faces (1, 0, 0) and (0, 1, 0) leave about (0.71, 0.71, 0), and a third face is then added at
    // full length to that.
    const VECTOR3D sum = GetVertexNormal(v) + face;
    const VECTOR3D normal = maths->_VECTOR3DNormalize(&sum);
    SetVertexNormal(v, &normal);
  }
}

uint32_t C3DObjectPrivate::SubObjectsOf(uint32_t count) const {
  // A count above the number of sub-objects is cut to it, so callers may pass a large value to
  // mean the whole object.
  return count < m_dwNumSubObj ? count : m_dwNumSubObj;
}

// Shared body of the calls that make or load a texture. With clear set, make is not called and a
// null texture goes into the slots. The meaning of target depends on one: a sub-object number when
// it is true, otherwise a count of sub-objects from the first.
template <typename Make>
int32_t C3DObjectPrivate::Attach(bool clear, Make make, uint32_t target, bool one, uint32_t stage) {
  C3DEngine* const engine = GetEngine();
  C3DTexture* texture = nullptr;
  if (!clear) {
    texture = engine ? make(engine) : nullptr;
    // Failing before any slot is touched leaves the present textures in place.
    if (!texture) return RESULT_FAILED;
  }
  // A single target of SUBOBJ_ALL is no slot number, so it takes the other branch and covers all
  // sub-objects.
  if (one && target != SUBOBJ_ALL) {
    SetOneTexture(texture, target, stage);
  } else {
    SetTexture(texture, one ? SUBOBJ_ALL : target, stage);
  }
  // The texture goes back to the engine only after the slots were set, so a slot must keep its own
  // hold on it.
  if (texture) engine->DeleteTexture(texture);
  return RESULT_OK;
}

int32_t C3DObjectPrivate::MakeTextureFromAddress(uint32_t textureFlags, uint32_t textureFormat,
                                                 void* data, uint32_t size, uint32_t count,
                                                 uint32_t stage, const char* name) {
  // Null data or a zero size is a request to clear the slots and returns RESULT_OK.
  return Attach(
      !data || size == 0,
      [&](C3DEngine* e) {
        return e->MakeTextureFromAddress(textureFlags, textureFormat, data, size, name);
      },
      count, false, stage);
}

int32_t C3DObjectPrivate::MakeOneTextureFromAddress(uint32_t textureFlags, uint32_t textureFormat,
                                                    void* data, uint32_t size, uint32_t subObject,
                                                    uint32_t stage, const char* name) {
  return Attach(
      !data || size == 0,
      [&](C3DEngine* e) {
        return e->MakeTextureFromAddress(textureFlags, textureFormat, data, size, name);
      },
      subObject, true, stage);
}

int32_t C3DObjectPrivate::LoadTextureFromPacker(uint32_t textureFlags, uint32_t textureFormat,
                                                _RES_PACKER* packer, uint32_t count,
                                                uint32_t stage) {
  // The package form has no way to clear; a package that yields no texture is a failure.
  return Attach(
      false,
      [&](C3DEngine* e) { return e->LoadTextureFromPacker(textureFlags, textureFormat, packer); },
      count, false, stage);
}

int32_t C3DObjectPrivate::LoadOneTextureFromPacker(uint32_t textureFlags, uint32_t textureFormat,
                                                   _RES_PACKER* packer, uint32_t subObject,
                                                   uint32_t stage) {
  return Attach(
      false,
      [&](C3DEngine* e) { return e->LoadTextureFromPacker(textureFlags, textureFormat, packer); },
      subObject, true, stage);
}

int32_t C3DObjectPrivate::LoadTextureFromFile(uint32_t textureFlags, uint32_t textureFormat,
                                              const char* path, uint32_t count, uint32_t stage) {
  // An empty path clears the slots, while a null path is passed on to the engine.
  return Attach(
      path && path[0] == '\0',
      [&](C3DEngine* e) { return e->LoadTextureFromFile(textureFlags, textureFormat, path); },
      count, false, stage);
}

int32_t C3DObjectPrivate::LoadOneTextureFromFile(uint32_t textureFlags, uint32_t textureFormat,
                                                 const char* path, uint32_t subObject,
                                                 uint32_t stage) {
  return Attach(
      path && path[0] == '\0',
      [&](C3DEngine* e) { return e->LoadTextureFromFile(textureFlags, textureFormat, path); },
      subObject, true, stage);
}

int32_t C3DObjectPrivate::SaveTextureToFile(const char*, uint32_t) {
  if (m_pSharedInfos)
    eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
           "# C3DObjectPrivate::SaveTextureToFile not implemented !\n");
  return RESULT_FAILED;
}

void C3DObjectPrivate::SetTexture(C3DTexture* texture, uint32_t count, uint32_t stage) {
  const uint32_t n = SubObjectsOf(count);
  for (uint32_t s = 0; s < n; s++) SetOneTexture(texture, s, stage);
}

void C3DObjectPrivate::SetOneTexture(C3DTexture* texture, uint32_t subObject, uint32_t stage) {
  StoreTexture(subObject, stage, texture);
}

C3DTexture* C3DObjectPrivate::GetOneTexture(uint32_t subObject, uint32_t stage) {
  if (!m_ppTextures || subObject >= m_dwNumSubObj || stage >= TEXTURE_STAGES) return nullptr;
  // The slots of one sub-object lie side by side, so sub-object 2 at stage 1 is entry 2 *
  // TEXTURE_STAGES + 1. The cast keeps the product from wrapping in 32 bits where size_t is wider.
  return m_ppTextures[static_cast<size_t>(subObject) * TEXTURE_STAGES + stage];
}

int32_t C3DObjectPrivate::DeleteTexture(uint32_t count, uint32_t stage) {
  const uint32_t n = SubObjectsOf(count);
  for (uint32_t s = 0; s < n; s++) DeleteOneTexture(s, stage);
  return RESULT_OK;
}

int32_t C3DObjectPrivate::DeleteOneTexture(uint32_t subObject, uint32_t stage) {
  // Storing null is how a slot is emptied.
  StoreTexture(subObject, stage, nullptr);
  return RESULT_OK;
}

bool C3DObjectPrivate::CanMerge(C3DObject* const* sources, uint32_t sourceCount) const {
  if (!m_pSharedInfos || !m_pSharedInfos->m_pMaths3D || (sourceCount > 0 && !sources)) return false;
  for (uint32_t i = 0; i < sourceCount; i++) {
    const C3DObject* const source = sources[i];
    // The object cannot be its own source, because ConstructFromObjects unloads it before reading
    // the sources.
    if (!source || source == this || !source->m_pMatrix) return false;
    const C3DObjectIndex* const index = source->GetIndexCurrent();
    // MergeSubObjects reads a record for each sub-object of the source, so a shorter table is
    // refused.
    if (!index || !index->m_pAttributs || index->m_dwNumSubObj < source->m_dwNumSubObj)
      return false;
  }
  return true;
}

int32_t C3DObjectPrivate::ConstructFromObjects(C3DObject** sources, uint32_t sourceCount) {
  if (!CanMerge(sources, sourceCount)) return RESULT_FAILED;
  // The totals are kept in 64 bits so that the limit test sees the true sum: two sources of
  // 3000000000 vertices make 6000000000 and are refused, not wrapped.
  uint64_t subObjects = 0, vertices = 0, indices = 0;
  for (uint32_t i = 0; i < sourceCount; i++) {
    subObjects += sources[i]->m_dwNumSubObj;
    vertices += sources[i]->m_dwNumVertex;
    indices += sources[i]->GetIndexCurrent()->m_dwNumIndex;
  }
  if (subObjects > UINT32_MAX || vertices > UINT32_MAX || indices > UINT32_MAX)
    return RESULT_FAILED;

  // From here on the old contents are lost, which is why the checks on the sources and the totals
  // come first.
  if (Unload() < 0) return RESULT_FAILED;
  // The sources bring their own normals, and a pending request would make EndConstruct overwrite
  // them.
  m_dwFlags &= ~OBJECT_COMPUTE_NORMALS;
  if (InitConstruct(static_cast<uint32_t>(subObjects), static_cast<uint32_t>(vertices),
                    static_cast<uint32_t>(indices)) < 0)
    return RESULT_FAILED;
  BeginConstruct();
  MergeIndices(sources, sourceCount);
  MergeVertices(sources, sourceCount);
  MergeSubObjects(sources, sourceCount);
  EndConstruct(true);
  return RESULT_OK;
}

void C3DObjectPrivate::MergeIndices(C3DObject* const* sources, uint32_t sourceCount) {
  uint32_t p = 0;
  for (uint32_t i = 0; i < sourceCount; i++) {
    C3DObject* const source = sources[i];
    C3DObjectIndex* const index = source->GetIndexCurrent();
    source->BeginConstruct();
    // Index values are copied unchanged, since they count from the vertex start of their record;
    // MergeSubObjects moves that start instead.
    for (uint32_t k = 0; k < index->m_dwNumIndex; k++) SetIndex(p++, index->GetIndex(k));
    // A close that reaches C3DObjectPrivate::EndConstruct computes the source's pending normals,
    // so MergeVertices later reads finished ones.
    source->EndConstruct(false);
  }
}

void C3DObjectPrivate::MergeVertices(C3DObject* const* sources, uint32_t sourceCount) {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  uint32_t q = 0;
  for (uint32_t i = 0; i < sourceCount; i++) {
    C3DObject* const source = sources[i];
    const MATRIX3D& matrix = *source->m_pMatrix;
    source->BeginConstruct();
    for (uint32_t v = 0; v < source->m_dwNumVertex; v++) {
      // The zero values stand for whatever GetVertex does not write.
      VECTOR3D position(0.0f, 0.0f, 0.0f), normal(0.0f, 0.0f, 0.0f);
      VECTOR2D uv(0.0f, 0.0f);
      uint32_t color = 0, specular = 0;
      source->GetVertex(v, &position, &color, &uv, &normal, &specular);
      // Positions take the full matrix and so end up where the source stood; normals are only
      // turned, as a translation would spoil a direction.
      SetVertex(q++, maths->_VECTOR3DTransformCoord(&position, &matrix), color, uv,
                Turned(normal, matrix), specular);
    }
    source->EndConstruct(false);
  }
}

void C3DObjectPrivate::MergeSubObjects(C3DObject* const* sources, uint32_t sourceCount) {
  // The bases count the vertices and indices of the sources already merged, and m numbers the
  // records across all sources. After a first source with 100 vertices, 300 indices and 2
  // sub-objects, the next source's record 0 becomes record 2 with 100 and 300 added to its starts,
  // so its index 5 names 100 vertices further on.
  uint32_t vertexBase = 0, indexBase = 0, m = 0;
  for (uint32_t i = 0; i < sourceCount; i++) {
    C3DObject* const source = sources[i];
    C3DObjectIndex* const index = source->GetIndexCurrent();
    for (uint32_t j = 0; j < source->m_dwNumSubObj; j++, m++) {
      const ATTRIBUT& r = *index->GetSubObjParsing(j);
      // SUBOBJ_ALL gives the record its new number m as id, as the source's ids would clash after
      // the merge.
      SetSubObjParsingEx(m, r.m_dwVertexStart + vertexBase, r.m_dwNumVertex,
                         r.m_dwIndexStart + indexBase, r.m_dwNumIndex, r.m_dwNumPrimitive,
                         r.m_dwPrimitiveType,
                         CullModeAsDrawn(r.m_dwCullMode, source->m_dwRenderFlags), SUBOBJ_ALL);
      for (uint32_t t = 0; t < TEXTURE_STAGES; t++) StoreTexture(m, t, source->GetOneTexture(j, t));
    }
    // The bases move only after the last record of a source, because its records all count from
    // the start of that source's own buffers.
    vertexBase += source->m_dwNumVertex;
    indexBase += index->m_dwNumIndex;
  }
}
