#pragma once
// The engine's root object: owns the shared record, holds the back-end table and the
// installed engine, and runs one frame per call of RenderOneStep.

#include <cstdint>

#include "foundation/Devices.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"

class C3DEngineApi;
class CBackEndApi;
class CCameraApi;
class CMaths3D;
class CTimerFactor;
class CUtilsParameters;

class CWorld {
 public:
  CWorld();
  virtual ~CWorld();

  CWorld(const CWorld&) = delete;
  CWorld& operator=(const CWorld&) = delete;

  // Installs the back-ends chosen by deviceId, loads the engine on surface and copies the
  // engine settings. On failure the partial state stays for Unload to release.
  virtual int32_t Load(void* surface, uint16_t width, uint16_t height, uint8_t colorDepth,
                       bool fullscreen, ORIENTATION orientation, bool desktop, uint32_t deviceId,
                       const char* path);
  virtual int32_t Unload();
  // Records a touch (an OS_MESSAGE); always RESULT_FAILED, which callers ignore.
  virtual int32_t IncomingOSMessage(void* message);
  virtual int32_t FrameMove();
  virtual int32_t Render();

  // Stores the readers, the lookups and the trace path, and opens the package when both
  // its path and its lookup are given.
  int32_t SetParameters(CUtilsParameters* engineParameters, CUtilsParameters* appliParameters,
                        PFN_GET_RES_STATIC staticLookup, const char* packagePath,
                        PFN_GET_RES_PACKER packageLookup, const char* tracePath);
  // Fills at most max records with the registered default back-ends of the given kinds.
  uint32_t EnumDevices(ENUM_DEVICE* list, uint32_t max, uint32_t kinds, const char* path);
  PFT_ENGINE* GetpftEngine() { return &m_pftEngine; }
  // The installed 3D engine (engine3d turns it into its C3DEngine); null before Load.
  C3DEngineApi* Get3DEngine() const { return m_p3DEngine; }
  SHARED_INFOS* GetSharedInfos() const { return m_pSharedInfos; }

  int32_t FrameMoveOneStep();
  int32_t BeginSceneOneStep();
  int32_t EndSceneOneStep();
  int32_t RenderOneStep();
  void ResetDevice(uint16_t width, uint16_t height);

 protected:
  SHARED_INFOS* m_pSharedInfos;
  C3DEngineApi* m_p3DEngine;
  CBackEndApi* m_pAudio;
  CBackEndApi* m_pInput;
  CBackEndApi* m_pNetwork;
  PFT_ENGINE m_pftEngine;
  PFT_API m_pftRenderer;
  PFT_API m_pftAudio;
  PFT_API m_pftInput;
  PFT_API m_pftNetwork;
  CMaths3D* m_pMaths3D;
  CTimerFactor* m_pTimerFactor;

 private:
  // An optional back-end: its selected triple, its object and its SHARED_INFOS::m_tabDevice row.
  struct BACK_END_SLOT {
    PFT_API* m_pTriple;
    CBackEndApi** m_ppObject;
    uint32_t m_dwDevice;
  };
  static constexpr uint32_t OPTIONAL_BACK_ENDS = 3;

  void SelectTriples(uint32_t deviceId);
  int32_t InstallRenderer();
  int32_t InstallOptionalBackEnds();
  int32_t CreateHelpers();
  int32_t LoadBackEnds(void* surface);
  int32_t InitScene();
  void ClosePackage();
  void ClearFrameInput();
  CCameraApi* Camera() const;
  void OptionalBackEnds(BACK_END_SLOT (&slots)[OPTIONAL_BACK_ENDS]);
};
