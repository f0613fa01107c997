// The world: its shared record, parameters, package, back-end table, device enumeration and
// touch input. Loading, the engine settings and the frame steps are in CWorldLoad.cpp.

#include "foundation/CWorld.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/CMaths3D.h"
#include "foundation/CTimerFactor.h"
#include "foundation/Files.h"
#include "foundation/OsMessage.h"
#include "foundation/SystemHelpers.h"
#include "foundation/Trace.h"

namespace {

constexpr uint32_t SDK_VERSION = 0x30000;
constexpr const char* SDK_BUILD_DATE = "May 31 2008";
constexpr const char* SDK_BUILD_TIME = "12:37:37";

}  // namespace

// The back-end table and the selected triples are value-initialised, so an entry nobody registered
// holds null functions. EnumDevices and the loading code test for exactly that.
CWorld::CWorld()
    : m_pSharedInfos(nullptr),
      m_p3DEngine(nullptr),
      m_pAudio(nullptr),
      m_pInput(nullptr),
      m_pNetwork(nullptr),
      m_pftEngine(),
      m_pftRenderer(),
      m_pftAudio(),
      m_pftInput(),
      m_pftNetwork(),
      m_pMaths3D(nullptr),
      m_pTimerFactor(nullptr) {
  // Value-initialised: every byte of the record starts at zero.
  m_pSharedInfos = new (std::nothrow) SHARED_INFOS();
  // A failed allocation leaves the record null instead of throwing, so SetParameters,
  // IncomingOSMessage and Load test it before use.
  if (!m_pSharedInfos) return;
  const uint8_t stackBase = 0;
  m_pSharedInfos->m_pStackBase = const_cast<uint8_t*>(&stackBase);
  snprintf(m_pSharedInfos->m_szSDKBuild, sizeof(m_pSharedInfos->m_szSDKBuild), "%s %s",
           SDK_BUILD_DATE, SDK_BUILD_TIME);
  m_pSharedInfos->m_dwSDKVersion = SDK_VERSION;
  m_pSharedInfos->m_pWorld = this;
  m_pSharedInfos->m_dwLastError = 0;
}

CWorld::~CWorld() {
  delete m_pMaths3D;
  m_pMaths3D = nullptr;
  delete m_pTimerFactor;
  m_pTimerFactor = nullptr;
  if (!m_pSharedInfos) return;
  ClosePackage();
  char depth[MAX_PATH_LENGTH];
  GetSizeOctets(m_pSharedInfos->m_dwStackDepthMax, depth, 1024.0);
  // The trace path and the depth counter live in the record, so this line has to come before the
  // delete.
  eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL, "# Stack depth max = %s (%u %s)\n", depth,
         m_pSharedInfos->m_dwStackDepthMax, "o");
  delete m_pSharedInfos;
  m_pSharedInfos = nullptr;
}

// The readers and lookups are stored before anything can fail, so they stay replaced even when
// RESULT_FAILED is returned. The readers are kept as plain pointers and are not deleted here.
int32_t CWorld::SetParameters(CUtilsParameters* engineParameters,
                              CUtilsParameters* appliParameters, PFN_GET_RES_STATIC staticLookup,
                              const char* packagePath, PFN_GET_RES_PACKER packageLookup,
                              const char* tracePath) {
  if (!m_pSharedInfos) return RESULT_FAILED;
  SHARED_INFOS* const shared = m_pSharedInfos;
  shared->m_pEngineParameters = engineParameters;
  shared->m_pAppliParameters = appliParameters;
  shared->m_pfnGetResStatic = staticLookup;
  shared->m_pfnGetResPacker = packageLookup;

  if (tracePath) {
    // A length equal to the array size is refused as well, because strcpy also writes the
    // terminator. The message goes to the earlier trace path, and the open package is left as it
    // was.
    if (strlen(tracePath) >= sizeof(shared->m_szTraceFile)) {
      eTRACE(shared->m_szTraceFile, TRACE_LEVEL, "# CWorld::SetParameters failed! (\"%s\")\n",
             tracePath);
      return RESULT_FAILED;
    }
    strcpy(shared->m_szTraceFile, tracePath);
  }

  // Any earlier package is closed first, so a repeated call replaces it. With the path or the
  // lookup missing, the world ends up without an open package and the call still succeeds.
  ClosePackage();
  if (packagePath && packageLookup) {
    shared->m_resPacker.m_pFile = FileOpenRegular(packagePath, "rb");
    if (!shared->m_resPacker.m_pFile) {
      eTRACE(shared->m_szTraceFile, TRACE_LEVEL, "# CWorld::SetParameters failed! (\"%s\")\n",
             packagePath);
      return RESULT_FAILED;
    }
  }
  return RESULT_OK;
}

