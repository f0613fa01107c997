#pragma once
// A back-end without graphics for the engine, object, font, message-box and game tests: an
// engine whose objects keep their vertices, indices and texture slots (and their draws when
// asked), whose textures keep the pixels they are given, and which writes what happens to its
// resources into an event log.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine3d/C3DEngine.h"

using EventLog = std::vector<std::string>;

struct FAKE_VERTEX {
  VECTOR3D m_vPosition;
  uint32_t m_dwColor;
  VECTOR2D m_vUV;
};

// What an object looked like when it was drawn.
struct FAKE_DRAW {
  MATRIX3D m_matrix;
  uint32_t m_dwRenderFlags;
  uint32_t m_dwTFactor;
  std::vector<FAKE_VERTEX> m_vertices;  // the vertices of sub-object 0's range
};

// A texture that keeps what it is given to upload and counts its screen captures. Its loaders
// decode nothing: they name the texture, or fail for a name that contains "broken".
class FakeTexture : public C3DTexture {
 public:
  FakeTexture(EventLog* log, bool failLoad, bool failUpload = false)
      : m_pLog(log), m_bFailLoad(failLoad), m_bFailUpload(failUpload) {}
  ~FakeTexture() override { m_pLog->push_back("texture destroyed"); }

  int32_t Load(SHARED_INFOS* sharedInfos) override {
    C3DTexture::Load(sharedInfos);
    return m_bFailLoad ? RESULT_FAILED : RESULT_OK;
  }
  int32_t Unload() override {
    m_pLog->push_back("texture unloaded");
    return C3DTexture::Unload();
  }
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
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override {
    if (m_bFailUpload) return RESULT_FAILED;
    const size_t bytes = static_cast<size_t>(width) * height * bitsPerPixel / 8;
    const uint8_t* const p = static_cast<const uint8_t*>(pixels);
    m_pixels.assign(p, p + bytes);
    m_bBitsPerPixel = bitsPerPixel;
    m_wWidth = width;
    m_wHeight = height;
    return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, flags, name);
  }
  int32_t ScreenShot(uint32_t stage) override {
    m_screenShots.push_back(stage);
    return RESULT_OK;
  }

  std::vector<uint8_t> m_pixels;
  std::vector<uint32_t> m_screenShots;

 private:
  int32_t Decode(bool ok, uint32_t flags, const char* name) {
    m_pLog->push_back(std::string("decode ") + (name ? name : "(null)"));
    if (!ok || (name && strstr(name, "broken"))) return RESULT_FAILED;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    return MakeTextureFromRaw(1, 1, 32, pixel, flags, name);
  }

  EventLog* m_pLog;
  bool m_bFailLoad;
  bool m_bFailUpload;
};

// An index buffer that keeps its indices, as the back-end's would; they start out as
// 0xFFFFFFFF, so that a test sees which ones were written.
class FakeIndex : public C3DObjectIndex {
 public:
  explicit FakeIndex(bool failUnload = false) : m_bFailUnload(failUnload) {}
  int32_t Unload() override { return m_bFailUnload ? RESULT_FAILED : C3DObjectIndex::Unload(); }
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numIndex) override {
    m_indices.assign(numIndex, 0xFFFFFFFF);
    return C3DObjectIndex::InitConstruct(numSubObj, numIndex);
  }
  void SetIndex(uint32_t position, uint32_t value) override { m_indices.at(position) = value; }
  uint32_t GetIndex(uint32_t position) override { return m_indices.at(position); }
  void* GetIndexBuffer() override { return m_indices.data(); }

  std::vector<uint32_t> m_indices;
  bool m_bFailUnload;
};

// An object that makes its own index buffer, keeps its vertices (a sentinel until written) and
// reads and writes the records, as the back-end's do. Its model loaders succeed unless the
// name contains "broken"; its texture loaders record the call and fail for a path or name
// holding "missing". With m_bHoldTextures the textures set on it take its slots, each holding
// a reference; with m_bRecordDraws it keeps every draw. Both stay off for long runs: holding
// walks the engine's texture list, and draws pile up.
class FakeObject : public C3DObject {
 public:
  static constexpr float UNWRITTEN = -12345.0f;

  explicit FakeObject(EventLog* log) : m_pLog(log) {}
  ~FakeObject() override { m_pLog->push_back("object destroyed"); }

