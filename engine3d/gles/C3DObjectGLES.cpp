/*
 * Keeps an object's vertices in one interleaved array in client memory and draws its sub-objects
 * from it with OpenGL ES vertex arrays. The layout given at construction says where each optional
 * field lies, so writes to a field it lacks are skipped and single-field reads give a default.
 * InitConstruct has to run before vertices are written, since it makes both the index buffer and
 * the vertex array. The four render calls all end in Draw, which loads the matrix and walks the
 * draw order, while DrawPosition sets up arrays and textures for one sub-object and leaves the
 * draw call to the index buffer.
 */
#include "engine3d/gles/C3DObjectGLES.h"

#include <cstring>
#include <new>

#include "engine3d/C3DTexture.h"
#include "engine3d/gles/C3DObjectIndex16GLES.h"
#include "engine3d/gles/C3DObjectIndex32GLES.h"
#include "engine3d/gles/GlesSwitches.h"

namespace {

constexpr uint32_t CLIENT_UNITS = TEXTURE_STAGES;

// Disables the texture coordinate array of every client unit not in units, then leaves
// client unit active selected.
void DisableOtherTexCoords(uint32_t units, GLenum active) {
  // Client array switches outlive a draw, so a unit left on by an earlier object would still be
  // read through its old pointer.
  for (uint32_t s = 0; s < CLIENT_UNITS; s++) {
    if (units & (1u << s)) continue;
    glClientActiveTexture(GL_TEXTURE0 + s);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glClientActiveTexture(active);
}

// Goes through memcpy because the target is a plain byte address inside a vertex, with no
// alignment for floats promised.
void WriteFloats(uint8_t* out, const float* values, size_t count) {
  memcpy(out, values, count * sizeof(float));
}

void ReadFloats(const uint8_t* in, float* values, size_t count) {
  memcpy(values, in, count * sizeof(float));
}

}  // namespace

C3DObjectGLES::C3DObjectGLES(const VERTEX_LAYOUT_GLES& layout)
    : m_pVertexBuffer(nullptr), m_layout(layout) {}

C3DObjectGLES::~C3DObjectGLES() { FreeVertices(); }

// Resetting the pointer lets Unload, InitConstruct and the destructor each call this without a
// double delete, and makes Field answer null from then on.
void C3DObjectGLES::FreeVertices() {
  delete[] m_pVertexBuffer;
  m_pVertexBuffer = nullptr;
}

int32_t C3DObjectGLES::Unload() {
  FreeVertices();
  return C3DObject::Unload();
}

void* C3DObjectGLES::GetVertexBuffer() { return m_pVertexBuffer; }

C3DObjectIndexGLES* C3DObjectGLES::IndexGLES() const {
  // Every index buffer of this back-end is one of its own classes.
  return static_cast<C3DObjectIndexGLES*>(GetIndexCurrent());
}

// Null without an index buffer or for a number past its records; the callers take null as nothing
// to do.
ATTRIBUT* C3DObjectGLES::Record(uint32_t subObject) const {
  C3DObjectIndexGLES* const index = IndexGLES();
  return index && subObject < index->GetNumRecords() ? index->GetSubObjParsing(subObject) : nullptr;
}

// The bounds check shared by the vertex setters and getters: null without an array, for a vertex
// past the count, or for a field the layout lacks. With a stride of 32, vertex 3 and offset 12
// give byte 3 * 32 + 12 = 108.
uint8_t* C3DObjectGLES::Field(uint32_t vertex, uint32_t offset) const {
  if (!m_pVertexBuffer || vertex >= m_dwNumVertex || offset == VERTEX_LAYOUT_GLES::NONE)
    return nullptr;
  return m_pVertexBuffer + static_cast<size_t>(vertex) * m_layout.m_dwStride + offset;
}

int32_t C3DObjectGLES::InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) {
  // The counts are new from here on: no array of the old size may stay.
  FreeVertices();
  if (C3DObject::InitConstruct(numSubObj, numVertex, numIndex) < 0) return RESULT_FAILED;
  // All or nothing: a failure leaves the object empty.
  const auto fail = [this] {
    MakeEmpty();
    return RESULT_FAILED;
  };
  // The current buffer may be the object's own, which is deleted next, so the pointer is cleared
  // first and cannot dangle if a later step fails.
  if (m_pIndexCurrent == m_pIndex) m_pIndexCurrent = nullptr;
  if (m_pIndex) {
    if (m_pIndex->Unload() < 0) return fail();
    delete m_pIndex;
    m_pIndex = nullptr;
  }
  // OBJECT_INDEX_16 wins over everything else; without it, OBJECT_INDEX_32 or more than 65535
  // indices choose the wide buffer. With neither flag, 65535 indices get 16 bits and 65536 get 32.
  const bool wide =
      !(m_dwFlags & OBJECT_INDEX_16) && ((m_dwFlags & OBJECT_INDEX_32) || numIndex > 0xFFFF);
  m_pIndex = wide ? static_cast<C3DObjectIndex*>(new (std::nothrow) C3DObjectIndex32GLES())
                  : static_cast<C3DObjectIndex*>(new (std::nothrow) C3DObjectIndex16GLES());
  if (!m_pIndex || m_pIndex->Load(m_pSharedInfos) < 0 ||
      m_pIndex->InitConstruct(numSubObj, numIndex) < 0)
    return fail();
  m_pIndexCurrent = m_pIndex;
  // A layout with stride 0 has no vertex array: the object is complete with its index buffer
  // alone, and DrawPosition draws nothing for it.
  if (m_layout.m_dwStride == 0) return RESULT_OK;
  // The trailing parentheses zero the array, so fields never set read as zero bytes. The product
  // is taken in size_t, not in 32 bits.
  m_pVertexBuffer =
      new (std::nothrow) uint8_t[static_cast<size_t>(m_layout.m_dwStride) * numVertex]();
  return m_pVertexBuffer ? RESULT_OK : fail();
}

