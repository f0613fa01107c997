// 3DX model files: versions 2 and 3 read, version 3 written.

#include <cstring>

#include "engine3d/C3DObjectRaw.h"
#include "engine3d/CByteWriter.h"
#include "foundation/Files.h"
#include "foundation/LittleEndian.h"
#include "foundation/Trace.h"

namespace {

// Turns the bytes of a 3DX model into the arrays of m_pObject and writes those arrays back. The
// memory and file entry points each parse the header, choose by its version and wrap the remaining
// bytes in a CImageSource, so both meet in Read3DX_V2 or Read3DX_V3. These call Begin3DX first,
// which sizes the arrays, then walk the sub-objects with a cursor. The versions differ in their
// sub-object headers and in a table of vertex offsets; ReadSubObject does the rest for both.
// Saving runs the other way, after Writable has confirmed that a reader would return the same
// model.
constexpr uint32_t VERSION_2 = 2;
constexpr uint32_t VERSION_3 = 3;

constexpr size_t U32_BYTES = 4;
constexpr size_t VECTOR3_BYTES = 12;
constexpr size_t VECTOR2_BYTES = 8;
// Four colours of four floats and the power: 17 values, 68 bytes.
constexpr size_t MATERIAL_BYTES = 17 * U32_BYTES;
// Cull mode, primitive type, vertex count and index count.
constexpr size_t COUNTS_BYTES = 4 * U32_BYTES;

// The version 2 sub-object header.
constexpr size_t SUB_V2_BYTES = 624;
constexpr size_t NAME_V2_BYTES = 512;
constexpr size_t COLORS_V2 = 3;
// Three floats are read at each offset, so the fourth channel of these colours, the whole fourth
// colour and the power keep the defaults that Load gave them.
constexpr size_t COLOR_V2_OFFSETS[COLORS_V2] = {524, 548, 572};
// The four counts take 16 bytes from here and end exactly at SUB_V2_BYTES: 608 + 16 = 624.
constexpr size_t COUNTS_V2_OFFSET = 608;

// Vertices and indices are read in blocks of at most this many bytes.
constexpr size_t READ_BLOCK_BYTES = 4096;

// Where each vertex field lies in one stored vertex; NONE when it is not stored.
struct VERTEX_3DX_OFFSETS {
  // Zero cannot mark a missing field, because it is the real offset of whichever field comes first
  // in the vertex.
  static constexpr size_t NONE = SIZE_MAX;
  size_t m_nStride;
  size_t m_nPosition;
  size_t m_nNormal;
  size_t m_nColor;
  size_t m_nSpecular;
  size_t m_nTexture1;
};

// In member order: stride 72, position 12, normal 36, colour 48, specular 52, texture coordinates
// 64. The bytes between these fields are skipped.
constexpr VERTEX_3DX_OFFSETS VERTEX_V2 = {72, 12, 36, 48, 52, 64};

// The four counts that open every sub-object's data.
struct SUB_3DX_COUNTS {
  uint32_t m_dwCullMode;
  uint32_t m_dwPrimitiveType;
  uint32_t m_dwNumVertex;
  uint32_t m_dwNumIndex;
};

// Where the next sub-object starts in the vertex and index arrays.
struct SUB_OBJECT_CURSOR {
  uint32_t m_dwVertexBase;
  uint32_t m_dwIndexBase;
};

VECTOR3D Vector3At(const uint8_t* in) {
  return VECTOR3D(LeReadF32(in), LeReadF32(in + 4), LeReadF32(in + 8));
}

VECTOR2D Vector2At(const uint8_t* in) { return VECTOR2D(LeReadF32(in), LeReadF32(in + 4)); }

// Colours 0 to 3, each r, g, b, a, then the power.
MATERIAL MaterialAt(const uint8_t* in) {
  MATERIAL material;
  // The references make the loops write into material itself, and in moves on 4 bytes per channel,
  // so after 16 channels it stands at the power.
  for (auto& color : material.m_tabColor) {
    for (float& channel : color) {
      channel = LeReadF32(in);
      in += U32_BYTES;
    }
  }
  material.m_fPower = LeReadF32(in);
  return material;
}

HEAD_3DX_FILE_INFO HeaderAt(const uint8_t* in) {
  return {LeReadU32(in), LeReadU32(in + 4), LeReadU32(in + 8), LeReadU32(in + 12),
          LeReadU32(in + 16)};
}

SUB_3DX_COUNTS CountsAt(const uint8_t* in) {
  return {LeReadU32(in), LeReadU32(in + 4), LeReadU32(in + 8), LeReadU32(in + 12)};
}

// The next field of a version 3 vertex: its offset, or NONE when its bit is clear.
size_t Field(uint32_t flags, uint32_t bit, size_t bytes, size_t* stride) {
  if (!(flags & bit)) return VERTEX_3DX_OFFSETS::NONE;
  // The running stride is the offset of this field, since it counts the bytes of the stored fields
  // before it.
  const size_t offset = *stride;
  *stride += bytes;
  return offset;
}

// The order of the Field calls is the order of the fields in the file and must match
// WriteSubObject. With only the position and colour bits set, position lies at 0, colour at 12 and
// the stride is 16; with all five bits it is 40. With none it is 0, which ReadRecords allows for.
VERTEX_3DX_OFFSETS OffsetsV3(uint32_t flags) {
  VERTEX_3DX_OFFSETS offsets = {};
  size_t stride = 0;
  offsets.m_nPosition = Field(flags, FLAG_3DX_POSITION, VECTOR3_BYTES, &stride);
  offsets.m_nNormal = Field(flags, FLAG_3DX_NORMAL, VECTOR3_BYTES, &stride);
  offsets.m_nColor = Field(flags, FLAG_3DX_COLOR, U32_BYTES, &stride);
  offsets.m_nSpecular = Field(flags, FLAG_3DX_SPECULAR, U32_BYTES, &stride);
  offsets.m_nTexture1 = Field(flags, FLAG_3DX_TEXTURE1, VECTOR2_BYTES, &stride);
  offsets.m_nStride = stride;
  return offsets;
}

// Copies at most length characters of a name into out, terminated.
void StoreName(char (&out)[MAX_PATH_LENGTH], const uint8_t* name, size_t length) {
  // One place is kept for the terminator, so a name that is too long is cut rather than refused.
  const size_t kept = length < MAX_PATH_LENGTH - 1 ? length : MAX_PATH_LENGTH - 1;
  memcpy(out, name, kept);
  out[kept] = '\0';
}

void StoreVertex(const uint8_t* in, const VERTEX_3DX_OFFSETS& offsets, uint32_t vertex,
                 RAW_3D_OBJECT* object) {
  // A field that is not stored leaves its array element at the zero that Load filled in.
  constexpr size_t NONE = VERTEX_3DX_OFFSETS::NONE;
  if (offsets.m_nPosition != NONE)
    object->m_pPosition[vertex] = Vector3At(in + offsets.m_nPosition);
  if (offsets.m_nNormal != NONE) object->m_pNormal[vertex] = Vector3At(in + offsets.m_nNormal);
  if (offsets.m_nColor != NONE) object->m_pColor[vertex] = LeReadU32(in + offsets.m_nColor);
  if (offsets.m_nSpecular != NONE)
    object->m_pSpecular[vertex] = LeReadU32(in + offsets.m_nSpecular);
  if (offsets.m_nTexture1 != NONE)
    object->m_pTexture1[vertex] = Vector2At(in + offsets.m_nTexture1);
}

// Reads count records of recordBytes each, a block at a time, and hands record k to
// take(record, k); false for short data or a record that take refuses.
template <typename Take>
bool ReadRecords(CImageSource* source, uint32_t count, size_t recordBytes, Take take) {
  uint8_t block[READ_BLOCK_BYTES];
  // Only whole records go into a block: 56 vertices of 72 bytes take 4032 of the 4096, so 130
  // vertices arrive as 56, 56 and 18. A record of 0 bytes, a version 3 vertex without fields,
  // would divide by zero here; all of them are handled in one round instead. A record larger than
  // the block would give 0 per block and never advance, so recordBytes must not exceed
  // READ_BLOCK_BYTES.
  const size_t perBlock = recordBytes == 0 ? count : READ_BLOCK_BYTES / recordBytes;
  for (uint32_t first = 0; first < count;) {
    const size_t left = count - first;
    const uint32_t records = static_cast<uint32_t>(left < perBlock ? left : perBlock);
    // A block is read whole before its first record is taken. When the data runs short, records of
    // earlier blocks have already been stored.
    if (!source->Read(block, records * recordBytes)) return false;
    for (uint32_t k = 0; k < records; k++) {
      if (!take(block + k * recordBytes, first + k)) return false;
    }
    first += records;
  }
  return true;
}

// Whether a record lies inside the model and is drawable as it stands: some vertices, an index
// count that suits its primitive type with the primitive count that follows, a known cull mode.
bool RecordFits(const RAW_3D_OBJECT& object, const ATTRIBUT& record) {
  // The sums are made in 64 bits because in 32 bits a start of 0xFFFFFFFF plus a count of 2 would
  // wrap to 1 and pass. Comparing the primitive count matters for Writable, whose records come
  // from the model; ReadSubObject has just computed it. A triangle list of 6 indices makes 2
  // primitives, while one of 7 leaves an index over, counts as 0 and is refused.
  return record.m_dwNumVertex >= 1 && record.m_dwNumIndex >= 1 &&
         uint64_t{record.m_dwVertexStart} + record.m_dwNumVertex <= object.m_dwNbTotalVertex &&
         uint64_t{record.m_dwIndexStart} + record.m_dwNumIndex <= object.m_dwNbTotalIndex &&
         record.m_dwCullMode <= CULL_CCW && record.m_dwNumPrimitive != 0 &&
         record.m_dwNumPrimitive == ePrimitiveCount(record.m_dwPrimitiveType, record.m_dwNumIndex);
}

// Sub-object s from its counts: checks and writes its record, reads its vertices and indices
// and moves the cursor past it.
bool ReadSubObject(CImageSource* source, const VERTEX_3DX_OFFSETS& offsets, uint32_t s,
                   const SUB_3DX_COUNTS& counts, RAW_3D_OBJECT* object, SUB_OBJECT_CURSOR* cursor) {
  // The file stores no start positions, id or primitive count: the starts come from the cursor,
  // the id is the sub-object's place in the file and the primitive count is computed.
  const ATTRIBUT record = {s,
                           cursor->m_dwVertexBase,
                           counts.m_dwNumVertex,
                           cursor->m_dwIndexBase,
                           counts.m_dwNumIndex,
                           ePrimitiveCount(counts.m_dwPrimitiveType, counts.m_dwNumIndex),
                           counts.m_dwPrimitiveType,
                           counts.m_dwCullMode};
  // This must come before the reads below, which write to the arrays without further bounds
  // checks.
  if (!RecordFits(*object, record)) return false;
  object->m_pAttribut[s] = record;
  const bool vertices = ReadRecords(source, record.m_dwNumVertex, offsets.m_nStride,
                                    [&](const uint8_t* in, uint32_t k) {
                                      StoreVertex(in, offsets, record.m_dwVertexStart + k, object);
                                      return true;
                                    });
  // The indices follow the vertices in the source, so they are read only when every vertex was.
  const bool indices =
      vertices &&
      ReadRecords(source, record.m_dwNumIndex, U32_BYTES, [&](const uint8_t* in, uint32_t k) {
        const uint32_t index = LeReadU32(in);
        object->m_pIndex[record.m_dwIndexStart + k] = index;
        // Indices count from the sub-object's own first vertex, so the limit is its vertex count
        // and not the model's total. The value is stored before it is tested; a refused one stays
        // in the array of a model that the caller reports as failed.
        return index < record.m_dwNumVertex;
      });
  // RecordFits has kept both ends within the 32-bit totals, so neither sum can wrap.
  cursor->m_dwVertexBase += record.m_dwNumVertex;
  cursor->m_dwIndexBase += record.m_dwNumIndex;
  return indices;
}

// Whether the reader gives the model back as it is: sub-objects packed one after the other from
// vertex and index 0, ids in order, every record fitting, every index below its vertex count,
// names that fit their field, and totals filled exactly.
bool Writable(const RAW_3D_OBJECT& object) {
  uint32_t vertexBase = 0, indexBase = 0;
  for (uint32_t s = 0; s < object.m_dwNumSubObj; s++) {
    const ATTRIBUT& record = object.m_pAttribut[s];
    // The starts are compared because the file does not hold them: a gap or an overlap would be
    // lost, and a reader would put the data elsewhere. Looking one character past the field tells
    // a name of exactly 128, which fits without a terminator, from a longer one.
    if (record.m_dwId != s || record.m_dwVertexStart != vertexBase ||
        record.m_dwIndexStart != indexBase || !RecordFits(object, record) ||
        strnlen(object.m_pTextureName[s], NAME_3DX_V3_BYTES + 1) > NAME_3DX_V3_BYTES)
      return false;
    for (uint32_t k = 0; k < record.m_dwNumIndex; k++) {
      if (object.m_pIndex[record.m_dwIndexStart + k] >= record.m_dwNumVertex) return false;
    }
    vertexBase += record.m_dwNumVertex;
    indexBase += record.m_dwNumIndex;
  }
  // Spare vertices or indices at the end belong to no sub-object and would not be written, though
  // the header would still count them.
  return vertexBase == object.m_dwNbTotalVertex && indexBase == object.m_dwNbTotalIndex;
}

void WriteVector3(CByteWriter* out, const VECTOR3D& v) {
  out->Float(v.x);
  out->Float(v.y);
  out->Float(v.z);
}

void WriteSubObject(CByteWriter* out, const RAW_3D_OBJECT& object, uint32_t s) {
  const ATTRIBUT& record = object.m_pAttribut[s];
  const char* const name = object.m_pTextureName[s];
  // A shorter name is padded to the full 128 bytes, as the reader takes a field of fixed size.
  out->Padded(name, strnlen(name, NAME_3DX_V3_BYTES), NAME_3DX_V3_BYTES);
  out->Uint32(record.m_dwCullMode);
  out->Uint32(record.m_dwPrimitiveType);
  out->Uint32(record.m_dwNumVertex);
  out->Uint32(record.m_dwNumIndex);
  const MATERIAL& material = object.m_pMaterial[s];
  for (const auto& color : material.m_tabColor) {
    for (const float channel : color) out->Float(channel);
  }
  out->Float(material.m_fPower);
  // These 40 bytes per vertex follow the field order of OffsetsV3 for all five vertex bits;
  // changing one side means changing the other.
  for (uint32_t k = 0; k < record.m_dwNumVertex; k++) {
    const uint32_t v = record.m_dwVertexStart + k;
    WriteVector3(out, object.m_pPosition[v]);
    WriteVector3(out, object.m_pNormal[v]);
    out->Uint32(object.m_pColor[v]);
    out->Uint32(object.m_pSpecular[v]);
    out->Float(object.m_pTexture1[v].x);
    out->Float(object.m_pTexture1[v].y);
  }
  for (uint32_t k = 0; k < record.m_dwNumIndex; k++)
    out->Uint32(object.m_pIndex[record.m_dwIndexStart + k]);
}

// A model with one sub-object, 4 vertices and 6 indices takes 20 bytes of header, 128 + 16 + 68
// for the sub-object, 160 for vertices and 24 for indices: 416 in all.
bool Write3DX(FILE* file, const RAW_3D_OBJECT& object) {
  CByteWriter out(file);
  out.Uint32(object.m_dwNumSubObj);
  out.Uint32(object.m_dwNbTotalVertex);
  out.Uint32(object.m_dwNbTotalIndex);
  out.Uint32(VERSION_3);
  // The flags are constant, so fields that hold only zeros or defaults are stored too.
  out.Uint32(FLAG_3DX_ALL);
  for (uint32_t s = 0; s < object.m_dwNumSubObj; s++) WriteSubObject(&out, object, s);
  // The single writes are not checked one by one; this result alone tells whether the file is
  // complete.
  return out.Finish();
}

// The object being saved and the file name its trace line gives.
struct SAVED_3DX {
  const RAW_3D_OBJECT* m_pObject;
  const SHARED_INFOS* m_pSharedInfos;
  const char* m_pszPath;
};

// The callback that FileReplace runs with the file to fill; context is the SAVED_3DX that
// SaveTo3DXFile passes. Without shared infos there is no trace file name, so the trace line is
// left out and the model is still written.
bool WriteSaved3DX(FILE* file, const void* context) {
  const SAVED_3DX& saved = *static_cast<const SAVED_3DX*>(context);
  if (saved.m_pSharedInfos)
    eTRACE(saved.m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
           "# C3DObjectRaw::SaveTo3DXFile szFileName=\"%s\"\n", saved.m_pszPath);
  return Write3DX(file, *saved.m_pObject);
}

}  // namespace

