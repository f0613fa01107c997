/*
 * Builds objects through the OpenGL ES renderer and checks what reaches GL, from vertex and index
 * layout to the pixels of a finished frame. An object is created, sized with InitConstruct and
 * filled between BeginConstruct and EndConstruct; after that a test reads its buffers, queries
 * GL's state, or renders it inside Frame. Draw results come back through the shared statistics,
 * the screen buffer and GL queries made inside the frame callback. GL state outlives the object
 * that set it, so tests put a setting into the opposite state first where a stale value could
 * pass. After a frame the context is made current again before objects or textures are deleted.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine3d/gles/C3DObjectGLES.h"
#include "engine3d/gles/C3DTextureGLES.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

// The bytes are copied because reading them through a float pointer would break the aliasing rules
// and might be misaligned.
float FloatAt(const uint8_t* bytes) {
  float value;
  memcpy(&value, bytes, sizeof(value));
  return value;
}

using ObjectGlesTest = GlesTest;

// Vertex 1 is written rather than vertex 0, so a wrong stride shows up as well as a wrong offset.
// The raw bytes are checked first, then the same values are read back through the getters.
TEST_F(ObjectGlesTest, VertexLayoutsKeepTheirOwnFields) {
  struct Case {
    // Offsets are in bytes from the start of a vertex. The three flags say which optional fields
    // the layout stores; in a layout without them, GetVertex must leave the caller's variable as
    // it was and GetVertexTexture2 must answer zero.
    const char* what;
    uint32_t flags;
    uint32_t stride, color, uv;
    bool normal, specular, second;
  } cases[] = {
      {"normal", 0x2, 40, 24, 32, true, true, false},
      {"screen", 0x10, 24, 12, 16, false, false, false},
      {"multi", 0x4, 48, 24, 32, true, true, true},
  };
  const VECTOR3D position(1.5f, -2.0f, 3.0f);
  const VECTOR3D normal(0.0f, 0.6f, 0.8f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObject* const object = Engine()->Create3DObject(c.flags, 0);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->InitConstruct(1, 3, 3), RESULT_OK);
    object->BeginConstruct();
    object->SetVertex(1, position, 0x80FF0000, VECTOR2D(0.25f, 0.75f), normal, 0x12345678);
    // One past the last of the three vertices: the call must be ignored, and asking for the colour
    // of vertex 3 further down must answer 0.
    object->SetVertex(3, position, 0x80FF0000, VECTOR2D(0.25f, 0.75f), normal,
                      0x12345678);  // no vertex 3
    object->EndConstruct(true);

    const uint8_t* const vertex = static_cast<const uint8_t*>(object->GetVertexBuffer()) + c.stride;
    // Colours go in as 0xAARRGGBB but are stored as the bytes R, G, B, A, the order GL reads from
    // a colour array. 0x80FF0000 therefore becomes FF 00 00 80.
    const uint8_t rgba[4] = {0xFF, 0x00, 0x00, 0x80};
    EXPECT_EQ(memcmp(vertex + c.color, rgba, 4), 0);
    EXPECT_EQ(FloatAt(vertex + c.uv), 0.25f);
    // V is stored upside down, since GL counts texture rows from the other end: 0.75 is kept as
    // 0.25. GetVertex turns it back, so callers see 0.75 again. Both values are exact in a float,
    // which is why plain equality works.
    EXPECT_EQ(FloatAt(vertex + c.uv + 4), 0.25f);  // 1 - v

    // The normal and the specular colour start at values the vertex does not hold (9 and 7), so a
    // field that GetVertex did not write can be told from one it did.
    VECTOR3D gotPosition(0, 0, 0), gotNormal(9, 9, 9);
    VECTOR2D uv(0, 0);
    uint32_t color = 0, specular = 7;
    object->GetVertex(1, &gotPosition, &color, &uv, &gotNormal, &specular);
    EXPECT_EQ(gotPosition.y, -2.0f);
    EXPECT_EQ(color, 0x80FF0000u);
    EXPECT_EQ(uv.x, 0.25f);
    EXPECT_EQ(uv.y, 0.75f);
    EXPECT_EQ(gotNormal.z, c.normal ? 0.8f : 9.0f);
    EXPECT_EQ(specular, c.specular ? 0x12345678u : 7u);
    // SetVertex takes a single pair of coordinates, and the layout with a second set receives the
    // same pair there.
    EXPECT_EQ(object->GetVertexTexture2(1).y, c.second ? 0.75f : 0.0f);
    EXPECT_EQ(object->GetVertexColor(3), 0u);
    EXPECT_EQ(Engine()->Delete3DObject(object), RESULT_OK);
  }
}

// This kind of object accepts the whole construct sequence and reports RESULT_OK, yet has no
// buffers afterwards. RESULT_OK from InitConstruct is therefore no promise of a non-null buffer,
// and each later call must cope with having none.
TEST_F(ObjectGlesTest, PointSpritesBuildNothing) {
  C3DObject* const sprite = Engine()->Create3DObject(0x8, GAME_WORD);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->InitConstruct(1, 4, 4), RESULT_OK);
  EXPECT_NE(TraceText().find("# C3DObjectGLESPointSprite::InitConstruct not implemented !\n"),
            std::string::npos);
  EXPECT_EQ(sprite->GetIndexCurrent(), nullptr);
  EXPECT_EQ(sprite->GetVertexBuffer(), nullptr);
  sprite->SetVertex(0, VECTOR3D(1, 2, 3), 0xFFFFFFFF, VECTOR2D(0, 0), VECTOR3D(0, 0, 1), 0);
  sprite->SetSubObjParsingEx(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  sprite->EndConstruct(true);
  sprite->Render(SUBOBJ_ALL);
  EXPECT_EQ(sprite->GetVertexPosition(0).x, 0.0f);
  EXPECT_EQ(Engine()->Delete3DObject(sprite), RESULT_OK);
}

// Flag 0x1000 asks for 16-bit indices and 0x2000 for 32-bit ones. With neither, the number of
// indices decides: 70000 gives 32 bits, 4 gives 16. A request for 16 bits holds even with 70000
// indices, as 100 vertices are easily numbered, but gives way to 32 bits at 0x10000 vertices.
TEST_F(ObjectGlesTest, IndexBuffersHaveTheWidthTheFlagsAndCountsAskFor) {
  struct Case {
    uint32_t flags, vertices, indices;
    INDEX_TYPE type;
  } cases[] = {
      {0x10, 100, 70000, INDEX_TYPE_32},   {0x1010, 100, 70000, INDEX_TYPE_16},
      {0x2010, 4, 4, INDEX_TYPE_32},       {0x10, 4, 4, INDEX_TYPE_16},
      {0x1010, 0x10000, 4, INDEX_TYPE_32},  // more vertices than 16 bits can number
  };
  for (const Case& c : cases) {
    C3DObject* const object = Engine()->Create3DObject(c.flags, 0);
    ASSERT_EQ(object->InitConstruct(1, c.vertices, c.indices), RESULT_OK);
    EXPECT_EQ(object->GetIndexCurrent()->m_eIndexType, c.type)
        << std::hex << c.flags << " " << c.indices;
    Engine()->Delete3DObject(object);
  }

  // Indices can be reached between BeginConstruct and EndConstruct; before that, or past the end,
  // GetIndex answers 0xFFFFFFFF.
  C3DObject* const object = Engine()->Create3DObject(0x1010, 0);
  ASSERT_EQ(object->InitConstruct(1, 4, 2), RESULT_OK);
  EXPECT_EQ(object->GetIndex(0), 0xFFFFFFFFu);  // not open
  object->BeginConstruct();
  // A 16-bit buffer keeps the low half of the value without reporting it: 0x12345 is stored as
  // 0x2345.
  object->SetIndex(0, 0x12345);
  object->SetIndex(2, 7);  // past the end
  EXPECT_EQ(object->GetIndex(0), 0x2345u);
  EXPECT_EQ(object->GetIndex(2), 0xFFFFFFFFu);
  object->EndConstruct(false);
  EXPECT_EQ(static_cast<uint16_t*>(object->GetIndexBuffer())[0], 0x2345);
  Engine()->Delete3DObject(object);
}

// The state is queried straight after MakeQuad with no Render in between, so building the object
// must already have issued it.
TEST_F(ObjectGlesTest, StateBlockIssuesTheStateOfTheRenderFlags) {
  struct Case {
    uint32_t word;
    // Fog needs both the render flag and the setting. Words 0x18006 and 0x8004 both ask for it,
    // but the second runs with the setting at 0 and gets none.
    uint8_t fogSetting;
    bool fog, alpha, colorMaterial, light0, lighting, depth;
    // While the depth test is disabled GL ignores the function, so GL_NEVER rejects nothing there.
    // GL also writes depth only while the test is enabled, which is why word 0x10000 has it on
    // with GL_ALWAYS: every fragment passes and is written.
    GLint depthFunc;
    GLboolean depthMask;
  } cases[] = {
      {GAME_WORD, 0, false, true, false, true, false, false, GL_NEVER, GL_TRUE},
      {FONT_WORD, 0, false, true, true, true, false, false, GL_NEVER, GL_TRUE},
      {MESSAGE_BOX_WORD, 0, false, true, true, true, false, false, GL_NEVER, GL_TRUE},
      {0x18006, 1, true, false, false, false, true, true, GL_LESS,
       GL_TRUE},  // fog, lighting, depth test + write
      {0x8004, 0, false, false, false, false, false, true, GL_LESS,
       GL_FALSE},  // fog off in the settings
      {0x10000, 0, false, false, false, false, false, true, GL_ALWAYS, GL_TRUE},
  };
  // With the second light switched on, both lights must follow the render flags alike, so the
  // light0 column serves for GL_LIGHT0 and GL_LIGHT1 in the loop.
  Shared()->m_tabLight[1].m_bEnable = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    Shared()->m_bFogEnable = c.fogSetting;
    C3DObject* const object = MakeQuad(c.word, 0, 0, 1, 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(glIsEnabled(GL_FOG), c.fog);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alpha);
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.alpha);
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), c.colorMaterial);
    EXPECT_EQ(glIsEnabled(GL_LIGHT0), c.light0);
    EXPECT_EQ(glIsEnabled(GL_LIGHT1), c.light0);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.lighting);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depth);
    EXPECT_EQ(GetInt(GL_DEPTH_FUNC), c.depthFunc);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, c.depthMask);
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    Engine()->Delete3DObject(object);
  }
  // The second light follows its own switch.
  Shared()->m_tabLight[1].m_bEnable = 0;
  // The quad can go at once, because the state it issued while being built stays in GL.
  Engine()->Delete3DObject(MakeQuad(GAME_WORD, 0, 0, 1, 1));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
}

// Lighting stays two-sided wherever back faces are drawn.
TEST_F(ObjectGlesTest, OnlyTheTwoRealCullModesCull) {
  // The cast reaches SetCullModeGLES, which is called directly here so that no draw has a part in
  // the result.
  C3DObjectGLES* const object = static_cast<C3DObjectGLES*>(MakeQuad(0, 0, 0, 1, 1));
  const struct {
    uint32_t mode;
    bool culls;
    // Back faces are the ones culled in each case, so the front winding decides what disappears:
    // with GL_CW as front, triangles that are counter-clockwise in GL's window coordinates are
    // dropped. Values other than the two culling modes, such as 3, act like CULL_NONE.
    GLint front;
  } cases[] = {{CULL_NONE, false, GL_CW},
               {CULL_CW, true, GL_CW},
               {CULL_CCW, true, GL_CCW},
               {3, false, GL_CW},
               {0xFFFFFFFF, false, GL_CW}};
  for (const auto& c : cases) {
    // Starting from GL_CCW shows that the modes without culling set the winding to GL_CW too,
    // instead of leaving it alone.
    glFrontFace(GL_CCW);
    object->SetCullModeGLES(c.mode);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.culls) << c.mode;
    EXPECT_EQ(GetInt(GL_FRONT_FACE), c.front) << c.mode;
    EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK) << c.mode;
    EXPECT_EQ(GetFloat(GL_LIGHT_MODEL_TWO_SIDE), c.culls ? 0.0f : 1.0f) << c.mode;
    // GL records an error instead of failing the call, so an unknown mode passed straight through
    // would be noticed here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.mode;
  }
  Engine()->Delete3DObject(object);
}

TEST_F(ObjectGlesTest, DrawsAddUpTheStatisticsAndLandOnTheirPixels) {
  C3DObject* const object = Engine()->Create3DObject(SCREEN_OBJECT, GAME_WORD);
  ASSERT_EQ(object->InitConstruct(2, 8, 8), RESULT_OK);
  object->BeginConstruct();
  // Left, top, right and bottom in pixels. The corners are then laid out top left, top right,
  // bottom left, bottom right, the order in which a strip of four makes two triangles.
  const float quads[2][4] = {{10, 10, 50, 50}, {100, 200, 140, 260}};
  for (uint32_t q = 0; q < 2; q++) {
    const float* r = quads[q];
    const float xs[4] = {r[0], r[2], r[0], r[2]}, ys[4] = {r[1], r[1], r[3], r[3]};
    for (uint32_t k = 0; k < 4; k++)
      object->SetVertex(q * 4 + k, VECTOR3D(xs[k], ys[k], 0), 0xFF00FF00, VECTOR2D(0, 0),
                        VECTOR3D(0, 0, 0), 0);
  }
  // Indices count from their sub-object's first vertex.
  for (uint32_t k = 0; k < 8; k++) object->SetIndex(k, k % 4);
  // The numbers after the sub-object are first vertex, vertex count, first index, index count and
  // primitive count. In the second record index 5 holds 1, which with first vertex 4 means vertex
  // 5.
  object->SetSubObjParsingEx(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  object->SetSubObjParsingEx(1, 4, 4, 4, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  object->EndConstruct(true);

  // The counters are copied inside the frame, right after the draw, so nothing the world does once
  // its Render has returned can alter them.
  uint32_t vertices = 0, indices = 0, primitives = 0;
  ASSERT_TRUE(Frame([&] {
    object->Render(SUBOBJ_ALL);
    vertices = Shared()->m_dwNbVertices;
    indices = Shared()->m_dwNbIndices;
    primitives = Shared()->m_dwNbPrimitives;
  }));
  EXPECT_EQ(vertices, 8u);
  EXPECT_EQ(indices, 8u);
  EXPECT_EQ(primitives, 4u);
  EXPECT_TRUE(Shows(m_screen->GetPixel(30, 30), 0x00FF00));
  EXPECT_TRUE(Shows(m_screen->GetPixel(120, 230), 0x00FF00));
  // This point lies in neither quad; it would turn green if the second draw took the wrong
  // vertices or the two were joined.
  EXPECT_TRUE(Shows(m_screen->GetPixel(80, 100), 0x000000));
  MakeCurrent();
  Engine()->Delete3DObject(object);
}

// Two kinds of bad value are told apart. Counts that are too high, 1000 primitives or 9
// sub-objects, are cut to what exists and the quad still appears. Starts, indices, types or ids
// that point outside make the whole draw disappear instead of part of it.
TEST_F(ObjectGlesTest, DrawsStayInsideTheirArraysAndTables) {
  // A quad over the middle of the screen with one record spoilt in each case.
  struct Case {
    const char* what;
    // Runs on the finished object, so the checks made while building cannot catch the damage and
    // Render has to.
    void (*spoil)(C3DObject*);
    uint32_t count;
    bool drawn;
  } cases[] = {
      {"sound", [](C3DObject*) {}, SUBOBJ_ALL, true},
      {"more primitives than indices",
       [](C3DObject* o) { o->GetIndexCurrent()->GetSubObjParsing(0)->m_dwNumPrimitive = 1000; },
       SUBOBJ_ALL, true},
      {"draw count above the records", [](C3DObject*) {}, 9, true},
      {"indices start past the end",
       [](C3DObject* o) { o->GetIndexCurrent()->GetSubObjParsing(0)->m_dwIndexStart = 4; },
       SUBOBJ_ALL, false},
      {"too few indices for a triangle",
       [](C3DObject* o) { o->GetIndexCurrent()->GetSubObjParsing(0)->m_dwIndexStart = 2; },
       SUBOBJ_ALL, false},
      {"an index past the vertices",
       [](C3DObject* o) {
         // Indices can be written only while the object is open. The value 4 is one past the
         // quad's last vertex, 3.
         o->BeginConstruct();
         o->SetIndex(3, 4);
         o->EndConstruct(false);
       },
       SUBOBJ_ALL, false},
      {"vertices start past the end",
       [](C3DObject* o) { o->GetIndexCurrent()->GetSubObjParsing(0)->m_dwVertexStart = 4; },
       SUBOBJ_ALL, false},
      {"unknown primitive type",
       [](C3DObject* o) { o->GetIndexCurrent()->GetSubObjParsing(0)->m_dwPrimitiveType = 6; },
       SUBOBJ_ALL, false},
      {"draw id past the records",
       [](C3DObject* o) { o->GetIndexCurrent()->GetSubObjParsing(0)->m_dwId = 1; }, SUBOBJ_ALL,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeCurrent();
    C3DObject* const quad = MakeQuad(GAME_WORD, 100, 100, 200, 200, 0xFFFFFFFF);
    c.spoil(quad);
    uint32_t indices = 0;
    ASSERT_TRUE(Frame([&] {
      quad->Render(c.count);
      indices = Shared()->m_dwNbIndices;
    }));
    // The strip has four indices, and the statistics count what was drawn, not what the record
    // claims: the case with 1000 primitives still adds 4.
    EXPECT_EQ(indices, c.drawn ? 4u : 0u);
    EXPECT_TRUE(Shows(m_screen->GetPixel(150, 150), c.drawn ? 0xFFFFFF : 0x000000));
    MakeCurrent();
    Engine()->Delete3DObject(quad);
  }
}

// An array left enabled would make GL read the next object's vertices through an older pointer.
// The object with normals is drawn first, so the screen quad, which has none, must switch that
// array off.
TEST_F(ObjectGlesTest, EachDrawLeavesOnlyItsOwnClientArraysEnabled) {
  C3DObject* const normal = Engine()->Create3DObject(0x2, 0);
  ASSERT_EQ(normal->InitConstruct(1, 3, 3), RESULT_OK);
  normal->BeginConstruct();
  normal->SetIndexIncrementaly();
  normal->SetSubObjParsingEx(0, 0, 3, 0, 3, 1, PRIMITIVE_TRIANGLE_LIST, CULL_NONE, SUBOBJ_ALL);
  normal->EndConstruct(true);
  C3DObject* const screen = MakeQuad(GAME_WORD, 0, 0, 10, 10);
  C3DTexture* const texture = Engine()->CreateTexture(TEXTURE_SHARED, 0x52);
  const uint8_t pixel[3] = {1, 2, 3};
  ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, 24, pixel, 0, "t.raw"), RESULT_OK);
  screen->SetOneTexture(texture, 0, 0);

  // Each flag starts at the opposite of what is expected, so the test fails if the callback never
  // runs.
  bool normalsAfterNormal = false, normalsAfterScreen = true, texturedUnit0 = false,
       coordsLeft = true;
  ASSERT_TRUE(Frame([&] {
    normal->RenderLight(SUBOBJ_ALL);
    normalsAfterNormal = glIsEnabled(GL_NORMAL_ARRAY);
    screen->Render(SUBOBJ_ALL);
    normalsAfterScreen = glIsEnabled(GL_NORMAL_ARRAY);
    texturedUnit0 = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    // The flag is changed on the finished object and must count at the next Render, without a
    // rebuild.
    screen->m_dwRenderFlags |= RENDER_NO_TEXTURE;
    screen->Render(SUBOBJ_ALL);
    coordsLeft = false;
    // GL keeps the texture coordinate switch per unit and answers for the one chosen with
    // glClientActiveTexture, so the units are asked one by one.
    for (GLenum unit = GL_TEXTURE0; unit < GL_TEXTURE0 + 4; unit++) {
      glClientActiveTexture(unit);
      coordsLeft = coordsLeft || glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    }
  }));
  EXPECT_TRUE(normalsAfterNormal);
  EXPECT_FALSE(normalsAfterScreen);
  EXPECT_TRUE(texturedUnit0);
  EXPECT_FALSE(coordsLeft);
  MakeCurrent();
  Engine()->Delete3DObject(normal);
  Engine()->Delete3DObject(screen);
  Engine()->DeleteTexture(texture);
}

TEST_F(ObjectGlesTest, RenderFlagsChooseTheStagesBound) {
  // Textures wait on stages 0 and 2, or on stage 2 alone.
  const struct {
    // RENDER_MULTI_TEXTURES binds the stages that have a texture and wins over RENDER_ONE_TEXTURE;
    // RENDER_NO_TEXTURE wins over it in turn. RENDER_ONE_TEXTURE means stage 0 and nothing else:
    // when that stage is empty, the texture on stage 2 is not used in its place.
    uint32_t word;
    bool stageZero;
    bool unit0, unit2;
  } cases[] = {
      {RENDER_MULTI_TEXTURES, true, true, true},
      {RENDER_MULTI_TEXTURES | RENDER_ONE_TEXTURE, true, true, true},
      {RENDER_MULTI_TEXTURES | RENDER_NO_TEXTURE, true, false, false},
      {RENDER_ONE_TEXTURE, true, true, false},
      {RENDER_ONE_TEXTURE, false, false, false},
      {0, true, false, false},
  };
  const uint8_t pixel[3] = {1, 2, 3};
  C3DTexture* textures[2] = {};
  for (C3DTexture*& texture : textures) {
    texture = Engine()->CreateTexture(0, 0x52);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->MakeTextureFromRaw(1, 1, 24, pixel, 0, "t.raw"), RESULT_OK);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word << " " << c.stageZero);
    MakeCurrent();
    C3DObject* const quad = MakeQuad(c.word, 0, 0, 10, 10);
    if (c.stageZero) quad->SetOneTexture(textures[0], 0, 0);
    quad->SetOneTexture(textures[1], 0, 2);
    bool enabled[4] = {}, coords[4] = {};
    GLint bound[4] = {};
    GLenum error = GL_NO_ERROR;
    ASSERT_TRUE(Frame([&] {
      quad->Render(SUBOBJ_ALL);
      // Read before the queries below, so that an error among them cannot be blamed on the draw.
      error = glGetError();
      for (uint32_t s = 0; s < 4; s++) {
        // There are two separate selectors: glActiveTexture for the enable switch and the binding,
        // glClientActiveTexture for the coordinate array. Both must move together here.
        glActiveTexture(GL_TEXTURE0 + s);
        glClientActiveTexture(GL_TEXTURE0 + s);
        enabled[s] = glIsEnabled(GL_TEXTURE_2D);
        coords[s] = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound[s]);
      }
    }));
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
    // Stage 1 stays empty. The gap must neither end the search nor shift the texture of stage 2
    // onto unit 1.
    const bool want[4] = {c.unit0, false, c.unit2, false};
    for (uint32_t s = 0; s < 4; s++) {
      EXPECT_EQ(enabled[s], want[s]) << "unit " << s;
      EXPECT_EQ(coords[s], want[s]) << "unit " << s;
    }
    if (c.unit0) {
      EXPECT_EQ(static_cast<uint32_t>(bound[0]),
                static_cast<C3DTextureGLES*>(textures[0])->m_dwTextureID);
    }
    if (c.unit2) {
      EXPECT_EQ(static_cast<uint32_t>(bound[2]),
                static_cast<C3DTextureGLES*>(textures[1])->m_dwTextureID);
    }
    MakeCurrent();
    Engine()->Delete3DObject(quad);
  }
  for (C3DTexture* texture : textures) Engine()->DeleteTexture(texture);
}

TEST_F(ObjectGlesTest, TheStateBlockIsAppliedEvenWhenNothingIsDrawn) {
  C3DObject* const quad = MakeQuad(GAME_WORD, 0, 0, 10, 10);
  // Both are switched off first, so finding them on again can only be the work of Render, even
  // with no sub-object to draw.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  quad->Render(0);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // Rendering goes beyond what building issued: the same word leaves the depth test off with
  // GL_NEVER after MakeQuad, but on with GL_LESS after Render.
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LESS);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // Compared byte by byte: the screen matrix must reach GL as it stands, without a further
  // multiplication.
  EXPECT_EQ(memcmp(projection, Shared()->m_matScreen.m, sizeof(projection)), 0);
  Engine()->Delete3DObject(quad);
}

// The two words differ in bit 0x20000 alone, and that bit lets the factor into the vertices. The
// byte 0x40 is repeated into 0x40404040 either way, but just the message box's colour changes,
// from 0xFF102030 to 0x40102030, with red, green and blue kept.
TEST_F(ObjectGlesTest, TFactorReachesVertexAlphasOnlyWhenAsked) {
  for (const uint32_t word : {MESSAGE_BOX_WORD, FONT_WORD}) {
    C3DObject* const quad = MakeQuad(word, 0, 0, 10, 10, 0xFF102030);
    quad->SetTFactor(0x40);
    EXPECT_EQ(quad->m_dwTFactor, 0x40404040u);
    EXPECT_EQ(quad->GetVertexColor(3), word == MESSAGE_BOX_WORD ? 0x40102030u : 0xFF102030u)
        << std::hex << word;
    Engine()->Delete3DObject(quad);
  }
}

}  // namespace
