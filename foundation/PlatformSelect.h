#pragma once
// The known back-ends, screen sizes and colour depths, and the selection record that the
// host fills from the [WORLD] settings and checks against the enumerated devices.

#include <cstdint>

#include "foundation/Devices.h"
#include "foundation/SharedInfos.h"

class CUtilsParameters;

struct DEVICE_ROW {
  const char* m_szName;
  uint32_t m_dwVersion;  // major in the high 16 bits, minor in the low 16
  uint32_t m_dwID;       // kind bit in the high byte
};

struct REZOLUTION_ROW {
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  const char* m_szName;
};

struct COLOR_DEPTH_ROW {
  uint32_t m_dwBits;
  const char* m_szName;
};

constexpr uint16_t RENDERER_TAB_COUNT = 7;
constexpr uint16_t AUDIO_TAB_COUNT = 4;
constexpr uint16_t INPUT_TAB_COUNT = 3;
constexpr uint16_t NETWORK_TAB_COUNT = 2;
constexpr uint16_t REZOLUTION_TAB_COUNT = 11;
constexpr uint16_t COLOR_DEPTH_TAB_COUNT = 2;

// Renderers in the order of PFT_ENGINE::m_tabRenderer; row 4 is OpenGL ES.
extern const DEVICE_ROW RENDERER_TAB[RENDERER_TAB_COUNT];
// Row 0 of the audio, input and network tables is "-Disabled-"; rows 1 onward follow the
// triples of PFT_ENGINE.
extern const DEVICE_ROW AUDIO_TAB[AUDIO_TAB_COUNT];
extern const DEVICE_ROW INPUT_TAB[INPUT_TAB_COUNT];
extern const DEVICE_ROW NETWORK_TAB[NETWORK_TAB_COUNT];
extern const REZOLUTION_ROW REZOLUTION_TAB[REZOLUTION_TAB_COUNT];
extern const COLOR_DEPTH_ROW COLOR_DEPTH_TAB[COLOR_DEPTH_TAB_COUNT];

constexpr uint16_t RENDERER_ROW_OPENGLES = 4;
constexpr uint16_t DEVICE_ROW_DISABLED = 0;
constexpr uint16_t REZOLUTION_ROW_DEFAULT = 2;   // 320 x 480
constexpr uint16_t COLOR_DEPTH_ROW_DEFAULT = 1;  // 32 bits

struct SELECT_PLATFORM {
  uint8_t m_bAskMeOnStart;
  // Table rows until ValidPlatform turns them into indexes of the device list (a
  // "-Disabled-" row stays as it is).
  uint16_t m_wInput;
  uint16_t m_wAudio;
  uint16_t m_wNetwork;
  uint16_t m_wRenderer;
  uint16_t m_wWidth, m_wHeight;
  uint16_t m_wRezolution;  // REZOLUTION_TAB row of the size
  uint8_t m_bColorDepth;   // bits
  uint16_t m_wColorDepth;  // COLOR_DEPTH_TAB row of the depth
  uint8_t m_bFullScreen;
  uint8_t m_bDesktop;
  PFT_ENGINE* m_pftEngine;
  ORIENTATION m_eOrientation;
};

// Sets the size and depth rows from the record's size and depth; a value that no row
// matches keeps its row. Returns RESULT_OK.
int32_t ReadSelectParams(SELECT_PLATFORM* select, CUtilsParameters* engineParameters,
                         PFT_ENGINE* pftEngine);

// The interactive chooser: there is none on this platform. Returns RESULT_OK.
int32_t SelectPlatform(SELECT_PLATFORM* select, CUtilsParameters* engineParameters);

// Replaces the renderer row, and each audio, input and network row other than "-Disabled-",
// by the index of the first device of the same name. RESULT_FAILED when one is missing or a
// row lies outside its table; the members checked before it keep their new indexes.
int32_t ValidPlatform(SELECT_PLATFORM* select, const ENUM_DEVICE* devices, uint32_t count);

// Writes the selection back to the [WORLD] settings; the results are not looked at.
// Returns RESULT_OK.
int32_t SaveSelectParams(SELECT_PLATFORM* select, CUtilsParameters* engineParameters,
                         PFT_ENGINE* pftEngine);
