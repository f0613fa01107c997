/*
 * Holds the state and resource bookkeeping common to 3D objects, while drawing, vertex access and
 * texture loading are left as neutral bodies for derived classes to override. Load has to come
 * first, because the engine used for texture references is found through the shared record it
 * stores. InitConstruct then sizes the texture and material tables, and StoreTexture fills slots
 * by trading references with the engine's texture list. Index and sub-object calls are forwarded
 * to the current index buffer and do nothing without one. Unload, or a failed InitConstruct, hands
 * the references back and frees the tables.
 */
#include "engine3d/C3DObject.h"

#include <new>

#include "engine3d/C3DEngine.h"
#include "engine3d/CCamera.h"
#include "foundation/CMaths3D.h"

// Until Load runs, m_pMatrix is null. The initial t-factor 0xFFFFFFFF is the value SetTFactor(255)
// gives.
C3DObject::C3DObject()
    : m_pSharedInfos(nullptr),
      m_dwNumVertex(0),
      m_dwNumSubObj(0),
      m_szName{},
      m_dwFlags(0),
      m_dwRenderFlags(0),
      m_matWorld(),
      m_pMatrix(nullptr),
      m_pIndex(nullptr),
      m_pIndexCurrent(nullptr),
      m_ppTextures(nullptr),
      m_pMaterials(nullptr),
      m_dwTFactor(0xFFFFFFFF),
      m_fPointSpriteSize(0.0f) {}

// ReleaseContents nulls these pointers after freeing them, so destruction after Unload frees
// nothing twice. m_pIndexCurrent is not deleted, as it only refers to a buffer.
C3DObject::~C3DObject() {
  delete m_pIndex;
  delete[] m_ppTextures;
  delete[] m_pMaterials;
}

C3DEngine* C3DObject::GetEngine() const { return eGet3DEngine(m_pSharedInfos); }

int32_t C3DObject::Load(SHARED_INFOS* sharedInfos) {
  m_pSharedInfos = sharedInfos;
  // Set before the check, so m_pMatrix points at the object's own matrix even when Load fails.
  m_pMatrix = &m_matWorld;
  if (!sharedInfos || !sharedInfos->m_pMaths3D) return RESULT_FAILED;
  sharedInfos->m_pMaths3D->_MATRIX3DIdentity(&m_matWorld);
  return RESULT_OK;
}

int32_t C3DObject::Unload() {
  // Must come before ReleaseContents, which deletes the index buffer without unloading it.
  // Returning here leaves the object intact, so Unload can be called again.
  if (m_pIndex && m_pIndex->Unload() < 0) return RESULT_FAILED;
  ReleaseContents();
  return RESULT_OK;
}

// Leaves the counts alone; MakeEmpty zeroes them afterwards.
void C3DObject::ReleaseContents() {
  delete m_pIndex;
  m_pIndex = nullptr;
  m_pIndexCurrent = nullptr;
  // Needs both the table and the old m_dwNumSubObj, so it runs before the table is freed and
  // before a caller changes the count.
  ReleaseTextures();
  delete[] m_ppTextures;
  m_ppTextures = nullptr;
  delete[] m_pMaterials;
  m_pMaterials = nullptr;
}

void C3DObject::MakeEmpty() {
  ReleaseContents();
  m_dwNumVertex = 0;
  m_dwNumSubObj = 0;
}

void C3DObject::ReleaseTextures() {
  if (!m_ppTextures) return;
  C3DEngine* const engine = GetEngine();
  const size_t slots = static_cast<size_t>(m_dwNumSubObj) * TEXTURE_STAGES;
  for (size_t slot = 0; slot < slots; slot++) {
    C3DTexture* const texture = m_ppTextures[slot];
    // The slot is cleared before its reference is given up, so the table never holds a pointer
    // whose reference is already gone.
    m_ppTextures[slot] = nullptr;
    if (texture && engine) engine->DeleteTexture(texture);
  }
}

