/*
 * Allocates and frees the plain arrays of a model held in memory, and picks the reader or writer
 * of a model file by the extension in its name. Load and LoadTaking build a whole RAW_3D_OBJECT or
 * none, so after either call m_pObject is null or has all its arrays. Unload is the one place that
 * frees them; the destructor does not, so the owner has to call it. The extension tables map a
 * path to a member function, while data from memory or a package is accepted only under a 3dx
 * name.
 */
#include "engine3d/C3DObjectRaw.h"

#include <cstdlib>
#include <cstring>

namespace {

// Indices per primitive and the extra ones the first primitive needs, by primitive type:
// strip, list, fan, lines, line strip, points.
struct PRIMITIVE_INDICES {
  // The rows are indexed by the primitive type's value, so their order has to match those values.
  uint32_t m_dwPerPrimitive;
  uint32_t m_dwExtra;
};
constexpr PRIMITIVE_INDICES PRIMITIVE_INDEX_RULES[] = {{1, 2}, {3, 0}, {1, 2},
                                                       {2, 0}, {1, 1}, {1, 0}};
constexpr uint32_t PRIMITIVE_TYPES =
    sizeof(PRIMITIVE_INDEX_RULES) / sizeof(PRIMITIVE_INDEX_RULES[0]);

// An extension a path is tested for (anywhere in it, case as written) and the operation it
// selects.
struct PATH_EXTENSION {
  const char* m_pszExtension;
  int32_t (C3DObjectRaw::*m_pfnOperation)(const char* path);
};

constexpr PATH_EXTENSION LOAD_EXTENSIONS[] = {
    {".3ds", &C3DObjectRaw::LoadFrom3DSFile}, {".3DS", &C3DObjectRaw::LoadFrom3DSFile},
    {".3dx", &C3DObjectRaw::LoadFrom3DXFile}, {".3DX", &C3DObjectRaw::LoadFrom3DXFile},
    {".obj", &C3DObjectRaw::LoadFromOBJFile}, {".OBJ", &C3DObjectRaw::LoadFromOBJFile},
};
constexpr PATH_EXTENSION SAVE_EXTENSIONS[] = {
    {".3ds", &C3DObjectRaw::SaveTo3DSFile},
    {".3DS", &C3DObjectRaw::SaveTo3DSFile},
    {".3dx", &C3DObjectRaw::SaveTo3DXFile},
    {".3DX", &C3DObjectRaw::SaveTo3DXFile},
};
constexpr const char* MEMORY_3DX_EXTENSIONS[] = {".3dx", ".3DX"};
constexpr const char* PACKAGE_3DX_EXTENSIONS[] = {".3dx", ".3DX", ".3dX", ".3Dx"};

template <size_t N>
bool HasExtension(const char* name, const char* const (&extensions)[N]) {
  if (!name) return false;
  for (const char* extension : extensions) {
    if (strstr(name, extension)) return true;
  }
  return false;
}

// Runs the operation of the first extension found in path.
template <size_t N>
int32_t ByExtension(C3DObjectRaw* raw, const char* path, const PATH_EXTENSION (&extensions)[N]) {
  // The order of the table decides, not the position in the path: "old.3ds.obj" goes to the 3ds
  // operation. A spelling missing from the table, such as ".Obj", fails.
  if (!path) return RESULT_FAILED;
  for (const PATH_EXTENSION& entry : extensions) {
    if (strstr(path, entry.m_pszExtension)) return (raw->*entry.m_pfnOperation)(path);
  }
  return RESULT_FAILED;
}

// A zero-filled array of count elements of T, or null; count is capped by the caller, so the
// byte count cannot overflow.
template <typename T>
T* ZeroedArray(uint32_t count) {
  return static_cast<T*>(calloc(count, sizeof(T)));
}

template <typename T>
T* GivenOrZeroed(T* given, uint32_t count) {
  return given ? given : ZeroedArray<T>(count);
}

bool WithinCap(uint32_t count, uint32_t cap) { return count >= 1 && count <= cap; }

}  // namespace

// Returns 0 for an unknown type and for a count that does not fit whole primitives. A strip of 6
// indices gives 6 - 2 = 4 triangles and a list of 9 gives 3, while a list of 7 gives 0.
uint32_t ePrimitiveCount(uint32_t primitiveType, uint32_t numIndex) {
  if (primitiveType >= PRIMITIVE_TYPES) return 0;
  const PRIMITIVE_INDICES& rule = PRIMITIVE_INDEX_RULES[primitiveType];
  // Also keeps the unsigned subtraction below from wrapping.
  if (numIndex < rule.m_dwPerPrimitive + rule.m_dwExtra) return 0;
  const uint32_t body = numIndex - rule.m_dwExtra;
  return body % rule.m_dwPerPrimitive == 0 ? body / rule.m_dwPerPrimitive : 0;
}

C3DObjectRaw::C3DObjectRaw(SHARED_INFOS* sharedInfos)
    : m_pSharedInfos(sharedInfos), m_pObject(nullptr) {}

