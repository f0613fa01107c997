/*
 * Builds the table's flat meshes from lists of quads. Each public function fills GAME_QUAD records
 * with a box, a colour and texture corners, then passes them to CreateMesh, which turns every
 * record into four vertices and one sub-object. The order of the records is therefore the order of
 * the sub-objects. The texture tables and the vertex loop share one corner order, so neither can
 * change alone.
 */
#include "game/GameMeshes.h"

#include "engine3d/C3DEngine.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t QUAD_VERTICES = 4;

// One quad: its box, colour and the texture coordinates of its four corners in vertex order.
struct GAME_QUAD {
  float m_fLeft, m_fTop, m_fRight, m_fBottom;
  uint32_t m_dwColor;
  float m_tabUV[QUAD_VERTICES][2];
};

// Pictures lie turned a quarter turn: u runs up the screen's y axis, v along its x axis.
constexpr float TURNED_UV[QUAD_VERTICES][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                                               {0.0f, 1.0f}};

// The corners of each flag in the flags picture (two columns, three rows).
constexpr float FLAG_UV[LANGUAGE_COUNT][QUAD_VERTICES][2] = {
    {{0.5f, 0.0f}, {0.5f, 0.33f}, {0.0f, 0.0f}, {0.0f, 0.33f}},
    {{1.0f, 0.0f}, {1.0f, 0.33f}, {0.5f, 0.0f}, {0.5f, 0.33f}},
    {{0.5f, 0.66f}, {0.5f, 0.33f}, {0.0f, 0.66f}, {0.0f, 0.33f}},
    {{1.0f, 0.33f}, {1.0f, 0.66f}, {0.5f, 0.33f}, {0.5f, 0.66f}},
    {{0.5f, 1.0f}, {0.5f, 0.66f}, {0.0f, 1.0f}, {0.0f, 0.66f}},
};

// Taking uv as a reference to a full array makes the compiler refuse a table without exactly four
// corners.
GAME_QUAD Quad(float left, float top, float right, float bottom, uint32_t color,
               const float (&uv)[QUAD_VERTICES][2]) {
  GAME_QUAD quad = {left, top, right, bottom, color, {}};
  for (uint32_t c = 0; c < QUAD_VERTICES; c++) {
    quad.m_tabUV[c][0] = uv[c][0];
    quad.m_tabUV[c][1] = uv[c][1];
  }
  return quad;
}

// The box lies about the origin: a card's half-sizes of 42 and 47 give x from -42 to 42 and y from
// -47 to 47.
GAME_QUAD Centred(float halfWidth, float halfHeight, uint32_t color) {
  return Quad(-halfWidth, -halfHeight, halfWidth, halfHeight, color, TURNED_UV);
}

C3DObject* CreateMesh(C3DEngine* engine, const GAME_QUAD* quads, uint32_t count) {
  if (!engine) return nullptr;
  C3DObject* const mesh = engine->Create3DObject(GAME_MESH_FLAGS, GAME_MESH_RENDER_FLAGS);
  if (!mesh) return nullptr;
  const uint32_t vertices = count * QUAD_VERTICES;
  // There are as many indices as vertices, since no corner is shared between quads: the five flags
  // take 20 of each.
  if (mesh->InitConstruct(count, vertices, vertices) < 0) {
    engine->Delete3DObject(mesh);
    return nullptr;
  }
  mesh->BeginConstruct();
  mesh->SetIndexIncrementaly();
  const VECTOR3D noNormal(0.0f, 0.0f, 0.0f);
  for (uint32_t q = 0; q < count; q++) {
    const GAME_QUAD& quad = quads[q];
    for (uint32_t c = 0; c < QUAD_VERTICES; c++) {
      // Bit 0 of c picks the right side and bit 1 the bottom, so c = 2 is (left, bottom), the
      // third corner of the texture tables.
      const float x = (c & 1) ? quad.m_fRight : quad.m_fLeft;
      const float y = (c & 2) ? quad.m_fBottom : quad.m_fTop;
      mesh->SetVertex(q * QUAD_VERTICES + c, VECTOR3D(x, y, 0.0f), quad.m_dwColor,
                      VECTOR2D(quad.m_tabUV[c][0], quad.m_tabUV[c][1]), noNormal, 0);
    }
  }
  for (uint32_t q = 0; q < count; q++) {
    // Each quad is a strip of its own, four vertices making two triangles. Quad 1 starts at 4 and
    // covers vertices 4 to 7.
    mesh->SetSubObjParsingEx(q, 0, QUAD_VERTICES, q * QUAD_VERTICES, QUAD_VERTICES, 2,
                             PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  }
  mesh->EndConstruct(true);
  return mesh;
}

}  // namespace

C3DObject* CreateBackgroundMesh(C3DEngine* engine, float width, float height) {
  // Unlike the centred quads, this one has its first corner at the origin and reaches to (width,
  // height).
  const GAME_QUAD quad = Quad(0.0f, 0.0f, width, height, WHITE, TURNED_UV);
  return CreateMesh(engine, &quad, 1);
}

C3DObject* CreateQuadMesh(C3DEngine* engine) {
  const GAME_QUAD quads[2] = {Centred(BUTTON_HALF_SIZE, BUTTON_HALF_SIZE, WHITE),
                              Centred(BUTTON_HALF_SIZE, BUTTON_HALF_SIZE, DIMMED_COLOR)};
  return CreateMesh(engine, quads, 2);
}

C3DObject* CreateCardMesh(C3DEngine* engine) {
  const GAME_QUAD quad = Centred(CARD_HALF_WIDTH, CARD_HALF_HEIGHT, WHITE);
  return CreateMesh(engine, &quad, 1);
}

C3DObject* CreateFlagsMesh(C3DEngine* engine, const VECTOR2D (&centres)[LANGUAGE_COUNT]) {
  GAME_QUAD quads[LANGUAGE_COUNT];
  for (uint32_t i = 0; i < LANGUAGE_COUNT; i++) {
    const VECTOR2D& c = centres[i];
    // The centres are built into the vertices, so moving a flag means building the mesh again. A
    // centre of (308, 300) gives a box from (301, 286) to (315, 314).
    quads[i] = Quad(c.x - FLAG_HALF_WIDTH, c.y - FLAG_HALF_HEIGHT, c.x + FLAG_HALF_WIDTH,
                    c.y + FLAG_HALF_HEIGHT, WHITE, FLAG_UV[i]);
  }
  return CreateMesh(engine, quads, LANGUAGE_COUNT);
}
