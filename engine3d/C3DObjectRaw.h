#pragma once
// One whole model in plain arrays, and its model files: 3DX versions 2 and 3 read from memory,
// a file or a package entry, 3DX version 3 written, and the OBJ subset of one exporter read.
// 3DS has entry points that always fail.
//
// Every reader checks what it reads before it uses it: counts are capped and must fit the bytes
// there are, each sub-object lies inside the totals, its index count suits its primitive type
// and every index is below its vertex count. A reader that refuses a model returns
// RESULT_FAILED and may leave the record partly filled; the owner's Unload releases it.

#include <cstdint>
#include <cstdio>

#include "engine3d/CImageSource.h"
#include "engine3d/ObjectTypes.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"
#include "foundation/Types.h"
#include "foundation/Vectors.h"

// Largest counts a model may have: the readers' caps, which also bound the procedural shapes.
constexpr uint32_t RAW_MAX_SUB_OBJECTS = 0x10000;
constexpr uint32_t RAW_MAX_VERTICES = 0x400000;
constexpr uint32_t RAW_MAX_INDICES = 0x1000000;

// Content bits of a 3DX header: which vertex and sub-object fields version 3 stores.
constexpr uint32_t FLAG_3DX_POSITION = 0x10000;
constexpr uint32_t FLAG_3DX_NORMAL = 0x20000;
constexpr uint32_t FLAG_3DX_COLOR = 0x40000;
constexpr uint32_t FLAG_3DX_SPECULAR = 0x80000;
constexpr uint32_t FLAG_3DX_TEXTURE1 = 0x100000;
constexpr uint32_t FLAG_3DX_MATERIAL = 0x400000;
constexpr uint32_t FLAG_3DX_TEXTURE_NAME = 0x800000;
// The five vertex bits, which version 2 requires.
constexpr uint32_t FLAG_3DX_VERTEX_V2 = 0x1F0000;
// Everything the writer stores.
constexpr uint32_t FLAG_3DX_ALL = 0x00DF0000;

// Bytes of a 3DX header and of the texture-name field of a version 3 sub-object.
constexpr size_t HEAD_3DX_BYTES = 20;
constexpr size_t NAME_3DX_V3_BYTES = 128;

// The 3DX header: five little-endian u32 in this order.
struct HEAD_3DX_FILE_INFO {
  uint32_t m_dwNumSubObj;
  uint32_t m_dwNbTotalVertex;
  uint32_t m_dwNbTotalIndex;
  uint32_t m_dwVersion;  // 2 or 3
  uint32_t m_dwFlags;    // FLAG_3DX_*
};

// The model: all arrays zero-filled when made, the materials set to their defaults.
struct RAW_3D_OBJECT {
  uint32_t m_dwNbTotalIndex;
  uint32_t m_dwNbTotalVertex;
  uint32_t m_dwNumSubObj;
  MATRIX3D m_matWorld;  // identity
  uint32_t* m_pIndex;   // each counts from its sub-object's vertex start
  VECTOR3D* m_pPosition;
  uint32_t* m_pColor;  // ARGB
  uint32_t* m_pSpecular;
  VECTOR2D* m_pTexture1;
  VECTOR3D* m_pNormal;
  ATTRIBUT* m_pAttribut;
  MATERIAL* m_pMaterial;
  char (*m_pTextureName)[MAX_PATH_LENGTH];  // stage 0 of each sub-object; empty for none
};

// The number of primitives that numIndex indices make as the primitive type; 0 when they make
// none, leave indices over, or the type is unknown.
uint32_t ePrimitiveCount(uint32_t primitiveType, uint32_t numIndex);

class C3DObjectRaw {
 public:
  explicit C3DObjectRaw(SHARED_INFOS* sharedInfos);
  // Releases nothing: the owner calls Unload first.
  virtual ~C3DObjectRaw();

  C3DObjectRaw(const C3DObjectRaw&) = delete;
  C3DObjectRaw& operator=(const C3DObjectRaw&) = delete;

  // Makes the record and its arrays in place of an earlier one. Fails for a count of 0 or above
  // its cap (nothing changes), and when an allocation fails (nothing stays loaded).
  virtual int32_t Load(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex);
  virtual int32_t Unload();
  // By the extension found in the name: ".3dx" or ".3DX" reads 3DX from memory.
  virtual int32_t MakeFromAddress(const void* data, uint32_t size, const char* name);
  // ".3dx", ".3DX", ".3dX" or ".3Dx" in the entry's name reads 3DX from the open package
  // file, never past the entry's data.
  virtual int32_t LoadFromPacker(_RES_PACKER* packer);
  // ".3ds"/".3DS" (always fails), ".3dx"/".3DX" or ".obj"/".OBJ", tested in this order.
  virtual int32_t LoadFromFile(const char* path);
  // ".3ds"/".3DS" (always fails) or ".3dx"/".3DX".
  virtual int32_t SaveToFile(const char* path);

  // 3DX from the size bytes at data.
  int32_t MakeFrom3DXFile(const void* data, uint32_t size);
  // The sub-objects of a 3DX model from the size bytes after its header.
  int32_t MakeFrom3DXFile_V2(const HEAD_3DX_FILE_INFO& header, const void* data, uint32_t size);
  int32_t MakeFrom3DXFile_V3(const HEAD_3DX_FILE_INFO& header, const void* data, uint32_t size);
  int32_t LoadFrom3DXFile(const char* path);
  // 3DX from the size bytes of file from its current position.
  int32_t LoadFrom3DX(FILE* file, uint32_t size);
  // The sub-objects of a 3DX model from the size bytes of file after its header.
  int32_t LoadFrom3DX_V2(const HEAD_3DX_FILE_INFO& header, FILE* file, uint32_t size);
  int32_t LoadFrom3DX_V3(const HEAD_3DX_FILE_INFO& header, FILE* file, uint32_t size);
  int32_t LoadFromOBJFile(const char* path);
  int32_t LoadFromOBJ(FILE* file);
  int32_t LoadFrom3DSFile(const char* path);
  int32_t SaveTo3DSFile(const char* path);
  // Writes version 3 aside and renames it over path once every byte is out; on failure the
  // partial file is removed and an old file at path stays as it was. Refuses a model whose
  // sub-objects a reader would not give back as they are: not packed one after the other from
  // vertex and index 0 with ids in order, totals that they do not fill exactly, a texture name
  // longer than NAME_3DX_V3_BYTES, or a sub-object a reader refuses.
  int32_t SaveTo3DXFile(const char* path);

  SHARED_INFOS* m_pSharedInfos;
  RAW_3D_OBJECT* m_pObject;  // null while nothing is loaded

 private:
  // Load, taking over the indices, positions and texture coordinates that a reader made with
  // malloc and filled for the counts in place of zero-filled arrays (null ones are made); they
  // are freed when the load fails.
  int32_t LoadTaking(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex, uint32_t* index,
                     VECTOR3D* position, VECTOR2D* texture1);
  int32_t Read3DX_V2(const HEAD_3DX_FILE_INFO& header, CImageSource* source);
  int32_t Read3DX_V3(const HEAD_3DX_FILE_INFO& header, CImageSource* source);
  // Unloads, checks the header's counts against the bytes left (each sub-object takes
  // subObjectBytes before its data, each vertex vertexBytes, each index 4, and every
  // sub-object has at least one vertex and one index), then loads, which checks the caps.
  // Nothing is allocated for totals the bytes cannot hold.
  int32_t Begin3DX(const HEAD_3DX_FILE_INFO& header, size_t subObjectBytes, size_t vertexBytes,
                   size_t available);
};