// Passing null empties the slot: no reference is taken and the old one is released.
int32_t C3DObject::StoreTexture(uint32_t subObject, uint32_t stage, C3DTexture* texture) {
  if (!m_ppTextures || subObject >= m_dwNumSubObj || stage >= TEXTURE_STAGES) return RESULT_FAILED;
  C3DEngine* const engine = GetEngine();
  if (!engine) return RESULT_FAILED;
  // Slots are grouped by sub-object: with 4 stages, sub-object 2 at stage 1 is slot 2 * 4 + 1 = 9.
  C3DTexture*& slot = m_ppTextures[static_cast<size_t>(subObject) * TEXTURE_STAGES + stage];
  if (slot == texture) return RESULT_OK;  // the slot's reference stays the one it holds
  // The new reference is taken before the old one is dropped, so a refusal by the engine can still
  // return with the slot and its reference untouched.
  if (texture && engine->AddTextureReference(texture) < 0) return RESULT_FAILED;
  C3DTexture* const old = slot;
  slot = texture;
  if (old) engine->DeleteTexture(old);
  return RESULT_OK;
}

void C3DObject::FrameMove() {}

void C3DObject::RenderCamera() {
  C3DEngine* const engine = GetEngine();
  CCamera* const camera = engine ? engine->GetCamera() : nullptr;
  if (camera) camera->RenderNormal();
}

void C3DObject::Render(uint32_t) {}
void C3DObject::RenderOne(uint32_t) {}
void C3DObject::RenderLight(uint32_t) {}
void C3DObject::RenderOneLight(uint32_t) {}
void C3DObject::InitRenderExtra(uint32_t) {}
void C3DObject::RenderExtra(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void C3DObject::RenderWireFrame(bool, uint32_t) {}
void C3DObject::RenderOneWireFrame(bool, uint32_t) {}
void C3DObject::RenderLightFill(uint32_t) {}
void C3DObject::RenderOneLightFill(uint32_t) {}
void C3DObject::RenderLightFillTriangle(uint32_t, uint32_t) {}
void C3DObject::RenderLightFillSegment(uint32_t, uint32_t) {}

void* C3DObject::GetIndexBuffer() { return m_pIndex ? m_pIndex->GetIndexBuffer() : nullptr; }

// The base has no vertex storage, so the vertex setters below do nothing and the getters return
// zeros.
void* C3DObject::GetVertexBuffer() { return nullptr; }

void C3DObject::SetDefaultMatrix() { m_pMatrix = &m_matWorld; }

// The index count is ignored here, and no index buffer is created.
int32_t C3DObject::InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t) {
  const size_t slots = static_cast<size_t>(numSubObj) * TEXTURE_STAGES;
  // The trailing parentheses null the slots; without them ReleaseTextures and StoreTexture would
  // treat garbage as held textures.
  C3DTexture** const textures = new (std::nothrow) C3DTexture*[slots]();
  MATERIAL* const materials = new (std::nothrow) MATERIAL[numSubObj];
  // Either allocation may have failed alone; delete[] on the null one does nothing.
  if (!textures || !materials) {
    delete[] textures;
    delete[] materials;
    MakeEmpty();
    return RESULT_FAILED;
  }
  for (uint32_t s = 0; s < numSubObj; s++) eInitMaterial(materials[s]);

  // Runs while m_dwNumSubObj still has the old count. Going from 2 sub-objects to 5, it must walk
  // the old 8 slots, not 20.
  ReleaseTextures();
  delete[] m_ppTextures;
  delete[] m_pMaterials;
  m_ppTextures = textures;
  m_pMaterials = materials;
  // 0xFFFF vertices keep the flags as they are; 0x10000 clears OBJECT_INDEX_16 and sets
  // OBJECT_INDEX_32.
  if (numVertex > 0xFFFF) m_dwFlags = (m_dwFlags & ~OBJECT_INDEX_16) | OBJECT_INDEX_32;
  m_dwNumVertex = numVertex;
  m_dwNumSubObj = numSubObj;
  return RESULT_OK;
}

void C3DObject::BeginConstruct() {
  if (m_pIndexCurrent) m_pIndexCurrent->BeginConstruct();
}

void C3DObject::SetIndex(uint32_t position, uint32_t value) {
  if (m_pIndexCurrent) m_pIndexCurrent->SetIndex(position, value);
}

