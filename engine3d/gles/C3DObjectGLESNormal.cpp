/*
 * Fixes the byte offsets; second-pair writes are ignored, reads give zeros.
 */
#include "engine3d/gles/C3DObjectGLESNormal.h"

namespace {

constexpr VERTEX_LAYOUT_GLES LAYOUT = {40, 12, 24, 28, 32, VERTEX_LAYOUT_GLES::NONE};

}  // namespace

C3DObjectGLESNormal::C3DObjectGLESNormal() : C3DObjectGLES(LAYOUT) {}
