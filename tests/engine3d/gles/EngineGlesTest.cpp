/*
 * Checks the GLES renderer from its plug-in entries up to whole frames, by reading back GL state,
 * the trace log, lock counts and screen pixels. The tests on the GlesTest fixture start with a
 * world that has already loaded the engine; the first two build their own objects. Engine settings
 * travel through the shared structure into GL, so both ends are compared. GL answers queries only
 * while a context is current, which is why a test that asks after its frames makes it current
 * again first.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>

#include "engine3d/gles/Api3DGLES.h"
#include "engine3d/gles/C3DObjectGLESMultiTextures.h"
#include "engine3d/gles/C3DObjectGLESNormal.h"
#include "engine3d/gles/C3DObjectGLESPointSprite.h"
#include "engine3d/gles/C3DObjectGLESScreen.h"
#include "engine3d/gles/C3DStencilShadowGLES.h"
#include "tests/engine3d/gles/GlesFixture.h"

namespace {

TEST(PlugInEntriesTest, DescribeRegisterInstallAndUninstallTheRenderer) {
  ENUM_DEVICE device = {};
  ASSERT_EQ(GetInfos_3D_GLES(&device), RESULT_OK);
  EXPECT_STREQ(device.m_szName, "OpenGLES 1.1");
  EXPECT_EQ(device.m_dwVersion, 0x10000u);
  EXPECT_EQ(device.m_dwID, 0x01000010u);
  // "Mmm dd yyyy hh:mm:ss": the build date, one blank, the build time.
  ASSERT_EQ(strlen(device.m_szBuild), 20u);
  // The date takes positions 0 to 10 and the time starts at 12, which puts the colons at 14 and
  // 17. The length is asserted beforehand so that these indexes exist.
  EXPECT_EQ(device.m_szBuild[11], ' ');
  EXPECT_EQ(device.m_szBuild[14], ':');
  EXPECT_EQ(device.m_szBuild[17], ':');
  EXPECT_EQ(GetInfos_3D_GLES(nullptr), RESULT_FAILED);

  CWorld world;
  ASSERT_EQ(eRegister_3D_GLES(&world), RESULT_OK);
  const PFT_API& triple = world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES];
  EXPECT_EQ(triple.m_pfnGetInfos, &GetInfos_3D_GLES);
  EXPECT_EQ(triple.m_pfnInstallApi, &InstallApi_3D_GLES);
  EXPECT_EQ(triple.m_pfnUninstallApi, &UninstallApi_3D_GLES);
  EXPECT_EQ(eRegister_3D_GLES(nullptr), RESULT_FAILED);

  void* const api = InstallApi_3D_GLES();
  ASSERT_NE(api, nullptr);
  // The entry returns an untyped pointer that must be turned back into C3DEngineApi first; from
  // there the dynamic cast can find the real class.
  EXPECT_NE(dynamic_cast<C3DEngineGLES*>(static_cast<C3DEngineApi*>(api)), nullptr);
  UninstallApi_3D_GLES(api);
  UninstallApi_3D_GLES(nullptr);
}

TEST(EngineGlesLifecycleTest, UnloadedEngineRefusesFramesWithoutCrashing) {
  C3DEngineGLES engine;
  // Unloading an engine that holds nothing succeeds, both here and after the refused Load, while
  // the calls in between report failure.
  EXPECT_EQ(engine.Unload(), RESULT_OK);
  EXPECT_EQ(engine.BeginScene(), RESULT_FAILED);
  EXPECT_EQ(engine.EndScene(), RESULT_FAILED);
  EXPECT_EQ(engine.FogingInit(), RESULT_FAILED);
  EXPECT_EQ(engine.LightingOneInit(0), RESULT_FAILED);
  EXPECT_EQ(engine.StencilShadowCompatible(), RESULT_FAILED);
  EXPECT_EQ(engine.Load(nullptr, nullptr), RESULT_FAILED);
  EXPECT_EQ(engine.Unload(), RESULT_OK);
}

using EngineGlesTest = GlesTest;

TEST_F(EngineGlesTest, LoadCopiesTheEngineSettingsAndSendsThemToGl) {
  const SHARED_INFOS& s = *Shared();
  EXPECT_EQ(s.m_pRendererContext, &Engine()->m_context);
  EXPECT_NE(TraceText().find("# C3DEngineGLES::Load... eglInitialize, versMajor=1, versMinor="),
            std::string::npos);
  EXPECT_EQ(s.m_dwFogColor, 0xFFD4DDEEu);
  EXPECT_EQ(s.m_bFogEnable, 0);
  EXPECT_FLOAT_EQ(s.m_fFogStart, 1000.0f);
  EXPECT_FLOAT_EQ(s.m_fFogEnd, 2000.0f);
  EXPECT_EQ(s.m_tabLight[0].m_bEnableSetting, 1);
  EXPECT_FLOAT_EQ(s.m_tabLight[0].m_vPosition.z, -5000.0f);
  EXPECT_FLOAT_EQ(s.m_tabLight[0].m_fDiffuse, 2.0f);
  EXPECT_FLOAT_EQ(s.m_tabLight[0].m_fAmbient, 0.03f);
  EXPECT_EQ(s.m_tabLight[1].m_bEnableSetting, 0);
  EXPECT_FLOAT_EQ(s.m_tabLight[1].m_fDiffuse, 0.04f);
  EXPECT_FLOAT_EQ(s.m_fViewNear, 1.0f);
  EXPECT_FLOAT_EQ(s.m_fViewFar, 20000.0f);
  EXPECT_FLOAT_EQ(s.m_fViewNearScreen, -1000.0f);
  EXPECT_FLOAT_EQ(s.m_fViewDegField, 45.0f);
  EXPECT_FLOAT_EQ(s.m_fAspect, 320.0f / 480.0f);

  // Still current from Load: the defaults, fog and lights as sent.
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(GetInt(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
  EXPECT_EQ(GetFloat(GL_LIGHT_MODEL_TWO_SIDE), 1.0f);
  EXPECT_EQ(GetInt(GL_FOG_MODE), GL_EXP) << "the mode is left at GL's default";
  EXPECT_FLOAT_EQ(GetFloat(GL_FOG_START), 1000.0f);
  EXPECT_FLOAT_EQ(GetFloat(GL_FOG_END), 2000.0f);
  // The fog colour 0xFFD4DDEE is split from the top as alpha, red, green, blue: 0xD4 is 212 and
  // 0xEE is 238, scaled to 0..1 for GL.
  GLfloat fog[4];
  glGetFloatv(GL_FOG_COLOR, fog);
  EXPECT_NEAR(fog[0], 212.0f / 255.0f, 1e-4f);
  EXPECT_NEAR(fog[2], 238.0f / 255.0f, 1e-4f);
  EXPECT_NEAR(fog[3], 1.0f, 1e-4f);
  GLfloat value[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
  EXPECT_FLOAT_EQ(value[0], 2.0f);
  glGetLightfv(GL_LIGHT0, GL_POSITION, value);
  EXPECT_FLOAT_EQ(value[2], -5000.0f);
  EXPECT_FLOAT_EQ(value[3], 1.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // A light switched off still gets its colours; the material follows the second light.
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, value);
  EXPECT_FLOAT_EQ(value[0], 0.04f);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, value);
  EXPECT_FLOAT_EQ(value[0], 0.04f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(m_world.Unload(), RESULT_OK);
  // The pointer led into the engine's context, so it has to be cleared at unload. The shared
  // structure itself remains readable, and a second Unload still reports success.
  EXPECT_EQ(Shared()->m_pRendererContext, nullptr);
  EXPECT_EQ(m_world.Unload(), RESULT_OK);
}

TEST_F(EngineGlesTest, OneFrameLeavesTheClearColourInTheScreenBuffer) {
  Shared()->m_dwClearColor = 0x00FF8000;  // alpha 0, red 255, green 128, blue 0
  ASSERT_TRUE(Frame());
  // Corners, edge middles and centre are probed, so a clear that misses part of the surface is
  // noticed.
  const uint16_t xs[] = {0, 160, SCREEN_WIDTH - 1};
  const uint16_t ys[] = {0, 240, SCREEN_HEIGHT - 1};
  for (const uint16_t y : ys) {
    for (const uint16_t x : xs)
      EXPECT_TRUE(Shows(m_screen->GetPixel(x, y), 0xFF8000)) << x << "," << y;
  }
  EXPECT_EQ(m_screen->GetLockCount(), 0u);
}

TEST_F(EngineGlesTest, FramesKeepStacksAndLocksBalanced) {
  // The game draws one frame inside its Load and never ends it.
  ASSERT_EQ(Engine()->BeginScene(), RESULT_OK);
  for (int frame = 0; frame < 100; frame++) {
    GLint modelview = 0, projection = 0;
    uint32_t locks = 0;
    GLenum error = GL_NO_ERROR;
    // The lambda runs inside the scene, where the values differ from those after it; they are
    // stored there and asserted outside.
    ASSERT_TRUE(Frame([&] {
      modelview = GetInt(GL_MODELVIEW_STACK_DEPTH);
      projection = GetInt(GL_PROJECTION_STACK_DEPTH);
      locks = m_screen->GetLockCount();
      error = glGetError();
    }));
    // One matrix is pushed on the modelview stack during the scene and none on the projection
    // stack. The depth must still be 2 in the last frame, so pushes may not pile up.
    ASSERT_EQ(modelview, 2) << frame;
    ASSERT_EQ(projection, 1) << frame;
    // The scene left open before the loop already held a lock, so a BeginScene that added a second
    // one would show 2 here.
    ASSERT_EQ(locks, 1u) << frame;
    ASSERT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << frame;
    ASSERT_EQ(m_screen->GetLockCount(), 0u) << frame;
  }
  MakeCurrent();
  EXPECT_EQ(GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EngineGlesTest, AnUnendedSceneGivesItsLockBackAtUnload) {
  ASSERT_EQ(Engine()->BeginScene(), RESULT_OK);
  EXPECT_EQ(m_screen->GetLockCount(), 1u);
  EXPECT_EQ(m_world.Unload(), RESULT_OK);
  EXPECT_EQ(m_screen->GetLockCount(), 0u);
}

TEST_F(EngineGlesTest, ABeginSceneThatCannotMakeTheContextCurrentGivesOnlyItsOwnLockBack) {
  const EGLContext context = Engine()->m_context.m_hContext;
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "inside an open scene" : "first in its frame");
    if (nested) {
      ASSERT_EQ(Engine()->BeginScene(), RESULT_OK);
    }
    const uint32_t locks = m_screen->GetLockCount();
    // Without a context but with a real surface, eglMakeCurrent fails. The handle is put back
    // right after the call, so that the next BeginScene can work.
    Engine()->m_context.m_hContext = EGL_NO_CONTEXT;
    EXPECT_EQ(Engine()->BeginScene(), RESULT_FAILED);
    Engine()->m_context.m_hContext = context;
    // The count is 0 in the first round and 1 in the nested one; the failed call must leave it as
    // found.
    EXPECT_EQ(m_screen->GetLockCount(), locks);
    ASSERT_EQ(Engine()->BeginScene(), RESULT_OK);
    EXPECT_EQ(m_screen->GetLockCount(), 1u);
    EXPECT_EQ(Engine()->EndScene(), RESULT_OK);
    EXPECT_EQ(m_screen->GetLockCount(), 0u);
  }
}

TEST_F(EngineGlesTest, TheCameraLoadsTheViewThenTheProjection) {
  // The row vector p times the row-major m, which is also what GL does with m as it reads it.
  const auto times = [](const float* p, const float* m) {
    std::array<float, 4> out{};
    for (int c = 0; c < 4; c++) {
      for (int r = 0; r < 4; r++) out[c] += p[r] * m[r * 4 + c];
    }
    return out;
  };
  MATRIX3D view = {}, projection = {};
  // The view is a pure shift by 10, 20, 30, so the point 1, 2, 3 goes to 11, 22, 33. The
  // projection makes that 22, 66, 132 with w = 33. In the reverse order x would be 32 instead of
  // 22, so the test tells the two orders apart.
  view.m[0] = view.m[5] = view.m[10] = view.m[15] = 1.0f;
  view.m[12] = 10.0f;
  view.m[13] = 20.0f;
  view.m[14] = 30.0f;
  projection.m[0] = 2.0f;
  projection.m[5] = 3.0f;
  projection.m[10] = 4.0f;
  projection.m[11] = 1.0f;
  Shared()->m_matView = view;
  Shared()->m_matProjection = projection;
  Engine()->GetCamera()->RenderNormal();
  // Both matrices end up multiplied in the projection matrix, and the matrix mode stays there
  // after the call.
  EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_PROJECTION);
  GLfloat loaded[16];
  glGetFloatv(GL_PROJECTION_MATRIX, loaded);

  const float point[4] = {1.0f, 2.0f, 3.0f, 1.0f};
  const std::array<float, 4> want = times(times(point, view.m).data(), projection.m);
  const std::array<float, 4> got = times(point, loaded);
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
}

TEST_F(EngineGlesTest, CreateMakesTheClassOfTheFirstKindBit) {
  // The lowest kind bit decides: 0x1C contains 0x04, 0x08 and 0x10 and gives the multi-texture
  // class for 0x04, while 0x18 gives the point sprite for 0x08. 0x1000 alone is no kind, so
  // nothing is created.
  struct Case {
    uint32_t flags;
    bool (*is)(C3DObject*);
  } cases[] = {
      {0x1010, [](C3DObject* o) { return dynamic_cast<C3DObjectGLESScreen*>(o) != nullptr; }},
      {0x6, [](C3DObject* o) { return dynamic_cast<C3DObjectGLESNormal*>(o) != nullptr; }},
      {0x1C, [](C3DObject* o) { return dynamic_cast<C3DObjectGLESMultiTextures*>(o) != nullptr; }},
      {0x18, [](C3DObject* o) { return dynamic_cast<C3DObjectGLESPointSprite*>(o) != nullptr; }},
      {0x1000, [](C3DObject* o) { return o == nullptr; }},
  };
  for (const Case& c : cases) {
    C3DObject* const object = Engine()->Create3DObject(c.flags, GAME_WORD);
    EXPECT_TRUE(c.is(object)) << std::hex << c.flags;
    if (object) {
      // The flags are kept whole, including the bits that did not pick the class.
      EXPECT_EQ(object->m_dwFlags, c.flags);
      EXPECT_EQ(object->m_dwRenderFlags, GAME_WORD);
      EXPECT_EQ(Engine()->Delete3DObject(object), RESULT_OK);
    }
  }
  EXPECT_EQ(Engine()->Delete3DObject(nullptr), RESULT_FAILED);

  const INDEX_TYPE types[] = {INDEX_TYPE_16, INDEX_TYPE_32};
  for (const INDEX_TYPE type : types) {
    C3DObjectIndex* const index = Engine()->Create3DObjectIndex(0, 0, type);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->m_eIndexType, type);
    EXPECT_EQ(Engine()->Delete3DObjectIndex(index), RESULT_OK);
  }
  EXPECT_EQ(Engine()->Create3DObjectIndex(0, 0, static_cast<INDEX_TYPE>(3)), nullptr);
  EXPECT_EQ(Engine()->Delete3DObjectIndex(nullptr), RESULT_FAILED);
  EXPECT_EQ(Engine()->CreateShader(0, 0), nullptr);
  EXPECT_EQ(Engine()->DeleteShader(nullptr), RESULT_FAILED);
  EXPECT_EQ(Engine()->StencilShadowCompatible(), RESULT_OK);
  C3DStencilShadow* const shadow = Engine()->CreateStencilShadow(1, 0);
  EXPECT_NE(dynamic_cast<C3DStencilShadowGLES*>(shadow), nullptr);
  EXPECT_EQ(Engine()->DeleteStencilShadow(shadow), RESULT_OK);
}

}  // namespace
