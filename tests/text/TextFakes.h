/*
 * Overrides the renderer's virtual methods so that geometry, texture calls and draws end up in
 * plain vectors a test can read. The engine creates the fake objects and textures and passes them
 * to the base class's lists, so the counting helpers walk those same lists. An object builds its
 * own index, and the index's sub-object records supply the vertex count that a draw copies. The
 * two probes derive from the font and the message box to reach their inner state, and their casts
 * hold only for meshes that the fake engine made.
 */
#pragma once
// A back-end without graphics for the font and message-box tests: objects keep their vertices
// and record every draw, textures keep the pixels they are given, and a world holds the engine.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine3d/C3DEngine.h"
#include "foundation/CMaths3D.h"
#include "foundation/CWorld.h"
#include "tests/support/FakeEngineTest.h"
#include "text/CVelmorFont.h"
#include "text/CVelmorMessage.h"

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

class FakeTextIndex : public C3DObjectIndex {
 public:
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numIndex) override {
    // An index that was never set keeps 0xFFFFFFFF, which a test can tell from a written one.
    m_indices.assign(numIndex, 0xFFFFFFFF);
    return C3DObjectIndex::InitConstruct(numSubObj, numIndex);
  }
  // at() throws for a position past the constructed count, so a stray write stops the test instead
  // of damaging memory.
  void SetIndex(uint32_t position, uint32_t value) override { m_indices.at(position) = value; }
  uint32_t GetIndex(uint32_t position) override { return m_indices.at(position); }

  std::vector<uint32_t> m_indices;
};

// Vertices start out as a sentinel, so that a test sees which ones were written.
class FakeTextObject : public C3DObject {
 public:
  static constexpr float UNWRITTEN = -12345.0f;

