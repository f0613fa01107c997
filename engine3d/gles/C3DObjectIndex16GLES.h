#pragma once
// The 16-bit index buffer: every object of the game, the font and the message box uses one.

#include "engine3d/gles/C3DObjectIndexArrayGLES.h"

class C3DObjectIndex16GLES
    : public C3DObjectIndexArrayGLES<uint16_t, GL_UNSIGNED_SHORT, INDEX_TYPE_16> {};
