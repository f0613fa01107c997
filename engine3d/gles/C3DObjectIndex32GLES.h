#pragma once
// The 32-bit index buffer, for more than 0xFFFF vertices or indices, or on request.

#include <GLES/glext.h>

#include "engine3d/gles/C3DObjectIndexArrayGLES.h"

class C3DObjectIndex32GLES
    : public C3DObjectIndexArrayGLES<uint32_t, GL_UNSIGNED_INT, INDEX_TYPE_32> {};