uint32_t CWorld::EnumDevices(ENUM_DEVICE* list, uint32_t max, uint32_t kinds, const char*) {
  if (!list) return 0;
  // The whole list is cleared, not just the records filled below, so it must really hold max
  // entries.
  memset(list, 0, sizeof(ENUM_DEVICE) * max);
  const struct {
    uint32_t m_dwKind;
    const PFT_API& m_triple;
  } defaults[] = {
      {DEVICE_TYPE_RENDERER, m_pftEngine.m_tabRenderer[PFT_RENDERER_OPENGLES]},
      {DEVICE_TYPE_AUDIO, m_pftEngine.m_tabAudio[PFT_DEFAULT_AUDIO]},
      {DEVICE_TYPE_INPUT, m_pftEngine.m_tabInput[PFT_DEFAULT_INPUT]},
      {DEVICE_TYPE_NETWORK, m_pftEngine.m_tabNetwork[PFT_DEFAULT_NETWORK]},
  };
  uint32_t count = 0;
  for (const auto& entry : defaults) {
    // Records are packed without gaps: kinds 0x05000000 selects renderer and input, which land in
    // list[0] and list[1] if both are registered.
    if ((kinds & entry.m_dwKind) && entry.m_triple.m_pfnGetInfos && count < max) {
      entry.m_triple.m_pfnGetInfos(&list[count]);
      ++count;
    }
  }
  return count;
}

int32_t CWorld::IncomingOSMessage(void* message) {
  const OS_MESSAGE* const os = static_cast<const OS_MESSAGE*>(message);
  if (!os || !m_pSharedInfos) return RESULT_FAILED;
  SHARED_INFOS* const shared = m_pSharedInfos;
  switch (os->m_wType) {
    case OS_MESSAGE_MOUSE_UP:
      // The position is left alone, so code handling the release still finds the last touched
      // point. The released flag stays set until ClearFrameInput resets it at the end of a frame.
      shared->m_bTouchDown = 0;
      shared->m_bTouchReleased[0] = 1;
      break;
    case OS_MESSAGE_MOUSE_DOWN:
    case OS_MESSAGE_MOUSE_MOVE: {
      float x = os->m_fX;
      float y = os->m_fY;
      if (shared->m_eOrientation == ORIENTATION_LANDSCAPE_MINUS_90 ||
          shared->m_eOrientation == ORIENTATION_LANDSCAPE_PLUS_90) {
        // Both landscape orientations use the same quarter turn. With m_wHeight 320, a touch at
        // (100, 50) becomes (50, 220). The new y is computed first because x is overwritten next.
        const float turnedY = static_cast<float>(shared->m_wHeight) - x;
        x = y;
        y = turnedY;
      }
      shared->m_fTouchX = x;
      shared->m_fTouchY = y;
      shared->m_bTouchDown = 1;
      break;
    }
    default:
      break;
  }
  return RESULT_FAILED;
}

void CWorld::ClosePackage() {
  if (!m_pSharedInfos || !m_pSharedInfos->m_resPacker.m_pFile) return;
  FileClose(m_pSharedInfos->m_resPacker.m_pFile);
  // Clearing the pointer keeps a later call, such as the destructor's after Unload, from closing
  // the same file twice.
  m_pSharedInfos->m_resPacker.m_pFile = nullptr;
}