  int32_t Unload() override {
    m_pLog->push_back("object unloaded");
    return C3DObject::Unload();
  }
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) override {
    if (C3DObject::InitConstruct(numSubObj, numVertex, numIndex) < 0) return RESULT_FAILED;
    const FAKE_VERTEX unwritten{VECTOR3D(UNWRITTEN, UNWRITTEN, UNWRITTEN), 0xDEADBEEF,
                                VECTOR2D(UNWRITTEN, UNWRITTEN)};
    m_vertices.assign(numVertex, unwritten);
    m_pIndexCurrent = nullptr;
    delete m_pIndex;
    m_pIndex = new FakeIndex(m_bIndexFailsUnload);
    m_pIndex->Load(m_pSharedInfos);
    if (m_pIndex->InitConstruct(numSubObj, numIndex) < 0) return RESULT_FAILED;
    m_pIndexCurrent = m_pIndex;
    return RESULT_OK;
  }
  void SetVertex(uint32_t vertex, const VECTOR3D& position, uint32_t color, const VECTOR2D& uv,
                 const VECTOR3D&, uint32_t) override {
    m_vertices.at(vertex) = FAKE_VERTEX{position, color, uv};
  }
  void SetOnePrimitiveType(uint32_t s, uint32_t type) override {
    Record(s)->m_dwPrimitiveType = type;
  }
  uint32_t GetOnePrimitiveType(uint32_t s) override { return Record(s)->m_dwPrimitiveType; }
  void SetOneCullMode(uint32_t s, uint32_t mode) override { Record(s)->m_dwCullMode = mode; }
  uint32_t GetOneCullMode(uint32_t s) override { return Record(s)->m_dwCullMode; }
  void EndConstruct(bool finalize) override {
    m_dwEnds++;
    m_bLastEndFinalizes = finalize;
  }
  void SetTexture(C3DTexture* texture, uint32_t count, uint32_t stage) override {
    const uint32_t n = count == SUBOBJ_ALL ? m_dwNumSubObj : count;
    for (uint32_t s = 0; s < n; s++) SetOneTexture(texture, s, stage);
  }
  void SetOneTexture(C3DTexture* texture, uint32_t subObject, uint32_t stage) override {
    if (m_bHoldTextures) StoreTexture(subObject, stage, texture);
  }
  C3DTexture* GetOneTexture(uint32_t subObject, uint32_t stage) override {
    return m_ppTextures[subObject * TEXTURE_STAGES + stage];
  }
  int32_t LoadTextureFromFile(uint32_t flags, uint32_t format, const char* path, uint32_t count,
                              uint32_t stage) override {
    return Attach("file", flags, format, path, count, stage);
  }
  int32_t LoadTextureFromPacker(uint32_t flags, uint32_t format, _RES_PACKER* packer,
                                uint32_t count, uint32_t stage) override {
    return Attach("packer", flags, format, packer->m_szName, count, stage);
  }
  int32_t MakeTextureFromAddress(uint32_t flags, uint32_t format, void*, uint32_t, uint32_t count,
                                 uint32_t stage, const char* name) override {
    return Attach("address", flags, format, name, count, stage);
  }
  void Render(uint32_t count) override {
    if (!m_bRecordDraws) return;
    ASSERT_EQ(count, SUBOBJ_ALL);
    FAKE_DRAW draw{*m_pMatrix, m_dwRenderFlags, m_dwTFactor, {}};
    const ATTRIBUT* const record = m_pIndexCurrent->GetSubObjParsing(0);
    for (uint32_t v = 0; v < record->m_dwNumVertex; v++) {
      draw.m_vertices.push_back(m_vertices.at(v));
    }
    m_draws.push_back(draw);
  }
  int32_t MakeFromAddress(void* data, uint32_t, const char* name) override {
    return Model(data != nullptr, name);
  }
  int32_t LoadFromPacker(_RES_PACKER* packer) override { return Model(true, packer->m_szName); }
  int32_t LoadFromFile(const char* path, const char*) override { return Model(true, path); }

  ATTRIBUT* Record(uint32_t s) { return m_pIndexCurrent->GetSubObjParsing(s); }
  // Slot access for the tests.
  using C3DObject::StoreTexture;

  std::vector<FAKE_VERTEX> m_vertices;
  std::vector<FAKE_DRAW> m_draws;
  uint32_t m_dwEnds = 0;
  bool m_bLastEndFinalizes = false;
  std::vector<std::string> m_attaches;
  bool m_bIndexFailsUnload = false;
  bool m_bHoldTextures = false;
  bool m_bRecordDraws = false;

 private:
  int32_t Model(bool ok, const char* name) {
    m_pLog->push_back(std::string("model ") + (name ? name : "(null)"));
    return ok && !(name && strstr(name, "broken")) ? RESULT_OK : RESULT_FAILED;
  }
  int32_t Attach(const char* how, uint32_t flags, uint32_t format, const char* name, uint32_t count,
                 uint32_t stage) {
    std::ostringstream call;
    call << how << " " << (name ? name : "(null)") << " flags " << flags << " format " << format
         << " count " << count << " stage " << stage;
    m_attaches.push_back(call.str());
    return name && strstr(name, "missing") ? RESULT_FAILED : RESULT_OK;
  }

  EventLog* m_pLog;
};

