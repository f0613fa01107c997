#pragma once
// Back-end descriptions, device kinds and the table of back-end entry points.

#include <cstdint>

struct ENUM_DEVICE {
  char m_szBuild[32];   // "%s %s" of the back-end's build date and time
  char m_szName[32];    // row name of the device tables, e.g. "OpenGLES 1.1"
  uint32_t m_dwVersion; // major in the high 16 bits, minor in the low 16
  uint32_t m_dwID;      // kind bit in the high byte, the back-end's own bits below
};

constexpr uint32_t DEVICE_TYPE_RENDERER = 0x01000000;
constexpr uint32_t DEVICE_TYPE_AUDIO = 0x02000000;
constexpr uint32_t DEVICE_TYPE_INPUT = 0x04000000;
constexpr uint32_t DEVICE_TYPE_NETWORK = 0x08000000;
constexpr uint32_t DEVICE_ID_OPENGLES = 0x01000010;
constexpr uint32_t DEVICE_ID_OS_AUDIO = 0x02010000;
constexpr uint32_t DEVICE_ID_OS_INPUT = 0x04080000;
constexpr uint32_t DEVICE_ID_OS_NETWORK = 0x08200000;

struct PFT_API {
  int32_t (*m_pfnGetInfos)(ENUM_DEVICE* device);
  // Returns the new back-end object as void*: a C3DEngineApi* for a renderer, else a
  // CBackEndApi*. Null on failure.
  void* (*m_pfnInstallApi)();
  void (*m_pfnUninstallApi)(void* api);
};

constexpr uint32_t PFT_RENDERER_COUNT = 7;
constexpr uint32_t PFT_AUDIO_COUNT = 3;
constexpr uint32_t PFT_INPUT_COUNT = 2;
constexpr uint32_t PFT_NETWORK_COUNT = 1;
constexpr uint32_t PFT_RENDERER_OPENGLES = 4;

// The triple a kind's enumeration and selection use: OpenGL ES for renderers, the first
// entry of the other kinds.
constexpr uint32_t PFT_DEFAULT_AUDIO = 0;
constexpr uint32_t PFT_DEFAULT_INPUT = 0;
constexpr uint32_t PFT_DEFAULT_NETWORK = 0;

struct PFT_ENGINE {
  PFT_API m_tabRenderer[PFT_RENDERER_COUNT]; // in the order of RENDERER_TAB
  PFT_API m_tabAudio[PFT_AUDIO_COUNT];
  PFT_API m_tabInput[PFT_INPUT_COUNT];
  PFT_API m_tabNetwork[PFT_NETWORK_COUNT];
};

static_assert(PFT_RENDERER_OPENGLES < PFT_RENDERER_COUNT, "renderer triple out of the table");
static_assert(PFT_DEFAULT_AUDIO < PFT_AUDIO_COUNT, "audio triple out of the table");
static_assert(PFT_DEFAULT_INPUT < PFT_INPUT_COUNT, "input triple out of the table");
static_assert(PFT_DEFAULT_NETWORK < PFT_NETWORK_COUNT, "network triple out of the table");
