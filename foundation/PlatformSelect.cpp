/*
 * Holds the fixed tables of back-ends, screen sizes and colour depths, and ties a selection record
 * to them and to the devices present. ReadSelectParams derives the size and depth rows,
 * ValidPlatform swaps back-end rows for device-list indexes, and SaveSelectParams stores the
 * display values in the engine settings. The swap happens inside the SELECT_PLATFORM record, so
 * ValidPlatform must run once per filled record: a second run would take the new indexes for table
 * rows.
 */
#include "foundation/PlatformSelect.h"

#include <cstring>

#include "foundation/CUtilsParameters.h"
#include "foundation/Types.h"

const DEVICE_ROW RENDERER_TAB[RENDERER_TAB_COUNT] = {
    {"DirectX 10.0", 0x10000, 0x01000004},   {"DirectX 9.0", 0x10000, 0x01000002},
    {"DirectX 8.1", 0x10000, 0x01000001},    {"OpenGL 1.2", 0x10000, 0x01000008},
    {"OpenGLES 1.1", 0x10000, 0x01000010},   {"Orvanta3D OV3D", 0x10000, 0x01000020},
    {"PSP GU", 0x10000, 0x01000040},
};

// The high byte of an id is 0x01 for renderers, 0x02 here, 0x04 for input and 0x08 for network,
// and each real device adds a bit of its own below it, so no two ids in the four tables are equal.
const DEVICE_ROW AUDIO_TAB[AUDIO_TAB_COUNT] = {
    {"-Disabled-", 0, 0x02000000},
    {"Default OS Audio", 0x10000, 0x02010000},
    {"DirectX Audio 8.1", 0x10000, 0x02020000},
    {"OpenAL 1.0", 0x10000, 0x02040000},
};

const DEVICE_ROW INPUT_TAB[INPUT_TAB_COUNT] = {
    {"-Disabled-", 0, 0x04000000},
    {"Default OS Input", 0x10000, 0x04080000},
    {"DirectX Input 8.1", 0x10000, 0x04100000},
};

const DEVICE_ROW NETWORK_TAB[NETWORK_TAB_COUNT] = {
    {"-Disabled-", 0, 0x08000000},
    {"Default OS Network", 0x10000, 0x08200000},
};

const REZOLUTION_ROW REZOLUTION_TAB[REZOLUTION_TAB_COUNT] = {
    {200, 200, "200 x 200"},     {320, 200, "320 x 200"},     {320, 480, "320 x 480"},
    {480, 272, "480 x 272"},     {480, 360, "480 x 360"},     {512, 512, "512 x 512"},
    {640, 480, "640 x 480"},     {800, 600, "800 x 600"},     {1024, 768, "1024 x 768"},
    {1280, 1024, "1280 x 1024"}, {1600, 1200, "1600 x 1200"},
};

const COLOR_DEPTH_ROW COLOR_DEPTH_TAB[COLOR_DEPTH_TAB_COUNT] = {
    {16, "16 bits"},
    {32, "32 bits"},
};

namespace {

constexpr size_t DEVICE_NAME_SIZE = sizeof(ENUM_DEVICE::m_szName);

constexpr char DISABLED_NAME[] = "-Disabled-";

// Replaces row by the index of the first device named like that row of table; a
// "-Disabled-" row passes unchanged. A row outside the table or a name that no device
// carries fails.
int32_t ValidDevice(uint16_t& row, const DEVICE_ROW* table, uint16_t rowCount,
                    const ENUM_DEVICE* devices, uint32_t count) {
  if (row >= rowCount) return RESULT_FAILED;
  if (std::strcmp(table[row].m_szName, DISABLED_NAME) == 0) return RESULT_OK;
  for (uint32_t i = 0; i < count; ++i) {
    // Turns a table position into a position in devices: with "OpenGLES 1.1" as the only device,
    // renderer row 4 becomes 0. The bound keeps the comparison inside m_szName even if a name
    // fills it without a NUL.
    if (std::strncmp(devices[i].m_szName, table[row].m_szName, DEVICE_NAME_SIZE) == 0) {
      row = static_cast<uint16_t>(i);
      return RESULT_OK;
    }
  }
  return RESULT_FAILED;
}

}  // namespace

int32_t ReadSelectParams(SELECT_PLATFORM* select, CUtilsParameters*, PFT_ENGINE*) {
  for (uint16_t row = 0; row < REZOLUTION_TAB_COUNT; ++row) {
    // Both sides must match: 320 by 480 gives row 2, 320 by 200 gives row 1.
    if (REZOLUTION_TAB[row].m_wWidth == select->m_wWidth &&
        REZOLUTION_TAB[row].m_wHeight == select->m_wHeight) {
      select->m_wRezolution = row;
      break;
    }
  }
  for (uint16_t row = 0; row < COLOR_DEPTH_TAB_COUNT; ++row) {
    if (COLOR_DEPTH_TAB[row].m_dwBits == select->m_bColorDepth) {
      select->m_wColorDepth = row;
      break;
    }
  }
  return RESULT_OK;
}

int32_t SelectPlatform(SELECT_PLATFORM*, CUtilsParameters*) { return RESULT_OK; }

int32_t ValidPlatform(SELECT_PLATFORM* select, const ENUM_DEVICE* devices, uint32_t count) {
  if (ValidDevice(select->m_wRenderer, RENDERER_TAB, RENDERER_TAB_COUNT, devices, count) < 0 ||
      ValidDevice(select->m_wAudio, AUDIO_TAB, AUDIO_TAB_COUNT, devices, count) < 0 ||
      ValidDevice(select->m_wInput, INPUT_TAB, INPUT_TAB_COUNT, devices, count) < 0 ||
      ValidDevice(select->m_wNetwork, NETWORK_TAB, NETWORK_TAB_COUNT, devices, count) < 0) {
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

int32_t SaveSelectParams(SELECT_PLATFORM* select, CUtilsParameters* engineParameters,
                         PFT_ENGINE*) {
  // Size and depth are written as values, not as table rows, so a size that no row lists is still
  // saved.
  engineParameters->WriteBool("WORLD", "ASK_ME_ON_START", select->m_bAskMeOnStart != 0);
  engineParameters->WriteLong("WORLD", "WIDTH", select->m_wWidth);
  engineParameters->WriteLong("WORLD", "HEIGHT", select->m_wHeight);
  engineParameters->WriteLong("WORLD", "COLOR_DEPTH", select->m_bColorDepth);
  engineParameters->WriteBool("WORLD", "FULLSCREEN", select->m_bFullScreen != 0);
  engineParameters->WriteBool("WORLD", "DESKTOP_ENABLE", select->m_bDesktop != 0);
  return RESULT_OK;
}
