#pragma once
// The abstract 3D object: one mesh of vertices and indices cut into sub-objects, each with its
// own ranges, primitive type, cull mode, four texture stages and a material, placed by one
// matrix. The engine creates objects (C3DEngine::Create3DObject) as back-end classes that fill
// the vertex, index and drawing operations; the bodies here are the back-end-neutral defaults.
//
// Construction: InitConstruct(sub-objects, vertices, indices), BeginConstruct, SetVertex and
// SetIndex (or SetIndexIncrementaly), SetSubObjParsingEx per sub-object, EndConstruct(true).
//
// Texture slots: every non-null slot holds one reference on its texture in the engine's texture
// list. StoreTexture takes one for the texture it stores and releases the one of the texture it
// replaces; InitConstruct and Unload release every slot. Whoever made a texture keeps its own
// reference and releases it itself.

#include <cstdint>

#include "engine3d/C3DObjectIndex.h"
#include "engine3d/ObjectTypes.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"
#include "foundation/Types.h"
#include "foundation/Vectors.h"

class C3DEngine;
class C3DObjectRaw;
class C3DTexture;

class C3DObject {
 public:
  C3DObject();
  // Deletes the own index buffer and frees the tables; textures are not released (Unload does).
  virtual ~C3DObject();

  C3DObject(const C3DObject&) = delete;
  C3DObject& operator=(const C3DObject&) = delete;

  // Keeps the record and points m_pMatrix at the identity world matrix; fails without a record
  // or its maths object.
  virtual int32_t Load(SHARED_INFOS* sharedInfos);
  // Unloads and deletes the own index buffer, releases every texture slot, frees the tables.
  // Fails, with nothing released, when the index buffer's Unload fails.
  virtual int32_t Unload();
  virtual void FrameMove();
  // Loads the camera's projection for drawing: the normal projection here.
  virtual void RenderCamera();
  virtual void Render(uint32_t count);
  virtual void RenderOne(uint32_t subObject);
  virtual void RenderLight(uint32_t count);
  virtual void RenderOneLight(uint32_t subObject);
  virtual void InitRenderExtra(uint32_t value);
  virtual void RenderExtra(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
  virtual void RenderWireFrame(bool enable, uint32_t count);
  virtual void RenderOneWireFrame(bool enable, uint32_t subObject);
  virtual void RenderLightFill(uint32_t count);
  virtual void RenderOneLightFill(uint32_t subObject);
  virtual void RenderLightFillTriangle(uint32_t a, uint32_t b);
  virtual void RenderLightFillSegment(uint32_t a, uint32_t b);
  virtual void* GetIndexBuffer();
  virtual void* GetVertexBuffer();
  virtual void SetDefaultMatrix();

  // Sizes the object: counts, an empty texture table (4 slots per sub-object) and default
  // materials; above 0xFFFF vertices OBJECT_INDEX_16 becomes OBJECT_INDEX_32. On a built
  // object the old slots are released first. All or nothing: a failure leaves the object
  // empty (MakeEmpty), and so must the back-ends' overrides.
  virtual int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex);
  virtual void BeginConstruct();
  virtual void SetIndex(uint32_t position, uint32_t value);
  virtual uint32_t GetIndex(uint32_t position);
  virtual void SetVertex(uint32_t vertex, const VECTOR3D& position, uint32_t color,
                         const VECTOR2D& uv, const VECTOR3D& normal, uint32_t specular);
  virtual void SetVertexPosition(uint32_t vertex, const VECTOR3D* position);
  virtual void SetVertexTexture1(uint32_t vertex, const VECTOR2D* uv);
  virtual void SetVertexTexture2(uint32_t vertex, const VECTOR2D* uv);
  virtual void SetVertexNormal(uint32_t vertex, const VECTOR3D* normal);
  virtual void SetVertexColor(uint32_t vertex, uint32_t color);
  virtual void SetVertexSpecular(uint32_t vertex, uint32_t specular);
  // Fills the non-null outputs the vertex layout has; the base touches none.
  virtual void GetVertex(uint32_t vertex, VECTOR3D* position, uint32_t* color, VECTOR2D* uv,
                         VECTOR3D* normal, uint32_t* specular);
  virtual VECTOR3D GetVertexPosition(uint32_t vertex);
  virtual VECTOR2D GetVertexTexture1(uint32_t vertex);
  virtual VECTOR2D GetVertexTexture2(uint32_t vertex);
  virtual VECTOR3D GetVertexNormal(uint32_t vertex);
  virtual uint32_t GetVertexColor(uint32_t vertex);
  virtual uint32_t GetVertexSpecular(uint32_t vertex);
  virtual void GetSubObjParsing(uint32_t subObject, ATTRIBUT* out);
  // The record's members into every non-null pointer; the type and cull mode through
  // GetOnePrimitiveType and GetOneCullMode.
  virtual void GetSubObjParsingEx(uint32_t subObject, uint32_t* vertexStart, uint32_t* numVertex,
                                  uint32_t* indexStart, uint32_t* numIndex, uint32_t* numPrimitive,
                                  uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id);
  virtual void EndConstruct(bool finalize);
  // Both write the records of sub-objects 0 to count - 1 (SUBOBJ_ALL: all).
  virtual void SetPrimitiveType(uint32_t type, uint32_t count);
  virtual void SetOnePrimitiveType(uint32_t subObject, uint32_t type);
  virtual uint32_t GetOnePrimitiveType(uint32_t subObject);
  virtual void GetOnePrimitiveTypeEx(uint32_t subObject, uint32_t* out);
  virtual void SetCullMode(uint32_t mode, uint32_t count);
  virtual void SetOneCullMode(uint32_t subObject, uint32_t mode);
  virtual uint32_t GetOneCullMode(uint32_t subObject);
  virtual void GetOneCullModeEx(uint32_t subObject, uint32_t* out);
  virtual void ComputeNormals();
  // The alpha in all four bytes of the t-factor.
  virtual void SetTFactor(uint8_t alpha);
  virtual void SetPointSpriteSize(float size);

