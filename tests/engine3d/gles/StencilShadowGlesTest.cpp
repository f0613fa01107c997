// Stencil shadows on real Mesa with an 8-bit stencil buffer: a closed box, a disk (a fan) and a
// square (a triangle list) over a plane lit by light 1.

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
constexpr uint32_t GREEN = 0x00C000;
constexpr uint32_t YELLOW = 0xFFFF00;
constexpr uint16_t WHITE_565 = 0xFFFF;
constexpr uint16_t BLUE_565 = 0x001F;
// Alpha 0x40: the shadow leaves a quarter of the light.
constexpr uint32_t SHADOW_COLOR = 0x40000000;
constexpr uint32_t SHADOWED_GREY = 0x202020;
constexpr uint32_t DRAWN = RENDER_STATE_BLOCK | RENDER_DEPTH_TEST | RENDER_DEPTH_WRITE;
constexpr float PLANE_Z = 20.0f;
constexpr float CASTER_Z = 15.0f;
// Light 1 taken as a direction: the volume leans 0.3 along x per unit of depth, so the box
// [x - 1, x + 1] x [-1, 1] x [14, 16] shades x + 0.2 to x + 2.8 and y -1 to 1 on the plane.
const VECTOR3D LIGHT(-0.3f, 0.0f, -1.0f);
// The flat casters face the light in the plane z = CASTER_Z, 2 across, above and below the box:
// each shades its own shape moved by 1.5 along x on the plane.
constexpr float DISK_Y = 3.5f;
constexpr float SQUARE_Y = -3.5f;

