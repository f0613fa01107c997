#pragma once
// Flag words, records and small types shared by the 3D objects and their index buffers.

#include <cstdint>

// Object flags (C3DObject::m_dwFlags, first word of C3DEngine::Create3DObject).
constexpr uint32_t OBJECT_SHARED = 0x1;  // the engine may hand the object out again
constexpr uint32_t OBJECT_NORMAL = 0x2;  // kinds: the first set bit in this order wins
constexpr uint32_t OBJECT_MULTI_TEXTURES = 0x4;
constexpr uint32_t OBJECT_POINT_SPRITE = 0x8;
constexpr uint32_t OBJECT_SCREEN = 0x10;
constexpr uint32_t OBJECT_COMPUTE_NORMALS = 0x400;  // the next EndConstruct computes normals
constexpr uint32_t OBJECT_INDEX_16 = 0x1000;
constexpr uint32_t OBJECT_INDEX_32 = 0x2000;

// Render flags (C3DObject::m_dwRenderFlags, second word of C3DEngine::Create3DObject).
constexpr uint32_t RENDER_LIGHTS = 0x1;
constexpr uint32_t RENDER_LIGHTING = 0x2;
constexpr uint32_t RENDER_FOG = 0x4;
constexpr uint32_t RENDER_ALPHA = 0x8;
constexpr uint32_t RENDER_COLOR_MATERIAL = 0x20;
constexpr uint32_t RENDER_CULL_NONE = 0x40;
constexpr uint32_t RENDER_CULL_CW = 0x80;
constexpr uint32_t RENDER_CULL_CCW = 0x100;
constexpr uint32_t RENDER_STATE_BLOCK = 0x400;
constexpr uint32_t RENDER_ONE_TEXTURE = 0x800;
constexpr uint32_t RENDER_MULTI_TEXTURES = 0x1000;
constexpr uint32_t RENDER_NO_TEXTURE = 0x4000;
constexpr uint32_t RENDER_DEPTH_TEST = 0x8000;
constexpr uint32_t RENDER_DEPTH_WRITE = 0x10000;
constexpr uint32_t RENDER_TFACTOR_ALPHA = 0x20000;

// Primitive types of a sub-object.
constexpr uint32_t PRIMITIVE_TRIANGLE_STRIP = 0;
constexpr uint32_t PRIMITIVE_TRIANGLE_LIST = 1;
constexpr uint32_t PRIMITIVE_TRIANGLE_FAN = 2;
constexpr uint32_t PRIMITIVE_LINE_LIST = 3;
constexpr uint32_t PRIMITIVE_LINE_STRIP = 4;
constexpr uint32_t PRIMITIVE_POINT_LIST = 5;

// Cull modes of a sub-object: which winding is the front face.
constexpr uint32_t CULL_NONE = 0;
constexpr uint32_t CULL_CW = 1;
constexpr uint32_t CULL_CCW = 2;

// A count or sub-object argument meaning every sub-object; also "no id given".
constexpr uint32_t SUBOBJ_ALL = 0xFFFFFFFF;

// Texture stages per sub-object; the texture of sub-object s at stage t is entry s * 4 + t.
constexpr uint32_t TEXTURE_STAGES = 4;

// Width of the indices of an index buffer.
enum INDEX_TYPE : uint32_t {
  INDEX_TYPE_16 = 1,
  INDEX_TYPE_32 = 2,
};

// One sub-object: its ranges of vertices and indices, how it is drawn, and its draw order.
struct ATTRIBUT {
  uint32_t m_dwId;  // the i-th draw uses the record at the position held in record i's id
  uint32_t m_dwVertexStart;
  uint32_t m_dwNumVertex;
  uint32_t m_dwIndexStart;
  uint32_t m_dwNumIndex;
  uint32_t m_dwNumPrimitive;
  uint32_t m_dwPrimitiveType;
  uint32_t m_dwCullMode;
};

// Four r, g, b, a colours and a power; travels with model files, not used for drawing.
struct MATERIAL {
  float m_tabColor[4][4];
  float m_fPower;
};

// Three vertex indices of one triangle.
struct TRIPLET3D {
  uint32_t m_dwIndex[3];
};

// Colour 0 (1, 1, 1, 0), colour 1 (1, 1, 1, 1), colours 2 and 3 (0, 0, 0, 1), power 20.
void eInitMaterial(MATERIAL& material);
