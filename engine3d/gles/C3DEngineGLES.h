#pragma once
// The OpenGL ES 1.1 renderer on EGL: draws into a pbuffer of the screen size, copies each
// finished frame into the host's screen buffer, sends fog and lights to GL every frame, and
// makes the OpenGL ES classes of objects, index buffers, textures and stencil shadows.
//
// The context is current from Load until the first EndScene, and afterwards only between
// BeginScene and EndScene. A BeginScene inside a scene not yet ended neither locks the
// screen buffer again nor pushes another model-view matrix.

#include <cstdint>
#include <memory>

#include "engine3d/C3DEngine.h"
#include "engine3d/gles/GlesContext.h"

class C3DEngineGLES : public C3DEngine {
 public:
  C3DEngineGLES();
  ~C3DEngineGLES() override;

  // EGL display, 5-6-5 configuration, context and pbuffer, the GL defaults and the camera.
  // surface is the CScreenBuffer each frame is copied into, or null. A failing step returns
  // RESULT_FAILED at once and leaves what was made for Unload.
  int32_t Load(SHARED_INFOS* sharedInfos, void* surface) override;
  // Releases EGL, then every resource left. A second call only repeats the release of the
  // (empty) lists.
  int32_t Unload() override;
  int32_t LightingOneInit(uint32_t index) override;
  int32_t FogingInit() override;
  int32_t BeginScene() override;
  int32_t EndScene() override;
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override;
  int32_t Delete3DObject(C3DObject* object) override;
  C3DObjectIndex* Create3DObjectIndex(uint32_t a, uint32_t b, INDEX_TYPE type) override;
  int32_t Delete3DObjectIndex(C3DObjectIndex* index) override;
  C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override;
  int32_t DeleteTexture(C3DTexture* texture) override;
  C3DShader* CreateShader(uint32_t a, uint32_t b) override;
  int32_t DeleteShader(C3DShader* shader) override;
  // Stencil shadows drawn through the stencil buffer of the configuration.
  C3DStencilShadow* CreateStencilShadow(uint32_t casters, uint32_t color) override;
  int32_t DeleteStencilShadow(C3DStencilShadow* shadow) override;
  // RESULT_OK while loaded: every configuration chosen has a stencil buffer.
  int32_t StencilShadowCompatible() override;

  GLES_CONTEXT m_context;

 private:
  // Display, configuration and context; config receives the configuration chosen.
  int32_t CreateContext(EGLConfig* config);
  void SetGlDefaults() const;
  // Copies the pbuffer into the screen buffer, flipping the rows (the buffer's row 0 is the top).
  void CopyFrameToScreen();
  void ReleaseEgl();

  bool m_bInScene;
  uint16_t m_wSurfaceWidth;
  uint16_t m_wSurfaceHeight;
  std::unique_ptr<uint16_t[]> m_pFrame;  // one frame as GL reads it, bottom row first
};