void C3DObjectGLES::EndConstruct(bool finalize) {
  C3DObjectPrivate::EndConstruct(finalize);
  if (m_pIndexCurrent) m_pIndexCurrent->EndConstruct(finalize);
}

void C3DObjectGLES::SetOnePrimitiveType(uint32_t subObject, uint32_t type) {
  if (ATTRIBUT* const record = Record(subObject)) record->m_dwPrimitiveType = type;
}

// 0xFFFFFFFF stands for a missing record, as it is none of the primitive types;
// GetOnePrimitiveTypeEx leaves its output untouched instead.
uint32_t C3DObjectGLES::GetOnePrimitiveType(uint32_t subObject) {
  const ATTRIBUT* const record = Record(subObject);
  return record ? record->m_dwPrimitiveType : 0xFFFFFFFF;
}

void C3DObjectGLES::GetOnePrimitiveTypeEx(uint32_t subObject, uint32_t* out) {
  const ATTRIBUT* const record = Record(subObject);
  if (record && out) *out = record->m_dwPrimitiveType;
}

void C3DObjectGLES::SetOneCullMode(uint32_t subObject, uint32_t mode) {
  if (ATTRIBUT* const record = Record(subObject)) record->m_dwCullMode = mode;
}

uint32_t C3DObjectGLES::GetOneCullMode(uint32_t subObject) {
  const ATTRIBUT* const record = Record(subObject);
  return record ? record->m_dwCullMode : 0xFFFFFFFF;
}

void C3DObjectGLES::GetOneCullModeEx(uint32_t subObject, uint32_t* out) {
  const ATTRIBUT* const record = Record(subObject);
  if (record && out) *out = record->m_dwCullMode;
}

// With RENDER_TFACTOR_ALPHA the factor is written into the alpha byte of every vertex colour,
// replacing the alpha SetVertexColor stored there; the old values are not kept.
void C3DObjectGLES::SetTFactor(uint8_t alpha) {
  C3DObject::SetTFactor(alpha);
  if (!(m_dwRenderFlags & RENDER_TFACTOR_ALPHA)) return;
  for (uint32_t v = 0; v < m_dwNumVertex; v++) {
    if (uint8_t* const color = Field(v, m_layout.m_dwColor)) color[3] = alpha;
  }
}