int32_t C3DObjectRaw::MakeFrom3DXFile(const void* data, uint32_t size) {
  // The size is tested before the header is subtracted from it below, since the unsigned
  // difference would otherwise wrap to a huge length.
  if (!data || size < HEAD_3DX_BYTES) return RESULT_FAILED;
  const uint8_t* const bytes = static_cast<const uint8_t*>(data);
  const HEAD_3DX_FILE_INFO header = HeaderAt(bytes);
  const uint32_t rest = size - static_cast<uint32_t>(HEAD_3DX_BYTES);
  switch (header.m_dwVersion) {
    case VERSION_2:
      return MakeFrom3DXFile_V2(header, bytes + HEAD_3DX_BYTES, rest);
    case VERSION_3:
      return MakeFrom3DXFile_V3(header, bytes + HEAD_3DX_BYTES, rest);
    default:
      return RESULT_FAILED;
  }
}

int32_t C3DObjectRaw::MakeFrom3DXFile_V2(const HEAD_3DX_FILE_INFO& header, const void* data,
                                         uint32_t size) {
  CImageSource source(data, size);
  return Read3DX_V2(header, &source);
}

int32_t C3DObjectRaw::MakeFrom3DXFile_V3(const HEAD_3DX_FILE_INFO& header, const void* data,
                                         uint32_t size) {
  CImageSource source(data, size);
  return Read3DX_V3(header, &source);
}

