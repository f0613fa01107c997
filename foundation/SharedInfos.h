/*
 * Declares one plain record and the light and orientation types stored in it; there is no code
 * here, so the rules lie in how its users treat the fields. It starts as zero bytes, so zero has
 * to be a usable first value for a field: null pointers, flags off, portrait orientation, a
 * deepest stack use of 0. The stack probe, for example, reads m_pStackBase and raises
 * m_dwStackDepthMax in place, and the game passes the whole record to its random-number calls.
 */
#pragma once
// The one record through which every engine object shares state. Allocated zero-filled
// by the world; every other holder keeps the pointer and never frees it.

#include <cstdint>

#include "foundation/Devices.h"
#include "foundation/ResPacker.h"
#include "foundation/Types.h"
#include "foundation/Vectors.h"

class CMaths3D;
class CTimerFactor;
class CUtilsParameters;
class CWorld;

enum ORIENTATION : uint32_t {
  ORIENTATION_PORTRAIT = 0,
  ORIENTATION_PORTRAIT_UPSIDE_DOWN = 1,
  ORIENTATION_LANDSCAPE_MINUS_90 = 2,
  ORIENTATION_LANDSCAPE_PLUS_90 = 3,
};

// The setting is held beside its state copy, so the copy can change without losing what was set.
struct LIGHT_INFOS {
  uint8_t m_bEnable;         // state copy of the enable setting
  uint8_t m_bEnableSetting;  // LIGHT_n_ENABLE
  uint32_t m_dwType;         // LIGHT_n_TYPE: 0 directional, 1 point
  VECTOR3D m_vPosition;
  VECTOR3D m_vDirection;
  float m_fDiffuse, m_fSpecular, m_fAmbient;
  float m_fMaterialDiffuse, m_fMaterialSpecular, m_fMaterialAmbient;
};

constexpr uint32_t SHARED_LIGHT_COUNT = 2;
constexpr uint32_t SHARED_DEVICE_COUNT = 4;  // 3D, audio, input, network
constexpr uint32_t RANDOM_STATE_WORDS = 624;
constexpr uint32_t FRAME_KEY_COUNT = 256;
constexpr uint32_t TOUCH_RELEASE_FLAGS = 3;
constexpr uint32_t SDK_BUILD_LENGTH = 32;

struct SHARED_INFOS {
  MATRIX3D m_matProjection;
  MATRIX3D m_matScreen;
  MATRIX3D m_matCamera;
  MATRIX3D m_matView;
  CMaths3D* m_pMaths3D;
  CTimerFactor* m_pTimerFactor;
  CUtilsParameters* m_pEngineParameters;
  CUtilsParameters* m_pAppliParameters;
  CWorld* m_pWorld;
  uint32_t m_dwSDKVersion;
  // Room for 31 characters and the terminator.
  char m_szSDKBuild[SDK_BUILD_LENGTH];
  uint32_t m_dwLastError;
  char m_szLastError[MAX_PATH_LENGTH];
  char m_szTraceFile[MAX_PATH_LENGTH];
  char m_szDataPath[MAX_PATH_LENGTH];
  char m_szTemp[MAX_PATH_LENGTH];
  _RES_STATIC m_resStatic;
  PFN_GET_RES_STATIC m_pfnGetResStatic;
  _RES_PACKER m_resPacker;
  PFN_GET_RES_PACKER m_pfnGetResPacker;
  uint8_t m_bFrameKey;
  // With 256 entries, an index held in a uint8_t cannot leave the table.
  uint8_t m_tabFrameKeys[FRAME_KEY_COUNT];
  uint8_t m_bTouchDown;
  uint8_t m_bTouchReleased[TOUCH_RELEASE_FLAGS];
  float m_fTouchX, m_fTouchY;
  uint16_t m_wWidth, m_wHeight;
  uint8_t m_bColorDepth;
  ORIENTATION m_eOrientation;
  uint8_t m_bFullScreen;
  uint8_t m_bDesktop;
  void* m_pScreen;
  uint32_t m_dwGammaInitial;
  uint32_t m_dwGammaCorrectRed, m_dwGammaCorrectGreen, m_dwGammaCorrectBlue;
  float m_fPointSpriteMinSize, m_fPointSpriteMaxSize;
  uint8_t m_bLightingEnable, m_bLightingEnableSetting;
  uint8_t m_bSpecularEnable, m_bSpecularEnableSetting;
  uint8_t m_bAlphaEnable, m_bAlphaEnableSetting;
  uint8_t m_bStencilShadowEnable, m_bStencilShadowEnableSetting;
  uint8_t m_bZWriteEnable, m_bZWriteEnableSetting;
  uint8_t m_bWireframeEnable;
  uint8_t m_bTextEnable;
  uint32_t m_dwTextColor;
  uint32_t m_dwClearColor;
  uint32_t m_dwAmbientColor;
  uint32_t m_dwWireframeColor;
  float m_fViewNear, m_fViewFar;
  float m_fViewNearScreen, m_fViewFarScreen;
  float m_fViewDegField;
  float m_fAspect;
  // The zero fill leaves both lights disabled and of type 0, directional.
  LIGHT_INFOS m_tabLight[SHARED_LIGHT_COUNT];
  uint8_t m_bFogEnable;
  uint32_t m_dwFogColor;
  float m_fFogStart, m_fFogEnd, m_fFogDensity;
  double m_dFPS;
  double m_dTimeFactor;
  ENUM_DEVICE m_tabDevice[SHARED_DEVICE_COUNT];
  void* m_pRendererContext;
  uint32_t m_tabRandom[RANDOM_STATE_WORDS];
  uint16_t m_wRandomIndex;
  // While this is null the stack probe does nothing. Depth is this address minus a local's
  // address, so it has to lie above the frames to be measured.
  void* m_pStackBase;
  // In bytes; eStackProbeAt raises it and does not lower it.
  uint32_t m_dwStackDepthMax;
  uint32_t m_dwNbVertices, m_dwNbIndices, m_dwNbPrimitives;
};
