/*
 * Checks the parts of an object that need no drawing: computed normals, the references that
 * texture slots hold, and the merging of several objects into one. A renderer that can count the
 * holders of a texture is installed before the world loads, and tests follow a texture's life by
 * asking it after each step. Small mesh tables are turned into finished objects by Build, with
 * vertex values that can be recognised after a merge. Each slot that shows a texture owns one
 * reference, and a texture leaves the renderer's list when the last one is given back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine3d/gles/Api3DGLES.h"
#include "engine3d/C3DObjectPrivate.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

// The renderer, able to tell how many holders a texture has.
class CCountingEngineGLES : public C3DEngineGLES {
 public:
  // 0 when the texture is not in the list.
  uint32_t Holders(const C3DTexture* texture) {
    // The list has one cursor, and GetRecycleCount answers for the entry it stands on, so it must
    // be asked at the match, before GetNext. The texture is compared by address and not read,
    // which lets a test ask about one that may already be deleted.
    for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) {
      if (p == texture) return m_plistTextures.GetRecycleCount();
    }
    return 0;
  }
  uint32_t Textures() {
    uint32_t count = 0;
    // Counts entries, not references: a texture held by three slots adds one.
    for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) count++;
    return count;
  }
};

// The conversion to C3DEngineApi comes before the one to void, because a base class can lie at
// another address than the whole object and the type is lost afterwards.
void* InstallCounting() { return static_cast<C3DEngineApi*>(new CCountingEngineGLES()); }

// A 1 x 1 uncompressed 24-bit TGA.
const std::vector<uint8_t> TGA = {0, 0, 2, 0, 0, 0,  0, 0,  0,  0, 0,
                                   0, 1, 0, 1, 0, 24, 0, 10, 20, 30};

// One draw record, in the order SetSubObjParsingEx takes its numbers. Index values count from
// vertexStart, not from the start of the vertex buffer.
struct SUB_OBJECT {
  uint32_t vertexStart, numVertex, indexStart, numIndex, numPrimitive, type;
};

struct MESH {
  std::vector<VECTOR3D> positions;
  std::vector<uint32_t> indices;
  std::vector<SUB_OBJECT> subObjects;
};

MATRIX3D Identity() {
  MATRIX3D m = {};
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
  return m;
}

::testing::AssertionResult Near(const VECTOR3D& got, const VECTOR3D& want) {
  // Adds up the differences of the three axes. A NaN fails as well, since no comparison with it is
  // true.
  const float d = std::fabs(got.x - want.x) + std::fabs(got.y - want.y) + std::fabs(got.z - want.z);
  if (d < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x << ", "
         << want.y << ", " << want.z << ")";
}

class ObjectPrivateTest : public GlesTest {
 protected:
  // The base goes first, and its install function is then replaced. This must happen before the
  // world loads, as the renderer is created from this table.
  void Register() override {
    GlesTest::Register();
    m_world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES].m_pfnInstallApi = InstallCounting;
  }
  // The cast holds because Register above made the world create this very class.
  CCountingEngineGLES* Counting() const { return static_cast<CCountingEngineGLES*>(Engine()); }

  // A built object of the mesh, each vertex with normal (1, 0, 0) and colour 0xFF000000 + its
  // number.
  C3DObject* Build(uint32_t flags, uint32_t renderFlags, const MESH& mesh,
                   uint32_t cullMode = CULL_CW) const {
    // A null result means that creating or sizing the object failed.
    C3DObject* const object = Engine()->Create3DObject(flags, renderFlags);
    if (!object) return nullptr;
    const auto count = [](size_t n) { return static_cast<uint32_t>(n); };
    if (object->InitConstruct(count(mesh.subObjects.size()), count(mesh.positions.size()),
                              count(mesh.indices.size())) < 0)
      return nullptr;
    object->BeginConstruct();
    // The normal (1, 0, 0) differs from that of a face lying in the xy plane, (0, 0, 1), so a
    // computed normal cannot be mistaken for the one passed in.
    for (uint32_t v = 0; v < mesh.positions.size(); v++)
      object->SetVertex(v, mesh.positions[v], 0xFF000000 + v, VECTOR2D(0.5f, 0.25f),
                        VECTOR3D(1, 0, 0), v);
    for (uint32_t k = 0; k < mesh.indices.size(); k++) object->SetIndex(k, mesh.indices[k]);
    for (uint32_t s = 0; s < mesh.subObjects.size(); s++) {
      const SUB_OBJECT& r = mesh.subObjects[s];
      object->SetSubObjParsingEx(s, r.vertexStart, r.numVertex, r.indexStart, r.numIndex,
                                 r.numPrimitive, r.type, cullMode, SUBOBJ_ALL);
    }
    object->EndConstruct(true);
    return object;
  }
  std::string WriteTga(const char* name) const {
    const std::string path = m_dir.File(name);
    FILE* const file = fopen(path.c_str(), "wb");
    fwrite(TGA.data(), 1, TGA.size(), file);
    fclose(file);
    return path;
  }
};

const MESH TRIANGLE = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 3, 0, 3, 1, PRIMITIVE_TRIANGLE_LIST}}};
// Three records over the same four vertices: what matters is that each sub-object brings its own
// texture slots, so one texture can have up to three holders per stage.
const MESH THREE_QUADS = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                          {0, 1, 2, 3},
                          {{0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP},
                           {0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP},
                           {0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP}}};

TEST_F(ObjectPrivateTest, NormalsAreTheRenormalisedSumsOfTheFaceNormals) {
  const VECTOR3D up(0, 0, 1), side(1, 0, 0), none(0, 0, 0);
  // A vertex shared by faces with normals (0, 0, 1) and (1, 0, 0) has the sum (1, 0, 1), of length
  // sqrt(2). Divided by it, each part is sqrt(0.5), about 0.707.
  const float h = std::sqrt(0.5f);
  // In the strip 0, 1, 2, 3 the second triangle is 1, 2, 3, whose plain cross product points down.
  // Without turning it back it would cancel the first face at vertices 1 and 2 and leave vertex 3
  // facing down.
  const struct {
    const char* what;
    MESH mesh;
    // Vertices that no valid face touches end at (0, 0, 0), not at the normal given to SetVertex
    // and not at NaN from a division by zero. In the last case just the triangle 0, 1, 2 is
    // usable: the other records run out of indices, use index 9, or reach vertex 4 by adding
    // vertexStart 2 to index 2.
    std::vector<VECTOR3D> normals;
  } cases[] = {
      {"flat quad of two list triangles",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {0, 1, 2, 2, 1, 3},
        {{0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST}}},
       {up, up, up, up}},
      {"two faces at right angles",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {0, 1, 2, 0, 2, 3},
        {{0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST}}},
       {{h, 0, h}, up, {h, 0, h}, side}},
      {"strip: every second triangle turned back",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {0, 1, 2, 3},
        {{0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP}}},
       {up, up, up, up}},
      {"lines add nothing; a fan starts at its own first index",
       {{{0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {5, 5, 5}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {0, 1, 4, 5, 6, 7},
        {{0, 2, 0, 2, 1, PRIMITIVE_LINE_LIST}, {0, 4, 2, 4, 2, PRIMITIVE_TRIANGLE_FAN}}},
       {none, none, none, none, up, up, up, up}},
      {"ranges past the index buffer and corners past the vertices are skipped",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {0, 1, 2, 3, 9},
        {{0, 4, 0, 9, 3, PRIMITIVE_TRIANGLE_LIST},
         {0, 4, 3, 2, 1, PRIMITIVE_TRIANGLE_FAN},
         {0, 4, 2, 3, 10, PRIMITIVE_TRIANGLE_STRIP},
         {2, 2, 0, 3, 1, PRIMITIVE_TRIANGLE_LIST}}},
       {up, up, up, none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObject* const object = Build(OBJECT_NORMAL | OBJECT_COMPUTE_NORMALS, 0, c.mesh);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_dwFlags & OBJECT_COMPUTE_NORMALS, 0u);
    for (uint32_t v = 0; v < c.normals.size(); v++)
      EXPECT_TRUE(Near(object->GetVertexNormal(v), c.normals[v])) << v;
    Engine()->Delete3DObject(object);
  }

  // The request is one-shot, and screen objects keep it without computing anything.
  C3DObject* const normal = Build(OBJECT_NORMAL, 0, cases[0].mesh);
  // Without the flag the normal passed to SetVertex stays, although the mesh would give (0, 0, 1).
  EXPECT_TRUE(Near(normal->GetVertexNormal(0), side));
  Engine()->Delete3DObject(normal);
  C3DObject* const screen = Build(SCREEN_OBJECT | OBJECT_COMPUTE_NORMALS, 0, cases[0].mesh);
  EXPECT_NE(screen->m_dwFlags & OBJECT_COMPUTE_NORMALS, 0u);
  Engine()->Delete3DObject(screen);
}

TEST_F(ObjectPrivateTest, EverySlotHoldsOneReferenceAndTheAttachCallNone) {
  const std::string path = WriteTga("card.tga");
  C3DObject* const object = Build(SCREEN_OBJECT, GAME_WORD, THREE_QUADS);
  ASSERT_EQ(object->LoadTextureFromFile(TEXTURE_SHARED, 0x52, path.c_str(), SUBOBJ_ALL, 0),
            RESULT_OK);
  C3DTexture* const texture = object->GetOneTexture(2, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(object->GetOneTexture(0, 0), texture);
  EXPECT_EQ(object->GetOneTexture(0, 1), nullptr);
  // One reference for each of the three slots and none for the loading call, which gives its own
  // back. One kept by mistake would make this 4 and the texture would never be freed.
  EXPECT_EQ(Counting()->Holders(texture), 3u);

  // Overwriting and clearing give references back; a missing file leaves the slots alone.
  EXPECT_EQ(object->LoadOneTextureFromFile(TEXTURE_SHARED, 0x52, "missing.tga", 1, 0),
            RESULT_FAILED);
  EXPECT_EQ(object->GetOneTexture(1, 0), texture);
  EXPECT_EQ(object->LoadOneTextureFromFile(TEXTURE_SHARED, 0x52, "", 1, 0), RESULT_OK);
  EXPECT_EQ(object->GetOneTexture(1, 0), nullptr);
  EXPECT_EQ(Counting()->Holders(texture), 2u);
  // Covers stage 0 of all three sub-objects, including slot 1, which is empty by now and must not
  // give back a second reference. With the last holder gone the texture leaves the list.
  EXPECT_EQ(object->DeleteTexture(SUBOBJ_ALL, 0), RESULT_OK);
  EXPECT_EQ(object->GetOneTexture(2, 0), nullptr);
  EXPECT_EQ(Counting()->Textures(), 0u);

  // One slot, or all of them with the sub-object 0xFFFFFFFF; no data clears instead.
  std::vector<uint8_t> data = TGA;
  // The 21 bytes are the 18-byte TGA header and one pixel of 3 bytes. In this call the 2 is the
  // number of the sub-object, so slots 0 and 1 stay empty.
  ASSERT_EQ(object->MakeOneTextureFromAddress(TEXTURE_SHARED, 0x52, data.data(), 21, 2, 3, "a.tga"),
            RESULT_OK);
  EXPECT_EQ(object->GetOneTexture(1, 3), nullptr);
  C3DTexture* const made = object->GetOneTexture(2, 3);
  EXPECT_EQ(Counting()->Holders(made), 1u);
  ASSERT_EQ(object->MakeOneTextureFromAddress(TEXTURE_SHARED, 0x52, data.data(), 21, SUBOBJ_ALL, 3,
                                              "a.tga"),
            RESULT_OK);
  EXPECT_EQ(object->GetOneTexture(0, 3), made);
  // Slot 2 held this texture already and is given it again under the same name. Its old reference
  // goes back as the new one is taken, so the count is 3 and not 4.
  EXPECT_EQ(Counting()->Holders(made), 3u);
  // Here the 2 is a count of sub-objects, unlike in MakeOneTextureFromAddress. With a size of 0
  // the call clears slots 0 and 1 and leaves slot 2 as the one holder.
  EXPECT_EQ(object->MakeTextureFromAddress(TEXTURE_SHARED, 0x52, data.data(), 0, 2, 3, "a.tga"),
            RESULT_OK);
  EXPECT_EQ(object->GetOneTexture(1, 3), nullptr);
  EXPECT_EQ(Counting()->Holders(made), 1u);
  // A null address clears the slots as well, even with a size that is not zero.
  EXPECT_EQ(
      object->MakeTextureFromAddress(TEXTURE_SHARED, 0x52, nullptr, 21, SUBOBJ_ALL, 3, "a.tga"),
      RESULT_OK);
  EXPECT_EQ(Counting()->Textures(), 0u);

  EXPECT_EQ(object->SaveTextureToFile("out.tga", 0), RESULT_FAILED);
  EXPECT_NE(TraceText().find("# C3DObjectPrivate::SaveTextureToFile not implemented !\n"),
            std::string::npos);
  Engine()->Delete3DObject(object);
}

TEST_F(ObjectPrivateTest, SharedPackageTexturesLiveWhileAnObjectHoldsThem) {
  const std::string path = WriteTga("package.bin");
  _RES_PACKER entry = {};
  entry.m_pFile = fopen(path.c_str(), "rb");
  // The package holds a single entry, so the entry is as long as the file.
  entry.m_dwSize = static_cast<uint32_t>(TGA.size());
  snprintf(entry.m_szName, sizeof(entry.m_szName), "%s", "ace.tga");
  C3DObject* const first = Build(SCREEN_OBJECT, GAME_WORD, TRIANGLE);
  C3DObject* const second = Build(SCREEN_OBJECT, GAME_WORD, TRIANGLE);
  // Two objects load the same entry, one through each of the two calls, and must end up sharing
  // one texture instead of making a copy each.
  ASSERT_EQ(first->LoadTextureFromPacker(TEXTURE_SHARED, 0x52, &entry, SUBOBJ_ALL, 0), RESULT_OK);
  ASSERT_EQ(second->LoadOneTextureFromPacker(TEXTURE_SHARED, 0x52, &entry, 0, 0), RESULT_OK);
  // The file stays the caller's: the loads leave it open, and it is closed here once both have
  // read from it.
  fclose(entry.m_pFile);
  C3DTexture* const texture = first->GetOneTexture(0, 0);
  EXPECT_EQ(second->GetOneTexture(0, 0), texture);
  EXPECT_EQ(Counting()->Holders(texture), 2u);

  // A texture of the caller's: its own reference and one per slot.
  C3DTexture* const own = Engine()->CreateTexture(TEXTURE_SHARED, 0x52);
  second->SetTexture(own, SUBOBJ_ALL, 1);
  EXPECT_EQ(Counting()->Holders(own), 2u);

  // Deleting an object gives back the references of its slots and no others: the shared texture
  // goes with its second holder, while the caller's own texture survives until DeleteTexture.
  Engine()->Delete3DObject(first);
  EXPECT_EQ(Counting()->Holders(texture), 1u);
  Engine()->Delete3DObject(second);
  EXPECT_EQ(Counting()->Holders(texture), 0u);
  EXPECT_EQ(Counting()->Holders(own), 1u);
  Engine()->DeleteTexture(own);
}

TEST_F(ObjectPrivateTest, MergingPlacesEachSourceByItsMatrixAndTakesItsTextures) {
  // The record is built with CULL_CW, but the render flag says to draw without culling. Merging
  // has to put that into the record, since the merged object has one set of render flags for all
  // its sources.
  C3DObject* const plain = Build(OBJECT_NORMAL, RENDER_CULL_NONE, TRIANGLE);
  C3DObject* const moved = Build(OBJECT_NORMAL, 0, TRIANGLE);
  // x becomes y, y becomes -x, then 10 along x.
  MATRIX3D turn = Identity();
  // Vectors are rows, so m[12] is the shift along x. The point (1, 0, 0) turns into (0, 1, 0) and
  // then moves to (10, 1, 0); its normal turns the same way but takes no shift.
  turn.m[0] = 0, turn.m[1] = 1, turn.m[4] = -1, turn.m[5] = 0, turn.m[12] = 10;
  // The object borrows this pointer, so the matrix must live as long as it is set; it is pointed
  // back at the object's own m_matWorld before the object is deleted.
  moved->m_pMatrix = &turn;
  C3DTexture* const texture = Engine()->CreateTexture(TEXTURE_SHARED, 0x52);
  moved->SetOneTexture(texture, 0, 2);

  C3DObject* const merged = Engine()->Create3DObject(OBJECT_NORMAL, 0);
  C3DObject* sources[] = {plain, moved};
  ASSERT_EQ(merged->ConstructFromObjects(sources, 2), RESULT_OK);
  EXPECT_EQ(merged->m_dwNumSubObj, 2u);
  EXPECT_EQ(merged->m_dwNumVertex, 6u);
  EXPECT_EQ(merged->GetIndexCurrent()->m_dwNumIndex, 6u);
  ATTRIBUT second = {};
  merged->GetSubObjParsing(1, &second);
  // The second source starts behind the three vertices and three indices of the first, and its
  // draw id, 0 in the source, becomes 1.
  EXPECT_EQ(second.m_dwVertexStart, 3u);
  EXPECT_EQ(second.m_dwIndexStart, 3u);
  EXPECT_EQ(second.m_dwId, 1u);
  EXPECT_EQ(merged->GetOneCullMode(0), CULL_NONE);  // drawn without culling
  EXPECT_EQ(merged->GetOneCullMode(1), CULL_CW);
  EXPECT_TRUE(Near(merged->GetVertexPosition(1), VECTOR3D(1, 0, 0)));
  EXPECT_TRUE(Near(merged->GetVertexPosition(4), VECTOR3D(10, 1, 0)));
  EXPECT_TRUE(Near(merged->GetVertexNormal(1), VECTOR3D(1, 0, 0)));
  EXPECT_TRUE(Near(merged->GetVertexNormal(4), VECTOR3D(0, 1, 0)));
  // Vertex 4 is vertex 1 of the second source, whose colour carries that number.
  EXPECT_EQ(merged->GetVertexColor(4), 0xFF000001u);
  EXPECT_EQ(merged->GetOneTexture(1, 2), texture);
  merged->BeginConstruct();
  // Index values are copied unchanged: 2 together with the record's vertex start 3 gives vertex 5.
  // Adding the start here as well would shift it twice.
  EXPECT_EQ(merged->GetIndex(5), 2u);
  merged->EndConstruct(false);

  // The merged slot holds its own reference: the texture outlives its source.
  moved->m_pMatrix = &moved->m_matWorld;
  Engine()->Delete3DObject(moved);
  Engine()->DeleteTexture(texture);
  // Three references existed: the creator's, the source's slot and the merged slot. The first two
  // have been given back.
  EXPECT_EQ(Counting()->Holders(texture), 1u);

  // Refused before anything changes: the object itself, or no object, among the sources.
  C3DObject* selfish[] = {plain, merged};
  EXPECT_EQ(merged->ConstructFromObjects(selfish, 2), RESULT_FAILED);
  C3DObject* missing[] = {plain, nullptr};
  EXPECT_EQ(merged->ConstructFromObjects(missing, 2), RESULT_FAILED);
  // The refused calls had a valid first source, so a merge that checked each source as it reached
  // it would already have changed the object.
  EXPECT_EQ(merged->m_dwNumVertex, 6u);
  EXPECT_EQ(merged->GetOneTexture(1, 2), texture);
  Engine()->Delete3DObject(merged);
  EXPECT_EQ(Counting()->Textures(), 0u);
  Engine()->Delete3DObject(plain);
}

}  // namespace