int32_t C3DObjectRaw::LoadFrom3DXFile(const char* path) {
  FILE* const file = path ? FileOpen(path, "rb") : nullptr;
  if (!file) return RESULT_FAILED;
  uint32_t size = 0;
  // Both outcomes go on to the one FileClose below.
  const int32_t result = FileLength(file, &size) ? LoadFrom3DX(file, size) : RESULT_FAILED;
  FileClose(file);
  return result;
}

int32_t C3DObjectRaw::LoadFrom3DX(FILE* file, uint32_t size) {
  uint8_t bytes[HEAD_3DX_BYTES];
  // This source serves the header alone. The version's method makes another over the same file,
  // which relies on the file standing just behind the 20 header bytes, with rest counting what
  // follows.
  CImageSource source(file, size);
  if (!source.Read(bytes, sizeof(bytes))) return RESULT_FAILED;
  const HEAD_3DX_FILE_INFO header = HeaderAt(bytes);
  const uint32_t rest = size - static_cast<uint32_t>(HEAD_3DX_BYTES);
  switch (header.m_dwVersion) {
    case VERSION_2:
      return LoadFrom3DX_V2(header, file, rest);
    case VERSION_3:
      return LoadFrom3DX_V3(header, file, rest);
    default:
      return RESULT_FAILED;
  }
}