  int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) override {
    // When the base fails, the vertices and the index of an earlier construction are not replaced.
    if (C3DObject::InitConstruct(numSubObj, numVertex, numIndex) < 0) return RESULT_FAILED;
    FAKE_VERTEX unwritten{VECTOR3D(UNWRITTEN, UNWRITTEN, UNWRITTEN), 0xDEADBEEF,
                          VECTOR2D(UNWRITTEN, UNWRITTEN)};
    m_vertices.assign(numVertex, unwritten);
    // The current pointer is cleared before the old index is deleted, so it does not dangle while
    // the new one is built. Deleting a null m_pIndex does nothing, which covers the first
    // construction.
    m_pIndexCurrent = nullptr;
    delete m_pIndex;
    m_pIndex = new FakeTextIndex();
    m_pIndex->Load(m_pSharedInfos);
    m_pIndex->InitConstruct(numSubObj, numIndex);
    m_pIndexCurrent = m_pIndex;
    return RESULT_OK;
  }
  void SetVertex(uint32_t vertex, const VECTOR3D& position, uint32_t color, const VECTOR2D& uv,
                 const VECTOR3D&, uint32_t) override {
    // Only position, colour and UV are kept; the two unnamed arguments are dropped, so no test can
    // check them here. A vertex past the constructed count throws.
    m_vertices.at(vertex) = FAKE_VERTEX{position, color, uv};
  }
  void SetOnePrimitiveType(uint32_t s, uint32_t type) override {
    Record(s)->m_dwPrimitiveType = type;
  }
  uint32_t GetOnePrimitiveType(uint32_t s) override { return Record(s)->m_dwPrimitiveType; }
  void SetOneCullMode(uint32_t s, uint32_t mode) override { Record(s)->m_dwCullMode = mode; }
  uint32_t GetOneCullMode(uint32_t s) override { return Record(s)->m_dwCullMode; }
  // The flags are kept in call order, so the size of m_ends is the number of calls.
  void EndConstruct(bool finalize) override { m_ends.push_back(finalize); }
  void SetTexture(C3DTexture* texture, uint32_t count, uint32_t stage) override {
    // SUBOBJ_ALL becomes the object's own sub-object count; another value n means sub-objects 0 to
    // n - 1.
    const uint32_t n = count == SUBOBJ_ALL ? m_dwNumSubObj : count;
    for (uint32_t s = 0; s < n; s++) SetOneTexture(texture, s, stage);
  }
  void SetOneTexture(C3DTexture* texture, uint32_t subObject, uint32_t stage) override {
    StoreTexture(subObject, stage, texture);
  }
  C3DTexture* GetOneTexture(uint32_t subObject, uint32_t stage) override {
    // Slots are ordered by sub-object and then by stage, so stage 1 of sub-object 2 is at 2 *
    // TEXTURE_STAGES + 1.
    return m_ppTextures[subObject * TEXTURE_STAGES + stage];
  }
  // The grid-font loaders: the call is recorded; a path or name holding "missing" fails.
  int32_t LoadTextureFromFile(uint32_t flags, uint32_t format, const char* path, uint32_t count,
                              uint32_t stage) override {
    return Attach("file", flags, format, path, count, stage);
  }
  int32_t LoadTextureFromPacker(uint32_t flags, uint32_t format, _RES_PACKER* packer,
                                uint32_t count, uint32_t stage) override {
    // The packer must not be null, since its name is read for the record; its file is not touched.
    return Attach("packer", flags, format, packer->m_szName, count, stage);
  }
  int32_t MakeTextureFromAddress(uint32_t flags, uint32_t format, void*, uint32_t, uint32_t count,
                                 uint32_t stage, const char* name) override {
    // The address is not read. The name may be null, in which case it is recorded as "(null)" and
    // the call fails.
    return Attach("address", flags, format, name, count, stage);
  }
  void Render(uint32_t count) override {
    // A failed ASSERT_EQ returns from Render, so a draw with another count fails the test and is
    // not recorded.
    ASSERT_EQ(count, SUBOBJ_ALL);
    // The matrix, flags and factor are copied, so changes made after this draw do not alter its
    // record.
    FAKE_DRAW draw{*m_pMatrix, m_dwRenderFlags, m_dwTFactor, {}};
    const ATTRIBUT* const record = m_pIndexCurrent->GetSubObjParsing(0);
    // The copy begins at vertex 0 and takes as many as record 0 counts: with 6 it holds vertices 0
    // to 5, however many were constructed.
    for (uint32_t v = 0; v < record->m_dwNumVertex; v++) {
      draw.m_vertices.push_back(m_vertices.at(v));
    }
    m_draws.push_back(draw);
  }

  // Needs InitConstruct first, because the records belong to the current index. The primitive type
  // and cull mode accessors all go through here.
  ATTRIBUT* Record(uint32_t s) { return m_pIndexCurrent->GetSubObjParsing(s); }

  std::vector<FAKE_VERTEX> m_vertices;
  std::vector<FAKE_DRAW> m_draws;
  std::vector<bool> m_ends;
  std::vector<std::string> m_attaches;

 private:
  // Writes one line per call, such as "file grid.tga flags 0 format 0 count 1 stage 0". No texture
  // is created or stored, so GetOneTexture is unchanged even after success.
  int32_t Attach(const char* how, uint32_t flags, uint32_t format, const char* name, uint32_t count,
                 uint32_t stage) {
    std::ostringstream call;
    call << how << " " << (name ? name : "(null)") << " flags " << flags << " format " << format
         << " count " << count << " stage " << stage;
    m_attaches.push_back(call.str());
    return name && strstr(name, "missing") ? RESULT_FAILED : RESULT_OK;
  }
};

// Keeps what it is given to upload; counts its screen captures.
class FakeTextTexture : public C3DTexture {
 public:
  explicit FakeTextTexture(bool failUpload) : m_bFailUpload(failUpload) {}
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override {
    // A refused upload returns before anything is stored, so the pixels and sizes stay as they
    // were.
    if (m_bFailUpload) return RESULT_FAILED;
    // Widening to size_t first keeps the product of two 16-bit sizes from overflowing an int; 256
    // x 16 at 8 bits gives 4096 bytes.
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
  bool m_bFailUpload;
};

class FakeTextEngine : public C3DEngine {
 public:
  int32_t Load(SHARED_INFOS* sharedInfos, void* surface) override {
    m_pSharedInfos = sharedInfos;
    return C3DEngine::Load(sharedInfos, surface);
  }
  int32_t LightingOneInit(uint32_t) override { return RESULT_OK; }
  int32_t FogingInit() override { return RESULT_OK; }
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override {
    // Each creation uses up one of the objects left, and deleting does not give it back. With 1
    // left the first call succeeds and the second returns null, so a test can choose which
    // creation fails.
    if (m_dwObjectsLeft == 0) return nullptr;
    m_dwObjectsLeft--;
    return Add3DObject(new FakeTextObject(), flags, renderFlags);
  }
  int32_t Delete3DObject(C3DObject* object) override { return Release3DObject(object); }
  // Separate indices are not available; FakeTextObject makes its own in InitConstruct.
  C3DObjectIndex* Create3DObjectIndex(uint32_t, uint32_t, INDEX_TYPE) override { return nullptr; }
  int32_t Delete3DObjectIndex(C3DObjectIndex* index) override {
    return Release3DObjectIndex(index);
  }
  C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override {
    return AddTexture(new FakeTextTexture(m_bFailUploads), flags, format);
  }
  int32_t DeleteTexture(C3DTexture* texture) override { return ReleaseTexture(texture); }
  C3DShader* CreateShader(uint32_t, uint32_t) override { return nullptr; }
  int32_t DeleteShader(C3DShader*) override { return RESULT_FAILED; }
  C3DStencilShadow* CreateStencilShadow(uint32_t, uint32_t) override { return nullptr; }
  int32_t DeleteStencilShadow(C3DStencilShadow* shadow) override {
    return ReleaseStencilShadow(shadow);
  }
  int32_t StencilShadowCompatible() override { return RESULT_FAILED; }

