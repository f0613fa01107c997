/*
 * Describes the screen vertex to the base class's drawing code and selects the camera's screen
 * projection.
 */
#include "engine3d/gles/C3DObjectGLESScreen.h"

#include <cstddef>

#include "engine3d/C3DEngine.h"

namespace {

constexpr VERTEX_LAYOUT_GLES LAYOUT = {sizeof(SCREEN_VERTEX_GLES),
                                        VERTEX_LAYOUT_GLES::NONE,
                                        offsetof(SCREEN_VERTEX_GLES, m_dwColor),
                                        VERTEX_LAYOUT_GLES::NONE,
                                        offsetof(SCREEN_VERTEX_GLES, m_vTexture1),
                                        VERTEX_LAYOUT_GLES::NONE};

}  // namespace

// The base holds LAYOUT by reference, so it must have static storage and outlive the object.
C3DObjectGLESScreen::C3DObjectGLESScreen() : C3DObjectGLES(LAYOUT) {}

void C3DObjectGLESScreen::RenderCamera() {
  C3DEngine* const engine = GetEngine();
  CCamera* const camera = engine ? engine->GetCamera() : nullptr;
  // Without an engine or camera, the projection already loaded stays in force.
  if (camera) camera->RenderScreen();
}
