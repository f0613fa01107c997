// Stencil shadows on real Mesa with an 8-bit stencil buffer: a box over a plane lit by light 1.

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "engine3d/ProceduralModels.h"
#include "engine3d/gles/C3DStencilShadowGLES.h"
#include "tests/engine3d/ListBox.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

constexpr uint32_t GREY = 0x808080;
constexpr uint32_t RED = 0xFF0000;
constexpr uint16_t WHITE_565 = 0xFFFF;
constexpr uint16_t BLUE_565 = 0x001F;
// Alpha 0x40: the shadow leaves a quarter of the light.
constexpr uint32_t SHADOW_COLOR = 0x40000000;
constexpr uint32_t SHADOWED_GREY = 0x202020;
constexpr uint32_t DRAWN = RENDER_STATE_BLOCK | RENDER_DEPTH_TEST | RENDER_DEPTH_WRITE;
constexpr float PLANE_Z = 20.0f;
constexpr float BOX_Z = 15.0f;
// Light 1 taken as a direction: the volume leans 0.3 along x per unit of depth, so the box
// [x - 1, x + 1] x [-1, 1] x [14, 16] shades x + 0.2 to x + 2.8 and y -1 to 1 on the plane.
const VECTOR3D LIGHT(-0.3f, 0.0f, -1.0f);

