/*
 * Checks how the engine lists, shares and releases textures, objects, index buffers and stencil
 * shadows, and what Unload reports as leaked. Tests call the factories of m_engine, then compare
 * holder counts, the event log of the fakes and the trace text. The cases of a table share one
 * engine, so each must release what it loaded before the next begins.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "tests/support/FakeEngineTest.h"

namespace {

constexpr uint32_t FORMAT = 0x52;
constexpr uint32_t SCREEN = OBJECT_SCREEN | OBJECT_INDEX_16;
// The trace is compared as a whole, so a report from a second list would fail the test as surely
// as a missing one.
constexpr const char* OBJECTS_LEAK = "# C3DEngine::m_plistObjects detected memory leaks !\n";
constexpr const char* TEXTURES_LEAK = "# C3DEngine::m_plistTextures detected memory leaks !\n";

_RES_PACKER Entry(const char* name) {
  _RES_PACKER packer = {};
  // The copy stops one short of MAX_PATH_LENGTH, so that a zero from the initialiser still ends a
  // name that long.
  strncpy(packer.m_szName, name, MAX_PATH_LENGTH - 1);
  return packer;
}

class EngineTest : public FakeEngineTest {
 protected:
  // Loads a texture by name through the factory of the given source.
  C3DTexture* LoadTexture(char source, uint32_t flags, uint32_t format, const char* name) {
    static const uint8_t DATA[4] = {};
    switch (source) {
      case 'f':
        return m_engine.LoadTextureFromFile(flags, format, name);
      case 'a':
        return m_engine.MakeTextureFromAddress(flags, format, DATA, sizeof(DATA), name);
      default: {
        // The package record holds its name in an array, so a null name becomes an empty one. The
        // record lives only for this call.
        _RES_PACKER packer = Entry(name ? name : "");
        return m_engine.LoadTextureFromPacker(flags, format, &packer);
      }
    }
  }
};

// Two loads share when flags, format and file name agree and the shared flag is set.
// "cards/ace.png" and "other\ace.png" both reduce to "ace.png" and match. "cards/" and "other/"
// both reduce to nothing, and an empty name matches no other.
TEST_F(EngineTest, TexturesAreSharedOnlyByWordsAndFileName) {
  struct Case {
    const char* what;
    char source;  // f file, a address, p package
    uint32_t flags1, format1;
    const char* name1;
    uint32_t flags2, format2;
    const char* name2;
    bool same;
  } cases[] = {
      {"file parts match", 'f', TEXTURE_SHARED, FORMAT, "cards/ace.png", TEXTURE_SHARED, FORMAT,
       "other\\ace.png", true},
      {"address names match", 'a', TEXTURE_SHARED, FORMAT, "a/b.tga", TEXTURE_SHARED, FORMAT,
       "b.tga", true},
      {"package names match", 'p', TEXTURE_SHARED, FORMAT, "ace.png", TEXTURE_SHARED, FORMAT,
       "ace.png", true},
      {"formats differ", 'f', TEXTURE_SHARED, FORMAT, "ace.png", TEXTURE_SHARED, 0x12, "ace.png",
       false},
      {"flags differ", 'f', TEXTURE_SHARED, FORMAT, "ace.png", TEXTURE_SHARED | TEXTURE_WRAP,
       FORMAT, "ace.png", false},
      {"not shared", 'f', 0, FORMAT, "ace.png", 0, FORMAT, "ace.png", false},
      {"second not shared", 'f', TEXTURE_SHARED, FORMAT, "ace.png", 0, FORMAT, "ace.png", false},
      {"names differ", 'f', TEXTURE_SHARED, FORMAT, "ace.png", TEXTURE_SHARED, FORMAT, "king.png",
       false},
      {"empty names", 'a', TEXTURE_SHARED, FORMAT, "", TEXTURE_SHARED, FORMAT, "", false},
      {"null names", 'a', TEXTURE_SHARED, FORMAT, nullptr, TEXTURE_SHARED, FORMAT, nullptr,
       false},
      {"empty package names", 'p', TEXTURE_SHARED, FORMAT, "", TEXTURE_SHARED, FORMAT, "", false},
      {"a folder is no name", 'f', TEXTURE_SHARED, FORMAT, "cards/", TEXTURE_SHARED, FORMAT,
       "other/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_engine.m_log.clear();
    C3DTexture* const first = LoadTexture(c.source, c.flags1, c.format1, c.name1);
    C3DTexture* const second = LoadTexture(c.source, c.flags2, c.format2, c.name2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first == second, c.same);
    size_t decodes = 0;
    // Counts entries by prefix, because the rest of the entry is the name and varies with the
    // case.
    for (const std::string& e : m_engine.m_log) decodes += e.rfind("decode ", 0) == 0;
    EXPECT_EQ(decodes, c.same ? 1u : 2u) << "a shared texture is decoded once";
    EXPECT_EQ(m_engine.TextureHolders(),
              (c.same ? std::vector<uint32_t>{2} : std::vector<uint32_t>{1, 1}));
    // For a shared texture both pointers are the same, so the two calls take its holders from 2 to
    // 1 and then to none.
    m_engine.DeleteTexture(second);
    m_engine.DeleteTexture(first);
    EXPECT_TRUE(m_engine.TextureHolders().empty());
  }
}

// The holders go 1, 2, 1, 0. The first release must leave the texture loaded, and the second must
// both unload and destroy it.
TEST_F(EngineTest, EachHolderReleasesOnceAndTheLastUnloads) {
  C3DTexture* const a = m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "x/ace.png");
  ASSERT_EQ(m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "y/ace.png"), a);
  EXPECT_EQ(m_engine.DeleteTexture(a), RESULT_OK);
  EXPECT_EQ(m_engine.Count("texture unloaded"), 0u);
  EXPECT_EQ(m_engine.TextureHolders(), std::vector<uint32_t>{1});
  EXPECT_EQ(m_engine.DeleteTexture(a), RESULT_OK);
  EXPECT_EQ(m_engine.Count("texture unloaded"), 1u);
  EXPECT_EQ(m_engine.Count("texture destroyed"), 1u);

  // The pointer is gone now: it is looked up, not read (the sanitizer build reads no freed byte).
  EXPECT_EQ(m_engine.DeleteTexture(a), RESULT_FAILED);
  EXPECT_EQ(m_engine.DeleteTexture(nullptr), RESULT_FAILED);
  // Objects follow the same rule: a second release, or a null pointer, fails because the list does
  // not hold it.
  C3DObject* const object = m_engine.Create3DObject(SCREEN, 0xC09);
  ASSERT_EQ(m_engine.Delete3DObject(object), RESULT_OK);
  EXPECT_EQ(m_engine.Delete3DObject(object), RESULT_FAILED);
  EXPECT_EQ(m_engine.Delete3DObject(nullptr), RESULT_FAILED);
}

TEST_F(EngineTest, ACreatedSharedTextureIsFoundUnderItsStoredName) {
  C3DTexture* const made = m_engine.CreateTexture(TEXTURE_SHARED, FORMAT);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_dwFlags, TEXTURE_SHARED);
  EXPECT_EQ(made->m_dwFormat, FORMAT);
  const uint8_t pixel[4] = {};
  // A created texture has no name to be found by until this call stores one, reduced to
  // "glyphs.tga". The 0 passed as flags must not replace the creation flags, or the load below
  // would not match.
  made->MakeTextureFromRaw(1, 1, 32, pixel, 0, "fonts/glyphs.tga");
  EXPECT_EQ(m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "glyphs.tga"), made);
  EXPECT_EQ(m_engine.HoldersOf(made), 2u);
}

TEST_F(EngineTest, FailedLoadsLeaveNothingListed) {
  C3DTexture* const kept = m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "ace.png");
  // Clearing the log after the good load leaves only the failed ones in the counts below.
  m_engine.m_log.clear();
  EXPECT_EQ(m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "broken.png"), nullptr);
  // Here the null data makes the decode fail, not the name. With "broken.png" above, that makes
  // the two destroyed textures expected below.
  EXPECT_EQ(m_engine.MakeTextureFromAddress(TEXTURE_SHARED, FORMAT, nullptr, 0, "b.png"), nullptr);
  EXPECT_EQ(m_engine.Load3DObjectFromFile(OBJECT_SHARED | SCREEN, 0, "broken.3dx", nullptr),
            nullptr);
  EXPECT_EQ(m_engine.TextureHolders(), std::vector<uint32_t>{1});
  EXPECT_TRUE(m_engine.ObjectHolders().empty());
  EXPECT_EQ(m_engine.Count("texture destroyed"), 2u);
  EXPECT_EQ(m_engine.Count("object destroyed"), 1u);
  EXPECT_EQ(m_engine.HoldersOf(kept), 1u);

  m_engine.m_bTexturesFailLoad = true;  // a texture whose own Load fails is not kept either
  EXPECT_EQ(m_engine.CreateTexture(0, FORMAT), nullptr);
  EXPECT_EQ(m_engine.Count("texture destroyed"), 3u);
  EXPECT_EQ(m_engine.TextureHolders(), std::vector<uint32_t>{1});

  // CreateShader of the fake engine returns null, and each of the three loaders must pass that on.
  EXPECT_EQ(m_engine.LoadShaderFromFile(1, 0, "a.fx"), nullptr);
  EXPECT_EQ(m_engine.MakeShaderFromAddress(1, 0, nullptr, 0, "a.fx"), nullptr);
  _RES_PACKER packer = Entry("a.fx");
  EXPECT_EQ(m_engine.LoadShaderFromPacker(1, 0, &packer), nullptr);
}

// Names from a file or an address are stored without their folder, so "m/table.3dx" is found again
// as "n/table.3dx". A package name is kept whole, as "models/deck.3dx".
TEST_F(EngineTest, ObjectsAreSharedUnderTheNameTheyWereLoadedBy) {
  struct Case {
    const char* what;
    std::function<C3DObject*(uint32_t, uint32_t)> load;
    std::function<C3DObject*(uint32_t, uint32_t)> again;
    const char* storedName;
  } cases[] = {
      {"file",
       [&](uint32_t f, uint32_t r) {
         return m_engine.Load3DObjectFromFile(f, r, "m/table.3dx", nullptr);
       },
       [&](uint32_t f, uint32_t r) {
         // A different texture folder does not prevent sharing.
         return m_engine.Load3DObjectFromFile(f, r, "n/table.3dx", "tex/");
       },
       "table.3dx"},
      {"address",
       [&](uint32_t f, uint32_t r) {
         // The fixture's own address serves as any non-null data; the fake object does not read
         // it.
         return m_engine.Make3DObjectFromAddress(f, r, this, 1, "m\\chip.obj");
       },
       [&](uint32_t f, uint32_t r) {
         return m_engine.Make3DObjectFromAddress(f, r, this, 1, "chip.obj");
       },
       "chip.obj"},
      {"package",
       [&](uint32_t f, uint32_t r) {
         _RES_PACKER p = Entry("models/deck.3dx");
         return m_engine.Load3DObjectFromPacker(f, r, &p);
       },
       [&](uint32_t f, uint32_t r) {
         _RES_PACKER p = Entry("models/deck.3dx");
         return m_engine.Load3DObjectFromPacker(f, r, &p);
       },
       "models/deck.3dx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObject* const object = c.load(OBJECT_SHARED | SCREEN, 0xC09);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->m_szName, c.storedName);
    EXPECT_EQ(object->m_dwFlags, OBJECT_SHARED | SCREEN);
    EXPECT_EQ(object->m_dwRenderFlags, 0xC09u);
    EXPECT_EQ(c.again(OBJECT_SHARED | SCREEN, 0xC09), object);
    // One differing render flag word is enough for a second object, which is listed behind the
    // first with a single holder.
    C3DObject* const other = c.again(OBJECT_SHARED | SCREEN, 0xC29);  // render flags differ
    EXPECT_NE(other, object);
    EXPECT_EQ(m_engine.ObjectHolders(), (std::vector<uint32_t>{2, 1}));
    m_engine.Delete3DObject(other);
    // Released twice, once for the load and once for the shared one.
    m_engine.Delete3DObject(object);
    m_engine.Delete3DObject(object);
    EXPECT_TRUE(m_engine.ObjectHolders().empty());
  }
}

// Counts above two are cut down, so 3 and 1000 both set lights 0 and 1, as LIGHTS_ALL does. A
// count of 0 sets none and still succeeds.
TEST_F(EngineTest, LightingInitCoversAtMostTheTwoLights) {
  const struct {
    uint32_t count;
    std::vector<uint32_t> lights;
  } cases[] = {{LIGHTS_ALL, {0, 1}}, {2, {0, 1}}, {1, {0}}, {0, {}}, {3, {0, 1}}, {1000, {0, 1}}};
  for (const auto& c : cases) {
    m_engine.m_lights.clear();
    EXPECT_EQ(m_engine.LightingInit(c.count), RESULT_OK);
    EXPECT_EQ(m_engine.m_lights, c.lights) << "count " << c.count;
  }
}

TEST_F(EngineTest, UnloadReportsOnlyTheListsThatStillHoldEntries) {
  // Nothing is listed yet, so nothing is traced. The engine must remain usable afterwards, as the
  // loads below show.
  m_engine.Unload();
  EXPECT_EQ(TraceLog(), "");

  C3DTexture* const shared = m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "ace.png");
  m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "ace.png");
  m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "ace.png");
  ASSERT_EQ(m_engine.HoldersOf(shared), 3u);
  m_engine.m_log.clear();
  m_engine.Unload();
  EXPECT_EQ(TraceLog(), TEXTURES_LEAK);
  // Three holders are one list entry, so Unload drops them together: one unload and one
  // destruction, not three.
  EXPECT_EQ(m_engine.m_log, (EventLog{"texture unloaded", "texture destroyed"}));
  EXPECT_TRUE(m_engine.TextureHolders().empty());
}

TEST_F(EngineTest, UnloadReleasesObjectsFirstSoTheirTexturesGoWithThem) {
  C3DTexture* const texture = m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, "felt.png");
  auto* const object = static_cast<FakeObject*>(m_engine.Create3DObject(SCREEN, 0xC09));
  // Two sub-objects, so that the texture can be stored once in each.
  ASSERT_EQ(object->InitConstruct(2, 4, 4), RESULT_OK);
  ASSERT_EQ(object->StoreTexture(0, 0, texture), RESULT_OK);
  ASSERT_EQ(object->StoreTexture(1, 0, texture), RESULT_OK);
  // The creator and the two slots make three holders; giving up the creator's leaves the two that
  // belong to the object.
  m_engine.DeleteTexture(texture);  // the creator's own reference
  EXPECT_EQ(m_engine.HoldersOf(texture), 2u);

  m_engine.m_log.clear();
  m_engine.Unload();
  // Releasing the object drops both remaining holders, so the texture list is already empty when
  // its turn comes. In the opposite order the textures would be reported too, and freed while the
  // object still refers to them.
  EXPECT_EQ(TraceLog(), OBJECTS_LEAK);
  EXPECT_EQ(m_engine.Count("texture destroyed"), 1u);
  EXPECT_EQ(m_engine.Count("object destroyed"), 1u);
}

TEST_F(EngineTest, IndexBuffersAreListedByWidth) {
  C3DObjectIndex* const wide = m_engine.Create3DObjectIndex(7, 9, INDEX_TYPE_32);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->m_eIndexType, INDEX_TYPE_32);
  EXPECT_EQ(wide->m_pSharedInfos, m_pShared);
  // A type that is neither 16 nor 32 bits wide gives null and adds no entry, which the count of 2
  // below confirms.
  EXPECT_EQ(m_engine.Create3DObjectIndex(0, 0, static_cast<INDEX_TYPE>(3)), nullptr);
  C3DObjectIndex* const narrow = m_engine.Create3DObjectIndex(0, 0, INDEX_TYPE_16);
  EXPECT_EQ(m_engine.IndexCount(), 2u);
  EXPECT_EQ(m_engine.Delete3DObjectIndex(wide), RESULT_OK);
  EXPECT_EQ(m_engine.Delete3DObjectIndex(wide), RESULT_FAILED);
  EXPECT_EQ(m_engine.IndexCount(), 1u);
  m_engine.Unload();
  EXPECT_EQ(TraceLog(), "# C3DEngine::m_plistObjectsIndex detected memory leaks !\n");
  // Unload has already released the buffer, so the old pointer is no longer found in the list.
  EXPECT_EQ(m_engine.Delete3DObjectIndex(narrow), RESULT_FAILED);
}

TEST_F(EngineTest, StencilShadowsKeepSlotsSizedForTheirCasters) {
  C3DStencilShadow* const shadow = m_engine.CreateStencilShadow(2, 0x80000000);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->m_dwMaxObjects, 2u);
  EXPECT_EQ(shadow->m_dwColor, 0x80000000u);
  // An unused slot starts with bounds that span the whole float range, the maximum at FLT_MAX and
  // the minimum at -FLT_MAX.
  EXPECT_EQ(shadow->m_pObjects[1].m_vMax.x, FLT_MAX);
  EXPECT_EQ(shadow->m_pObjects[1].m_vMin.z, -FLT_MAX);

  // This caster is a local that the engine does not list; the slot only points to it, so it has to
  // outlive the shadow.
  FakeObject caster(&m_engine.m_log);
  caster.m_dwNumVertex = 3;
  MATRIX3D place;
  const VECTOR3D high(1, 2, 3), low(-1, -2, -3);
  shadow->AddObject(1, &caster, &place, high, low);
  shadow->AddObject(1, &caster, &place, high, low);  // the slot's buffers are reused
  const STENCIL_SHADOW_OBJECT& slot = shadow->m_pObjects[1];
  EXPECT_EQ(slot.m_pObject, &caster);
  EXPECT_EQ(slot.m_dwMaxVertices, 600u);
  // With room for 600 vertices, 599 is the last valid index of both buffers.
  slot.m_pSideVertices[599] = high;  // the sanitizer build checks the buffer sizes
  slot.m_pCapVertices[599] = low;
  // The shadow has slots 0 and 1 only, so this call must change nothing.
  shadow->AddObject(5, &caster, &place, high, low);  // no such slot
  shadow->FrameMove(1);
  EXPECT_EQ(slot.m_dwNumSideVertices, 0u);

  // Left undeleted on purpose: it is the entry that Unload has to report, while the first shadow
  // is released normally.
  C3DStencilShadow* const other = m_engine.CreateStencilShadow(1, 0);
  EXPECT_EQ(m_engine.DeleteStencilShadow(shadow), RESULT_OK);
  EXPECT_EQ(m_engine.DeleteStencilShadow(shadow), RESULT_FAILED);
  m_engine.Unload();
  EXPECT_EQ(TraceLog(), "# C3DEngine::m_listStencilShadow detected memory leaks !\n");
  EXPECT_EQ(m_engine.DeleteStencilShadow(other), RESULT_FAILED);
}

// Load is not called, so the engine has neither a record to trace through nor a camera. The fake
// texture loads without a record and the object does not, so one texture is left for Unload to
// release.
TEST(EngineWithoutRecordTest, UnloadReleasesWhatIsLeftWithoutTracing) {
  FakeEngine engine;
  C3DTexture* const texture = engine.CreateTexture(0, FORMAT);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(engine.Create3DObject(SCREEN, 0), nullptr) << "an object cannot load without a record";
  EXPECT_EQ(engine.Unload(), RESULT_OK);
  EXPECT_EQ(engine.Count("texture destroyed"), 1u);
  EXPECT_EQ(engine.GetCameraApi(), nullptr);
  EXPECT_EQ(eGet3DEngine(nullptr), nullptr);
}

// Starting from the shared record alone, the lookup must arrive at this very engine, and both
// camera getters must return the one camera made in Load.
TEST_F(EngineTest, TheWorldLeadsObjectsToTheirEngine) {
  EXPECT_EQ(eGet3DEngine(m_pShared), &m_engine);
  EXPECT_EQ(m_engine.GetCameraApi(), m_engine.GetCamera());
  EXPECT_NE(m_engine.GetCamera(), nullptr);
}

}  // namespace