int32_t C3DObjectRaw::LoadFrom3DX_V2(const HEAD_3DX_FILE_INFO& header, FILE* file, uint32_t size) {
  CImageSource source(file, size);
  return Read3DX_V2(header, &source);
}

int32_t C3DObjectRaw::LoadFrom3DX_V3(const HEAD_3DX_FILE_INFO& header, FILE* file, uint32_t size) {
  CImageSource source(file, size);
  return Read3DX_V3(header, &source);
}

int32_t C3DObjectRaw::Begin3DX(const HEAD_3DX_FILE_INFO& header, size_t subObjectBytes,
                               size_t vertexBytes, size_t available) {
  // Comes before the checks, so a header refused here leaves no earlier model loaded. As an
  // example of the sum below, a version 3 model with positions only, one sub-object, 3 vertices
  // and 3 indices needs 16 + 36 + 12 = 64 bytes.
  Unload();
  // Each count is below 2^32 and each size below 2^10: the sum stays far within 64 bits.
  const uint64_t needed = uint64_t{header.m_dwNumSubObj} * subObjectBytes +
                          uint64_t{header.m_dwNbTotalVertex} * vertexBytes +
                          uint64_t{header.m_dwNbTotalIndex} * U32_BYTES;
  // Every sub-object has a vertex and an index of its own within the totals.
  if (header.m_dwNumSubObj > header.m_dwNbTotalVertex ||
      header.m_dwNumSubObj > header.m_dwNbTotalIndex || needed > available)
    return RESULT_FAILED;
  return Load(header.m_dwNumSubObj, header.m_dwNbTotalVertex, header.m_dwNbTotalIndex);
}

