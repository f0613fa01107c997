/*
 * Lets the real list, sharing and release code of C3DEngine run on fake parts. FakeEngine creates
 * each part and hands it to the Add methods of the base class, and its Delete methods go to the
 * matching Release methods. Textures and objects append their loads, unloads and destruction to
 * the engine's m_log, which tests read whole or through Count. They only borrow that log, so it
 * must outlive them.
 */
#pragma once
// A back-end without graphics for the engine and object tests: an engine, textures, objects
// and index buffers that record what is done to them, and a world that holds the engine.

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine3d/C3DEngine.h"
#include "foundation/CMaths3D.h"
#include "foundation/CWorld.h"
#include "tests/support/FakeEngineTest.h"

using EventLog = std::vector<std::string>;

// A texture whose loaders decode nothing: they name the texture, or fail for a name that
// contains "broken".
class FakeTexture : public C3DTexture {
 public:
  FakeTexture(EventLog* log, bool failLoad) : m_pLog(log), m_bFailLoad(failLoad) {}
  ~FakeTexture() override { m_pLog->push_back("texture destroyed"); }

  // The base class's Load runs even when a failure is wanted, and its result is dropped: the flag
  // alone decides the outcome.
  int32_t Load(SHARED_INFOS* sharedInfos) override {
    C3DTexture::Load(sharedInfos);
    return m_bFailLoad ? RESULT_FAILED : RESULT_OK;
  }
  int32_t Unload() override {
    m_pLog->push_back("texture unloaded");
    return C3DTexture::Unload();
  }
  // Null data is how a test makes a load from an address fail; the size is ignored.
  int32_t MakeTextureFromAddress(const void* data, uint32_t, uint32_t flags,
                                 const char* name) override {
    return Decode(data != nullptr, flags, name);
  }
  int32_t LoadTextureFromPacker(_RES_PACKER* packer, uint32_t flags) override {
    return Decode(true, flags, packer->m_szName);
  }
  int32_t LoadTextureFromFile(const char* path, uint32_t flags) override {
    return Decode(true, flags, path);
  }

 private:
  // Logs before it checks, so a failed load still counts as a decode. "broken" may stand anywhere
  // in the name, as in "x/broken.png". On success a single 32-bit pixel goes through the base
  // class's MakeTextureFromRaw together with the name.
  int32_t Decode(bool ok, uint32_t flags, const char* name) {
    m_pLog->push_back(std::string("decode ") + (name ? name : "(null)"));
    if (!ok || (name && strstr(name, "broken"))) return RESULT_FAILED;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    return MakeTextureFromRaw(1, 1, 32, pixel, flags, name);
  }

  EventLog* m_pLog;
  bool m_bFailLoad;
};

// An index buffer that keeps its indices, as the back-end's would.
class FakeIndex : public C3DObjectIndex {
 public:
  // With failUnload set, Unload reports failure and skips the base class's Unload altogether.
  explicit FakeIndex(bool failUnload = false) : m_bFailUnload(failUnload) {}
  int32_t Unload() override { return m_bFailUnload ? RESULT_FAILED : C3DObjectIndex::Unload(); }
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numIndex) override {
    // Sizes and zeroes the buffer. SetIndex and GetIndex do no range check, so positions must stay
    // below numIndex, and a pointer from GetIndexBuffer holds only until the next call here.
    m_indices.assign(numIndex, 0);
    return C3DObjectIndex::InitConstruct(numSubObj, numIndex);
  }
  void SetIndex(uint32_t position, uint32_t value) override { m_indices[position] = value; }
  uint32_t GetIndex(uint32_t position) override { return m_indices[position]; }
  void* GetIndexBuffer() override { return m_indices.data(); }

  std::vector<uint32_t> m_indices;
  bool m_bFailUnload;
};

// An object that makes its own index buffer and reads and writes the records, as the
// back-end's do; its model loaders succeed unless the name contains "broken".
class FakeObject : public C3DObject {
 public:
  explicit FakeObject(EventLog* log) : m_pLog(log) {}
  ~FakeObject() override { m_pLog->push_back("object destroyed"); }

  int32_t Unload() override {
    m_pLog->push_back("object unloaded");
    return C3DObject::Unload();
  }
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) override {
    if (C3DObject::InitConstruct(numSubObj, numVertex, numIndex) < 0) return RESULT_FAILED;
    // Cleared before the delete so that it cannot point at the freed buffer if a later step fails.
    // It is set again only once the new buffer is fully constructed.
    m_pIndexCurrent = nullptr;
    delete m_pIndex;
    m_pIndex = new FakeIndex(m_bIndexFailsUnload);
    m_pIndex->Load(m_pSharedInfos);
    if (m_pIndex->InitConstruct(numSubObj, numIndex) < 0) return RESULT_FAILED;
    m_pIndexCurrent = m_pIndex;
    return RESULT_OK;
  }
  void SetOnePrimitiveType(uint32_t s, uint32_t type) override {
    Record(s)->m_dwPrimitiveType = type;
  }
  uint32_t GetOnePrimitiveType(uint32_t s) override { return Record(s)->m_dwPrimitiveType; }
  void SetOneCullMode(uint32_t s, uint32_t mode) override { Record(s)->m_dwCullMode = mode; }
  uint32_t GetOneCullMode(uint32_t s) override { return Record(s)->m_dwCullMode; }
  int32_t MakeFromAddress(void* data, uint32_t, const char* name) override {
    return Model(data != nullptr, name);
  }
  int32_t LoadFromPacker(_RES_PACKER* packer) override { return Model(true, packer->m_szName); }
  int32_t LoadFromFile(const char* path, const char*) override { return Model(true, path); }

  // Slot access for the tests.
  using C3DObject::StoreTexture;

  // Must be set before InitConstruct, which passes it to the index buffer it makes.
  bool m_bIndexFailsUnload = false;

 private:
  // Goes through the current index buffer, so the primitive type and cull mode accessors need a
  // successful InitConstruct first.
  ATTRIBUT* Record(uint32_t s) { return m_pIndexCurrent->GetSubObjParsing(s); }
  // Only logs and answers: no geometry is built, so an object loaded this way has no index buffer
  // until InitConstruct is called.
  int32_t Model(bool ok, const char* name) {
    m_pLog->push_back(std::string("model ") + (name ? name : "(null)"));
    return ok && !(name && strstr(name, "broken")) ? RESULT_OK : RESULT_FAILED;
  }
  EventLog* m_pLog;
};