// The GL state a drawing could leave changed, as numbers.
std::vector<double> GlState() {
  std::vector<double> state;
  const auto integer = [&](GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    state.push_back(value);
  };
  const auto floats = [&](GLenum name, size_t count) {
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    state.insert(state.end(), values, values + count);
  };
  for (const GLenum capability :
       {GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_LIGHTING,
        GL_COLOR_MATERIAL, GL_LIGHT0, GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
    state.push_back(glIsEnabled(capability));
  GLint active = 0, clientActive = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
  for (GLenum unit = GL_TEXTURE0; unit < GL_TEXTURE0 + TEXTURE_STAGES; unit++) {
    glActiveTexture(unit);
    glClientActiveTexture(unit);
    state.push_back(glIsEnabled(GL_TEXTURE_2D));
    state.push_back(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  }
  glActiveTexture(static_cast<GLenum>(active));
  glClientActiveTexture(static_cast<GLenum>(clientActive));
  for (const GLenum name :
       {GL_ACTIVE_TEXTURE, GL_CLIENT_ACTIVE_TEXTURE, GL_CULL_FACE_MODE, GL_FRONT_FACE,
        GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_MATRIX_MODE, GL_STENCIL_FUNC, GL_STENCIL_REF,
        GL_STENCIL_VALUE_MASK, GL_STENCIL_WRITEMASK, GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
        GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_CLEAR_VALUE, GL_BLEND_SRC, GL_BLEND_DST,
        GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE})
    integer(name);
  GLboolean colorMask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  state.insert(state.end(), colorMask, colorMask + 4);
  floats(GL_CURRENT_COLOR, 4);
  floats(GL_PROJECTION_MATRIX, 16);
  floats(GL_MODELVIEW_MATRIX, 16);
  GLvoid* pointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
  state.push_back(static_cast<double>(reinterpret_cast<uintptr_t>(pointer)));
  return state;
}

// State a scene may well have left behind: none of the shadow's own settings.
void UnusualState() {
  glStencilFunc(GL_EQUAL, 3, 0x7);
  glStencilOp(GL_INVERT, GL_REPLACE, GL_KEEP);
  glStencilMask(0x0F);
  glClearStencil(5);
  glBlendFunc(GL_ONE, GL_ZERO);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  glActiveTexture(GL_TEXTURE1);
  glEnable(GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE2);
  glEnableClientState(GL_NORMAL_ARRAY);
}

class StencilShadowGlesTest : public GlesTest {
 protected:
  void SetUp() override {
    GlesTest::SetUp();
    Shared()->m_tabLight[0].m_vPosition = LIGHT;
    MODEL_PLANE plane = {40.0f, 40.0f, 1, 1, MODEL_AXIS_XY, 0xFF000000 | GREY, 0, 1.0f, 1.0f};
    m_plane = Engine()->Create3DObject(OBJECT_NORMAL, DRAWN);
    ASSERT_EQ(m_plane->ConstructFromModel(MODEL_TYPE_PLANE, &plane), RESULT_OK);
    m_plane->m_matWorld.m[14] = PLANE_Z;
    m_box = Engine()->Create3DObject(OBJECT_NORMAL, DRAWN);
    ASSERT_TRUE(BuildListBox(m_box, 0xFF000000 | RED));
    m_shadow = Engine()->CreateStencilShadow(1, SHADOW_COLOR);
    ASSERT_NE(m_shadow, nullptr);
    const VECTOR3D high(FLT_MAX, FLT_MAX, FLT_MAX), low(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    m_shadow->AddObject(0, m_box, &m_box->m_matWorld, high, low);
    m_marker = MakeQuad(GAME_WORD, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0xFF0000FF);
  }
  void TearDown() override {
    for (C3DObject* object : {m_plane, m_box, m_marker}) Engine()->Delete3DObject(object);
    Engine()->DeleteStencilShadow(m_shadow);
    GlesTest::TearDown();
  }
  // Places the box at (x, 0, BOX_Z) and draws a frame: the scene, the box's shadow, then a
  // blue marker wherever the stencil buffer was left with a count.
  void DrawAt(float x) {
    m_box->m_matWorld.m[12] = x;
    m_box->m_matWorld.m[14] = BOX_Z;
    ASSERT_TRUE(Frame([&] {
      m_plane->Render(SUBOBJ_ALL);
      m_box->Render(SUBOBJ_ALL);
      m_shadow->FrameMove(0);
      UnusualState();
      m_before = GlState();
      m_shadow->Render(0);
      m_after = GlState();
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
      glStencilMask(0xFF);
      m_marker->Render(SUBOBJ_ALL);
      glDisable(GL_STENCIL_TEST);
    }));
  }
  // Pixels of exactly one 5-6-5 value.
  size_t Count(uint16_t pixel) const {
    size_t n = 0;
    for (uint16_t y = 0; y < SCREEN_HEIGHT; y++) {
      for (uint16_t x = 0; x < SCREEN_WIDTH; x++) n += m_screen->GetPixel(x, y) == pixel;
    }
    return n;
  }

  C3DObject* m_plane = nullptr;
  C3DObject* m_box = nullptr;
  C3DStencilShadow* m_shadow = nullptr;
  C3DObject* m_marker = nullptr;
  std::vector<double> m_before, m_after;
};

TEST_F(StencilShadowGlesTest, AMovingBoxDarkensExactlyItsShadowAndLeavesTheStateAsFound) {
  for (const float x : {-0.5f, 0.0f, 0.5f}) {
    SCOPED_TRACE(x);
    DrawAt(x);
    EXPECT_EQ(m_before, m_after);
    EXPECT_EQ(Count(BLUE_565), 0u) << "counts left in the stencil buffer";
    const struct {
      VECTOR3D point;
      uint32_t rgb;
    } probes[] = {
        {{x + 2.1f, 0.0f, PLANE_Z}, SHADOWED_GREY},  // inside
        {{x + 2.7f, 0.0f, PLANE_Z}, SHADOWED_GREY},  // either side of the far edge
        {{x + 2.9f, 0.0f, PLANE_Z}, GREY},
        {{x + 2.1f, 0.9f, PLANE_Z}, SHADOWED_GREY},  // either side of the upper edge
        {{x + 2.1f, 1.1f, PLANE_Z}, GREY},
        {{x - 2.5f, 0.0f, PLANE_Z}, GREY},  // outside
        {{x + 2.1f, -2.0f, PLANE_Z}, GREY},
        {{x, 0.0f, BOX_Z - 1.0f}, RED},  // the lit front of the caster
    };
    for (const auto& probe : probes)
      EXPECT_TRUE(Shows(PixelOf(probe.point), probe.rgb))
          << probe.point.x << ", " << probe.point.y << ", " << probe.point.z;
  }
}

TEST_F(StencilShadowGlesTest, TheOutlineOfTheSidesIsDrawnOnlyWhenAsked) {
  DrawAt(0.0f);
  EXPECT_EQ(Count(WHITE_565), 0u);
  m_shadow->m_bShowConstruct = 1;
  DrawAt(0.0f);
  EXPECT_GT(Count(WHITE_565), 0u);
  EXPECT_EQ(m_before, m_after);
}

}  // namespace
