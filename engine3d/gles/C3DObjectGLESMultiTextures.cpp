/*
 * Fixes the byte offsets; the second texture pair fills bytes 40-47.
 */
#include "engine3d/gles/C3DObjectGLESMultiTextures.h"

namespace {

constexpr VERTEX_LAYOUT_GLES LAYOUT = {48, 12, 24, 28, 32, 40};

}  // namespace

C3DObjectGLESMultiTextures::C3DObjectGLESMultiTextures() : C3DObjectGLES(LAYOUT) {}