// The engine of a back-end without graphics; it counts the lights it is asked to set and makes
// as many objects as m_dwObjectsLeft allows.
class FakeEngine : public C3DEngine {
 public:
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
    if (m_dwObjectsLeft == 0) return nullptr;
    m_dwObjectsLeft--;
    FakeObject* const object = new FakeObject(&m_log);
    object->m_bHoldTextures = m_bHoldTextures;
    object->m_bRecordDraws = m_bRecordDraws;
    return Add3DObject(object, flags, renderFlags);
  }
  int32_t Delete3DObject(C3DObject* object) override { return Release3DObject(object); }
  C3DObjectIndex* Create3DObjectIndex(uint32_t, uint32_t, INDEX_TYPE type) override {
    return type == INDEX_TYPE_16 || type == INDEX_TYPE_32 ? Add3DObjectIndex(new FakeIndex(), type)
                                                          : nullptr;
  }
  int32_t Delete3DObjectIndex(C3DObjectIndex* index) override {
    return Release3DObjectIndex(index);
  }
  C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override {
    return AddTexture(new FakeTexture(&m_log, m_bTexturesFailLoad, m_bFailUploads), flags, format);
  }
  int32_t DeleteTexture(C3DTexture* texture) override { return ReleaseTexture(texture); }
  C3DShader* CreateShader(uint32_t, uint32_t) override { return nullptr; }
  int32_t DeleteShader(C3DShader*) override { return RESULT_FAILED; }
  C3DStencilShadow* CreateStencilShadow(uint32_t casters, uint32_t color) override {
    return AddStencilShadow(new C3DStencilShadow(m_pSharedInfos), casters, color);
  }
  int32_t DeleteStencilShadow(C3DStencilShadow* shadow) override {
    return ReleaseStencilShadow(shadow);
  }
  int32_t StencilShadowCompatible() override { return RESULT_FAILED; }

  // Holders of each texture or object in its list, in list order.
  std::vector<uint32_t> TextureHolders() { return Holders(m_plistTextures); }
  std::vector<uint32_t> ObjectHolders() { return Holders(m_plistObjects); }
  // Holders of one texture; 0 when the list does not hold it.
  uint32_t HoldersOf(const C3DTexture* texture) {
    for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) {
      if (p == texture) return m_plistTextures.GetRecycleCount();
    }
    return 0;
  }
  size_t ObjectCount() { return Length(m_plistObjects); }
  size_t TextureCount() { return Length(m_plistTextures); }
  size_t IndexCount() { return Length(m_plistObjectsIndex); }
  // The first listed texture, or null.
  FakeTexture* FirstTexture() { return static_cast<FakeTexture*>(m_plistTextures.GetFirst()); }
  // How often an event was recorded.
  size_t Count(const std::string& event) const {
    size_t n = 0;
    for (const std::string& e : m_log) n += e == event;
    return n;
  }

  EventLog m_log;
  std::vector<uint32_t> m_lights;
  uint32_t m_dwObjectsLeft = 0xFFFFFFFF;
  bool m_bTexturesFailLoad = false;
  bool m_bFailUploads = false;
  // Given to every object made from here on.
  bool m_bHoldTextures = false;
  bool m_bRecordDraws = false;

 private:
  static std::vector<uint32_t> Holders(CFIFOListRecycle& list) {
    std::vector<uint32_t> out;
    for (void* p = list.GetFirst(); p; p = list.GetNext()) out.push_back(list.GetRecycleCount());
    return out;
  }
  static size_t Length(CFIFOList& list) {
    size_t n = 0;
    for (void* p = list.GetFirst(); p; p = list.GetNext()) n++;
    return n;
  }
};