// Without a current index buffer the answer is 0xFFFFFFFF.
uint32_t C3DObject::GetIndex(uint32_t position) {
  return m_pIndexCurrent ? m_pIndexCurrent->GetIndex(position) : 0xFFFFFFFF;
}

void C3DObject::SetVertex(uint32_t, const VECTOR3D&, uint32_t, const VECTOR2D&, const VECTOR3D&,
                          uint32_t) {}
void C3DObject::SetVertexPosition(uint32_t, const VECTOR3D*) {}
void C3DObject::SetVertexTexture1(uint32_t, const VECTOR2D*) {}
void C3DObject::SetVertexTexture2(uint32_t, const VECTOR2D*) {}
void C3DObject::SetVertexNormal(uint32_t, const VECTOR3D*) {}
void C3DObject::SetVertexColor(uint32_t, uint32_t) {}
void C3DObject::SetVertexSpecular(uint32_t, uint32_t) {}
void C3DObject::GetVertex(uint32_t, VECTOR3D*, uint32_t*, VECTOR2D*, VECTOR3D*, uint32_t*) {}
VECTOR3D C3DObject::GetVertexPosition(uint32_t) { return VECTOR3D(0.0f, 0.0f, 0.0f); }
VECTOR2D C3DObject::GetVertexTexture1(uint32_t) { return VECTOR2D(0.0f, 0.0f); }
VECTOR2D C3DObject::GetVertexTexture2(uint32_t) { return VECTOR2D(0.0f, 0.0f); }
VECTOR3D C3DObject::GetVertexNormal(uint32_t) { return VECTOR3D(0.0f, 0.0f, 0.0f); }
uint32_t C3DObject::GetVertexColor(uint32_t) { return 0; }
uint32_t C3DObject::GetVertexSpecular(uint32_t) { return 0; }

// out must not be null, and it keeps its old contents when there is no current index buffer.
void C3DObject::GetSubObjParsing(uint32_t subObject, ATTRIBUT* out) {
  GetSubObjParsingEx(subObject, &out->m_dwVertexStart, &out->m_dwNumVertex, &out->m_dwIndexStart,
                     &out->m_dwNumIndex, &out->m_dwNumPrimitive, &out->m_dwPrimitiveType,
                     &out->m_dwCullMode, &out->m_dwId);
}

void C3DObject::GetSubObjParsingEx(uint32_t subObject, uint32_t* vertexStart, uint32_t* numVertex,
                                   uint32_t* indexStart, uint32_t* numIndex, uint32_t* numPrimitive,
                                   uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id) {
  if (!m_pIndexCurrent) return;
  m_pIndexCurrent->GetSubObjParsingEx(subObject, vertexStart, numVertex, indexStart, numIndex,
                                      numPrimitive, primitiveType, cullMode, id);
  // Replaces what the record supplied with the virtual getter's answer. A class that keeps the
  // base getters therefore reports 0xFFFFFFFF for type and cull mode.
  if (primitiveType) *primitiveType = GetOnePrimitiveType(subObject);
  if (cullMode) *cullMode = GetOneCullMode(subObject);
}

void C3DObject::EndConstruct(bool) {}

// Writes the records directly, without calling SetOnePrimitiveType. A count other than SUBOBJ_ALL
// is used as given, so it must stay within the existing records.
void C3DObject::SetPrimitiveType(uint32_t type, uint32_t count) {
  if (!m_pIndexCurrent) return;
  const uint32_t n = CountOf(count);
  for (uint32_t s = 0; s < n; s++) m_pIndexCurrent->GetSubObjParsing(s)->m_dwPrimitiveType = type;
}

void C3DObject::SetOnePrimitiveType(uint32_t, uint32_t) {}
uint32_t C3DObject::GetOnePrimitiveType(uint32_t) { return 0xFFFFFFFF; }
void C3DObject::GetOnePrimitiveTypeEx(uint32_t, uint32_t*) {}

void C3DObject::SetCullMode(uint32_t mode, uint32_t count) {
  if (!m_pIndexCurrent) return;
  const uint32_t n = CountOf(count);
  for (uint32_t s = 0; s < n; s++) m_pIndexCurrent->GetSubObjParsing(s)->m_dwCullMode = mode;
}