// Sends the states to GL at once instead of recording them, which is why ApplyStateBlock simply
// runs it again. The shared switches for fog, light 1 and depth writes can only turn off what the
// object's flags ask for.
int32_t C3DObjectGLES::CreateStateBlock() {
  if (!m_pSharedInfos) return RESULT_FAILED;
  const SHARED_INFOS& shared = *m_pSharedInfos;
  const uint32_t flags = m_dwRenderFlags;
  SetEnabled(GL_FOG, (flags & RENDER_FOG) && shared.m_bFogEnable);
  SetEnabled(GL_ALPHA_TEST, flags & RENDER_ALPHA);
  SetEnabled(GL_BLEND, flags & RENDER_ALPHA);
  SetEnabled(GL_COLOR_MATERIAL, flags & RENDER_COLOR_MATERIAL);
  SetEnabled(GL_LIGHT0, flags & RENDER_LIGHTS);
  SetEnabled(GL_LIGHT1, (flags & RENDER_LIGHTS) && shared.m_tabLight[1].m_bEnable);
  SetEnabled(GL_LIGHTING, flags & RENDER_LIGHTING);
  const bool write = (flags & RENDER_DEPTH_WRITE) && shared.m_bZWriteEnable;
  if (flags & RENDER_DEPTH_TEST) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
  } else if (write) {
    // GL writes no depth while the depth test is disabled, so writing without testing needs the
    // test on with a function that passes every pixel.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    // With the test off nothing is written whatever the mask says, but glClear obeys the mask, so
    // it stays open.
    glDepthMask(GL_TRUE);
  }
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
  // Normals are brought back to unit length after the model-view transform, so a scaling matrix
  // does not change the lighting.
  glEnable(GL_NORMALIZE);
  return RESULT_OK;
}

void C3DObjectGLES::ApplyStateBlock() { CreateStateBlock(); }

// The mode names the winding of the front face, and the other winding is culled: CULL_CW keeps
// clockwise triangles. Any value other than the two windings draws both sides.
void C3DObjectGLES::SetCullModeGLES(uint32_t cullMode) {
  const bool culls = cullMode == CULL_CW || cullMode == CULL_CCW;
  if (culls) {
    glEnable(GL_CULL_FACE);
    glFrontFace(cullMode == CULL_CW ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
  }
  glCullFace(GL_BACK);
  // Only drawn back faces need their own lighting; lit with two sides, a culled draw costs the
  // software renderer another compiled set-up for the same picture.
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, culls ? 0.0f : 1.0f);
}

void C3DObjectGLES::Render(uint32_t count) { Draw(0, count, true); }

void C3DObjectGLES::RenderOne(uint32_t subObject) { Draw(subObject, 1, true); }

void C3DObjectGLES::RenderLight(uint32_t count) { Draw(0, count, false); }

void C3DObjectGLES::RenderOneLight(uint32_t subObject) { Draw(subObject, 1, false); }