  // Texture attachment; the base attaches nothing.
  virtual int32_t MakeTextureFromAddress(uint32_t textureFlags, uint32_t textureFormat, void* data,
                                         uint32_t size, uint32_t count, uint32_t stage,
                                         const char* name);
  virtual int32_t MakeOneTextureFromAddress(uint32_t textureFlags, uint32_t textureFormat,
                                            void* data, uint32_t size, uint32_t subObject,
                                            uint32_t stage, const char* name);
  virtual int32_t LoadTextureFromPacker(uint32_t textureFlags, uint32_t textureFormat,
                                        _RES_PACKER* packer, uint32_t count, uint32_t stage);
  virtual int32_t LoadOneTextureFromPacker(uint32_t textureFlags, uint32_t textureFormat,
                                           _RES_PACKER* packer, uint32_t subObject, uint32_t stage);
  virtual int32_t LoadTextureFromFile(uint32_t textureFlags, uint32_t textureFormat,
                                      const char* path, uint32_t count, uint32_t stage);
  virtual int32_t LoadOneTextureFromFile(uint32_t textureFlags, uint32_t textureFormat,
                                         const char* path, uint32_t subObject, uint32_t stage);
  virtual int32_t SaveTextureToFile(const char* path, uint32_t stage);
  virtual void SetTexture(C3DTexture* texture, uint32_t count, uint32_t stage);
  virtual void SetOneTexture(C3DTexture* texture, uint32_t subObject, uint32_t stage);
  virtual C3DTexture* GetOneTexture(uint32_t subObject, uint32_t stage);
  virtual int32_t DeleteTexture(uint32_t count, uint32_t stage);
  virtual int32_t DeleteOneTexture(uint32_t subObject, uint32_t stage);

  // Model files (C3DObjectModel.cpp).
  virtual int32_t MakeFromAddress(void* data, uint32_t size, const char* name);
  virtual int32_t LoadFromPacker(_RES_PACKER* packer);
  virtual int32_t LoadFromFile(const char* path, const char* texturePath);
  virtual int32_t SaveToFile(const char* path);
  virtual int32_t LoadFromRaw(C3DObjectRaw* raw, PFN_GET_RES_STATIC getStatic,
                              PFN_GET_RES_PACKER getPacker, const char* texturePath);
  virtual int32_t SaveToRaw(C3DObjectRaw* raw);

  virtual int32_t ConstructFromModel(uint32_t modelType, void* modelRecord);
  virtual int32_t ConstructFromObjects(C3DObject** sources, uint32_t sourceCount);
  virtual int32_t CreateStateBlock();
  virtual void ApplyStateBlock();

  // Geometric queries (C3DObjectModel.cpp).
  virtual void GetExtrema(VECTOR3D* min, VECTOR3D* max, bool transform);
  virtual float GetCollision(VECTOR3D& from, VECTOR3D& to, TRIPLET3D* triangle);

  C3DObjectIndex* GetIndexCurrent() const { return m_pIndexCurrent; }
  // Indices 0, 1, 2, ... into the current index buffer; needs it open (BeginConstruct).
  void SetIndexIncrementaly();
  // Writes the record of subObject (an id of SUBOBJ_ALL stores subObject), then the type and
  // cull mode again through SetOnePrimitiveType and SetOneCullMode.
  void SetSubObjParsingEx(uint32_t subObject, uint32_t vertexStart, uint32_t numVertex,
                          uint32_t indexStart, uint32_t numIndex, uint32_t numPrimitive,
                          uint32_t primitiveType, uint32_t cullMode, uint32_t id);
  void SetSubObjParsing(uint32_t subObject, const ATTRIBUT* record);

  SHARED_INFOS* m_pSharedInfos;
  uint32_t m_dwNumVertex;
  uint32_t m_dwNumSubObj;
  char m_szName[MAX_PATH_LENGTH];  // the name the engine shares the object under
  uint32_t m_dwFlags;              // OBJECT_*
  uint32_t m_dwRenderFlags;        // RENDER_*
  MATRIX3D m_matWorld;
  MATRIX3D* m_pMatrix;              // the matrix drawing uses; &m_matWorld after Load
  C3DObjectIndex* m_pIndex;         // owned
  C3DObjectIndex* m_pIndexCurrent;  // the one every index, sub-object and drawing operation uses
  C3DTexture** m_ppTextures;        // TEXTURE_STAGES slots per sub-object
  MATERIAL* m_pMaterials;           // one per sub-object
  uint32_t m_dwTFactor;
  float m_fPointSpriteSize;

 protected:
  // The engine this object was made by, through the world; null before Load.
  C3DEngine* GetEngine() const;
  // Stores texture (or null) into the slot of subObject at stage, taking a reference on it and
  // releasing the one the slot held. Fails, slot unchanged, when the engine does not know the
  // texture.
  int32_t StoreTexture(uint32_t subObject, uint32_t stage, C3DTexture* texture);
  // Leaves no sub-object, vertex or index buffer: deletes the own index buffer, releases every
  // texture slot, frees the tables and sets the counts to 0.
  void MakeEmpty();

 private:
  // Deletes the own index buffer (no Unload), releases every texture slot, frees the tables.
  void ReleaseContents();
  // Releases the texture of every non-null slot and clears the slots.
  void ReleaseTextures();
  // Count argument to a number of sub-objects: SUBOBJ_ALL is all of them.
  uint32_t CountOf(uint32_t count) const { return count == SUBOBJ_ALL ? m_dwNumSubObj : count; }
};