void C3DObject::SetOneCullMode(uint32_t, uint32_t) {}
uint32_t C3DObject::GetOneCullMode(uint32_t) { return 0xFFFFFFFF; }
void C3DObject::GetOneCullModeEx(uint32_t, uint32_t*) {}

void C3DObject::ComputeNormals() {}

// The multiplication copies the byte into all four positions without carries: 0x80 gives
// 0x80808080.
void C3DObject::SetTFactor(uint8_t alpha) { m_dwTFactor = alpha * 0x01010101u; }

void C3DObject::SetPointSpriteSize(float size) { m_fPointSpriteSize = size; }

// The base loaders report failure, so a caller can tell that nothing was attached, whereas the
// delete operations below report success because there is nothing to remove.
int32_t C3DObject::MakeTextureFromAddress(uint32_t, uint32_t, void*, uint32_t, uint32_t, uint32_t,
                                          const char*) {
  return RESULT_FAILED;
}
int32_t C3DObject::MakeOneTextureFromAddress(uint32_t, uint32_t, void*, uint32_t, uint32_t,
                                             uint32_t, const char*) {
  return RESULT_FAILED;
}
int32_t C3DObject::LoadTextureFromPacker(uint32_t, uint32_t, _RES_PACKER*, uint32_t, uint32_t) {
  return RESULT_FAILED;
}
int32_t C3DObject::LoadOneTextureFromPacker(uint32_t, uint32_t, _RES_PACKER*, uint32_t, uint32_t) {
  return RESULT_FAILED;
}
int32_t C3DObject::LoadTextureFromFile(uint32_t, uint32_t, const char*, uint32_t, uint32_t) {
  return RESULT_FAILED;
}
int32_t C3DObject::LoadOneTextureFromFile(uint32_t, uint32_t, const char*, uint32_t, uint32_t) {
  return RESULT_FAILED;
}
int32_t C3DObject::SaveTextureToFile(const char*, uint32_t) { return RESULT_FAILED; }
void C3DObject::SetTexture(C3DTexture*, uint32_t, uint32_t) {}
void C3DObject::SetOneTexture(C3DTexture*, uint32_t, uint32_t) {}
C3DTexture* C3DObject::GetOneTexture(uint32_t, uint32_t) { return nullptr; }
int32_t C3DObject::DeleteTexture(uint32_t, uint32_t) { return RESULT_OK; }
int32_t C3DObject::DeleteOneTexture(uint32_t, uint32_t) { return RESULT_OK; }

int32_t C3DObject::ConstructFromModel(uint32_t, void*) { return RESULT_FAILED; }
int32_t C3DObject::ConstructFromObjects(C3DObject**, uint32_t) { return RESULT_FAILED; }
int32_t C3DObject::CreateStateBlock() { return RESULT_FAILED; }
void C3DObject::ApplyStateBlock() {}

void C3DObject::SetIndexIncrementaly() {
  if (m_pIndexCurrent) m_pIndexCurrent->SetIndexIncrementaly();
}

void C3DObject::SetSubObjParsingEx(uint32_t subObject, uint32_t vertexStart, uint32_t numVertex,
                                   uint32_t indexStart, uint32_t numIndex, uint32_t numPrimitive,
                                   uint32_t primitiveType, uint32_t cullMode, uint32_t id) {
  if (!m_pIndexCurrent) return;
  m_pIndexCurrent->SetSubObjParsingEx(subObject, vertexStart, numVertex, indexStart, numIndex,
                                      numPrimitive, primitiveType, cullMode, id);
  // These virtual calls let a derived class act on the new values; the base versions are empty and
  // leave the record as just written.
  SetOnePrimitiveType(subObject, primitiveType);
  SetOneCullMode(subObject, cullMode);
}

// record is read without a check and must not be null.
void C3DObject::SetSubObjParsing(uint32_t subObject, const ATTRIBUT* record) {
  SetSubObjParsingEx(subObject, record->m_dwVertexStart, record->m_dwNumVertex,
                     record->m_dwIndexStart, record->m_dwNumIndex, record->m_dwNumPrimitive,
                     record->m_dwPrimitiveType, record->m_dwCullMode, record->m_dwId);
}