// The GL state a drawing could leave changed, as numbers.
std::vector<double> GlState() {
  std::vector<double> state;
  const auto floats = [&](GLenum name, size_t count) {
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    state.insert(state.end(), values, values + count);
  };
  for (const GLenum capability :
       {GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_LIGHTING,
        GL_COLOR_MATERIAL, GL_LIGHT0, GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
    state.push_back(glIsEnabled(capability));
  const GLint active = GetInt(GL_ACTIVE_TEXTURE);
  const GLint clientActive = GetInt(GL_CLIENT_ACTIVE_TEXTURE);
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
    state.push_back(GetInt(name));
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
    m_plane = Built(MODEL_TYPE_PLANE, &plane);
    ASSERT_NE(m_plane, nullptr);
    m_plane->m_matWorld.m[14] = PLANE_Z;
    C3DObject* const box = Engine()->Create3DObject(OBJECT_NORMAL, DRAWN);
    ASSERT_TRUE(BuildListBox(box, 0xFF000000 | RED));
    MODEL_DISK disk = {2.0f, 16, 0.0f, MODEL_AXIS_XY, 0, 0xFF000000 | GREEN, 0, 1.0f, 1.0f};
    MODEL_PLANE square = {2.0f, 2.0f, 1, 1, MODEL_AXIS_XY, 0xFF000000 | YELLOW, 0, 1.0f, 1.0f};
    m_casters = {{box, 0.0f},
                 {Built(MODEL_TYPE_DISK, &disk), DISK_Y},
                 {Built(MODEL_TYPE_PLANE, &square), SQUARE_Y}};
    m_shadow = Engine()->CreateStencilShadow(CASTERS, SHADOW_COLOR);
    ASSERT_NE(m_shadow, nullptr);
    const VECTOR3D high(FLT_MAX, FLT_MAX, FLT_MAX), low(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (uint32_t slot = 0; slot < CASTERS; slot++) {
      C3DObject* const caster = m_casters[slot].m_pObject;
      ASSERT_NE(caster, nullptr);
      m_shadow->AddObject(slot, caster, &caster->m_matWorld, high, low);
    }
    m_marker = MakeQuad(GAME_WORD, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0xFF0000FF);
  }
  void TearDown() override {
    for (const PLACED& caster : m_casters) Engine()->Delete3DObject(caster.m_pObject);
    for (C3DObject* object : {m_plane, m_marker}) Engine()->Delete3DObject(object);
    Engine()->DeleteStencilShadow(m_shadow);
    GlesTest::TearDown();
  }
  C3DObject* Built(uint32_t type, void* record) const {
    C3DObject* const object = Engine()->Create3DObject(OBJECT_NORMAL, DRAWN);
    return object && object->ConstructFromModel(type, record) == RESULT_OK ? object : nullptr;
  }
  // Places the casters at (x, their y, CASTER_Z) and draws a frame: the scene, the casters'
  // shadows, then a blue marker wherever the stencil buffer was left with a count.
  void DrawAt(float x) {
    for (const PLACED& caster : m_casters) {
      caster.m_pObject->m_matWorld.m[12] = x;
      caster.m_pObject->m_matWorld.m[13] = caster.m_fY;
      caster.m_pObject->m_matWorld.m[14] = CASTER_Z;
    }
    ASSERT_TRUE(Frame([&] {
      m_plane->Render(SUBOBJ_ALL);
      for (const PLACED& caster : m_casters) caster.m_pObject->Render(SUBOBJ_ALL);
      for (uint32_t slot = 0; slot < CASTERS; slot++) m_shadow->FrameMove(slot);
      UnusualState();
      m_before = GlState();
      for (uint32_t slot = 0; slot < CASTERS; slot++) m_shadow->Render(slot);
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

  // A caster and the height it stands at.
  struct PLACED {
    C3DObject* m_pObject;
    float m_fY;
  };
  static constexpr uint32_t CASTERS = 3;

  C3DObject* m_plane = nullptr;
  std::vector<PLACED> m_casters;
  C3DStencilShadow* m_shadow = nullptr;
  C3DObject* m_marker = nullptr;
  std::vector<double> m_before, m_after;
};

TEST_F(StencilShadowGlesTest, MovingCastersDarkenExactlyTheirShadowsAndLeaveTheStateAsFound) {
  for (const float x : {-0.5f, 0.0f, 0.5f}) {
    SCOPED_TRACE(x);
    DrawAt(x);
    EXPECT_EQ(m_before, m_after);
    EXPECT_EQ(Count(BLUE_565), 0u) << "counts left in the stencil buffer";
    const struct {
      VECTOR3D point;
      uint32_t rgb;
    } probes[] = {
        // The box.
        {{x + 2.1f, 0.0f, PLANE_Z}, SHADOWED_GREY},  // inside
        {{x + 2.7f, 0.0f, PLANE_Z}, SHADOWED_GREY},  // either side of the far edge
        {{x + 2.9f, 0.0f, PLANE_Z}, GREY},
        {{x + 2.1f, 0.9f, PLANE_Z}, SHADOWED_GREY},  // either side of the upper edge
        {{x + 2.1f, 1.1f, PLANE_Z}, GREY},
        {{x - 2.5f, 0.0f, PLANE_Z}, GREY},  // outside
        {{x + 2.1f, -2.0f, PLANE_Z}, GREY},
        {{x, 0.0f, CASTER_Z - 1.0f}, RED},  // the lit front of the caster
        // The disk: its lit face, then either side of the far rim of its shadow.
        {{x, DISK_Y, CASTER_Z}, GREEN},
        {{x - 0.6f, DISK_Y + 0.4f, CASTER_Z}, GREEN},
        {{x + 2.2f, DISK_Y, PLANE_Z}, SHADOWED_GREY},
        {{x + 2.7f, DISK_Y, PLANE_Z}, GREY},
        // The square likewise.
        {{x, SQUARE_Y, CASTER_Z}, YELLOW},
        {{x + 0.8f, SQUARE_Y + 0.7f, CASTER_Z}, YELLOW},
        {{x + 2.3f, SQUARE_Y, PLANE_Z}, SHADOWED_GREY},
        {{x + 2.7f, SQUARE_Y, PLANE_Z}, GREY},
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