  size_t ObjectCount() { return Count(m_plistObjects); }
  size_t TextureCount() { return Count(m_plistTextures); }
  // Holders of one texture; 0 when the list does not hold it.
  uint32_t HoldersOf(const C3DTexture* texture) {
    // The walk moves the list's own cursor, and GetRecycleCount answers for the entry where it
    // stopped. Do not call this, the counts or FirstTexture from within another walk of the same
    // list.
    for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) {
      if (p == texture) return m_plistTextures.GetRecycleCount();
    }
    return 0;
  }
  // The first listed texture, or null.
  FakeTextTexture* FirstTexture() {
    // The cast relies on CreateTexture adding nothing but FakeTextTexture objects.
    return static_cast<FakeTextTexture*>(m_plistTextures.GetFirst());
  }

  // The default is in practice no limit.
  uint32_t m_dwObjectsLeft = 0xFFFFFFFF;
  // Read when a texture is created; one that already exists keeps the setting it was made with.
  bool m_bFailUploads = false;

 private:
  static size_t Count(CFIFOList& list) {
    size_t n = 0;
    for (void* p = list.GetFirst(); p; p = list.GetNext()) n++;
    return n;
  }
};

// A 320 x 480 portrait screen with a loaded fake engine, a maths object and a trace log.
class TextTestBase : public FakeEngineTest<FakeTextEngine> {
 protected:
  static constexpr uint16_t SCREEN_WIDTH = 320;
  static constexpr uint16_t SCREEN_HEIGHT = 480;

  TextTestBase() : FakeEngineTest(SCREEN_WIDTH, SCREEN_HEIGHT) {}
};

// Reads what a font keeps to itself.
class FontProbe : public CVelmorFont {
 public:
  using CVelmorFont::CVelmorFont;
  const VECTOR4D& Glyph(uint8_t code) const { return m_tabGlyph[code]; }
  const VECTOR2D& MaxCell() const { return m_vMaxCell; }
  // Null stays null through the cast, so a test can also check that there is no mesh.
  FakeTextObject* Mesh() const { return static_cast<FakeTextObject*>(m_pTextObject); }
  // A single nonzero component in one entry is enough for false.
  bool AllUndefined() const {
    for (const VECTOR4D& g : m_tabGlyph) {
      if (g.x != 0.0f || g.y != 0.0f || g.z != 0.0f || g.w != 0.0f) return false;
    }
    return true;
  }
};

// Reads what a message box keeps to itself; the meshes as the fake engine makes them.
class MessageProbe : public CVelmorMessage {
 public:
  using CVelmorMessage::CVelmorMessage;
  FakeTextObject* Frame() const { return static_cast<FakeTextObject*>(m_pDlgObject); }
  FakeTextObject* Button() const { return static_cast<FakeTextObject*>(m_pButtonObject); }
  FakeTextObject* Background() const { return static_cast<FakeTextObject*>(m_pBackgroundObject); }
  FakeTextObject* Blank() const { return static_cast<FakeTextObject*>(m_pBlankObject); }
  C3DTexture* BlankTexture() const { return m_pBlankTexture; }
  float Progress() const { return m_fProgress; }
  bool Animating() const { return m_bAnimate != 0; }
  float Width() const { return m_fWidth; }
  float Height() const { return m_fHeight; }
  float Border() const { return m_fBorder; }
  uint8_t Type() const { return m_bType; }
};
