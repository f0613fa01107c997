/*
 * Resets a material record by copying one constant record over it, so whatever the caller's record
 * held before is lost.
 */
#include "engine3d/ObjectTypes.h"

void eInitMaterial(MATERIAL& material) {
  static const MATERIAL DEFAULT = {{{1.0f, 1.0f, 1.0f, 0.0f},
                                     {1.0f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, 0.0f, 1.0f},
                                     {0.0f, 0.0f, 0.0f, 1.0f}},
                                    20.0f};
  material = DEFAULT;
}