int32_t C3DObjectRaw::Read3DX_V2(const HEAD_3DX_FILE_INFO& header, CImageSource* source) {
  // All five vertex bits must be set because the version 2 layout is fixed. Other bits are
  // ignored, and a refusal here comes before Begin3DX, so a model already loaded stays.
  if ((header.m_dwFlags & FLAG_3DX_VERTEX_V2) != FLAG_3DX_VERTEX_V2) return RESULT_FAILED;
  if (Begin3DX(header, SUB_V2_BYTES, VERTEX_V2.m_nStride, source->Remaining()) < 0)
    return RESULT_FAILED;
  SUB_OBJECT_CURSOR cursor = {};
  for (uint32_t s = 0; s < m_pObject->m_dwNumSubObj; s++) {
    uint8_t head[SUB_V2_BYTES];
    if (!source->Read(head, sizeof(head))) return RESULT_FAILED;
    const size_t nameLength = strnlen(reinterpret_cast<const char*>(head), NAME_V2_BYTES);
    // No terminator within the 512 bytes refuses the model, unlike version 3, where a name may
    // fill its field.
    if (nameLength == NAME_V2_BYTES) return RESULT_FAILED;
    StoreName(m_pObject->m_pTextureName[s], head, nameLength);
    MATERIAL& material = m_pObject->m_pMaterial[s];
    for (size_t c = 0; c < COLORS_V2; c++) {
      for (size_t channel = 0; channel < 3; channel++)
        material.m_tabColor[c][channel] =
            LeReadF32(head + COLOR_V2_OFFSETS[c] + channel * U32_BYTES);
    }
    if (!ReadSubObject(source, VERTEX_V2, s, CountsAt(head + COUNTS_V2_OFFSET), m_pObject, &cursor))
      return RESULT_FAILED;
  }
  return RESULT_OK;
}

