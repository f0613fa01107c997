#pragma once
// The lit 3D object with a second texture coordinate pair (stored, not drawn): 48-byte
// vertices, drawn with the camera's projection and view.

#include "engine3d/gles/C3DObjectGLES.h"

class C3DObjectGLESMultiTextures : public C3DObjectGLES {
 public:
  C3DObjectGLESMultiTextures();
  ~C3DObjectGLESMultiTextures() override = default;
};
