#pragma once
// The camera of the OpenGL ES back-end: loads the shared record's matrices into
// GL_PROJECTION. Row-major matrices for row vectors reach GL unchanged, which reads them as
// the transposed, column-vector matrices it expects.

#include "engine3d/CCamera.h"

class CCameraGLES : public CCamera {
 public:
  CCameraGLES() = default;
  ~CCameraGLES() override = default;

  // Projection, then the view multiplied in.
  int32_t RenderNormal() override;
  // The screen projection (pixels, y down).
  int32_t RenderScreen() override;
};
