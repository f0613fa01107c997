#pragma once
// The renderer interface: creates, shares and releases the 3D resources (objects, index
// buffers, textures, shaders, stencil shadows), owns the camera, and loops over the lights.
// Everything that touches the graphics library is filled by the back-end.
//
// Back-end contract:
//   Load stores m_pSharedInfos, makes and loads the camera (kept in m_pCamera, deleted by
//   ~C3DEngine), then calls C3DEngine::Load; Unload releases the graphics library, then calls
//   C3DEngine::Unload. LightingOneInit, FogingInit, BeginScene and EndScene drive the library.
//   Create3DObject, Create3DObjectIndex, CreateTexture and CreateStencilShadow construct the
//   back-end's class and hand it to the matching Add... helper, which stores the creation
//   words, loads it and lists it (or releases it and answers null). The Delete operations hand
//   the pointer to the matching Release... helper. CreateShader, DeleteShader and
//   StencilShadowCompatible have no common part.
//
// Sharing: each resource in a list has a count of holders. A load-by-name factory given the
// shared bit hands out a shareable entry of the same words and name again and counts one more
// holder; every holder releases once through the kind's Delete operation, and the last release
// unloads and deletes the resource. Unload releases whatever is left, with one trace line per
// list that still held something.

#include <cstdint>

#include "engine3d/C3DObject.h"
#include "engine3d/C3DObjectIndex.h"
#include "engine3d/C3DShader.h"
#include "engine3d/C3DStencilShadow.h"
#include "engine3d/C3DTexture.h"
#include "engine3d/CCamera.h"
#include "engine3d/CFIFOList.h"
#include "engine3d/CFIFOListRecycle.h"
#include "foundation/CBackEndApi.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"

class C3DEngine : public C3DEngineApi {
 public:
  C3DEngine();
  // Deletes the camera; frees no list entry (Unload must have run).
  ~C3DEngine() override;

  C3DEngine(const C3DEngine&) = delete;
  C3DEngine& operator=(const C3DEngine&) = delete;

  int32_t Load(SHARED_INFOS* sharedInfos, void* surface) override;
  int32_t Unload() override;
  virtual int32_t LightingOneInit(uint32_t index) = 0;
  // LightingOneInit for lights 0 to count - 1; LIGHTS_ALL and counts above 2 mean both.
  int32_t LightingInit(uint32_t count) override;
  int32_t BeginScene() override;
  int32_t EndScene() override;
  virtual C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) = 0;
  virtual int32_t Delete3DObject(C3DObject* object) = 0;
  virtual C3DObjectIndex* Create3DObjectIndex(uint32_t a, uint32_t b, INDEX_TYPE type) = 0;
  virtual int32_t Delete3DObjectIndex(C3DObjectIndex* index) = 0;
  virtual C3DTexture* CreateTexture(uint32_t flags, uint32_t format) = 0;
  virtual int32_t DeleteTexture(C3DTexture* texture) = 0;
  virtual C3DShader* CreateShader(uint32_t a, uint32_t b) = 0;
  virtual int32_t DeleteShader(C3DShader* shader) = 0;
  virtual C3DStencilShadow* CreateStencilShadow(uint32_t casters, uint32_t color) = 0;
  virtual int32_t DeleteStencilShadow(C3DStencilShadow* shadow) = 0;
  virtual int32_t StencilShadowCompatible() = 0;

  CCameraApi* GetCameraApi() override { return m_pCamera; }
  CCamera* GetCamera() const { return m_pCamera; }

  // One more holder of a texture in the texture list; fails when the list does not hold it.
  int32_t AddTextureReference(C3DTexture* texture);

  // Load-by-name factories. With the shared bit (OBJECT_SHARED, TEXTURE_SHARED) in the first
  // word, a shareable entry with the same words and name is handed out again; otherwise a new
  // resource is created and its loader run (on failure it is released and null returned).
  // Names compared: the file part of name or path, or the whole package entry name; a null or
  // empty name is never shared. An object keeps that name once loaded.
  C3DObject* Make3DObjectFromAddress(uint32_t flags, uint32_t renderFlags, void* data,
                                     uint32_t size, const char* name);
  C3DObject* Load3DObjectFromPacker(uint32_t flags, uint32_t renderFlags, _RES_PACKER* packer);
  C3DObject* Load3DObjectFromFile(uint32_t flags, uint32_t renderFlags, const char* path,
                                  const char* texturePath);
  C3DTexture* MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* data,
                                     uint32_t size, const char* name);
  C3DTexture* LoadTextureFromPacker(uint32_t flags, uint32_t format, _RES_PACKER* packer);
  C3DTexture* LoadTextureFromFile(uint32_t flags, uint32_t format, const char* path);
  C3DShader* MakeShaderFromAddress(uint32_t a, uint32_t b, void* data, uint32_t size,
                                   const char* name);
  C3DShader* LoadShaderFromPacker(uint32_t a, uint32_t b, _RES_PACKER* packer);
  C3DShader* LoadShaderFromFile(uint32_t a, uint32_t b, const char* path);

 protected:
  // The common part of the back-end's Create operations: store the words, Load, list (one
  // holder, shareable by the shared bit). A resource that fails either step is unloaded and
  // deleted, and the result is null. Null in, null out.
  C3DObject* Add3DObject(C3DObject* object, uint32_t flags, uint32_t renderFlags);
  C3DObjectIndex* Add3DObjectIndex(C3DObjectIndex* index, INDEX_TYPE type);
  C3DTexture* AddTexture(C3DTexture* texture, uint32_t flags, uint32_t format);
  C3DStencilShadow* AddStencilShadow(C3DStencilShadow* shadow, uint32_t casters, uint32_t color);
  // The common part of the Delete operations: the pointer is looked up in its list before
  // anything of it is read; one holder is dropped and the last one unloads and deletes the
  // resource (the result is then its Unload's). Null or not listed: RESULT_FAILED.
  int32_t Release3DObject(C3DObject* object);
  int32_t Release3DObjectIndex(C3DObjectIndex* index);
  int32_t ReleaseTexture(C3DTexture* texture);
  int32_t ReleaseStencilShadow(C3DStencilShadow* shadow);

  SHARED_INFOS* m_pSharedInfos;
  CCamera* m_pCamera;
  CFIFOListRecycle m_plistObjects;
  CFIFOListRecycle m_plistTextures;
  CFIFOListRecycle m_plistShaders;
  CFIFOListRecycle m_listStencilShadow;
  CFIFOList m_plistObjectsIndex;

 private:
  C3DObject* Share3DObject(uint32_t flags, uint32_t renderFlags, const char* name);
  C3DTexture* ShareTexture(uint32_t flags, uint32_t format, const char* name);
  C3DShader* ShareShader(uint32_t a, const char* name);
  // Gives a loaded object the name it is shared under; null stays null.
  static C3DObject* Named(C3DObject* object, const char* name);
  // Releases a resource whose loader failed, through the kind's Delete operation.
  auto Drop3DObject() {
    return [this](C3DObject* object) { Delete3DObject(object); };
  }
  auto DropTexture() {
    return [this](C3DTexture* texture) { DeleteTexture(texture); };
  }
  auto DropShader() {
    return [this](C3DShader* shader) { DeleteShader(shader); };
  }
};

// The engine installed in the world of the shared record; null when there is none.
C3DEngine* eGet3DEngine(const SHARED_INFOS* sharedInfos);
