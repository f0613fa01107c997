/*
 * Checks that C3DObjectRaw reads 3DX models of versions 2 and 3, refuses malformed ones and saves
 * version 3 without harming a file that is already there. The input bytes come from independent
 * encoders, not from the class under test. Read sends one byte string through memory, a file or a
 * package entry, and ExpectModel compares the resulting record with the pieces it was encoded
 * from. A load fills the record behind m_pObject and Unload sets that pointer back to null, so the
 * tests look at the record between the two calls.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine3d/C3DObjectRaw.h"
#include "foundation/ResPacker.h"
#include "tests/engine3d/ModelEncoders.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempDir.h"

namespace {

// Four colours of r, g, b, a and then the power. Colour 0 has alpha 0 while the other three have
// alpha 1, so a reader that fills all alphas with one value does not match.
constexpr float DEFAULT_MATERIAL[17] = {1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 20};

// The same bytes have to give the same result whichever of these ways they arrive.
enum class Source { MEMORY, FILE, PACKAGE };

const struct {
  const char* m_name;
  Source m_source;
} SOURCES[] = {{"memory", Source::MEMORY}, {"file", Source::FILE}, {"package", Source::PACKAGE}};

// Looks the entry up in the package file and reads it as a model.
int32_t ReadEntry(const std::string& package, const char* entry, C3DObjectRaw* raw) {
  // Zeroed first, since only the file handle is set here. eGetResPacker notes the entry it finds
  // in this struct, and LoadFromPacker then reads from there.
  _RES_PACKER packer = {};
  packer.m_pFile = fopen(package.c_str(), "rb");
  if (!packer.m_pFile) return RESULT_FAILED;
  // A negative lookup result becomes RESULT_FAILED, so an entry that is not found looks the same
  // as a model that is refused. The load has to finish before the file is closed, because it reads
  // through this handle.
  const int32_t result =
      eGetResPacker(entry, &packer) < 0 ? RESULT_FAILED : raw->LoadFromPacker(&packer);
  fclose(packer.m_pFile);
  return result;
}

// GoogleTest makes a new fixture object for each test, so each one works in a temporary folder of
// its own and may reuse file names.
class ModelFileTest : public ::testing::Test {
 protected:
  // The bytes read as a model from memory, a file or an entry between two others of a package.
  int32_t Read(Source source, const Bytes& bytes, C3DObjectRaw* raw) const {
    const std::string path = m_dir.File("model.3dx");
    switch (source) {
      case Source::MEMORY:
        // The bytes come without a path, so the name is passed along: its extension is what tells
        // the reader the format.
        return raw->MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), "model.3dx");
      case Source::FILE:
        WriteFileBytes(path, bytes);
        return raw->LoadFromFile(path.c_str());
      case Source::PACKAGE:
        // The model lies between two entries, so it does not start the package's data and has
        // eight more bytes behind it. A reader that ignores the entry's start or its end would
        // pick up bytes of a neighbour.
        WriteFileBytes(m_dir.File("models.pak"),
                       PackageBytes({{"first.png", {1, 2, 3}},
                                     {"model.3dx", bytes},
                                     {"after.tga", {0, 0, 0, 0, 0, 0, 0, 0}}}));
        return ReadEntry(m_dir.File("models.pak"), "model.3dx", raw);
    }
    // Reached only by a value outside the enumeration; the three cases above all return.
    return RESULT_FAILED;
  }

  TempDir m_dir;
};

// The model read from pieces: packed sub-objects with ids in order, the primitive counts given,
// and for version 3 only the fields of flags (the others zero or default).
void ExpectModel(const C3DObjectRaw& raw, const std::vector<MODEL_PIECE>& pieces,
                 const std::vector<uint32_t>& primitives, uint32_t version, uint32_t flags) {
  // A failed ASSERT leaves this function but not the calling test. It still has to come first,
  // because the pointer is followed on the next line.
  ASSERT_NE(raw.m_pObject, nullptr);
  const RAW_3D_OBJECT& model = *raw.m_pObject;
  ASSERT_EQ(model.m_dwNumSubObj, pieces.size());
  // For version 2 the expectations do not depend on the flags argument, so callers pass 0 for it.
  const bool all = version == 2;
  const auto has = [&](uint32_t bit) { return all || (flags & bit) != 0; };
  // Running starts of the current sub-object. The samples have 4 and 4 vertices and 6 and 4
  // indices, so sub-object 1 is expected at vertex 4 and index 6.
  uint32_t vertexBase = 0, indexBase = 0;
  for (uint32_t s = 0; s < pieces.size(); s++) {
    SCOPED_TRACE("sub-object " + std::to_string(s));
    const MODEL_PIECE& piece = pieces[s];
    const ATTRIBUT& r = model.m_pAttribut[s];
    const uint32_t numVertex = static_cast<uint32_t>(piece.m_vertices.size());
    const uint32_t numIndex = static_cast<uint32_t>(piece.m_indices.size());
    EXPECT_EQ(r.m_dwId, s);
    EXPECT_EQ(r.m_dwVertexStart, vertexBase);
    EXPECT_EQ(r.m_dwNumVertex, numVertex);
    EXPECT_EQ(r.m_dwIndexStart, indexBase);
    EXPECT_EQ(r.m_dwNumIndex, numIndex);
    // MODEL_PIECE holds no primitive count, so the reader has to work it out from the type and the
    // indices: 6 list indices give 6 / 3 = 2 triangles, 4 strip indices give 4 - 2 = 2.
    EXPECT_EQ(r.m_dwNumPrimitive, primitives[s]);
    EXPECT_EQ(r.m_dwPrimitiveType, piece.m_primitiveType);
    EXPECT_EQ(r.m_dwCullMode, piece.m_cullMode);
    EXPECT_EQ(std::string(model.m_pTextureName[s]),
              has(FLAG_3DX_TEXTURE_NAME) ? piece.m_name : std::string());

    // Starts as the default material and is overlaid with just the part that the file's version
    // and flags supply.
    float material[17];
    memcpy(material, DEFAULT_MATERIAL, sizeof(material));
    if (version == 2) {
      // Copies 12 of the 16 bytes of colours 0 to 2. The alphas, colour 3 and the power stay at
      // their defaults, so colour 0 is expected with alpha 0 whatever alpha the file holds.
      for (int c = 0; c < 3; c++) memcpy(material + 4 * c, piece.m_material + 4 * c, 3 * 4);
    } else if (flags & FLAG_3DX_MATERIAL) {
      memcpy(material, piece.m_material, sizeof(material));
    }
    // Compares all 68 bytes of the 17 floats. The values are copied and never computed, so no
    // tolerance is needed.
    EXPECT_EQ(memcmp(&model.m_pMaterial[s], material, sizeof(material)), 0);

    for (uint32_t k = 0; k < numVertex; k++) {
      const MODEL_VERTEX& v = piece.m_vertices[k];
      const uint32_t at = vertexBase + k;
      const VECTOR3D& p = model.m_pPosition[at];
      const VECTOR3D& n = model.m_pNormal[at];
      const VECTOR2D& uv = model.m_pTexture1[at];
      // A field the file does not store still has its array in the record, and its values there
      // have to be zero.
      const bool position = has(FLAG_3DX_POSITION), normal = has(FLAG_3DX_NORMAL);
      const bool texture = has(FLAG_3DX_TEXTURE1);
      EXPECT_EQ(p.x, position ? v.m_position[0] : 0.0f) << k;
      EXPECT_EQ(p.y, position ? v.m_position[1] : 0.0f) << k;
      EXPECT_EQ(p.z, position ? v.m_position[2] : 0.0f) << k;
      EXPECT_EQ(n.x, normal ? v.m_normal[0] : 0.0f) << k;
      EXPECT_EQ(n.y, normal ? v.m_normal[1] : 0.0f) << k;
      EXPECT_EQ(n.z, normal ? v.m_normal[2] : 0.0f) << k;
      EXPECT_EQ(model.m_pColor[at], has(FLAG_3DX_COLOR) ? v.m_color : 0u) << k;
      EXPECT_EQ(model.m_pSpecular[at], has(FLAG_3DX_SPECULAR) ? v.m_specular : 0u) << k;
      EXPECT_EQ(uv.x, texture ? v.m_uv[0] : 0.0f) << k;
      EXPECT_EQ(uv.y, texture ? v.m_uv[1] : 0.0f) << k;
    }
    // Indices count from the first vertex of their own sub-object and are kept that way: index 0
    // of sub-object 1 stays 0, although it means vertex 4 of the whole model.
    for (uint32_t k = 0; k < numIndex; k++)
      EXPECT_EQ(model.m_pIndex[indexBase + k], piece.m_indices[k]) << k;
    vertexBase += numVertex;
    indexBase += numIndex;
  }
  // The totals equal the sums here because the encoded header says so. A header that claims more
  // is handled in a test of its own.
  EXPECT_EQ(model.m_dwNbTotalVertex, vertexBase);
  EXPECT_EQ(model.m_dwNbTotalIndex, indexBase);
}

// A quad of two list triangles and a strip of two triangles.
const std::vector<uint32_t> SAMPLE_PRIMITIVES = {2, 2};

TEST_F(ModelFileTest, BothVersionsReadEveryFieldFromEverySource) {
  const std::vector<MODEL_PIECE> pieces = SamplePieces();
  for (const auto& source : SOURCES) {
    SCOPED_TRACE(source.m_name);
    C3DObjectRaw raw(nullptr);
    ASSERT_EQ(Read(source.m_source, Encode3DX3(pieces, FLAG_3DX_ALL), &raw), RESULT_OK);
    ExpectModel(raw, pieces, SAMPLE_PRIMITIVES, 3, FLAG_3DX_ALL);
    // Reads into the object that still holds the version 3 model, so a load also has to replace a
    // record that is already there.
    ASSERT_EQ(Read(source.m_source, Encode3DX2(pieces), &raw), RESULT_OK);
    ExpectModel(raw, pieces, SAMPLE_PRIMITIVES, 2, 0);
    raw.Unload();
  }
}

// The counts and indices are checked for each flag set too. A reader that gets the size of a
// shortened vertex wrong would therefore also take its indices from the wrong place.
TEST_F(ModelFileTest, Version3LeavesTheFieldsItDoesNotStoreAtTheirDefaults) {
  const std::vector<MODEL_PIECE> pieces = SamplePieces();
  for (const uint32_t flags :
       {FLAG_3DX_POSITION, FLAG_3DX_POSITION | FLAG_3DX_TEXTURE1 | FLAG_3DX_TEXTURE_NAME,
        FLAG_3DX_NORMAL | FLAG_3DX_COLOR | FLAG_3DX_SPECULAR | FLAG_3DX_MATERIAL, 0u,
        FLAG_3DX_ALL | 0x200000u}) {
    SCOPED_TRACE(flags);
    C3DObjectRaw raw(nullptr);
    const Bytes bytes = Encode3DX3(pieces, flags);
    ASSERT_EQ(raw.MakeFrom3DXFile(bytes.data(), static_cast<uint32_t>(bytes.size())), RESULT_OK);
    ExpectModel(raw, pieces, SAMPLE_PRIMITIVES, 3, flags);
    raw.Unload();
  }
}

TEST_F(ModelFileTest, NamesAreCutToTheirFieldAndAlwaysTerminated) {
  // In version 3 a name may fill its 128 bytes with no terminator in the file, and all 128 are
  // kept. In version 2 the record keeps at most 259 characters plus the terminator, so 260 and 511
  // are both cut to 259.
  const struct {
    uint32_t version;
    size_t length, kept;
  } cases[] = {{3, 128, 128}, {3, 127, 127}, {2, 259, 259}, {2, 260, 259}, {2, 511, 259}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + ": " + std::to_string(c.length));
    std::vector<MODEL_PIECE> pieces = SamplePieces();
    pieces[0].m_name = std::string(c.length, 'n');
    const Bytes bytes = c.version == 3 ? Encode3DX3(pieces, FLAG_3DX_ALL) : Encode3DX2(pieces);
    C3DObjectRaw raw(nullptr);
    ASSERT_EQ(raw.MakeFrom3DXFile(bytes.data(), static_cast<uint32_t>(bytes.size())), RESULT_OK);
    EXPECT_EQ(std::string(raw.m_pObject->m_pTextureName[0]), std::string(c.kept, 'n'));
    raw.Unload();
  }
}

TEST_F(ModelFileTest, ASavedModelIsTheEncodersVersion3AndReadsBackEqual) {
  const std::vector<MODEL_PIECE> pieces = SamplePieces();
  const Bytes expected = Encode3DX3(pieces, FLAG_3DX_ALL);
  SHARED_INFOS shared = {};
  const std::string trace = m_dir.File("log.txt");
  // The trace file has to be set before the save, since the line the save writes there is compared
  // below.
  strcpy(shared.m_szTraceFile, trace.c_str());
  C3DObjectRaw raw(&shared);
  ASSERT_EQ(raw.MakeFrom3DXFile(expected.data(), static_cast<uint32_t>(expected.size())),
            RESULT_OK);

  const std::string path = m_dir.File("out.3dx");
  ASSERT_EQ(raw.SaveToFile(path.c_str()), RESULT_OK);
  const std::string written = ReadFileText(path);
  // Equality of the bytes, not just of the fields read back, shows that the writer leaves nothing
  // undefined and adds nothing to the format.
  EXPECT_EQ(Bytes(written.begin(), written.end()), expected);
  EXPECT_FALSE(HoldsTemporaryOf(path));
  // The whole trace is compared, so reading the model may write no line and saving it exactly one.
  EXPECT_EQ(ReadFileText(trace), "# C3DObjectRaw::SaveTo3DXFile szFileName=\"" + path + "\"\n");

  C3DObjectRaw back(nullptr);
  ASSERT_EQ(back.LoadFromFile(path.c_str()), RESULT_OK);
  ExpectModel(back, pieces, SAMPLE_PRIMITIVES, 3, FLAG_3DX_ALL);
  back.Unload();
  raw.Unload();
}

// Byte offsets in the version 3 and 2 encodings of SamplePieces.
constexpr size_t V3_FIRST = HEAD_3DX_BYTES;
// From here come four 4-byte values: cull mode at +0, primitive type at +4, vertex count at +8 and
// index count at +12.
constexpr size_t V3_COUNTS = V3_FIRST + NAME_3DX_V3_BYTES;    // cull, type, v, i
// Behind the 16 bytes of counts lie 68 bytes of material and 4 vertices of 40 bytes: 3 + 3 + 1 + 1
// + 2 values of 4 bytes each.
constexpr size_t V3_INDICES = V3_COUNTS + 16 + 68 + 4 * 40;   // of sub-object 0
// The quad has 6 indices, so V3_SECOND - 4 is the last of them.
constexpr size_t V3_SECOND = V3_INDICES + 6 * 4;              // sub-object 1
constexpr size_t V2_COUNTS = HEAD_3DX_BYTES + 608;            // of sub-object 0
// 624 is the 608 of V2_COUNTS plus its 16 bytes of counts; each vertex then takes 72 bytes against
// 40 in version 3.
constexpr size_t V2_INDICES = HEAD_3DX_BYTES + 624 + 4 * 72;  // of sub-object 0

struct BROKEN {
  std::string m_what;
  Bytes m_bytes;
};

// Builds inputs that each differ from a good encoding in one respect, so a refusal can be put down
// to that respect. Offsets 0, 4, 8, 12 and 16 of the header are the sub-object, vertex and index
// totals, the version and the flags.
std::vector<BROKEN> BrokenInputs() {
  std::vector<MODEL_PIECE> pieces = SamplePieces();
  const Bytes v3 = Encode3DX3(pieces, FLAG_3DX_ALL);
  const Bytes v2 = Encode3DX2(pieces);
  std::vector<BROKEN> cases;
  // Overwrites a single 32-bit value and leaves the rest as encoded, so the header and the
  // sub-objects contradict each other where a count is changed.
  const auto patched = [&](const char* what, const Bytes& base, size_t offset, uint32_t value) {
    Bytes bytes = base;
    PutUint32(&bytes, offset, value);
    cases.push_back({what, bytes});
  };
  // Changes the first piece before encoding. The version 3 header then sums up the changed pieces,
  // so the totals agree and the refusal has to come from the check of the sub-object itself.
  const auto encoded = [&](const char* what, const std::function<void(MODEL_PIECE*)>& change) {
    std::vector<MODEL_PIECE> changed = pieces;
    change(&changed[0]);
    cases.push_back({std::string(what) + " (3)", Encode3DX3(changed, FLAG_3DX_ALL)});
    cases.push_back({std::string(what) + " (2)", Encode3DX2(changed)});
  };
  for (const auto* base : {&v3, &v2}) {
    const std::string version = base == &v3 ? "3" : "2";
    // Starts with the empty input and cuts at each multiple of 4, so the end falls into the
    // header, names, counts, vertices and indices in turn.
    for (size_t cut = 0; cut < base->size(); cut += 4)
      cases.push_back(
          {version + " cut at " + std::to_string(cut), Bytes(base->begin(), base->begin() + cut)});
    cases.push_back({version + " cut at the last byte", Bytes(base->begin(), base->end() - 1)});
    patched("no sub-object", *base, 0, 0);
    patched("sub-objects above the cap", *base, 0, RAW_MAX_SUB_OBJECTS + 1);
    patched("a sub-object more than there are", *base, 0, 3);
    patched("no vertex", *base, 4, 0);
    patched("vertices above the cap", *base, 4, RAW_MAX_VERTICES + 1);
    // The samples have 8 vertices and 10 indices, so 7 here and 9 below are each one short of what
    // the sub-objects use.
    patched("fewer vertices than the sub-objects", *base, 4, 7);
    patched("no index", *base, 8, 0);
    patched("indices above the cap", *base, 8, RAW_MAX_INDICES + 1);
    patched("fewer indices than the sub-objects", *base, 8, 9);
    // The 9th vertex has no bytes in the input. The same totals load once the bytes are there, as
    // a later test shows.
    patched("one vertex more than the bytes hold", *base, 4, 9);
    patched("one index more than the bytes hold", *base, 8, 11);
    // Both totals lie within the caps, so the cap checks let them pass and the refusal depends on
    // comparing them with the length of the input.
    Bytes largest = *base;
    PutUint32(&largest, 4, RAW_MAX_VERTICES);
    PutUint32(&largest, 8, RAW_MAX_INDICES);
    cases.push_back({version + " the largest totals in a few bytes", largest});
    patched("version 1", *base, 12, 1);
    patched("version 4", *base, 12, 4);
  }
  patched("19 bytes", v3, 0, 1);
  // One byte less than the five 4-byte header values need.
  cases.back().m_bytes.resize(19);
  // Differs from the encoder's default 0x1F0000 by the bit 0x20000. Version 3 may leave fields
  // out, but a version 2 file with this bit clear is refused.
  patched("version 2 without normals", v2, 16, 0x1D0000);
  patched("unknown cull mode", v3, V3_COUNTS, 3);
  patched("unknown primitive type", v3, V3_COUNTS + 4, 6);
  // At 40 bytes a vertex this count gives a size far beyond 32 bits, so a product taken in 32 bits
  // would wrap to a smaller number.
  patched("sub-object vertices past the totals", v3, V3_COUNTS + 8, 0x7FFFFFFF);
  // Sub-object 0 has 4 vertices, so its indices run from 0 to 3. The value 4 is refused although
  // the model as a whole has 8 vertices.
  patched("index at the vertex count (3)", v3, V3_INDICES + 4, 4);
  patched("index past the end (3)", v3, V3_SECOND - 4, 0xFFFFFFFF);
  patched("index at the vertex count (2)", v2, V2_INDICES, 4);
  patched("version 2 unknown primitive type", v2, V2_COUNTS + 4, 9);
  std::vector<MODEL_PIECE> unterminated = pieces;
  // 512 characters leave no terminator in the version 2 name, which is refused; 511 characters are
  // accepted and cut.
  unterminated[0].m_name = std::string(512, 'x');
  cases.push_back({"name without terminator", Encode3DX2(unterminated)});
  encoded("sub-object without vertices", [](MODEL_PIECE* p) {
    p->m_vertices.clear();
    p->m_indices.clear();
  });
  encoded("sub-object without indices", [](MODEL_PIECE* p) { p->m_indices.clear(); });
  // Five is no multiple of 3. The two cases after it are an odd count for a line list and fewer
  // than the 3 indices a strip needs for its first triangle.
  encoded("list of five indices", [](MODEL_PIECE* p) { p->m_indices.pop_back(); });
  encoded("line list of three indices", [](MODEL_PIECE* p) {
    p->m_primitiveType = PRIMITIVE_LINE_LIST;
    p->m_indices.resize(3);
  });
  encoded("strip of two indices", [](MODEL_PIECE* p) {
    p->m_primitiveType = PRIMITIVE_TRIANGLE_STRIP;
    p->m_indices.resize(2);
  });
  return cases;
}

TEST_F(ModelFileTest, BrokenInputsAreRefusedFromEverySource) {
  for (const BROKEN& broken : BrokenInputs()) {
    for (const auto& source : SOURCES) {
      SCOPED_TRACE(broken.m_what + " from " + source.m_name);
      C3DObjectRaw raw(nullptr);
      EXPECT_EQ(Read(source.m_source, broken.m_bytes, &raw), RESULT_FAILED);
      // Unload is also called after a refused read, when there may be no record to release.
      raw.Unload();
    }
  }
}

TEST_F(ModelFileTest, TotalsBeyondTheSubObjectsLoadWhenTheBytesCanHoldThem) {
  // One vertex and one index more than the sub-objects cover, and the bytes they would take.
  const std::vector<MODEL_PIECE> pieces = SamplePieces();
  const struct {
    uint32_t version;
    Bytes bytes;
    // Size of one vertex in the file: 40 bytes in version 3 and 72 in version 2.
    size_t vertexBytes;
  } cases[] = {{3, Encode3DX3(pieces, FLAG_3DX_ALL), 40}, {2, Encode3DX2(pieces), 72}};
  for (const auto& c : cases) {
    Bytes bytes = c.bytes;
    PutUint32(&bytes, 4, 9);
    PutUint32(&bytes, 8, 11);
    // Appends zero bytes for one vertex and one 4-byte index: 44 for version 3 and 76 for version
    // 2. The sub-objects still cover 8 vertices and 10 indices, and the header's 9 and 11 become
    // the totals of the record.
    bytes.resize(bytes.size() + c.vertexBytes + 4);
    for (const auto& source : SOURCES) {
      SCOPED_TRACE(std::to_string(c.version) + " from " + source.m_name);
      C3DObjectRaw raw(nullptr);
      ASSERT_EQ(Read(source.m_source, bytes, &raw), RESULT_OK);
      EXPECT_EQ(raw.m_pObject->m_dwNbTotalVertex, 9u);
      EXPECT_EQ(raw.m_pObject->m_dwNbTotalIndex, 11u);
      raw.Unload();
    }
  }
}

TEST_F(ModelFileTest, APackageEntryIsReadNoFurtherThanItsData) {
  // The last index of the model is 0, and so are the first bytes of the entry behind it.
  const Bytes model = Encode3DX3(SamplePieces(), FLAG_3DX_ALL);
  const std::string package = m_dir.File("cut.pak");
  // Drops the last index from the entry. Read on into the next entry, the missing value would come
  // out right, so only a check against the entry's own length can refuse this model.
  WriteFileBytes(
      package, PackageBytes({{"model.3dx", Bytes(model.begin(), model.end() - 4)}, {"empty", {}}}));
  C3DObjectRaw raw(nullptr);
  EXPECT_EQ(ReadEntry(package, "model.3dx", &raw), RESULT_FAILED);

  // Here the entry's stated length is right and the file is one byte shorter, so the failure has
  // to come from the read itself.
  Bytes announced = PackageBytes({{"model.3dx", model}});
  announced.resize(announced.size() - 1);  // the file ends before the entry does
  WriteFileBytes(package, announced);
  EXPECT_EQ(ReadEntry(package, "model.3dx", &raw), RESULT_FAILED);
  raw.Unload();
}

// The three sources do not treat mixed case alike: a package entry may be .3Dx or .3dX, while
// memory and files are refused with .3Dx. The data is a good version 3 model in all refused cases
// except the missing file and the null path, so the name decides them.
TEST_F(ModelFileTest, TheExtensionInTheNameChoosesTheFormat) {
  const Bytes model = Encode3DX3(SamplePieces(), FLAG_3DX_ALL);
  const std::string package = m_dir.File("models.pak");
  WriteFileBytes(
      package,
      PackageBytes({{"a.3Dx", model}, {"b.3dX", model}, {"c.obj", model}, {"d.3DX", model}}));
  const std::string obj = SampleObj();
  WriteFileBytes(m_dir.File("cube.OBJ"), Bytes(obj.begin(), obj.end()));
  const struct {
    const char* what;
    // The lambdas refer to model and package by reference, so the table must not outlive them.
    std::function<int32_t(C3DObjectRaw*)> run;
    int32_t expected;
  } cases[] = {
      {"memory .3DX",
       [&](C3DObjectRaw* r) {
         return r->MakeFromAddress(model.data(), static_cast<uint32_t>(model.size()), "m/A.3DX");
       },
       RESULT_OK},
      {"memory .3Dx",
       [&](C3DObjectRaw* r) {
         return r->MakeFromAddress(model.data(), static_cast<uint32_t>(model.size()), "a.3Dx");
       },
       RESULT_FAILED},
      {"memory .obj",
       [&](C3DObjectRaw* r) {
         return r->MakeFromAddress(model.data(), static_cast<uint32_t>(model.size()), "a.obj");
       },
       RESULT_FAILED},
      {"memory without name",
       [&](C3DObjectRaw* r) {
         return r->MakeFromAddress(model.data(), static_cast<uint32_t>(model.size()), nullptr);
       },
       RESULT_FAILED},
      {"package .3Dx", [&](C3DObjectRaw* r) { return ReadEntry(package, "a.3Dx", r); }, RESULT_OK},
      {"package .3dX", [&](C3DObjectRaw* r) { return ReadEntry(package, "b.3dX", r); }, RESULT_OK},
      {"package .3DX", [&](C3DObjectRaw* r) { return ReadEntry(package, "d.3DX", r); }, RESULT_OK},
      {"package .obj", [&](C3DObjectRaw* r) { return ReadEntry(package, "c.obj", r); },
       RESULT_FAILED},
      {"file .OBJ",
       [&](C3DObjectRaw* r) { return r->LoadFromFile(m_dir.File("cube.OBJ").c_str()); }, RESULT_OK},
      {"file .3Dx",
       [&](C3DObjectRaw* r) {
         // The file is written first, so that the refusal comes from its name and not from a
         // missing file.
         WriteFileBytes(m_dir.File("a.3Dx"), model);
         return r->LoadFromFile(m_dir.File("a.3Dx").c_str());
       },
       RESULT_FAILED},
      {"file .3ds before .3dx",
       [&](C3DObjectRaw* r) {
         // The name ends in .3dx and the content is valid, yet the .3ds earlier in the name is
         // enough for a refusal.
         WriteFileBytes(m_dir.File("a.3ds.3dx"), model);
         return r->LoadFromFile(m_dir.File("a.3ds.3dx").c_str());
       },
       RESULT_FAILED},
      {"file .3DS",
       [&](C3DObjectRaw* r) {
         WriteFileBytes(m_dir.File("a.3DS"), model);
         return r->LoadFromFile(m_dir.File("a.3DS").c_str());
       },
       RESULT_FAILED},
      {"missing file",
       [&](C3DObjectRaw* r) { return r->LoadFromFile(m_dir.File("no.3dx").c_str()); },
       RESULT_FAILED},
      {"no path", [&](C3DObjectRaw* r) { return r->LoadFromFile(nullptr); }, RESULT_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObjectRaw raw(nullptr);
    EXPECT_EQ(c.run(&raw), c.expected);
    raw.Unload();
  }

  C3DObjectRaw raw(nullptr);
  ASSERT_EQ(raw.MakeFromAddress(model.data(), static_cast<uint32_t>(model.size()), "m.3dx"),
            RESULT_OK);
  for (const char* name : {"out.3dx", "out.3DX"})
    EXPECT_EQ(raw.SaveToFile(m_dir.File(name).c_str()), RESULT_OK) << name;
  for (const char* name : {"out.3ds", "out.3DS", "out.obj", "out.3Dx"}) {
    EXPECT_EQ(raw.SaveToFile(m_dir.File(name).c_str()), RESULT_FAILED) << name;
    // A refused name must not leave even an empty file. As out.3DX was saved above and out.3Dx
    // differs from it only in case, this check needs a file system that tells case apart.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File(name))) << name;
  }
  raw.Unload();
}

// Each case loads a good model and then spoils one value in the record. The writer has to find it
// before it touches the target, so the old content is checked after each refusal. Moving the index
// start of sub-object 1 from 6 to 2, for example, makes it share indices 2 to 5 with sub-object 0,
// and a vertex count of 3 there leaves vertex 7 uncovered.
TEST_F(ModelFileTest, TheWriterRefusesWhatWouldReadBackDifferentlyAndKeepsTheOldFile) {
  const Bytes model = Encode3DX3(SamplePieces(), FLAG_3DX_ALL);
  const struct {
    const char* what;
    std::function<void(RAW_3D_OBJECT*)> change;
  } cases[] = {
      {"ids out of order",
       [](RAW_3D_OBJECT* m) {
         m->m_pAttribut[0].m_dwId = 1;
         m->m_pAttribut[1].m_dwId = 0;
       }},
      {"overlapping index ranges", [](RAW_3D_OBJECT* m) { m->m_pAttribut[1].m_dwIndexStart = 2; }},
      {"a vertex no sub-object covers",
       [](RAW_3D_OBJECT* m) { m->m_pAttribut[1].m_dwNumVertex = 3; }},
      {"primitive count the reader does not give",
       [](RAW_3D_OBJECT* m) { m->m_pAttribut[0].m_dwNumPrimitive = 1; }},
      {"index at the vertex count", [](RAW_3D_OBJECT* m) { m->m_pIndex[5] = 4; }},
      {"name longer than its field",
       [](RAW_3D_OBJECT* m) { memset(m->m_pTextureName[1], 'n', NAME_3DX_V3_BYTES + 1); }},
      {"unknown primitive type", [](RAW_3D_OBJECT* m) { m->m_pAttribut[1].m_dwPrimitiveType = 6; }},
      {"unknown cull mode", [](RAW_3D_OBJECT* m) { m->m_pAttribut[1].m_dwCullMode = 3; }},
  };
  const std::string path = m_dir.File("kept.3dx");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so one case that damages the file does not spoil the next.
    WriteFileBytes(path, {'o', 'l', 'd'});
    C3DObjectRaw raw(nullptr);
    ASSERT_EQ(raw.MakeFrom3DXFile(model.data(), static_cast<uint32_t>(model.size())), RESULT_OK);
    c.change(raw.m_pObject);
    EXPECT_EQ(raw.SaveTo3DXFile(path.c_str()), RESULT_FAILED);
    EXPECT_EQ(ReadFileText(path), "old");
    EXPECT_FALSE(HoldsTemporaryOf(path));
    raw.Unload();
  }
  // An object that never loaded a model has no record to save and also leaves the old file alone.
  C3DObjectRaw empty(nullptr);
  EXPECT_EQ(empty.SaveTo3DXFile(path.c_str()), RESULT_FAILED);
  EXPECT_EQ(ReadFileText(path), "old");
}

TEST_F(ModelFileTest, AFailedWriteLeavesNoPartialFileAndTheOldOneWhole) {
  std::vector<MODEL_PIECE> pieces = SamplePieces();
  pieces[1].m_primitiveType = PRIMITIVE_POINT_LIST;
  const MODEL_VERTEX vertex = pieces[1].m_vertices[0];
  // 2000 vertices of 40 bytes make 80,000 bytes, well past the limit of 16,384 set below. As a
  // point list the piece may have any number of indices.
  pieces[1].m_vertices.assign(2000, vertex);
  pieces[1].m_indices.assign(2000, 1);
  const Bytes model = Encode3DX3(pieces, FLAG_3DX_ALL);
  C3DObjectRaw raw(nullptr);
  ASSERT_EQ(raw.MakeFrom3DXFile(model.data(), static_cast<uint32_t>(model.size())), RESULT_OK);
  const std::string path = m_dir.File("kept.3dx");
  WriteFileBytes(path, {'o', 'l', 'd'});

  // Files may not grow past 16 KiB: the writer's buffered writes fail piece of the way through.
  signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  rlimit limit = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, since an unprivileged process
  // could not raise it again.
  const rlimit small = {16384, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int32_t result = raw.SaveTo3DXFile(path.c_str());
  // The limit holds for the whole process, so it is lifted before the expectations, whose failure
  // output may itself go to a file.
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_EQ(result, RESULT_FAILED);
  EXPECT_EQ(ReadFileText(path), "old");
  EXPECT_FALSE(HoldsTemporaryOf(path));

  // Two targets that cannot be created: one in a folder that does not exist, and one whose file
  // name of at least 304 characters is above the usual limit of 255.
  EXPECT_EQ(raw.SaveTo3DXFile(m_dir.File("none/out.3dx").c_str()), RESULT_FAILED);
  EXPECT_EQ(raw.SaveTo3DXFile((m_dir.File("") + std::string(300, 'p') + ".3dx").c_str()),
            RESULT_FAILED);
  // The same object now saves in full, so the failed attempts have not changed its record.
  ASSERT_EQ(raw.SaveTo3DXFile(path.c_str()), RESULT_OK);  // replaces the old file
  const std::string written = ReadFileText(path);
  EXPECT_EQ(Bytes(written.begin(), written.end()), model);
  raw.Unload();
}

TEST_F(ModelFileTest, LoadMakesADefaultRecordWithinTheCaps) {
  C3DObjectRaw raw(nullptr);
  ASSERT_EQ(raw.Load(2, 3, 4), RESULT_OK);
  const RAW_3D_OBJECT& model = *raw.m_pObject;
  EXPECT_EQ(model.m_dwNumSubObj, 2u);
  EXPECT_EQ(model.m_dwNbTotalVertex, 3u);
  EXPECT_EQ(model.m_dwNbTotalIndex, 4u);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(memcmp(model.m_matWorld.m, identity, sizeof(identity)), 0);
  for (uint32_t s = 0; s < 2; s++) {
    EXPECT_EQ(memcmp(&model.m_pMaterial[s], DEFAULT_MATERIAL, sizeof(DEFAULT_MATERIAL)), 0);
    EXPECT_EQ(model.m_pTextureName[s][0], '\0');
    EXPECT_EQ(model.m_pAttribut[s].m_dwNumIndex, 0u);
  }
  // The last index and the last position are looked at, so the clearing has to reach the end of
  // the arrays.
  EXPECT_EQ(model.m_pIndex[3], 0u);
  EXPECT_EQ(model.m_pPosition[2].z, 0.0f);
  EXPECT_EQ(raw.Unload(), RESULT_OK);
  EXPECT_EQ(raw.m_pObject, nullptr);
  // A second Unload finds a null pointer and still succeeds.
  EXPECT_EQ(raw.Unload(), RESULT_OK);

  const struct {
    // Each row has one count that is zero or one above its cap, with the other two valid.
    uint32_t subObjects, vertices, indices;
  } refused[] = {{0, 1, 1},
                 {1, 0, 1},
                 {1, 1, 0},
                 {RAW_MAX_SUB_OBJECTS + 1, 1, 1},
                 {1, RAW_MAX_VERTICES + 1, 1},
                 {1, 1, RAW_MAX_INDICES + 1}};
  for (const auto& c : refused) {
    EXPECT_EQ(raw.Load(c.subObjects, c.vertices, c.indices), RESULT_FAILED)
        << c.subObjects << " " << c.vertices << " " << c.indices;
    // A refused Load leaves no partly filled record behind.
    EXPECT_EQ(raw.m_pObject, nullptr);
  }
  EXPECT_EQ(raw.LoadFrom3DSFile(m_dir.File("a.3ds").c_str()), RESULT_FAILED);
  EXPECT_EQ(raw.SaveTo3DSFile(m_dir.File("a.3ds").c_str()), RESULT_FAILED);
}

}  // namespace