// The engine of a back-end without graphics; it counts the lights it is asked to set.
class FakeEngine : public C3DEngine {
 public:
  // The camera is made and bound to the record before the base class's Load runs. An engine that
  // is never loaded therefore has no camera.
  int32_t Load(SHARED_INFOS* sharedInfos, void* surface) override {
    m_pSharedInfos = sharedInfos;
    m_pCamera = new CCamera();
    m_pCamera->Load(sharedInfos);
    return C3DEngine::Load(sharedInfos, surface);
  }
  int32_t LightingOneInit(uint32_t index) override {
    m_lights.push_back(index);
    return RESULT_OK;
  }
  int32_t FogingInit() override { return RESULT_OK; }
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override {
    return Add3DObject(new FakeObject(&m_log), flags, renderFlags);
  }
  int32_t Delete3DObject(C3DObject* object) override { return Release3DObject(object); }
  C3DObjectIndex* Create3DObjectIndex(uint32_t, uint32_t, INDEX_TYPE type) override {
    // Any other type is turned down before the allocation, so there is nothing to release. The
    // sizes are ignored and the buffer stays empty until InitConstruct.
    return type == INDEX_TYPE_16 || type == INDEX_TYPE_32 ? Add3DObjectIndex(new FakeIndex(), type)
                                                          : nullptr;
  }
  int32_t Delete3DObjectIndex(C3DObjectIndex* index) override {
    return Release3DObjectIndex(index);
  }
  C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override {
    // The base class takes over the new texture. If its Load fails, CreateTexture returns null and
    // the texture is destroyed, not listed.
    return AddTexture(new FakeTexture(&m_log, m_bTexturesFailLoad), flags, format);
  }
  int32_t DeleteTexture(C3DTexture* texture) override {
    // Records the request itself, whether or not it succeeds or other holders remain.
    m_log.push_back("DeleteTexture");
    return ReleaseTexture(texture);
  }
  // This engine has no shaders, so the base class's shader loaders have nothing to load into and
  // return null.
  C3DShader* CreateShader(uint32_t, uint32_t) override { return nullptr; }
  int32_t DeleteShader(C3DShader*) override { return RESULT_FAILED; }
  C3DStencilShadow* CreateStencilShadow(uint32_t casters, uint32_t color) override {
    return AddStencilShadow(new C3DStencilShadow(m_pSharedInfos), casters, color);
  }
  int32_t DeleteStencilShadow(C3DStencilShadow* shadow) override {
    return ReleaseStencilShadow(shadow);
  }
  int32_t StencilShadowCompatible() override { return RESULT_FAILED; }

  // Holders of each texture in the texture list, in list order.
  std::vector<uint32_t> TextureHolders() { return Holders(m_plistTextures); }
  std::vector<uint32_t> ObjectHolders() { return Holders(m_plistObjects); }
  // Holders of one texture; 0 when the list does not hold it.
  uint32_t HoldersOf(const C3DTexture* texture) {
    for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) {
      if (p == texture) return m_plistTextures.GetRecycleCount();
    }
    return 0;
  }
  size_t IndexCount() {
    size_t n = 0;
    for (void* p = m_plistObjectsIndex.GetFirst(); p; p = m_plistObjectsIndex.GetNext()) n++;
    return n;
  }
  // How often an event was recorded.
  size_t Count(const std::string& event) const {
    // Compares whole entries: "decode ace.png" is counted, "decode" alone matches nothing.
    size_t n = 0;
    for (const std::string& e : m_log) n += e == event;
    return n;
  }

  EventLog m_log;
  std::vector<uint32_t> m_lights;
  bool m_bTexturesFailLoad = false;

 private:
  // Returns one number per entry, not per reference: a texture loaded twice and shared gives {2},
  // two separate ones give {1, 1}.
  static std::vector<uint32_t> Holders(CFIFOListRecycle& list) {
    std::vector<uint32_t> out;
    for (void* p = list.GetFirst(); p; p = list.GetNext()) out.push_back(list.GetRecycleCount());
    return out;
  }
};

using EngineTestBase = FakeEngineTest<FakeEngine>;
