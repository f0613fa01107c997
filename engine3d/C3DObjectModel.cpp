// Model files and geometric queries of C3DObject, through the object's own virtual interface.

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "engine3d/C3DObject.h"
#include "engine3d/C3DObjectRaw.h"
#include "engine3d/C3DTexture.h"
#include "foundation/CMaths3D.h"
#include "foundation/Trace.h"

namespace {

// The format word of every texture a model attaches: linear filters, alpha.
constexpr uint32_t MODEL_TEXTURE_FORMAT = TEXTURE_MIN_LINEAR | TEXTURE_MAG_LINEAR | TEXTURE_ALPHA;
// SHARED_INFOS::m_dwLastError after a model's texture could not be attached.
constexpr uint32_t ERROR_MODEL_TEXTURE = 10;
// A TRIPLET3D whose first index is this caches no triangle.
constexpr uint32_t NO_TRIANGLE = 0xFFFFFFFF;
// A low or high choice on each of three axes gives 2 * 2 * 2 corners.
constexpr uint32_t BOX_CORNERS = 8;

// Where a model's textures come from: a texture path, else the static resources or the package.
struct TEXTURE_SOURCES {
  PFN_GET_RES_STATIC m_pfnGetStatic;
  PFN_GET_RES_PACKER m_pfnGetPacker;
  const char* m_pszTexturePath;
};

// Text cut to fit out, terminated.
void CopyText(char (&out)[MAX_PATH_LENGTH], const char* text) {
  // The scan stops one short of the array, which leaves room for the terminator and never reads
  // further into a longer text.
  const size_t length = strnlen(text, MAX_PATH_LENGTH - 1);
  memcpy(out, text, length);
  out[length] = '\0';
}

// The cull mode a model's sub-object gets: the object's render flags override the file's.
uint32_t CullModeOf(uint32_t cullMode, uint32_t renderFlags) {
  // The order decides when several flags are set: no culling wins, then CULL_CW, then CULL_CCW.
  if (renderFlags & RENDER_CULL_NONE) return CULL_NONE;
  if (renderFlags & RENDER_CULL_CW) return CULL_CW;
  if (renderFlags & RENDER_CULL_CCW) return CULL_CCW;
  return cullMode;
}

// Traces a texture that could not be attached and records it as the last error.
int32_t TextureFailed(SHARED_INFOS* shared, const char* operation, const char* what) {
  eTRACE(shared->m_szTraceFile, TRACE_LEVEL, "# C3DObject::LoadFromRaw %s failed! \"%s\"\n",
         operation, what);
  shared->m_dwLastError = ERROR_MODEL_TEXTURE;
  CopyText(shared->m_szLastError, what);
  return RESULT_FAILED;
}

// Attaches the texture a model names at stage 0 of sub-object s. The callbacks and the engine
// get a copy of the name, since a package lookup rewrites the package record.
int32_t AttachTexture(C3DObject* object, uint32_t s, const char* modelName,
                      const TEXTURE_SOURCES& sources) {
  SHARED_INFOS* const shared = object->m_pSharedInfos;
  char name[MAX_PATH_LENGTH];
  CopyText(name, modelName);
  // The first source that is set is the only one tried; a failure there does not fall through to
  // the next.
  if (sources.m_pszTexturePath) {
    char path[MAX_PATH_LENGTH];
    // The two parts are joined with no separator, so the texture path must end in its own: "data/"
    // and "a.tga" give "data/a.tga". snprintf returns the length it needed, so a value at or above
    // the buffer size means the path was cut, and a cut path is not opened.
    const int length = snprintf(path, sizeof(path), "%s%s", sources.m_pszTexturePath, name);
    const bool fits = length >= 0 && static_cast<size_t>(length) < sizeof(path);
    if (fits &&
        object->LoadOneTextureFromFile(TEXTURE_SHARED, MODEL_TEXTURE_FORMAT, path, s, 0) >= 0)
      return RESULT_OK;
    return TextureFailed(shared, "LoadOneTextureFromFile", path);
  }
  if (sources.m_pfnGetStatic) {
    _RES_STATIC& found = shared->m_resStatic;
    if (sources.m_pfnGetStatic(name, &found) >= 0 &&
        object->MakeOneTextureFromAddress(TEXTURE_SHARED, MODEL_TEXTURE_FORMAT, found.m_pAddress,
                                          found.m_dwSize, s, 0, name) >= 0)
      return RESULT_OK;
    return TextureFailed(shared, "MakeOneTextureFromAddress", name);
  }
  if (sources.m_pfnGetPacker) {
    if (sources.m_pfnGetPacker(name, &shared->m_resPacker) >= 0 &&
        object->LoadOneTextureFromPacker(TEXTURE_SHARED, MODEL_TEXTURE_FORMAT, &shared->m_resPacker,
                                         s, 0) >= 0)
      return RESULT_OK;
    return TextureFailed(shared, "LoadOneTextureFromPacker", name);
  }
  // With no source at all the texture fails without a trace and without touching the last error.
  return RESULT_FAILED;
}

// Copies the object, whose current index buffer is open, into raw.
int32_t CopyToRaw(C3DObject* object, C3DObjectRaw* raw) {
  C3DObjectIndex* const index = object->GetIndexCurrent();
  // The copy loop reads one record and one material for each sub-object of the object, so a
  // shorter table has to be refused here.
  if (!index || !index->m_pAttributs || index->m_dwNumSubObj < object->m_dwNumSubObj ||
      !object->m_pMaterials)
    return RESULT_FAILED;
  // Sub-object and vertex counts come from the object, but the index count comes from the index
  // buffer.
  if (raw->Load(object->m_dwNumSubObj, object->m_dwNumVertex, index->m_dwNumIndex) < 0)
    return RESULT_FAILED;
  RAW_3D_OBJECT& model = *raw->m_pObject;
  for (uint32_t k = 0; k < model.m_dwNbTotalIndex; k++) model.m_pIndex[k] = index->GetIndex(k);
  for (uint32_t v = 0; v < model.m_dwNbTotalVertex; v++)
    object->GetVertex(v, &model.m_pPosition[v], &model.m_pColor[v], &model.m_pTexture1[v],
                      &model.m_pNormal[v], &model.m_pSpecular[v]);
  for (uint32_t s = 0; s < model.m_dwNumSubObj; s++) {
    model.m_pAttribut[s] = *index->GetSubObjParsing(s);
    model.m_pMaterial[s] = object->m_pMaterials[s];
    // Only the stage 0 texture is carried over, as a name. A sub-object without one leaves the
    // name as Load made it.
    if (const C3DTexture* const texture = object->GetOneTexture(s, 0))
      CopyText(model.m_pTextureName[s], texture->m_szName);
  }
  return RESULT_OK;
}

// Runs a temporary model reader or writer on the shared record, then unloads it.
template <typename Run>
int32_t WithRaw(SHARED_INFOS* shared, Run run) {
  C3DObjectRaw raw(shared);
  // The result is taken before Unload, which runs whether or not the work succeeded.
  const int32_t result = run(&raw);
  raw.Unload();
  return result;
}

// A box that the first point widened to is that point.
void EmptyBox(VECTOR3D* low, VECTOR3D* high) {
  *low = VECTOR3D(FLT_MAX, FLT_MAX, FLT_MAX);
  *high = VECTOR3D(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

// Each axis is handled alone, so the corners of the box need not be points that were passed in.
void Widen(const VECTOR3D& p, VECTOR3D* low, VECTOR3D* high) {
  *low = VECTOR3D(std::min(low->x, p.x), std::min(low->y, p.y), std::min(low->z, p.z));
  *high = VECTOR3D(std::max(high->x, p.x), std::max(high->y, p.y), std::max(high->z, p.z));
}

VECTOR3D Transformed(const VECTOR3D& v, const MATRIX3D* matrix) {
  // Without a matrix the point is used as it stands.
  return matrix ? _VECTOR3DTransformCoordEx(&v, matrix) : v;
}

// The vertex that index k of a sub-object starting at vertexStart names; false outside the
// vertices.
bool CornerOf(C3DObject* object, uint32_t vertexStart, uint64_t k, uint32_t* vertex) {
  // The sum is made in 64 bits so that it cannot wrap. A start of 10 and an index of 0xFFFFFFFF
  // give 4294967305, which is refused; in 32 bits they would give 9 and pass for a real vertex.
  const uint64_t v = uint64_t{vertexStart} + object->GetIndex(static_cast<uint32_t>(k));
  if (v >= object->m_dwNumVertex) return false;
  *vertex = static_cast<uint32_t>(v);
  return true;
}

// The ray test of GetCollision on an open index buffer.
float Collide(C3DObject* object, CMaths3D* maths, const VECTOR3D& from, const VECTOR3D& to,
              TRIPLET3D* triangle) {
  // The direction runs from the first point to the second, while the test is given the second
  // point as its origin. A result below zero counts as a hit; anything else counts as a miss.
  const VECTOR3D delta = to - from;
  const VECTOR3D direction = maths->_VECTOR3DNormalize(&delta);
  const auto test = [&](const uint32_t(&corners)[3]) {
    // Corners are moved by the object's matrix for each test, so the ray must be given in the
    // space the matrix leads to.
    const VECTOR3D a = Transformed(object->GetVertexPosition(corners[0]), object->m_pMatrix);
    const VECTOR3D b = Transformed(object->GetVertexPosition(corners[1]), object->m_pMatrix);
    const VECTOR3D c = Transformed(object->GetVertexPosition(corners[2]), object->m_pMatrix);
    return maths->_TRIANGLE3DGetCollision(to, direction, a, b, c);
  };

  float result = 0.0f;
  // The triangle of the last hit is tried first, and a new hit on it saves the whole scan. On a
  // miss the cache is emptied before scanning, so it never keeps a triangle that this ray did not
  // hit.
  if (triangle && triangle->m_dwIndex[0] != NO_TRIANGLE) {
    // The cached numbers come from the caller and may lie beyond the present vertex count, so they
    // are checked before any vertex is read.
    const bool inside = triangle->m_dwIndex[0] < object->m_dwNumVertex &&
                        triangle->m_dwIndex[1] < object->m_dwNumVertex &&
                        triangle->m_dwIndex[2] < object->m_dwNumVertex;
    if (inside) result = test(triangle->m_dwIndex);
    if (result < 0.0f) return result;
    triangle->m_dwIndex[0] = NO_TRIANGLE;
  }

  C3DObjectIndex* const index = object->GetIndexCurrent();
  if (!index || !index->m_pAttributs) return result;
  // The smaller count keeps the loop inside both the record table and the object's own
  // sub-objects.
  const uint32_t records =
      index->m_dwNumSubObj < object->m_dwNumSubObj ? index->m_dwNumSubObj : object->m_dwNumSubObj;
  for (uint32_t i = 0; i < records; i++) {
    // Record i supplies only an id; the geometry comes from the record that id names. For records
    // written with SUBOBJ_ALL the two are the same.
    const uint32_t id = index->GetSubObjParsing(i)->m_dwId;
    // Strips and fans take no part in the test.
    if (id >= records || object->GetOnePrimitiveType(id) != PRIMITIVE_TRIANGLE_LIST) continue;
    const ATTRIBUT record = *index->GetSubObjParsing(id);
    // The range is cut to the buffer. A start of 6 and a count of 9 in a buffer of 12 indices want
    // 15 but end at 12, so the triangles at 6 and 9 are tested and the loop stops.
    const uint64_t wanted = uint64_t{record.m_dwIndexStart} + record.m_dwNumIndex;
    const uint64_t end = wanted < index->m_dwNumIndex ? wanted : index->m_dwNumIndex;
    for (uint64_t k = record.m_dwIndexStart; k + 2 < end; k += 3) {
      uint32_t corners[3];
      // One corner outside the vertices drops the triangle, and the scan goes on with the next
      // three indices.
      if (!CornerOf(object, record.m_dwVertexStart, k, &corners[0]) ||
          !CornerOf(object, record.m_dwVertexStart, k + 1, &corners[1]) ||
          !CornerOf(object, record.m_dwVertexStart, k + 2, &corners[2]))
        continue;
      result = test(corners);
      // The scan ends at the first hit in record and index order, which need not be the nearest
      // one. The caller's cache gets vertex numbers, not index positions, so the next call can use
      // them without the index buffer.
      if (result < 0.0f) {
        if (triangle) memcpy(triangle->m_dwIndex, corners, sizeof(corners));
        return result;
      }
    }
  }
  return result;
}

}  // namespace

int32_t C3DObject::MakeFromAddress(void* data, uint32_t size, const char* name) {
  if (!m_pSharedInfos) return RESULT_FAILED;
  return WithRaw(m_pSharedInfos, [&](C3DObjectRaw* raw) {
    if (raw->MakeFromAddress(data, size, name) < 0) return RESULT_FAILED;
    // The model came from memory, so its textures are looked up through the static resource
    // callback only.
    return LoadFromRaw(raw, m_pSharedInfos->m_pfnGetResStatic, nullptr, nullptr);
  });
}

int32_t C3DObject::LoadFromPacker(_RES_PACKER* packer) {
  if (!m_pSharedInfos) return RESULT_FAILED;
  return WithRaw(m_pSharedInfos, [&](C3DObjectRaw* raw) {
    if (raw->LoadFromPacker(packer) < 0) return RESULT_FAILED;
    // Only the package callback is passed on, so the textures are looked up there as well.
    return LoadFromRaw(raw, nullptr, m_pSharedInfos->m_pfnGetResPacker, nullptr);
  });
}

int32_t C3DObject::LoadFromFile(const char* path, const char* texturePath) {
  return WithRaw(m_pSharedInfos, [&](C3DObjectRaw* raw) {
    if (raw->LoadFromFile(path) < 0) return RESULT_FAILED;
    // A null texturePath leaves no source at all, and each sub-object that names a texture then
    // makes the load fail.
    return LoadFromRaw(raw, nullptr, nullptr, texturePath);
  });
}

int32_t C3DObject::SaveToFile(const char* path) {
  if (!GetIndexCurrent()) return RESULT_FAILED;
  return WithRaw(m_pSharedInfos, [&](C3DObjectRaw* raw) {
    if (SaveToRaw(raw) < 0) return RESULT_FAILED;
    return raw->SaveToFile(path);
  });
}

int32_t C3DObject::LoadFromRaw(C3DObjectRaw* raw, PFN_GET_RES_STATIC getStatic,
                               PFN_GET_RES_PACKER getPacker, const char* texturePath) {
  // The raw model must already be filled; its counts size the object and its arrays are read
  // without further checks.
  if (!m_pSharedInfos || !raw || !raw->m_pObject) return RESULT_FAILED;
  const RAW_3D_OBJECT& model = *raw->m_pObject;
  if (InitConstruct(model.m_dwNumSubObj, model.m_dwNbTotalVertex, model.m_dwNbTotalIndex) < 0)
    return RESULT_FAILED;
  // An object that did not take the model's sizes (a point sprite builds nothing) refuses it.
  if (m_dwNumSubObj != model.m_dwNumSubObj || !m_pMaterials) return RESULT_FAILED;
  eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
         "# C3DObject::LoadFromRaw dwNumSubObj=%u, dwNbTotalVertex=%u, dwNbTotalIndex=%u\n",
         model.m_dwNumSubObj, model.m_dwNbTotalVertex, model.m_dwNbTotalIndex);

  // Indices, vertices and records are all written between this call and EndConstruct.
  BeginConstruct();
  for (uint32_t k = 0; k < model.m_dwNbTotalIndex; k++) SetIndex(k, model.m_pIndex[k]);
  for (uint32_t v = 0; v < model.m_dwNbTotalVertex; v++)
    SetVertex(v, model.m_pPosition[v], model.m_pColor[v], model.m_pTexture1[v], model.m_pNormal[v],
              model.m_pSpecular[v]);
  const TEXTURE_SOURCES sources = {getStatic, getPacker, texturePath};
  int32_t result = RESULT_OK;
  for (uint32_t s = 0; s < model.m_dwNumSubObj; s++) {
    const ATTRIBUT& r = model.m_pAttribut[s];
    // SUBOBJ_ALL drops the id stored in the file, so each record names itself: record 2 gets id 2.
    SetSubObjParsingEx(s, r.m_dwVertexStart, r.m_dwNumVertex, r.m_dwIndexStart, r.m_dwNumIndex,
                       r.m_dwNumPrimitive, r.m_dwPrimitiveType,
                       CullModeOf(r.m_dwCullMode, m_dwRenderFlags), SUBOBJ_ALL);
    m_pMaterials[s] = model.m_pMaterial[s];
    const char* const name = model.m_pTextureName[s];
    // A failed texture does not stop the loop. The other sub-objects are still built and the
    // construction is still closed, so the caller gets RESULT_FAILED together with a complete set
    // of geometry.
    if (name[0] != '\0' && AttachTexture(this, s, name, sources) < 0) result = RESULT_FAILED;
  }
  EndConstruct(true);
  return result;
}

int32_t C3DObject::SaveToRaw(C3DObjectRaw* raw) {
  if (!raw) return RESULT_FAILED;
  BeginConstruct();
  // CopyToRaw can return early at several points; opening and closing around it means that each of
  // them still reaches EndConstruct.
  const int32_t result = CopyToRaw(this, raw);
  EndConstruct(true);
  return result;
}

// With no vertices the result stays inverted, min at FLT_MAX and max at -FLT_MAX. With transform
// set, the box encloses the eight moved corners of the untransformed box, so under a rotation it
// can be larger than the tightest box around the moved vertices.
void C3DObject::GetExtrema(VECTOR3D* min, VECTOR3D* max, bool transform) {
  VECTOR3D low, high;
  EmptyBox(&low, &high);
  BeginConstruct();
  for (uint32_t v = 0; v < m_dwNumVertex; v++) Widen(GetVertexPosition(v), &low, &high);
  if (transform && m_dwNumVertex > 0) {
    // The copy has to be made before EmptyBox resets low and high for the second pass.
    const VECTOR3D box[2] = {low, high};
    EmptyBox(&low, &high);
    for (uint32_t corner = 0; corner < BOX_CORNERS; corner++) {
      // Each bit of corner picks low or high for one axis. Corner 5, binary 101, takes high x, low
      // y and high z.
      const VECTOR3D p(box[corner & 1].x, box[(corner >> 1) & 1].y, box[(corner >> 2) & 1].z);
      Widen(Transformed(p, m_pMatrix), &low, &high);
    }
  }
  EndConstruct(true);
  *min = low;
  *max = high;
}

float C3DObject::GetCollision(VECTOR3D& from, VECTOR3D& to, TRIPLET3D* triangle) {
  CMaths3D* const maths = m_pSharedInfos ? m_pSharedInfos->m_pMaths3D : nullptr;
  // Zero is also the answer for a miss, so a caller cannot tell missing maths from no collision.
  if (!maths) return 0.0f;
  BeginConstruct();
  const float result = Collide(this, maths, from, to, triangle);
  EndConstruct(false);
  return result;
}