// With full false only matrices and geometry are sent; cull mode, textures and render states stay
// as the caller set them.
void C3DObjectGLES::Draw(uint32_t first, uint32_t count, bool full) {
  const bool stateBlock = full && (m_dwRenderFlags & RENDER_STATE_BLOCK);
  if (stateBlock) ApplyStateBlock();
  RenderCamera();
  // Selected after RenderCamera, so the mode that call leaves does not matter. The object's matrix
  // replaces the model-view matrix rather than multiplying it; without one, the identity stays.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (m_pMatrix) glLoadMatrixf(m_pMatrix->m);

  C3DObjectIndexGLES* const index = IndexGLES();
  if (index) {
    // Clamps the range to the records that exist. With 5 records, first 2 and SUBOBJ_ALL, wanted
    // is 5, only 3 remain, and end is 5; first 7 gives end 7 and no draw. Comparing with records -
    // first avoids an overflow in first + wanted.
    const uint32_t records =
        index->GetNumRecords() < m_dwNumSubObj ? index->GetNumRecords() : m_dwNumSubObj;
    const uint32_t wanted = count == SUBOBJ_ALL ? records : count;
    const uint32_t end =
        first < records ? first + (wanted < records - first ? wanted : records - first) : first;
    index->BeginConstruct();
    for (uint32_t position = first; position < end; position++) DrawPosition(index, position, full);
    index->EndConstruct(false);
  }

  // The state block may have turned depth testing or writing off, so the usual depth states are
  // put back for objects drawn later without one. Its other states stay as set.
  if (stateBlock) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
  }
}

// The record at a position supplies only an id; ranges, cull mode and textures come from the
// record with that number. If record 0 holds id 2, the first draw shows sub-object 2.
void C3DObjectGLES::DrawPosition(C3DObjectIndexGLES* index, uint32_t position, bool full) {
  const uint32_t id = index->GetSubObjParsing(position)->m_dwId;
  const ATTRIBUT* const record = Record(id);
  if (!record || !m_pVertexBuffer || record->m_dwVertexStart >= m_dwNumVertex) return;
  const uint32_t start = record->m_dwVertexStart;

  // The pointers begin at the sub-object's first vertex, so its indices count from there, not from
  // the start of the array.
  SetVertexPointer(start);
  SetColorPointer(start);
  SetNormalPointer(start);
  if (full) {
    SetCullModeGLES(record->m_dwCullMode);
    // Every stage is switched off first, so one without a texture does not keep the texture of the
    // previous draw.
    for (uint32_t s = 0; s < TEXTURE_STAGES; s++) {
      glActiveTexture(GL_TEXTURE0 + s);
      glDisable(GL_TEXTURE_2D);
    }
    DisableOtherTexCoords(BindTextures(id, start), GL_TEXTURE0);
  } else {
    // The caller has chosen the client unit, so the coordinates go to that one and it is still
    // selected afterwards. If it is GL_TEXTURE1, the mask is 1 << 1 = 2 and units 0, 2 and 3 are
    // disabled.
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &active);
    SetTexture1Pointer(start);
    DisableOtherTexCoords(1u << (static_cast<uint32_t>(active) - GL_TEXTURE0),
                          static_cast<GLenum>(active));
  }

  // Passes the number of vertices reachable from the pointers: 100 vertices and a start of 40
  // leave 60. A draw reported as not done is left out of the statistics.
  if (!index->RenderWithin(*record, m_dwNumVertex - start)) return;
  if (!m_pSharedInfos) return;
  m_pSharedInfos->m_dwNbVertices += record->m_dwNumVertex;
  m_pSharedInfos->m_dwNbIndices += record->m_dwNumIndex;
  m_pSharedInfos->m_dwNbPrimitives += record->m_dwNumPrimitive;
}

// Returns a mask of the units given coordinates, for DisableOtherTexCoords: textures at stages 0
// and 2 give 1 + 4 = 5. RENDER_NO_TEXTURE beats the other two flags, RENDER_MULTI_TEXTURES beats
// RENDER_ONE_TEXTURE, and with none of them nothing is bound.
uint32_t C3DObjectGLES::BindTextures(uint32_t id, uint32_t firstVertex) {
  const uint32_t flags = m_dwRenderFlags;
  if (flags & RENDER_NO_TEXTURE) return 0;
  uint32_t units = 0;
  const auto bind = [&](uint32_t stage) {
    C3DTexture* const texture = GetOneTexture(id, stage);
    if (!texture) return;
    // The coordinate pointer applies to the selected client unit, so the unit has to be chosen
    // first. Each stage reads the first coordinate set.
    glClientActiveTexture(GL_TEXTURE0 + stage);
    SetTexture1Pointer(firstVertex);
    texture->Render(flags, stage);
    units |= 1u << stage;
  };
  if (flags & RENDER_MULTI_TEXTURES) {
    for (uint32_t s = 0; s < TEXTURE_STAGES; s++) bind(s);
  } else if (flags & RENDER_ONE_TEXTURE) {
    bind(0);
  }
  return units;
}

