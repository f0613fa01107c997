/*
 * Describes the screen vertices and replaces the base's camera step with the screen projection.
 */
#include "engine3d/gles/C3DObjectGLESScreen.h"

#include "engine3d/C3DEngine.h"

namespace {

// Position fills bytes 0 to 11, colour 12 to 15, texture coordinates 16 to 23.
constexpr VERTEX_LAYOUT_GLES LAYOUT = {24, VERTEX_LAYOUT_GLES::NONE, 12, VERTEX_LAYOUT_GLES::NONE,
                                        16, VERTEX_LAYOUT_GLES::NONE};

}  // namespace

C3DObjectGLESScreen::C3DObjectGLESScreen() : C3DObjectGLES(LAYOUT) {}

void C3DObjectGLESScreen::RenderCamera() {
  C3DEngine* const engine = GetEngine();
  CCamera* const camera = engine ? engine->GetCamera() : nullptr;
  if (camera) camera->RenderScreen();
}
