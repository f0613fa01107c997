/*
 * Derives the view, projection and screen matrices of the shared record from its camera matrix,
 * screen size and view settings. FrameMove renews the view each frame, while the projections
 * change only through InitOrientation or InitProjMatrix. Load must come first, and the record
 * needs its maths object, or these steps fail.
 */
#include "engine3d/CCamera.h"

#include "foundation/Angles.h"
#include "foundation/CMaths3D.h"
#include "foundation/StackProbe.h"
#include "foundation/Types.h"

namespace {

bool IsLandscape(ORIENTATION orientation) {
  return orientation == ORIENTATION_LANDSCAPE_MINUS_90 ||
         orientation == ORIENTATION_LANDSCAPE_PLUS_90;
}

}  // namespace

CCamera::CCamera() : m_pSharedInfos(nullptr), m_eOrientation(ORIENTATION_PORTRAIT), m_fRoll(0.0f) {}

CCamera::~CCamera() = default;

int32_t CCamera::Load(SHARED_INFOS* sharedInfos) {
  m_pSharedInfos = sharedInfos;
  return RESULT_OK;
}

int32_t CCamera::Unload() { return RESULT_OK; }

int32_t CCamera::FrameMove() {
  if (InitViewMatrix() < 0) return RESULT_FAILED;
  eStackProbe(m_pSharedInfos);
  return RESULT_OK;
}

int32_t CCamera::RenderNormal() { return RESULT_OK; }

int32_t CCamera::RenderScreen() { return RESULT_OK; }

int32_t CCamera::InitGamma() { return RESULT_OK; }

int32_t CCamera::InitViewMatrix() {
  if (!m_pSharedInfos || !m_pSharedInfos->m_pMaths3D) return RESULT_FAILED;
  // The inversion works in place, so the camera matrix is copied first and stays unchanged.
  m_pSharedInfos->m_matView = m_pSharedInfos->m_matCamera;
  m_pSharedInfos->m_pMaths3D->_MATRIX3DInverse(&m_pSharedInfos->m_matView);
  return RESULT_OK;
}

int32_t CCamera::InitProjMatrix() {
  if (!m_pSharedInfos || !m_pSharedInfos->m_pMaths3D) return RESULT_FAILED;
  SHARED_INFOS& shared = *m_pSharedInfos;
  CMaths3D& maths = *shared.m_pMaths3D;
  const uint16_t w = shared.m_wWidth;
  const uint16_t h = shared.m_wHeight;
  if (w == 0 || h == 0) return RESULT_FAILED;
  // In landscape the picture is laid out with its sides exchanged and then rolled. A 320 x 480
  // screen gives width 480, height 320 and an aspect of 1.5; in portrait the aspect is about
  // 0.667.
  const bool exchange = IsLandscape(m_eOrientation);
  const float width = static_cast<float>(exchange ? h : w);
  const float height = static_cast<float>(exchange ? w : h);

  shared.m_fAspect = width / height;
  // Degrees to radians, so a field of 60 becomes about 1.047.
  const float fov =
      static_cast<float>(static_cast<double>(shared.m_fViewDegField) * 3.141592654 / 180.0);
  maths._MATRIX3DIdentity(&shared.m_matProjection);
  maths._MATRIX3DPerspectiveFovLH(&shared.m_matProjection, fov, shared.m_fAspect,
                                  shared.m_fViewNear, shared.m_fViewFar);
  maths._MATRIX3DRotationZ(&shared.m_matProjection, m_fRoll);

  maths._MATRIX3DIdentity(&shared.m_matScreen);
  maths._MATRIX3DPerspectiveOrtho(&shared.m_matScreen, 0.0f, width, height, 0.0f,
                                  shared.m_fViewNearScreen, shared.m_fViewFarScreen);
  maths._MATRIX3DRotationZ(&shared.m_matScreen, m_fRoll);
  // The shift uses the unexchanged sides, halved as integers: 320 x 480 gives -160 and -240 in
  // every orientation, and an odd width of 321 also gives -160.
  maths._MATRIX3DTranslationXYZ(&shared.m_matScreen, -static_cast<float>(w / 2),
                                -static_cast<float>(h / 2), 0.0f);
  RenderNormal();
  return RESULT_OK;
}

// Orientation and roll are set before the rebuild because InitProjMatrix reads both. They stay set
// if it fails, so a later InitProjMatrix picks them up.
int32_t CCamera::InitOrientation(ORIENTATION orientation) {
  m_eOrientation = orientation;
  switch (orientation) {
    case ORIENTATION_PORTRAIT:
      m_fRoll = 0.0f;
      break;
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN:
      m_fRoll = PI;
      break;
    case ORIENTATION_LANDSCAPE_MINUS_90:
      m_fRoll = -HALF_PI;
      break;
    case ORIENTATION_LANDSCAPE_PLUS_90:
      m_fRoll = HALF_PI;
      break;
  }
  return InitProjMatrix();
}
