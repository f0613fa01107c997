/*
 * Keeps the table of sub-object records and the index count, and gives the index operations inert
 * defaults: no buffer, ignored writes and one fixed value for reads. InitConstruct has to succeed
 * before a record is read or written, because the record accessors go straight into the table with
 * no range or null check. Records enter through SetSubObjParsingEx, to which SetSubObjParsing
 * forwards, and leave by pointer or member by member.
 */
#include "engine3d/C3DObjectIndex.h"

#include <new>

#include "foundation/Types.h"

C3DObjectIndex::C3DObjectIndex()
    : m_pSharedInfos(nullptr),
      m_eIndexType(INDEX_TYPE{}),
      m_pAttributs(nullptr),
      m_dwNumSubObj(0),
      m_dwNumIndex(0) {}

C3DObjectIndex::~C3DObjectIndex() { delete[] m_pAttributs; }

int32_t C3DObjectIndex::Load(SHARED_INFOS* sharedInfos) {
  m_pSharedInfos = sharedInfos;
  return RESULT_OK;
}

// The null pointer lets a second Unload or the destructor run delete[] again without effect. Both
// counts keep their values, so only the pointer tells that the table is gone.
int32_t C3DObjectIndex::Unload() {
  delete[] m_pAttributs;
  m_pAttributs = nullptr;
  return RESULT_OK;
}

void* C3DObjectIndex::GetIndexBuffer() { return nullptr; }

void C3DObjectIndex::Render(ATTRIBUT*) {}

int32_t C3DObjectIndex::InitConstruct(uint32_t numSubObj, uint32_t numIndex) {
  m_dwNumSubObj = numSubObj;
  m_dwNumIndex = numIndex;
  delete[] m_pAttributs;
  // A failed allocation gives null instead of an exception, with the new counts already stored.
  // Zero sub-objects still give a non-null pointer and so succeed.
  m_pAttributs = new (std::nothrow) ATTRIBUT[numSubObj]();
  return m_pAttributs ? RESULT_OK : RESULT_FAILED;
}

void C3DObjectIndex::BeginConstruct() {}

void C3DObjectIndex::SetIndex(uint32_t, uint32_t) {}

uint32_t C3DObjectIndex::GetIndex(uint32_t) { return 0xFFFFFFFF; }

void C3DObjectIndex::EndConstruct(bool) {}

// The pointer is good only until the next InitConstruct or Unload, which free the table.
ATTRIBUT* C3DObjectIndex::GetSubObjParsing(uint32_t subObject) { return &m_pAttributs[subObject]; }

void C3DObjectIndex::GetSubObjParsingEx(uint32_t subObject, uint32_t* vertexStart,
                                        uint32_t* numVertex, uint32_t* indexStart,
                                        uint32_t* numIndex, uint32_t* numPrimitive,
                                        uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id) {
  const ATTRIBUT& record = m_pAttributs[subObject];
  const struct {
    uint32_t* out;
    uint32_t value;
  } fields[] = {{vertexStart, record.m_dwVertexStart},   {numVertex, record.m_dwNumVertex},
                {indexStart, record.m_dwIndexStart},     {numIndex, record.m_dwNumIndex},
                {numPrimitive, record.m_dwNumPrimitive}, {primitiveType, record.m_dwPrimitiveType},
                {cullMode, record.m_dwCullMode},         {id, record.m_dwId}};
  for (const auto& field : fields) {
    if (field.out) *field.out = field.value;
  }
}

void C3DObjectIndex::SetIndexIncrementaly() {
  // SetIndex is virtual, so the writes land in the derived class's array.
  for (uint32_t k = 0; k < m_dwNumIndex; k++) SetIndex(k, k);
}

void C3DObjectIndex::SetSubObjParsingEx(uint32_t subObject, uint32_t vertexStart,
                                        uint32_t numVertex, uint32_t indexStart, uint32_t numIndex,
                                        uint32_t numPrimitive, uint32_t primitiveType,
                                        uint32_t cullMode, uint32_t id) {
  ATTRIBUT& record = m_pAttributs[subObject];
  record.m_dwId = id == SUBOBJ_ALL ? subObject : id;
  record.m_dwVertexStart = vertexStart;
  record.m_dwNumVertex = numVertex;
  record.m_dwIndexStart = indexStart;
  record.m_dwNumIndex = numIndex;
  record.m_dwNumPrimitive = numPrimitive;
  record.m_dwPrimitiveType = primitiveType;
  record.m_dwCullMode = cullMode;
}

void C3DObjectIndex::SetSubObjParsing(uint32_t subObject, const ATTRIBUT* record) {
  // The members are passed by value, so record may point into this same table.
  SetSubObjParsingEx(subObject, record->m_dwVertexStart, record->m_dwNumVertex,
                     record->m_dwIndexStart, record->m_dwNumIndex, record->m_dwNumPrimitive,
                     record->m_dwPrimitiveType, record->m_dwCullMode, record->m_dwId);
}
