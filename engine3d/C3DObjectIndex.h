#pragma once
// The abstract index buffer of a 3D object, with its table of sub-object records. The
// back-end's classes hold the index array and fill the index operations.

#include <cstdint>

#include "engine3d/ObjectTypes.h"
#include "foundation/SharedInfos.h"

class C3DObjectIndex {
 public:
  C3DObjectIndex();
  virtual ~C3DObjectIndex();  // frees the sub-object table

  C3DObjectIndex(const C3DObjectIndex&) = delete;
  C3DObjectIndex& operator=(const C3DObjectIndex&) = delete;

  virtual int32_t Load(SHARED_INFOS* sharedInfos);
  virtual int32_t Unload();  // frees the sub-object table
  virtual void* GetIndexBuffer();
  virtual void Render(ATTRIBUT* record);
  // Stores both counts and makes numSubObj zeroed records (the old table goes).
  virtual int32_t InitConstruct(uint32_t numSubObj, uint32_t numIndex);
  virtual void BeginConstruct();
  virtual void SetIndex(uint32_t position, uint32_t value);
  virtual uint32_t GetIndex(uint32_t position);
  virtual void EndConstruct(bool finalize);
  virtual ATTRIBUT* GetSubObjParsing(uint32_t subObject);
  // Every non-null pointer receives its member of the record.
  virtual void GetSubObjParsingEx(uint32_t subObject, uint32_t* vertexStart, uint32_t* numVertex,
                                  uint32_t* indexStart, uint32_t* numIndex, uint32_t* numPrimitive,
                                  uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id);

  // SetIndex(k, k) for every index.
  void SetIndexIncrementaly();
  // Writes the record of subObject; an id of SUBOBJ_ALL stores subObject itself.
  void SetSubObjParsingEx(uint32_t subObject, uint32_t vertexStart, uint32_t numVertex,
                          uint32_t indexStart, uint32_t numIndex, uint32_t numPrimitive,
                          uint32_t primitiveType, uint32_t cullMode, uint32_t id);
  void SetSubObjParsing(uint32_t subObject, const ATTRIBUT* record);

  SHARED_INFOS* m_pSharedInfos;
  INDEX_TYPE m_eIndexType;  // set by the back-end's 16-bit or 32-bit class; 0 here
  ATTRIBUT* m_pAttributs;
  uint32_t m_dwNumSubObj;
  uint32_t m_dwNumIndex;
};
