/*
 * Tests CCamera against a shared record filled by hand. A test sets fields of m_shared, calls a
 * camera method and reads back the matrices, the aspect or the stack depth that the camera wrote
 * there. The screen and view matrices are checked by sending points through them, the projection
 * entry by entry. The last test uses a camera that was given no record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine3d/CCamera.h"
#include "foundation/Angles.h"
#include "foundation/CMaths3D.h"

namespace {

// A camera that counts how often it loads the normal projection.
class CountingCamera : public CCamera {
 public:
  // Counting in place of loading lets the tests run without graphics and shows whether a rebuilt
  // projection was passed on.
  int32_t RenderNormal() override {
    m_renders++;
    return RESULT_OK;
  }
  float Roll() const { return m_fRoll; }
  ORIENTATION Orientation() const { return m_eOrientation; }
  int m_renders = 0;
};

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : m_shared() {
    m_shared.m_pMaths3D = &m_maths;
    m_shared.m_wWidth = 320;
    m_shared.m_wHeight = 480;
    m_shared.m_fViewNear = 1.0f;
    m_shared.m_fViewFar = 20000.0f;
    m_shared.m_fViewNearScreen = -1000.0f;
    m_shared.m_fViewFarScreen = 1000.0f;
    m_shared.m_fViewDegField = 45.0f;
    // With the camera matrix at identity, the first FrameMove must give an identity view.
    m_maths._MATRIX3DIdentity(&m_shared.m_matCamera);
    m_camera.Load(&m_shared);
  }

  // A pixel through the screen matrix.
  VECTOR3D Screen(float x, float y) {
    const VECTOR3D p(x, y, 0.0f);
    return m_maths._VECTOR3DTransformCoord(&p, &m_shared.m_matScreen);
  }

  // Members are destroyed in reverse order, so the camera goes before the record and the maths
  // object it points to.
  CMaths3D m_maths;
  SHARED_INFOS m_shared;
  CountingCamera m_camera;
};

void ExpectNear(const VECTOR3D& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

// At -90 degrees the top-left pixel lies at (-160, -240) from the centre and turns to (-240, 160).
// Divided by the exchanged half sizes 240 and 160, with y flipped, it lands on (-1, -1).
TEST_F(CameraTest, ScreenMatrixMapsPixelsToTheUnitSquarePerOrientation) {
  const struct {
    ORIENTATION orientation;
    float aspect;
    float roll;
    VECTOR3D topLeft, bottomRight;
  } cases[] = {
      {ORIENTATION_PORTRAIT, 320.0f / 480.0f, 0.0f, {-1, 1, 0}, {1, -1, 0}},
      {ORIENTATION_PORTRAIT_UPSIDE_DOWN, 320.0f / 480.0f, PI, {1, -1, 0}, {-1, 1, 0}},
      {ORIENTATION_LANDSCAPE_MINUS_90, 480.0f / 320.0f, -HALF_PI, {-1, -1, 0}, {1, 1, 0}},
      {ORIENTATION_LANDSCAPE_PLUS_90, 480.0f / 320.0f, HALF_PI, {1, 1, 0}, {-1, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    m_camera.m_renders = 0;
    EXPECT_EQ(m_camera.InitOrientation(c.orientation), RESULT_OK);
    EXPECT_EQ(m_camera.Roll(), c.roll);
    EXPECT_FLOAT_EQ(m_shared.m_fAspect, c.aspect);
    ExpectNear(Screen(0, 0), c.topLeft.x, c.topLeft.y, 0);
    ExpectNear(Screen(320, 480), c.bottomRight.x, c.bottomRight.y, 0);
    ExpectNear(Screen(160, 240), 0, 0, 0);
    EXPECT_EQ(m_camera.m_renders, 1) << "the rebuilt projection is loaded";
  }
  // The screen depth runs over the near and far screen distances.
  const VECTOR3D deep(160, 240, 500);
  // Pixel depth 0 maps to 0 and 500 is halfway from there to the far distance of 1000, hence 0.5.
  // A range from 0 to 1 would give 0.75.
  EXPECT_NEAR(m_maths._VECTOR3DTransformCoord(&deep, &m_shared.m_matScreen).z, 0.5f, 1e-6f);
}

TEST_F(CameraTest, ProjectionIsTheRolledLeftHandedPerspective) {
  const float ys = 1.0f / std::tan(0.39269908f);  // half of 45 degrees
  // Far over far minus near, 20000 / (20000 - 1). The near distance is 1, so the translation entry
  // is simply -q.
  const float q = 20000.0f / 19999.0f;
  const struct {
    ORIENTATION orientation;
    float c, s, aspect;
  } cases[] = {
      {ORIENTATION_PORTRAIT, 1, 0, 320.0f / 480.0f},
      {ORIENTATION_PORTRAIT_UPSIDE_DOWN, -1, 0, 320.0f / 480.0f},
      {ORIENTATION_LANDSCAPE_MINUS_90, 0, -1, 1.5f},
      {ORIENTATION_LANDSCAPE_PLUS_90, 0, 1, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    m_camera.InitOrientation(c.orientation);
    const float xs = ys / c.aspect;
    // Rz x P: rows 0 and 1 of P turned by the roll.
    const float expected[16] = {c.c * xs, c.s * ys, 0, 0, -c.s * xs, c.c * ys, 0,  0,
                                0,        0,        q, 1, 0,         0,        -q, 0};
    // The tolerance grows with entries above 1 and stays absolute for the small ones, many of
    // which are zero.
    for (int i = 0; i < 16; i++) {
      EXPECT_NEAR(m_shared.m_matProjection.m[i], expected[i],
                  1e-5f * std::fmax(1.0f, std::fabs(expected[i])))
          << "entry " << i;
    }
  }
}

// The copy is taken after a valid set-up, so a call that wrote the aspect or either matrix before
// noticing the zero size would show up as a difference.
TEST_F(CameraTest, AnEmptyScreenKeepsThePreviousMatrices) {
  m_camera.InitOrientation(ORIENTATION_LANDSCAPE_PLUS_90);
  const SHARED_INFOS before = m_shared;
  const struct { uint16_t width, height; } cases[] = {{0, 480}, {320, 0}, {0, 0}};
  for (const auto& c : cases) {
    m_shared.m_wWidth = c.width;
    m_shared.m_wHeight = c.height;
    EXPECT_EQ(m_camera.InitProjMatrix(), RESULT_FAILED);
    EXPECT_EQ(0, memcmp(&m_shared.m_matProjection, &before.m_matProjection, sizeof(MATRIX3D)));
    EXPECT_EQ(0, memcmp(&m_shared.m_matScreen, &before.m_matScreen, sizeof(MATRIX3D)));
    EXPECT_EQ(m_shared.m_fAspect, before.m_fAspect);
  }
}

TEST_F(CameraTest, UnknownOrientationKeepsTheRollWithoutExchange) {
  m_camera.InitOrientation(ORIENTATION_LANDSCAPE_MINUS_90);
  // The value 7 is stored, but the roll stays at the -90 degrees of the call before and the aspect
  // is that of the unexchanged size. The corner then becomes -240 / 160 = -1.5 and -(160 / 240) =
  // -2/3.
  m_camera.InitOrientation(static_cast<ORIENTATION>(7));
  EXPECT_EQ(m_camera.Orientation(), static_cast<ORIENTATION>(7));
  EXPECT_EQ(m_camera.Roll(), -HALF_PI);
  EXPECT_FLOAT_EQ(m_shared.m_fAspect, 320.0f / 480.0f);
  // Rolled, but scaled by the portrait size: (-160, -240) turns to (-240, 160).
  ExpectNear(Screen(0, 0), -1.5f, -2.0f / 3.0f, 0);
}

TEST_F(CameraTest, FrameMoveInvertsTheCameraMatrix) {
  EXPECT_EQ(m_camera.FrameMove(), RESULT_OK);
  EXPECT_TRUE(m_maths._MATRIX3DIsIdentity(&m_shared.m_matView));

  m_maths._MATRIX3DTranslationXYZ(&m_shared.m_matCamera, 3, 4, -10);
  // The rotation must turn the camera about its own position: the eye still maps to the origin,
  // and the point one unit ahead lies on the axis and maps to (0, 0, 1).
  m_maths._MATRIX3DRotationZ(&m_shared.m_matCamera, 0.5f);
  m_camera.FrameMove();
  const VECTOR3D eye(3, 4, -10);
  ExpectNear(m_maths._VECTOR3DTransformCoord(&eye, &m_shared.m_matView), 0, 0, 0);
  const VECTOR3D ahead(3, 4, -9);
  ExpectNear(m_maths._VECTOR3DTransformCoord(&ahead, &m_shared.m_matView), 0, 0, 1);

  // Wiping the view makes sure that InitViewMatrix rebuilds it itself and does not pass on the
  // result of FrameMove.
  m_maths._MATRIX3DIdentity(&m_shared.m_matView);
  EXPECT_EQ(m_camera.InitViewMatrix(), RESULT_OK);
  ExpectNear(m_maths._VECTOR3DTransformCoord(&eye, &m_shared.m_matView), 0, 0, 0);
}

TEST_F(CameraTest, StackProbeOnlyGrowsAndIgnoresABaseBelowTheStack) {
  const char here = 0;
  const uintptr_t at = reinterpret_cast<uintptr_t>(&here);
  m_shared.m_pStackBase =
      reinterpret_cast<void*>(at - (uintptr_t{1} << 20));  // below every frame here
  m_camera.FrameMove();
  EXPECT_EQ(m_shared.m_dwStackDepthMax, 0u);

  // The stack grows downwards, so with the base 64 bytes above this local the frame of FrameMove
  // lies more than 64 bytes below it. The upper bound only rules out a nonsensical depth.
  m_shared.m_pStackBase = reinterpret_cast<void*>(at + 64);
  m_camera.FrameMove();
  const uint32_t depth = m_shared.m_dwStackDepthMax;
  EXPECT_GT(depth, 64u);
  EXPECT_LT(depth, 64u * 1024u);

  // A recorded maximum of 1 MiB exceeds the real depth and must survive the next probe.
  m_shared.m_dwStackDepthMax = 1u << 20;
  m_camera.FrameMove();
  EXPECT_EQ(m_shared.m_dwStackDepthMax, 1u << 20);
}

// Load is not called here, so methods that need the record must return RESULT_FAILED before
// reading through it. InitGamma and Unload still succeed.
TEST(CameraWithoutRecordTest, OperationsFailInsteadOfTouchingNothing) {
  CCamera camera;
  EXPECT_EQ(camera.FrameMove(), RESULT_FAILED);
  EXPECT_EQ(camera.InitViewMatrix(), RESULT_FAILED);
  EXPECT_EQ(camera.InitOrientation(ORIENTATION_PORTRAIT), RESULT_FAILED);
  EXPECT_EQ(camera.InitGamma(), RESULT_OK);
  EXPECT_EQ(camera.Unload(), RESULT_OK);
}

}  // namespace
