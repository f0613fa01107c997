#pragma once
// Stencil shadows drawn with OpenGL ES 1.1: the volume of a slot is counted into the stencil
// buffer (faces turned towards the eye add one, the others take one away, wherever they lie in
// front of the scene's depth), then the screen is darkened by the shadow colour wherever the
// count is not zero. Needs the scene's depth buffer and a stencil buffer; every GL state the
// drawing touches is as it was afterwards, and the stencil buffer is left cleared.

#include <cstdint>

#include "engine3d/C3DStencilShadow.h"

class C3DStencilShadowGLES : public C3DStencilShadow {
 public:
  explicit C3DStencilShadowGLES(SHARED_INFOS* sharedInfos);
  ~C3DStencilShadowGLES() override;

  int32_t Load(uint32_t maxObjects, uint32_t color) override;
  int32_t Unload() override;
  // Draws the slot's volume; nothing for an empty volume or a slot out of range.
  void Render(uint32_t slot) override;

 private:
  // The two counting passes over the side and cap buffers of slot.
  void CountVolume(const STENCIL_SHADOW_OBJECT& slot) const;
  // The shadow colour over the whole screen where the count is not zero.
  void Darken() const;
  // The white outline of the side triangles.
  void ShowConstruct(const STENCIL_SHADOW_OBJECT& slot) const;
};