C3DObjectRaw::~C3DObjectRaw() = default;

int32_t C3DObjectRaw::Load(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) {
  return LoadTaking(numSubObj, numVertex, numIndex, nullptr, nullptr, nullptr);
}

// Takes ownership of the non-null arrays whatever the result: they end up in the object or are
// freed. They have to come from malloc or calloc, hold at least numIndex or numVertex elements,
// and not belong to the current model, which is unloaded before they are stored.
int32_t C3DObjectRaw::LoadTaking(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex,
                                 uint32_t* index, VECTOR3D* position, VECTOR2D* texture1) {
  const bool withinCaps = WithinCap(numSubObj, RAW_MAX_SUB_OBJECTS) &&
                          WithinCap(numVertex, RAW_MAX_VERTICES) &&
                          WithinCap(numIndex, RAW_MAX_INDICES);
  // Counts outside the caps leave the current model in place; any later failure leaves none.
  if (withinCaps) Unload();
  RAW_3D_OBJECT* const object = withinCaps ? ZeroedArray<RAW_3D_OBJECT>(1) : nullptr;
  if (!object) {
    free(index);
    free(position);
    free(texture1);
    return RESULT_FAILED;
  }
  // Stored before the arrays are allocated, so that Unload can clean up a partial model. The
  // zeroed record makes the pointers not yet set null, which free ignores.
  m_pObject = object;
  object->m_dwNbTotalIndex = numIndex;
  object->m_dwNbTotalVertex = numVertex;
  object->m_dwNumSubObj = numSubObj;
  // The diagonal of the 4 by 4 matrix; with the zeroed rest it makes the identity.
  object->m_matWorld.m[0] = object->m_matWorld.m[5] = 1.0f;
  object->m_matWorld.m[10] = object->m_matWorld.m[15] = 1.0f;
  object->m_pIndex = GivenOrZeroed(index, numIndex);
  object->m_pPosition = GivenOrZeroed(position, numVertex);
  object->m_pColor = ZeroedArray<uint32_t>(numVertex);
  object->m_pSpecular = ZeroedArray<uint32_t>(numVertex);
  object->m_pTexture1 = GivenOrZeroed(texture1, numVertex);
  object->m_pNormal = ZeroedArray<VECTOR3D>(numVertex);
  object->m_pAttribut = ZeroedArray<ATTRIBUT>(numSubObj);
  object->m_pMaterial = ZeroedArray<MATERIAL>(numSubObj);
  object->m_pTextureName =
      static_cast<char(*)[MAX_PATH_LENGTH]>(calloc(numSubObj, MAX_PATH_LENGTH));
  if (!object->m_pIndex || !object->m_pPosition || !object->m_pColor || !object->m_pSpecular ||
      !object->m_pTexture1 || !object->m_pNormal || !object->m_pAttribut || !object->m_pMaterial ||
      !object->m_pTextureName) {
    // Frees the arrays taken from the caller too, since they already sit in the object.
    Unload();
    return RESULT_FAILED;
  }
  for (uint32_t s = 0; s < numSubObj; s++) eInitMaterial(object->m_pMaterial[s]);
  return RESULT_OK;
}

int32_t C3DObjectRaw::Unload() {
  RAW_3D_OBJECT* const object = m_pObject;
  if (!object) return RESULT_OK;
  free(object->m_pIndex);
  free(object->m_pPosition);
  free(object->m_pColor);
  free(object->m_pSpecular);
  free(object->m_pTexture1);
  free(object->m_pNormal);
  free(object->m_pAttribut);
  free(object->m_pMaterial);
  free(object->m_pTextureName);
  free(object);
  // Makes a second Unload harmless and lets Load start afresh.
  m_pObject = nullptr;
  return RESULT_OK;
}

// The name only selects the format, and a null name fails.
int32_t C3DObjectRaw::MakeFromAddress(const void* data, uint32_t size, const char* name) {
  return HasExtension(name, MEMORY_3DX_EXTENSIONS) ? MakeFrom3DXFile(data, size) : RESULT_FAILED;
}

int32_t C3DObjectRaw::LoadFromPacker(_RES_PACKER* packer) {
  if (!packer || !packer->m_pFile || !HasExtension(packer->m_szName, PACKAGE_3DX_EXTENSIONS))
    return RESULT_FAILED;
  // The reader is given the bytes left in the package entry as its limit, since the file is the
  // package's own.
  return LoadFrom3DX(packer->m_pFile, eResPackerAvailable(packer));
}

int32_t C3DObjectRaw::LoadFromFile(const char* path) {
  return ByExtension(this, path, LOAD_EXTENSIONS);
}

// There is no entry for obj here, so a path that holds only that extension can be loaded but not
// saved.
int32_t C3DObjectRaw::SaveToFile(const char* path) {
  return ByExtension(this, path, SAVE_EXTENSIONS);
}

int32_t C3DObjectRaw::LoadFrom3DSFile(const char*) { return RESULT_FAILED; }

int32_t C3DObjectRaw::SaveTo3DSFile(const char*) { return RESULT_FAILED; }
