/*
 * Turns a flag into the matching enable or disable call, for capabilities and client arrays alike.
 */
#include "engine3d/gles/GlesSwitches.h"

void SetEnabled(GLenum capability, bool enabled) {
  if (enabled) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

void SetClientEnabled(GLenum array, bool enabled) {
  if (enabled) {
    glEnableClientState(array);
  } else {
    glDisableClientState(array);
  }
}
