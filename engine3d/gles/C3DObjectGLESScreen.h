#pragma once
// The screen-space object of the game, the font and the message box: vertices of position in
// pixels, colour and one texture coordinate pair (SCREEN_VERTEX_GLES), drawn with the screen
// matrix.

#include "engine3d/gles/C3DObjectGLES.h"
#include "engine3d/gles/ScreenVertexGLES.h"

class C3DObjectGLESScreen : public C3DObjectGLES {
 public:
  C3DObjectGLESScreen();
  ~C3DObjectGLESScreen() override = default;

  // The camera's screen projection.
  void RenderCamera() override;
};
