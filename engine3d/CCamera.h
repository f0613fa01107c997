#pragma once
// The camera: turns the camera settings and the screen orientation into the projection, screen,
// and view matrices of the shared record, and carries the stack-depth probe. The back-end's
// camera loads the matrices into the graphics library (RenderNormal, RenderScreen).

#include <cstdint>

#include "foundation/CBackEndApi.h"
#include "foundation/SharedInfos.h"

class CCamera : public CCameraApi {
 public:
  CCamera();
  ~CCamera() override;

  CCamera(const CCamera&) = delete;
  CCamera& operator=(const CCamera&) = delete;

  // Keeps the record (not owned).
  virtual int32_t Load(SHARED_INFOS* sharedInfos);
  virtual int32_t Unload();
  // View := inverse of the camera matrix; then the stack probe.
  int32_t FrameMove() override;
  // Load the normal (projection x view) or the screen projection; nothing here.
  int32_t RenderNormal() override;
  virtual int32_t RenderScreen();
  int32_t InitGamma() override;
  // View := inverse of the camera matrix.
  int32_t InitViewMatrix() override;
  // Rebuilds the projection and screen matrices for the screen size and the roll, then
  // RenderNormal. A width or height of 0 keeps the previous matrices and fails.
  int32_t InitProjMatrix() override;
  // Stores the orientation, takes its roll (an unknown orientation keeps the roll) and
  // rebuilds the projections.
  int32_t InitOrientation(ORIENTATION orientation) override;

 protected:
  SHARED_INFOS* m_pSharedInfos;
  ORIENTATION m_eOrientation;
  float m_fRoll;  // radians about the view axis
};