// GL reads client memory when the draw is issued, so the array must stay allocated between setting
// a pointer and drawing. The callers check for a null array.
const GLvoid* C3DObjectGLES::Pointer(uint32_t firstVertex, uint32_t offset) const {
  return m_pVertexBuffer + static_cast<size_t>(firstVertex) * m_layout.m_dwStride + offset;
}

void C3DObjectGLES::SetVertexPointer(uint32_t firstVertex) {
  if (!m_pVertexBuffer) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, m_layout.m_dwStride, Pointer(firstVertex, 0));
}

void C3DObjectGLES::SetTexture1Pointer(uint32_t firstVertex) {
  if (!m_pVertexBuffer || m_layout.m_dwTexture1 == VERTEX_LAYOUT_GLES::NONE) return;
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, m_layout.m_dwStride, Pointer(firstVertex, m_layout.m_dwTexture1));
}

void C3DObjectGLES::SetTexture2Pointer(uint32_t) {}

void C3DObjectGLES::SetNormalPointer(uint32_t firstVertex) {
  if (!m_pVertexBuffer || m_layout.m_dwNormal == VERTEX_LAYOUT_GLES::NONE) {
    // Without normals the array must be off, or GL would read through the pointer of an object
    // drawn earlier.
    glDisableClientState(GL_NORMAL_ARRAY);
    return;
  }
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, m_layout.m_dwStride, Pointer(firstVertex, m_layout.m_dwNormal));
}

void C3DObjectGLES::SetColorPointer(uint32_t firstVertex) {
  if (!m_pVertexBuffer || m_layout.m_dwColor == VERTEX_LAYOUT_GLES::NONE) return;
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, m_layout.m_dwStride,
                 Pointer(firstVertex, m_layout.m_dwColor));
}

void C3DObjectGLES::SetSpecularPointer(uint32_t) {}

void C3DObjectGLES::SetVertex(uint32_t vertex, const VECTOR3D& position, uint32_t color,
                              const VECTOR2D& uv, const VECTOR3D& normal, uint32_t specular) {
  SetVertexPosition(vertex, &position);
  SetVertexNormal(vertex, &normal);
  SetVertexColor(vertex, color);
  SetVertexSpecular(vertex, specular);
  SetVertexTexture1(vertex, &uv);
  // Both coordinate sets start with the same values; SetVertexTexture2 can change the second
  // afterwards.
  SetVertexTexture2(vertex, &uv);
}

void C3DObjectGLES::SetVertexPosition(uint32_t vertex, const VECTOR3D* position) {
  if (uint8_t* const out = Field(vertex, 0)) WriteFloats(out, &position->x, 3);
}

void C3DObjectGLES::SetVertexNormal(uint32_t vertex, const VECTOR3D* normal) {
  if (uint8_t* const out = Field(vertex, m_layout.m_dwNormal)) WriteFloats(out, &normal->x, 3);
}

void C3DObjectGLES::SetVertexTexture1(uint32_t vertex, const VECTOR2D* uv) {
  if (uint8_t* const out = Field(vertex, m_layout.m_dwTexture1)) {
    // v is stored flipped, 0.25 as 0.75, and the getter flips it back; code that reads
    // GetVertexBuffer directly sees the flipped value.
    const float stored[2] = {uv->x, 1.0f - uv->y};
    WriteFloats(out, stored, 2);
  }
}

void C3DObjectGLES::SetVertexTexture2(uint32_t vertex, const VECTOR2D* uv) {
  if (uint8_t* const out = Field(vertex, m_layout.m_dwTexture2)) {
    const float stored[2] = {uv->x, 1.0f - uv->y};
    WriteFloats(out, stored, 2);
  }
}

