#pragma once
// The interfaces through which the world drives what its back-ends install. The 3D engine
// implements C3DEngineApi and its camera CCameraApi; an audio, input or network back-end
// would implement CBackEndApi.

#include <cstdint>

#include "foundation/SharedInfos.h"

class CBackEndApi {
 public:
  virtual ~CBackEndApi() = default;
  virtual int32_t Load(SHARED_INFOS* sharedInfos, void* surface) = 0;
  virtual int32_t Unload() = 0;
};

class CCameraApi {
 public:
  virtual ~CCameraApi() = default;
  virtual int32_t FrameMove() = 0;
  virtual int32_t RenderNormal() = 0;
  virtual int32_t InitGamma() = 0;
  virtual int32_t InitViewMatrix() = 0;
  virtual int32_t InitProjMatrix() = 0;
  virtual int32_t InitOrientation(ORIENTATION orientation) = 0;
};

// Count value meaning every light.
constexpr uint32_t LIGHTS_ALL = 0xFFFFFFFF;

class C3DEngineApi : public CBackEndApi {
 public:
  virtual int32_t LightingInit(uint32_t count) = 0;
  virtual int32_t FogingInit() = 0;
  virtual int32_t BeginScene() = 0;
  virtual int32_t EndScene() = 0;
  // The camera the world steps every frame; null before Load.
  virtual CCameraApi* GetCameraApi() = 0;
};
