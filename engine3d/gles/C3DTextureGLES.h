#pragma once
// The texture of the OpenGL ES back-end: uploads the pixel buffers of the readers and callers
// into one GL texture, binds and configures it on a texture stage for drawing, and captures
// the frame buffer for the message box's backdrop.

#include <cstdint>

#include "engine3d/C3DTexture.h"

class C3DTextureGLES : public C3DTexture {
 public:
  C3DTextureGLES();
  // Deletes the GL texture.
  ~C3DTextureGLES() override;

  // Clears the name and deletes the GL texture.
  int32_t Unload() override;
  // Enables and binds the texture on stage and sets its blending and environment.
  void Render(uint32_t renderFlags, uint32_t stage) override;
  // Binds the texture on the active unit.
  void RenderLight(uint32_t stage) override;
  // Copies the lower-left 512 x 512 pixels of the frame into the texture, making the
  // renderer's context current; size and depth stay. Fails only without a loaded renderer.
  int32_t ScreenShot(uint32_t stage) override;
  // Uploads width x height pixels of 8, 16, 24 or 32 bits, rows packed, as level 0. A
  // texture already uploaded loses its old GL texture first. Fails, with no GL texture left,
  // for another depth, when no name can be made or when GL refuses the image.
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override;

  uint32_t m_dwTextureID;  // the GL texture name, 0 when there is none

 private:
  void DeleteName();
  void SetParameters() const;
  void SetEnvironment() const;
};