void C3DObjectGLES::SetVertexColor(uint32_t vertex, uint32_t color) {
  if (uint8_t* const out = Field(vertex, m_layout.m_dwColor)) {
    // Turns a colour with alpha in its top byte into the r, g, b, a byte order glColorPointer
    // reads: 0x80FF4020 is stored as FF, 40, 20, 80.
    out[0] = static_cast<uint8_t>(color >> 16);
    out[1] = static_cast<uint8_t>(color >> 8);
    out[2] = static_cast<uint8_t>(color);
    out[3] = static_cast<uint8_t>(color >> 24);
  }
}

void C3DObjectGLES::SetVertexSpecular(uint32_t vertex, uint32_t specular) {
  // Kept as the raw 32-bit word, without the reordering done for the vertex colour.
  if (uint8_t* const out = Field(vertex, m_layout.m_dwSpecular))
    memcpy(out, &specular, sizeof(specular));
}

// Null outputs are skipped, and a vertex out of range leaves all of them untouched. A missing
// normal or specular field also leaves its output alone, whereas a missing colour or coordinate
// field yields 0 or (0, 0).
void C3DObjectGLES::GetVertex(uint32_t vertex, VECTOR3D* position, uint32_t* color, VECTOR2D* uv,
                              VECTOR3D* normal, uint32_t* specular) {
  if (!Field(vertex, 0)) return;
  if (position) *position = GetVertexPosition(vertex);
  if (color) *color = GetVertexColor(vertex);
  if (uv) *uv = GetVertexTexture1(vertex);
  if (normal && m_layout.m_dwNormal != VERTEX_LAYOUT_GLES::NONE) *normal = GetVertexNormal(vertex);
  if (specular && m_layout.m_dwSpecular != VERTEX_LAYOUT_GLES::NONE)
    *specular = GetVertexSpecular(vertex);
}

VECTOR3D C3DObjectGLES::GetVertexPosition(uint32_t vertex) {
  VECTOR3D position(0.0f, 0.0f, 0.0f);
  if (const uint8_t* const in = Field(vertex, 0)) ReadFloats(in, &position.x, 3);
  return position;
}

VECTOR3D C3DObjectGLES::GetVertexNormal(uint32_t vertex) {
  VECTOR3D normal(0.0f, 0.0f, 0.0f);
  if (const uint8_t* const in = Field(vertex, m_layout.m_dwNormal)) ReadFloats(in, &normal.x, 3);
  return normal;
}

VECTOR2D C3DObjectGLES::GetVertexTexture1(uint32_t vertex) {
  // The default v is 1 so that the flip below turns a missing field into (0, 0).
  float stored[2] = {0.0f, 1.0f};
  if (const uint8_t* const in = Field(vertex, m_layout.m_dwTexture1)) ReadFloats(in, stored, 2);
  return VECTOR2D(stored[0], 1.0f - stored[1]);
}

VECTOR2D C3DObjectGLES::GetVertexTexture2(uint32_t vertex) {
  float stored[2] = {0.0f, 1.0f};
  if (const uint8_t* const in = Field(vertex, m_layout.m_dwTexture2)) ReadFloats(in, stored, 2);
  return VECTOR2D(stored[0], 1.0f - stored[1]);
}

uint32_t C3DObjectGLES::GetVertexColor(uint32_t vertex) {
  const uint8_t* const in = Field(vertex, m_layout.m_dwColor);
  if (!in) return 0;
  // Undoes SetVertexColor: FF, 40, 20, 80 gives 0x80FF4020. The bytes are widened to unsigned
  // first, as shifting a promoted int by 24 could reach its sign bit.
  return uint32_t{in[3]} << 24 | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | uint32_t{in[2]};
}

uint32_t C3DObjectGLES::GetVertexSpecular(uint32_t vertex) {
  uint32_t specular = 0;
  if (const uint8_t* const in = Field(vertex, m_layout.m_dwSpecular))
    memcpy(&specular, in, sizeof(specular));
  return specular;
}
