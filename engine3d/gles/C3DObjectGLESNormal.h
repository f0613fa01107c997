#pragma once
// The lit 3D object: 40-byte vertices of position, normal, colour, specular and one texture
// coordinate pair, drawn with the camera's projection and view.

#include "engine3d/gles/C3DObjectGLES.h"

class C3DObjectGLESNormal : public C3DObjectGLES {
 public:
  C3DObjectGLESNormal();
  ~C3DObjectGLESNormal() override = default;
};
