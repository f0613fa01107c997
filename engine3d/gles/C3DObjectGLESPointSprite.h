#pragma once
// Placeholder of the point-sprite object: it has no vertices and no index buffer, so it
// builds and draws nothing.

#include "engine3d/gles/C3DObjectGLES.h"

class C3DObjectGLESPointSprite : public C3DObjectGLES {
 public:
  C3DObjectGLESPointSprite();
  ~C3DObjectGLESPointSprite() override = default;

  // Only a trace line; RESULT_OK.
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) override;
};
