#pragma once
// GL ES state switched on or off by a flag.

#include <GLES/gl.h>

// glEnable or glDisable of a capability.
void SetEnabled(GLenum capability, bool enabled);
// glEnableClientState or glDisableClientState of a client array.
void SetClientEnabled(GLenum array, bool enabled);