int32_t C3DObjectRaw::Read3DX_V3(const HEAD_3DX_FILE_INFO& header, CImageSource* source) {
  const VERTEX_3DX_OFFSETS offsets = OffsetsV3(header.m_dwFlags);
  const bool named = (header.m_dwFlags & FLAG_3DX_TEXTURE_NAME) != 0;
  const bool material = (header.m_dwFlags & FLAG_3DX_MATERIAL) != 0;
  // The sub-object's bytes before its vertices, which depend on the flags: from 16 with neither
  // name nor material to 212 with both.
  const size_t subObjectBytes =
      (named ? NAME_3DX_V3_BYTES : 0) + COUNTS_BYTES + (material ? MATERIAL_BYTES : 0);
  if (Begin3DX(header, subObjectBytes, offsets.m_nStride, source->Remaining()) < 0)
    return RESULT_FAILED;
  SUB_OBJECT_CURSOR cursor = {};
  for (uint32_t s = 0; s < m_pObject->m_dwNumSubObj; s++) {
    uint8_t name[NAME_3DX_V3_BYTES];
    // Name, counts and material are read in the order in which WriteSubObject writes them. Without
    // its bit, a name stays empty and a material keeps its defaults.
    if (named) {
      if (!source->Read(name, sizeof(name))) return RESULT_FAILED;
      StoreName(m_pObject->m_pTextureName[s], name,
                strnlen(reinterpret_cast<const char*>(name), sizeof(name)));
    }
    uint8_t counts[COUNTS_BYTES];
    if (!source->Read(counts, sizeof(counts))) return RESULT_FAILED;
    uint8_t floats[MATERIAL_BYTES];
    if (material) {
      if (!source->Read(floats, sizeof(floats))) return RESULT_FAILED;
      m_pObject->m_pMaterial[s] = MaterialAt(floats);
    }
    if (!ReadSubObject(source, offsets, s, CountsAt(counts), m_pObject, &cursor))
      return RESULT_FAILED;
  }
  // The sub-objects need not fill the header's totals here; elements left over stay zero. Writable
  // is stricter and would refuse to save such a model.
  return RESULT_OK;
}

int32_t C3DObjectRaw::SaveTo3DXFile(const char* path) {
  // The whole model is checked before any file is touched.
  if (!path || !m_pObject || !Writable(*m_pObject)) return RESULT_FAILED;
  const SAVED_3DX saved = {m_pObject, m_pSharedInfos, path};
  return FileReplace(path, WriteSaved3DX, &saved);
}
