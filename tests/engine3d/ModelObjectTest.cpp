/*
 * Checks how C3DObject exchanges meshes with model files, raw records, memory and packages, and
 * how it measures itself in GetExtrema and GetCollision. Build and Positions fill objects in a
 * fixed order: InitConstruct with the totals, BeginConstruct, the vertices, indices and sub-object
 * records, then EndConstruct. Between BeginConstruct and EndConstruct the index buffer is open;
 * once closed, GetIndex gives 0xFFFFFFFF, which several tests use to see its state. The engine
 * creates and deletes the objects, while the shared infos carry the package record, the lookup
 * functions and the last error from one call to the next.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine3d/C3DObjectRaw.h"
#include "foundation/ResPacker.h"
#include "tests/engine3d/ModelEncoders.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

constexpr uint32_t NORMAL = OBJECT_NORMAL;
constexpr uint32_t SCREEN = OBJECT_SCREEN;
constexpr uint32_t MULTI = OBJECT_MULTI_TEXTURES;
constexpr uint32_t FORMAT = 0x52;

// A 1 x 1 uncompressed 24-bit TGA.
const Bytes TGA = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30};

// One sub-object of a mesh built in code; its vertices follow those of the one before.
struct PIECE {
  // numPrimitive is given by hand and has to suit the type and the indices: 6 list indices make 2,
  // 5 strip indices make 5 - 2 = 3, 4 line indices make 2 and 3 points make 3. Indices count from
  // the piece's own first vertex.
  uint32_t type, cull, numVertex, numPrimitive;
  std::vector<uint32_t> indices;
  const char* texture;  // file in the test folder, or null
};

VECTOR3D PositionOf(uint32_t v) {
  // x alone already differs for each vertex, and the values are exact in a float, so they can be
  // compared without a tolerance. Vertex 8 lies at (4, -0.25, 3).
  return VECTOR3D(0.5f * static_cast<float>(v), -0.25f * static_cast<float>(v % 7), 3.0f);
}

const std::vector<PIECE> ONE_PIECE = {
    {PRIMITIVE_TRIANGLE_LIST, CULL_CW, 4, 2, {0, 1, 2, 0, 2, 3}, "felt.tga"}};
const std::vector<PIECE> FOUR_PIECES = {
    {PRIMITIVE_TRIANGLE_LIST, CULL_CW, 4, 2, {0, 1, 2, 0, 2, 3}, "felt.tga"},
    {PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, 5, 3, {4, 3, 2, 1, 0}, nullptr},
    {PRIMITIVE_LINE_LIST, CULL_NONE, 2, 2, {0, 1, 1, 0}, "chip.tga"},
    {PRIMITIVE_POINT_LIST, CULL_NONE, 3, 3, {2, 0, 1}, "felt.tga"},
};

// One list triangle per three vertices, each vertex used once.
std::vector<PIECE> BigPiece(uint32_t vertices) {
  std::vector<uint32_t> indices(vertices);
  // Counts down, so the first index is the largest. With 70002 vertices it is 70001, which does
  // not fit into 16 bits, and the list has 70002 / 3 = 23334 triangles.
  for (uint32_t k = 0; k < vertices; k++) indices[k] = vertices - 1 - k;
  return {{PRIMITIVE_TRIANGLE_LIST, CULL_CW, vertices, vertices / 3, indices, nullptr}};
}

bool SameVertex(C3DObject* a, C3DObject* b, uint32_t v) {
  // Both sides start from the same 9s, so a value that GetVertex does not write for a layout
  // compares equal instead of being undefined.
  VECTOR3D pa(9, 9, 9), pb(9, 9, 9), na(9, 9, 9), nb(9, 9, 9);
  VECTOR2D ua(9, 9), ub(9, 9);
  uint32_t ca = 9, cb = 9, sa = 9, sb = 9;
  a->GetVertex(v, &pa, &ca, &ua, &na, &sa);
  b->GetVertex(v, &pb, &cb, &ub, &nb, &sb);
  return pa.x == pb.x && pa.y == pb.y && pa.z == pb.z && na.x == nb.x && na.y == nb.y &&
         na.z == nb.z && ua.x == ub.x && ua.y == ub.y && ca == cb && sa == sb;
}

// Compares all the bytes of the records, so a field added to ATTRIBUT is covered without a change
// here.
bool SameRecord(const ATTRIBUT& a, const ATTRIBUT& b) { return memcmp(&a, &b, sizeof(a)) == 0; }

// StaticTga has no parameter for context, so the bytes it serves reach it through this pointer.
// While it is null, each lookup fails.
const Bytes* g_pStaticTga = nullptr;

int32_t StaticTga(const char* name, _RES_STATIC* out) {
  if (strcmp(name, "felt.tga") != 0 || !g_pStaticTga) return RESULT_FAILED;
  // Hands out the address of the bytes and not a copy, so they have to stay in place while the
  // texture is loaded. The cast only fits the type of the field.
  out->m_pAddress = const_cast<uint8_t*>(g_pStaticTga->data());
  out->m_dwSize = static_cast<uint32_t>(g_pStaticTga->size());
  return RESULT_OK;
}

class ModelObjectTest : public GlesTest {
 protected:
  // Both files hold the same picture. What tells the textures apart is their name, so a mesh can
  // use two of them.
  void SetUp() override {
    GlesTest::SetUp();
    WriteFileBytes(m_dir.File("felt.tga"), TGA);
    WriteFileBytes(m_dir.File("chip.tga"), TGA);
  }

  // The slash belongs to the value, because the load puts the texture name straight behind the
  // folder text.
  std::string Folder() const { return m_dir.Path() + "/"; }

  // A built object of the pieces: distinct vertex values, a material of its own per sub-object
  // and the textures named.
  C3DObject* Build(uint32_t flags, const std::vector<PIECE>& pieces) const {
    // The totals are needed before anything is filled in, since InitConstruct takes them for the
    // object as a whole.
    uint32_t vertices = 0, indices = 0;
    for (const PIECE& piece : pieces) {
      vertices += piece.numVertex;
      indices += static_cast<uint32_t>(piece.indices.size());
    }
    C3DObject* const object = Engine()->Create3DObject(flags, GAME_WORD);
    const uint32_t count = static_cast<uint32_t>(pieces.size());
    if (!object || object->InitConstruct(count, vertices, indices) < 0) return nullptr;
    object->BeginConstruct();
    for (uint32_t v = 0; v < vertices; v++) {
      const float f = static_cast<float>(v);
      object->SetVertex(v, PositionOf(v), 0x80402010u + v, VECTOR2D(f / 8, 1 - f / 16),
                        VECTOR3D(0.0f, 0.6f, f), 0x11000000u + v);
    }
    uint32_t vertexStart = 0, indexStart = 0;
    for (uint32_t s = 0; s < count; s++) {
      const PIECE& piece = pieces[s];
      // The indices are placed one piece behind the other, but their values are not shifted by the
      // vertex start; the sub-object record carries that start instead.
      for (size_t k = 0; k < piece.indices.size(); k++)
        object->SetIndex(static_cast<uint32_t>(indexStart + k), piece.indices[k]);
      const uint32_t numIndex = static_cast<uint32_t>(piece.indices.size());
      object->SetSubObjParsingEx(s, vertexStart, piece.numVertex, indexStart, numIndex,
                                 piece.numPrimitive, piece.type, piece.cull, SUBOBJ_ALL);
      // Walks over the colour table as one row of 16 floats. Entry i of sub-object s is (s + i) /
      // 8, so the first entry is 0 for sub-object 0 and 0.125 for sub-object 1, and swapped
      // materials are noticed.
      float* const material = &object->m_pMaterials[s].m_tabColor[0][0];
      for (int i = 0; i < 16; i++) material[i] = 0.125f * static_cast<float>(s + i);
      object->m_pMaterials[s].m_fPower = 4.0f + static_cast<float>(s);
      if (piece.texture) {
        C3DTexture* const texture = Engine()->LoadTextureFromFile(
            TEXTURE_SHARED, FORMAT, m_dir.File(piece.texture).c_str());
        if (!texture) return nullptr;
        object->SetOneTexture(texture, s, 0);
        // Gives back the reference from the load. The tests still read the texture through the
        // object afterwards, so SetOneTexture has to hold one of its own.
        Engine()->DeleteTexture(texture);
      }
      vertexStart += piece.numVertex;
      indexStart += numIndex;
    }
    object->EndConstruct(true);
    return object;
  }

  // The model in memory, read into a new object by MakeFromAddress.
  C3DObject* FromBytes(uint32_t renderFlags, const Bytes& bytes, int32_t expected) const {
    // The object is returned even after a failed load, so a test can look at what was kept; the
    // caller deletes it. The result is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    C3DObject* const object = Engine()->Create3DObject(NORMAL, renderFlags);
    if (!object) return nullptr;
    const int32_t result = object->MakeFromAddress(const_cast<uint8_t*>(bytes.data()),
                                                   static_cast<uint32_t>(bytes.size()), "m.3dx");
    EXPECT_EQ(result, expected);
    return object;
  }
};

void ExpectSameObject(C3DObject* a, C3DObject* b) {
  // The counts are asserted first, as the loops below run over both objects with the counts of a.
  ASSERT_EQ(a->m_dwNumSubObj, b->m_dwNumSubObj);
  ASSERT_EQ(a->m_dwNumVertex, b->m_dwNumVertex);
  C3DObjectIndex* const ia = a->GetIndexCurrent();
  C3DObjectIndex* const ib = b->GetIndexCurrent();
  ASSERT_EQ(ia->m_dwNumIndex, ib->m_dwNumIndex);
  EXPECT_EQ(ia->m_eIndexType, ib->m_eIndexType);
  // GetIndex reads only through an open index buffer, so both are opened for the comparison and
  // closed again before the vertices are read.
  a->BeginConstruct();
  b->BeginConstruct();
  for (uint32_t k = 0; k < ia->m_dwNumIndex; k++) ASSERT_EQ(a->GetIndex(k), b->GetIndex(k)) << k;
  a->EndConstruct(false);
  b->EndConstruct(false);
  for (uint32_t v = 0; v < a->m_dwNumVertex; v++) ASSERT_TRUE(SameVertex(a, b, v)) << v;
  for (uint32_t s = 0; s < a->m_dwNumSubObj; s++) {
    EXPECT_TRUE(SameRecord(*ia->GetSubObjParsing(s), *ib->GetSubObjParsing(s))) << s;
    EXPECT_EQ(memcmp(&a->m_pMaterials[s], &b->m_pMaterials[s], sizeof(MATERIAL)), 0) << s;
    // Compares pointers: the copy has to share the texture the first object already uses, not load
    // the file a second time. This needs the first object to be alive while the copy is loaded.
    EXPECT_EQ(a->GetOneTexture(s, 0), b->GetOneTexture(s, 0)) << s;
  }
}

TEST_F(ModelObjectTest, ObjectsOfEveryLayoutReadBackFromTheirFileEqual) {
  // Covers three vertex layouts, both index sizes, one and four sub-objects, with and without a
  // texture. The last case asks for 16-bit indices with 70002 vertices, more than such an index
  // can address.
  const struct {
    const char* what;
    uint32_t flags;
    std::vector<PIECE> pieces;
  } cases[] = {
      {"normal, 16-bit, one piece", NORMAL | OBJECT_INDEX_16, ONE_PIECE},
      {"normal, 32-bit, four pieces", NORMAL | OBJECT_INDEX_32, FOUR_PIECES},
      {"screen, 16-bit, four pieces", SCREEN | OBJECT_INDEX_16, FOUR_PIECES},
      {"screen, 32-bit, one piece", SCREEN | OBJECT_INDEX_32, ONE_PIECE},
      {"multi-textures, 16-bit, four pieces", MULTI | OBJECT_INDEX_16, FOUR_PIECES},
      {"multi-textures, 32-bit, one piece", MULTI | OBJECT_INDEX_32, ONE_PIECE},
      {"normal, more than 0xFFFF vertices", NORMAL | OBJECT_INDEX_16, BigPiece(70002)},
  };
  const std::string path = m_dir.File("model.3dx");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObject* const object = Build(c.flags, c.pieces);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->SaveToFile(path.c_str()), RESULT_OK);
    // The copy gets the same flags as the source, as its layout comes from them; the comparison
    // covers the index type too.
    C3DObject* const copy = Engine()->Create3DObject(c.flags, GAME_WORD);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->LoadFromFile(path.c_str(), Folder().c_str()), RESULT_OK);
    ExpectSameObject(object, copy);
    // The texture is named by its bare file name, although it was loaded by a full path. An object
    // without a texture is compared as an empty name.
    EXPECT_STREQ(copy->GetOneTexture(0, 0) ? copy->GetOneTexture(0, 0)->m_szName : "",
                 c.pieces[0].texture ? c.pieces[0].texture : "");
    Engine()->Delete3DObject(copy);
    Engine()->Delete3DObject(object);
  }
}

TEST_F(ModelObjectTest, OnlyObjectsWithIndicesCanBeSaved) {
  const std::string path = m_dir.File("model.3dx");
  // The sprite has been given counts and is still refused, while the object after it is of a kind
  // that can be saved but was never given any. Neither attempt may create the file.
  C3DObject* const sprite = Engine()->Create3DObject(OBJECT_POINT_SPRITE, 0);
  ASSERT_NE(sprite, nullptr);
  ASSERT_EQ(sprite->InitConstruct(1, 3, 3), RESULT_OK);
  EXPECT_EQ(sprite->SaveToFile(path.c_str()), RESULT_FAILED);
  C3DObject* const empty = Engine()->Create3DObject(NORMAL, 0);
  EXPECT_EQ(empty->SaveToFile(path.c_str()), RESULT_FAILED);
  EXPECT_FALSE(std::ifstream(path).good());
  Engine()->Delete3DObject(sprite);
  Engine()->Delete3DObject(empty);
}

TEST_F(ModelObjectTest, APointSpriteTakesNoModel) {
  C3DObject* const object = Build(NORMAL | OBJECT_INDEX_16, ONE_PIECE);
  ASSERT_NE(object, nullptr);
  C3DObjectRaw raw(Shared());
  ASSERT_EQ(object->SaveToRaw(&raw), RESULT_OK);
  C3DObject* const sprite = Engine()->Create3DObject(OBJECT_POINT_SPRITE, 0);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->LoadFromRaw(&raw, nullptr, nullptr, nullptr), RESULT_FAILED);
  // The refusal comes before anything is set up, so the sprite still has no sub-objects.
  EXPECT_EQ(sprite->m_dwNumSubObj, 0u);
  raw.Unload();
  Engine()->Delete3DObject(sprite);
  Engine()->Delete3DObject(object);
}

TEST_F(ModelObjectTest, AFailedSaveToRawStillClosesTheIndexBuffer) {
  C3DObject* const object = Engine()->Create3DObject(SCREEN, 0);
  // One sub-object more than the raw record allows: the object itself accepts it, and the failure
  // comes later, inside SaveToRaw.
  ASSERT_EQ(object->InitConstruct(RAW_MAX_SUB_OBJECTS + 1, 3, 3), RESULT_OK);
  object->BeginConstruct();
  // Shows that the buffer is open before the call. Without this, the closed state checked
  // afterwards would prove nothing.
  object->SetIndex(0, 2);
  EXPECT_EQ(object->GetIndex(0), 2u);
  C3DObjectRaw raw(Shared());
  EXPECT_EQ(object->SaveToRaw(&raw), RESULT_FAILED);
  EXPECT_EQ(object->GetIndex(0), 0xFFFFFFFFu);  // closed: no index reads through it

  C3DObject* const small = Build(NORMAL, ONE_PIECE);
  ASSERT_EQ(small->SaveToRaw(&raw), RESULT_OK);
  // Saves twice into one raw object. The second copy replaces the first, so the total stays 6
  // instead of growing to 12.
  ASSERT_EQ(small->SaveToRaw(&raw), RESULT_OK);  // the first copy is released
  EXPECT_EQ(raw.m_pObject->m_dwNbTotalIndex, 6u);
  EXPECT_STREQ(raw.m_pObject->m_pTextureName[0], "felt.tga");
  raw.Unload();
  Engine()->Delete3DObject(small);
  Engine()->Delete3DObject(object);
}

TEST_F(ModelObjectTest, TheRenderFlagsOverrideTheCullModesOfTheFile) {
  std::vector<MODEL_PIECE> pieces = SamplePieces();  // cull modes CW and CCW
  // The load from memory needs a lookup for a named texture and none is set here. Without a name
  // the load succeeds, and just the cull modes are tested.
  pieces[0].m_name.clear();
  const Bytes bytes = Encode3DX3(pieces, FLAG_3DX_ALL);
  // With no cull flag the modes of the file stay. Otherwise one flag applies to all sub-objects,
  // and when two are given NONE goes before CW and CW before CCW.
  const struct {
    uint32_t renderFlags;
    uint32_t cull[2];
  } cases[] = {{0, {CULL_CW, CULL_CCW}},
               {RENDER_CULL_NONE | RENDER_CULL_CW, {CULL_NONE, CULL_NONE}},
               {RENDER_CULL_CW | RENDER_CULL_CCW, {CULL_CW, CULL_CW}},
               {RENDER_CULL_CCW, {CULL_CCW, CULL_CCW}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderFlags);
    C3DObject* const object = FromBytes(c.renderFlags, bytes, RESULT_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetOneCullMode(0), c.cull[0]);
    EXPECT_EQ(object->GetOneCullMode(1), c.cull[1]);
    EXPECT_EQ(object->GetOnePrimitiveType(1), PRIMITIVE_TRIANGLE_STRIP);
    Engine()->Delete3DObject(object);
  }
}

TEST_F(ModelObjectTest, ATextureThatCannotBeAttachedFailsTheLoadButKeepsTheMesh) {
  const Bytes bytes = Encode3DX3(SamplePieces(), FLAG_3DX_ALL);  // sub-object 0 names felt.tga
  C3DObjectRaw raw(Shared());
  ASSERT_EQ(raw.MakeFrom3DXFile(bytes.data(), static_cast<uint32_t>(bytes.size())), RESULT_OK);
  // The folder does not exist, so the path can be put together but the file cannot be opened.
  const std::string missing = m_dir.File("none") + "/";
  // 250 characters on top of the temporary folder, plus the 8 of felt.tga, are meant to exceed the
  // path limit. The path is then expected cut to MAX_PATH_LENGTH - 1 characters, in the trace and
  // in the last error.
  const std::string longPath = m_dir.File(std::string(250, 'p'));
  const struct {
    const char* what;
    const char* texturePath;
    std::string traced;  // the name or path of the trace line; empty for no line
  } cases[] = {
      {"no texture path and no lookup", nullptr, ""},
      {"missing file", missing.c_str(),
       "# C3DObject::LoadFromRaw LoadOneTextureFromFile failed! \"" + missing + "felt.tga\"\n"},
      {"path too long", longPath.c_str(),
       "# C3DObject::LoadFromRaw LoadOneTextureFromFile failed! \"" +
           (longPath + "felt.tga").substr(0, MAX_PATH_LENGTH - 1) + "\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The trace is emptied and the error number reset for each case, since both are compared in
    // full and would otherwise still hold the results of the case before.
    WriteFileBytes(m_trace, {});
    Shared()->m_dwLastError = 0;
    C3DObject* const object = Engine()->Create3DObject(NORMAL, 0);
    EXPECT_EQ(object->LoadFromRaw(&raw, nullptr, nullptr, c.texturePath), RESULT_FAILED);
    // The mesh is complete in spite of the failure: 4 + 4 vertices and 6 + 4 indices from the two
    // sample pieces. Only the texture is missing.
    EXPECT_EQ(object->m_dwNumVertex, 8u);
    EXPECT_EQ(object->GetIndexCurrent()->m_dwNumIndex, 10u);
    EXPECT_EQ(object->GetOneTexture(0, 0), nullptr);
    const std::string counts =
        "# C3DObject::LoadFromRaw dwNumSubObj=2, dwNbTotalVertex=8, dwNbTotalIndex=10\n";
    EXPECT_EQ(TraceText(), counts + c.traced);
    EXPECT_EQ(Shared()->m_dwLastError, c.traced.empty() ? 0u : 10u);
    if (!c.traced.empty()) {
      // Takes the path out of the expected trace line: it starts behind the first quote, and the
      // closing quote and the line feed, 2 characters, are dropped at the end.
      const std::string text = c.traced.substr(c.traced.find('"') + 1);
      EXPECT_EQ(std::string(Shared()->m_szLastError), text.substr(0, text.size() - 2));
    }
    Engine()->Delete3DObject(object);
  }
  raw.Unload();

  // From memory the textures come from the static resources, when there is a lookup.
  C3DObject* const unfound = FromBytes(0, bytes, RESULT_FAILED);
  EXPECT_EQ(unfound->m_dwNumVertex, 8u);
  // Both are needed: the function makes the lookup possible, and the pointer gives it something to
  // find.
  g_pStaticTga = &TGA;
  Shared()->m_pfnGetResStatic = StaticTga;
  C3DObject* const found = FromBytes(0, bytes, RESULT_OK);
  ASSERT_NE(found->GetOneTexture(0, 0), nullptr);
  EXPECT_STREQ(found->GetOneTexture(0, 0)->m_szName, "felt.tga");
  // Taken back once the object is loaded, so that no later lookup reaches the test's function.
  Shared()->m_pfnGetResStatic = nullptr;
  g_pStaticTga = nullptr;
  Engine()->Delete3DObject(found);
  Engine()->Delete3DObject(unfound);
}

TEST_F(ModelObjectTest, AnObjectFromThePackageKeepsTheNameItWasAskedFor) {
  const std::string package = m_dir.File("models.pak");
  WriteFileBytes(package, PackageBytes({{"table.3dx", Encode3DX3(SamplePieces(), FLAG_3DX_ALL)},
                                    {"felt.tga", TGA}}));
  // A reference to the shared record, so lookups made by the test and by the engine during a load
  // move one and the same entry.
  _RES_PACKER& packer = Shared()->m_resPacker;
  packer.m_pFile = fopen(package.c_str(), "rb");
  ASSERT_NE(packer.m_pFile, nullptr);
  Shared()->m_pfnGetResPacker = eGetResPacker;

  const uint32_t flags = OBJECT_SHARED | NORMAL;
  ASSERT_EQ(eGetResPacker("table.3dx", &packer), RESULT_OK);
  C3DObject* const object = Engine()->Load3DObjectFromPacker(flags, GAME_WORD, &packer);
  ASSERT_NE(object, nullptr);
  // The object's name has to be taken before its textures are loaded, because that load overwrites
  // the name in the package record, as the check of packer.m_szName below shows.
  EXPECT_STREQ(object->m_szName, "table.3dx");
  ASSERT_NE(object->GetOneTexture(0, 0), nullptr);
  EXPECT_STREQ(object->GetOneTexture(0, 0)->m_szName, "felt.tga");
  EXPECT_STREQ(packer.m_szName, "felt.tga");  // the texture lookup moved the package record

  // The record now points to the texture, so the model has to be looked up again before the next
  // load.
  ASSERT_EQ(eGetResPacker("table.3dx", &packer), RESULT_OK);
  // The object is shared, so asking for the same name a second time gives the same pointer. That
  // makes two references, and the two deletes below give them back.
  EXPECT_EQ(Engine()->Load3DObjectFromPacker(flags, GAME_WORD, &packer), object);
  Engine()->Delete3DObject(object);
  Engine()->Delete3DObject(object);
}

// The object's world matrix: a turn by angle about z, then a move.
void Place(C3DObject* object, float angle, const VECTOR3D& move) {
  MATRIX3D& m = object->m_matWorld;
  // Clears the 16 values first, as only the nonzero ones are set. A point is turned into x cos - y
  // sin + move.x and x sin + y cos + move.y, so with a quarter turn and the move (10, 20, 30) the
  // point (2, 1, 1) lands on (9, 22, 31).
  memset(m.m, 0, sizeof(m.m));
  m.m[0] = std::cos(angle);
  m.m[1] = std::sin(angle);
  m.m[4] = -std::sin(angle);
  m.m[5] = std::cos(angle);
  m.m[10] = 1.0f;
  m.m[12] = move.x;
  m.m[13] = move.y;
  m.m[14] = move.z;
  m.m[15] = 1.0f;
}

// An object of the given vertex positions and pieces (each with vertex start and index start).
C3DObject* Positions(C3DEngine* engine, const std::vector<VECTOR3D>& positions,
                     const std::vector<std::vector<uint32_t>>& ranges,
                     const std::vector<uint32_t>& indices) {
  C3DObject* const object = engine->Create3DObject(NORMAL, 0);
  const uint32_t pieces = static_cast<uint32_t>(ranges.size());
  if (!object || object->InitConstruct(pieces, static_cast<uint32_t>(positions.size()),
                                       static_cast<uint32_t>(indices.size())) < 0)
    return nullptr;
  object->BeginConstruct();
  const VECTOR3D zero(0, 0, 0);
  for (uint32_t v = 0; v < positions.size(); v++)
    object->SetVertex(v, positions[v], 0, VECTOR2D(0, 0), zero, 0);
  for (uint32_t k = 0; k < indices.size(); k++) object->SetIndex(k, indices[k]);
  for (uint32_t s = 0; s < pieces; s++) {
    // The primitive count is taken as for a triangle list: 6 indices give 2, and 4 give 1 with an
    // index left over.
    const std::vector<uint32_t>& r = ranges[s];  // type, vertex start, count, index start, count
    object->SetSubObjParsingEx(s, r[1], r[2], r[3], r[4], r[4] / 3, r[0], CULL_NONE, SUBOBJ_ALL);
  }
  object->EndConstruct(true);
  return object;
}

::testing::AssertionResult Near(const VECTOR3D& got, const VECTOR3D& want) {
  // The tolerance is absolute and applies to each axis, which suits the small coordinates used
  // here. A NaN fails the test, because comparing it gives false.
  if (std::fabs(got.x - want.x) < 1e-5f && std::fabs(got.y - want.y) < 1e-5f &&
      std::fabs(got.z - want.z) < 1e-5f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x << ", "
         << want.y << ", " << want.z << ")";
}

TEST_F(ModelObjectTest, GetExtremaBoxesThePositionsAndTheTransformedBox) {
  const float r2 = std::sqrt(2.0f);
  // The negative case would catch a maximum that starts at 0 instead of at the first vertex. In
  // the last case the corner (1, 1) turns to (0, r2) and (1, -1) to (r2, 0), so the box grows from
  // 1 to about 1.414 on each side.
  const struct {
    const char* what;
    std::vector<VECTOR3D> positions;
    float angle;
    VECTOR3D move;
    bool transform;
    VECTOR3D min, max;
  } cases[] = {
      {"mixed signs",
       {{1, 2, 3}, {-4, 5, -6}, {7, -8, 9}},
       0,
       {0, 0, 0},
       false,
       {-4, -8, -6},
       {7, 5, 9}},
      {"all negative",
       {{-1, -2, -3}, {-4, -5, -6}},
       0,
       {0, 0, 0},
       false,
       {-4, -5, -6},
       {-1, -2, -3}},
      {"matrix not applied",
       {{0, 0, 0}, {2, 1, 1}},
       1.5707964f,
       {10, 20, 30},
       false,
       {0, 0, 0},
       {2, 1, 1}},
      {"quarter turn and move",
       {{0, 0, 0}, {2, 1, 1}},
       1.5707964f,
       {10, 20, 30},
       true,
       {9, 20, 30},
       {10, 22, 31}},
      {"eighth turn of a square",
       {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
       0.78539816f,
       {0, 0, 0},
       true,
       {-r2, -r2, 0},
       {r2, r2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The one sub-object covers a single vertex, yet the box is expected around all positions, so
    // GetExtrema has to go over the vertices and not over the ranges of the sub-objects.
    C3DObject* const object = Positions(Engine(), c.positions, {{1, 0, 1, 0, 3}}, {0, 0, 0});
    ASSERT_NE(object, nullptr);
    // The matrix is set even in cases that do not apply it, to show that it has no effect there.
    Place(object, c.angle, c.move);
    VECTOR3D min(0, 0, 0), max(0, 0, 0);
    object->GetExtrema(&min, &max, c.transform);
    EXPECT_TRUE(Near(min, c.min));
    EXPECT_TRUE(Near(max, c.max));
    Engine()->Delete3DObject(object);
  }

  // Without vertices the box stays inverted, min at FLT_MAX and max at -FLT_MAX, whether or not
  // the transform is asked for. No real object gives min above max.
  C3DObject* const empty = Positions(Engine(), {}, {{1, 0, 0, 0, 3}}, {0, 0, 0});
  ASSERT_NE(empty, nullptr);
  for (const bool transform : {false, true}) {
    VECTOR3D min(0, 0, 0), max(0, 0, 0);
    empty->GetExtrema(&min, &max, transform);
    EXPECT_EQ(min.x, FLT_MAX);
    EXPECT_EQ(min.z, FLT_MAX);
    EXPECT_EQ(max.y, -FLT_MAX);
  }
  Engine()->Delete3DObject(empty);
}

TEST_F(ModelObjectTest, GetCollisionFindsTheTriangleListsCrossedOnTheSideOfFrom) {
  // A 2 x 2 square at z = 0 cut along its diagonal (0, 0)-(2, 2), a strip square at z = 1 over
  // it, and far away a third piece whose list of 4 indices leaves one index over.
  // Read on past its range, the left-over index and the first two of the next piece would make
  // the triangle (50, 0)-(52, 2)-(50, 2).
  const std::vector<VECTOR3D> positions = {
      {0, 0, 0},    {2, 0, 0},    {2, 2, 0},    {0, 2, 0},                    // list
      {0, 0, 1},    {2, 0, 1},    {0, 2, 1},    {2, 2, 1},                    // strip
      {50, 0, 0},   {52, 0, 0},   {52, 2, 0},   {50, 2, 0},                   // list of 4 indices
      {90, 90, 90}, {91, 90, 90}, {90, 91, 90}, {91, 91, 90}, {92, 92, 90}};  // list after it
  // The indices count from the vertex start of their piece: 6 for the square, 4 for the strip, 4
  // for the third piece and 3 for the last.
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3, 0, 1, 2, 3, 0, 1, 2, 0, 2, 3, 0};
  const std::vector<std::vector<uint32_t>> pieces = {{PRIMITIVE_TRIANGLE_LIST, 0, 4, 0, 6},
                                                     {PRIMITIVE_TRIANGLE_STRIP, 4, 4, 6, 4},
                                                     {PRIMITIVE_TRIANGLE_LIST, 8, 4, 10, 4},
                                                     {PRIMITIVE_TRIANGLE_LIST, 12, 5, 14, 3}};
  // Marks a cache that holds no triangle. It stands in the first index; the other two do not
  // matter then.
  constexpr uint32_t NONE = 0xFFFFFFFF;
  const struct {
    const char* what;
    // The segment is given in world space, so the object's turn counts. After a quarter turn,
    // (-0.5, 1.5) corresponds to (1.5, 0.5) in the object and hits triangle 0, 1, 2, while (0.5,
    // 1.5) corresponds to (1.5, -0.5) and misses.
    float angle;
    VECTOR3D from, to;
    // The cache is tried first and then holds the triangle that was hit, in vertex numbers of the
    // whole object. If the cached one is missed, the triangle lists are scanned in order, so a
    // point on the shared diagonal gives 0, 1, 2 and not 0, 2, 3.
    TRIPLET3D cache, cacheAfter;
    bool hit;
    // Minus the distance by which to lies behind the triangle's plane, not the distance from from.
    // In the cached strip case the plane is at z = 1 and to at z = 0.5, which gives -0.5, although
    // from is 4 away.
    float distance;
  } cases[] = {
      {"down through the upper triangle",
       0,
       {0.5f, 1.5f, 5},
       {0.5f, 1.5f, -5},
       {{NONE, 0, 0}},
       {{0, 2, 3}},
       true,
       -5},
      {"up through it",
       0,
       {0.5f, 1.5f, -5},
       {0.5f, 1.5f, 5},
       {{NONE, 0, 0}},
       {{0, 2, 3}},
       true,
       -5},
      {"crossing beyond to",
       0,
       {1.5f, 0.5f, 10},
       {1.5f, 0.5f, 5},
       {{NONE, 0, 0}},
       {{NONE, 0, 0}},
       false,
       0},
      {"beside the square", 0, {3, 3, 5}, {3, 3, -5}, {{NONE, 0, 0}}, {{NONE, 0, 0}}, false, 0},
      {"touching the diagonal", 0, {1, 1, 5}, {1, 1, -5}, {{NONE, 0, 0}}, {{0, 1, 2}}, true, -5},
      {"touching the outer edge", 0, {2, 1, 5}, {2, 1, -5}, {{NONE, 0, 0}}, {{0, 1, 2}}, true, -5},
      {"a cached miss is dropped",
       0,
       {0.5f, 1.5f, 5},
       {0.5f, 1.5f, -5},
       {{0, 1, 2}},
       {{0, 2, 3}},
       true,
       -5},
      {"a cached strip triangle is tested",
       0,
       {0.5f, 0.5f, 5},
       {0.5f, 0.5f, 0.5f},
       {{4, 5, 6}},
       {{4, 5, 6}},
       true,
       -0.5f},
      {"strips are not scanned",
       0,
       {0.5f, 0.5f, 5},
       {0.5f, 0.5f, 0.5f},
       {{NONE, 0, 0}},
       {{NONE, 0, 0}},
       false,
       0},
      {"the index left over is not a triangle",
       0,
       {50.5f, 1.5f, 5},
       {50.5f, 1.5f, -5},
       {{NONE, 0, 0}},
       {{NONE, 0, 0}},
       false,
       0},
      {"a quarter turn about z",
       1.5707964f,
       {-0.5f, 1.5f, 5},
       {-0.5f, 1.5f, -5},
       {{NONE, 0, 0}},
       {{0, 1, 2}},
       true,
       -5},
      {"the turn moved it away",
       1.5707964f,
       {0.5f, 1.5f, 5},
       {0.5f, 1.5f, -5},
       {{NONE, 0, 0}},
       {{NONE, 0, 0}},
       false,
       0},
  };
  C3DObject* const object = Positions(Engine(), positions, pieces, indices);
  ASSERT_NE(object, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Place(object, c.angle, VECTOR3D(0, 0, 0));
    VECTOR3D from = c.from, to = c.to;
    // A copy, since GetCollision writes the triangle it finds into the cache.
    TRIPLET3D cache = c.cache;
    const float result = object->GetCollision(from, to, &cache);
    if (c.hit) {
      EXPECT_NEAR(result, c.distance, 1e-5f);
      EXPECT_EQ(std::vector<uint32_t>(cache.m_dwIndex, cache.m_dwIndex + 3),
                std::vector<uint32_t>(c.cacheAfter.m_dwIndex, c.cacheAfter.m_dwIndex + 3));
    } else {
      // A miss gives no exact value, just one that is not negative, so the sign alone tells a hit
      // from a miss.
      EXPECT_GE(result, 0.0f);
      EXPECT_EQ(cache.m_dwIndex[0], NONE);
    }
    // GetCollision opens the index buffer for its scan, so it has to close it again on a hit, on a
    // miss and when the cached triangle was enough.
    EXPECT_EQ(object->GetIndex(0), 0xFFFFFFFFu);  // the index buffer is closed again
  }
  VECTOR3D from(0.5f, 1.5f, 5), to(0.5f, 1.5f, -5);
  Place(object, 0, VECTOR3D(0, 0, 0));
  // The cache is optional. Without one the lists are scanned and the distance is the same as in
  // the first case.
  EXPECT_NEAR(object->GetCollision(from, to, nullptr), -5.0f, 1e-5f);
  Engine()->Delete3DObject(object);
}

TEST_F(ModelObjectTest, GetCollisionTestsEachRecordByItsOwnPrimitiveType) {
  // Drawn in the order list, strip: the strip at z = 1 is not a list, whatever its position.
  C3DObject* const object = Positions(
      Engine(),
      {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
      {{PRIMITIVE_TRIANGLE_STRIP, 0, 4, 0, 4}, {PRIMITIVE_TRIANGLE_LIST, 4, 4, 4, 6}},
      {0, 1, 2, 3, 0, 1, 2, 0, 2, 3});
  ASSERT_NE(object, nullptr);
  // Swaps the ids after construction, so a record's place in the array and its place in the
  // drawing order differ. The type has to be read from the record that also gives the index range.
  object->GetIndexCurrent()->GetSubObjParsing(0)->m_dwId = 1;
  object->GetIndexCurrent()->GetSubObjParsing(1)->m_dwId = 0;
  // The segment crosses both squares. Taken for a list, the strip at z = 1 would give -6 and the
  // triangle 0, 1, 2; the real list at z = 0 gives -5.
  VECTOR3D from(0.5f, 1.0f, 5), to(0.5f, 1.0f, -5);
  TRIPLET3D cache = {{0xFFFFFFFF, 0, 0}};
  EXPECT_NEAR(object->GetCollision(from, to, &cache), -5.0f, 1e-5f);
  // The list's triangle 0, 2, 3 is stored with its vertex start of 4 added, which makes 4, 6, 7.
  EXPECT_EQ(std::vector<uint32_t>(cache.m_dwIndex, cache.m_dwIndex + 3),
            (std::vector<uint32_t>{4, 6, 7}));
  Engine()->Delete3DObject(object);
}

}  // namespace
