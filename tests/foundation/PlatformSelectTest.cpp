/*
 * Checks the steps that turn a start-up selection into usable devices, and the device tables those
 * steps rely on. A SELECT_PLATFORM record passes from step to step: ReadSelectParams finds the
 * size and colour depth rows, ValidPlatform replaces table rows with indexes into the enumerated
 * devices, and SaveSelectParams writes the settings out. Because ValidPlatform overwrites its
 * fields in place, rows and indexes must not be mixed up afterwards. Most cases start from
 * DefaultSelection and change only the fields they need; the last test runs the whole sequence on
 * the embedded settings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/CUtilsParameters.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/PlatformSelect.h"
#include "foundation/Types.h"

namespace {

// Builds an enumerated device that carries only a name, which is all the ValidPlatform cases vary.
// The other fields stay zero, and snprintf cuts a name that does not fit but still terminates it.
ENUM_DEVICE Device(const char* name) {
  ENUM_DEVICE device;
  std::memset(&device, 0, sizeof(device));
  std::snprintf(device.m_szName, sizeof(device.m_szName), "%s", name);
  return device;
}

// The selection the host starts from: OpenGL ES, no audio, input or network, 320 x 480.
SELECT_PLATFORM DefaultSelection() {
  SELECT_PLATFORM select;
  // Zeroing puts audio, input and network on row 0, the disabled row of their tables, and switches
  // off the flags for asking, full screen and desktop.
  std::memset(&select, 0, sizeof(select));
  select.m_wRenderer = RENDERER_ROW_OPENGLES;
  select.m_wWidth = 320;
  select.m_wHeight = 480;
  select.m_wRezolution = REZOLUTION_ROW_DEFAULT;
  select.m_bColorDepth = 32;
  select.m_wColorDepth = COLOR_DEPTH_ROW_DEFAULT;
  return select;
}

TEST(PlatformSelectTest, TablesHoldTheKnownDevices) {
  struct Table {
    const DEVICE_ROW* rows;
    uint16_t count;
    uint32_t kind;
  };
  const Table tables[] = {{RENDERER_TAB, RENDERER_TAB_COUNT, DEVICE_TYPE_RENDERER},
                          {AUDIO_TAB, AUDIO_TAB_COUNT, DEVICE_TYPE_AUDIO},
                          {INPUT_TAB, INPUT_TAB_COUNT, DEVICE_TYPE_INPUT},
                          {NETWORK_TAB, NETWORK_TAB_COUNT, DEVICE_TYPE_NETWORK}};
  for (const Table& table : tables) {
    for (uint16_t row = 0; row < table.count; ++row) {
      const DEVICE_ROW& r = table.rows[row];
      // The top byte of a device ID carries its kind, so a row placed in the wrong table fails
      // here.
      EXPECT_EQ(r.m_dwID & 0xFF000000u, table.kind) << r.m_szName;
      // Strictly less, to leave room for the terminator: a name cut short in ENUM_DEVICE could no
      // longer equal its table row.
      EXPECT_LT(std::strlen(r.m_szName), sizeof(ENUM_DEVICE::m_szName)) << r.m_szName;
      const bool disabled = std::strcmp(r.m_szName, "-Disabled-") == 0;
      // Audio, input and network each have the disabled entry at row 0 and nowhere else. The
      // renderer table has none, so a renderer has to be chosen.
      EXPECT_EQ(disabled, table.kind != DEVICE_TYPE_RENDERER && row == 0) << r.m_szName;
      EXPECT_EQ(r.m_dwVersion, disabled ? 0u : 0x10000u) << r.m_szName;
    }
  }
  EXPECT_STREQ(RENDERER_TAB[RENDERER_ROW_OPENGLES].m_szName, "OpenGLES 1.1");
  EXPECT_EQ(RENDERER_TAB[RENDERER_ROW_OPENGLES].m_dwID, DEVICE_ID_OPENGLES);
  EXPECT_STREQ(RENDERER_TAB[3].m_szName, "OpenGL 1.2");
  EXPECT_STREQ(AUDIO_TAB[1].m_szName, "Default OS Audio");

  // The label must agree with the numbers beside it, for example "320 x 480" for 320 and 480.
  for (const REZOLUTION_ROW& r : REZOLUTION_TAB) {
    char name[32];
    std::snprintf(name, sizeof(name), "%u x %u", r.m_wWidth, r.m_wHeight);
    EXPECT_STREQ(r.m_szName, name);
  }
  EXPECT_EQ(REZOLUTION_TAB[REZOLUTION_ROW_DEFAULT].m_wWidth, 320);
  EXPECT_EQ(REZOLUTION_TAB[REZOLUTION_ROW_DEFAULT].m_wHeight, 480);
  EXPECT_EQ(COLOR_DEPTH_TAB[0].m_dwBits, 16u);
  EXPECT_STREQ(COLOR_DEPTH_TAB[0].m_szName, "16 bits");
  EXPECT_EQ(COLOR_DEPTH_TAB[COLOR_DEPTH_ROW_DEFAULT].m_dwBits, 32u);
  EXPECT_STREQ(COLOR_DEPTH_TAB[COLOR_DEPTH_ROW_DEFAULT].m_szName, "32 bits");
}

// A size or depth with no row of its own leaves the starting row alone. 480 x 320 is not taken for
// 320 x 480: started at row 5 it stays at 5. Depth 24 has no row either, so it keeps row 1 or row
// 0, whichever it started with.
TEST(PlatformSelectTest, ReadSelectParamsFindsSizeAndDepthRows) {
  struct Case {
    uint16_t width, height;
    uint8_t depth;
    uint16_t startRezolution, startDepthRow;
    uint16_t rezolution, depthRow;
  };
  const Case cases[] = {
      {320, 480, 32, 2, 1, 2, 1},  {480, 320, 32, 2, 1, 2, 1},   {640, 480, 16, 2, 1, 6, 0},
      {200, 200, 24, 2, 1, 0, 1},  {1600, 1200, 32, 2, 1, 10, 1}, {480, 320, 24, 5, 0, 5, 0},
      {320, 200, 16, 9, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SELECT_PLATFORM select = DefaultSelection();
    select.m_wWidth = c.width;
    select.m_wHeight = c.height;
    select.m_bColorDepth = c.depth;
    select.m_wRezolution = c.startRezolution;
    select.m_wColorDepth = c.startDepthRow;
    // The result is RESULT_OK even when neither the size nor the depth has a row.
    EXPECT_EQ(ReadSelectParams(&select, nullptr, nullptr), RESULT_OK);
    EXPECT_EQ(select.m_wRezolution, c.rezolution) << c.width << " x " << c.height;
    EXPECT_EQ(select.m_wColorDepth, c.depthRow) << int(c.depth);
    // Only the row fields may change; the requested size and depth stay as given, matched or not.
    EXPECT_EQ(select.m_wWidth, c.width);
    EXPECT_EQ(select.m_wHeight, c.height);
    EXPECT_EQ(select.m_bColorDepth, c.depth);
  }
}

// The kinds are resolved in the order renderer, audio, input, network, and the first failure stops
// the work. Fields already resolved then keep their device index while the others keep their row:
// with input missing, renderer 4 has become 0 and audio 1 has become index 1, but input is still
// row 1. Row 0 of audio, input or network means disabled and needs no device.
TEST(PlatformSelectTest, ValidPlatformTurnsRowsIntoDeviceIndexes) {
  struct Case {
    const char* name;
    std::vector<const char*> devices;
    uint16_t renderer, audio, input, network;  // rows asked for
    int32_t result;
    uint16_t rendererAfter, audioAfter, inputAfter, networkAfter;
  };
  // Begins with the complete renderer name, so it would match if only a prefix were compared.
  const char* const LONG_NAME = "OpenGLES 1.1 with more behind it";
  const Case cases[] = {
      {"one OpenGL ES device", {"OpenGLES 1.1"}, 4, 0, 0, 0, RESULT_OK, 0, 0, 0, 0},
      {"OpenGL ES second", {"OpenGL 1.2", "OpenGLES 1.1"}, 4, 0, 0, 0, RESULT_OK, 1, 0, 0, 0},
      {"first of two equal names", {"OpenGLES 1.1", "OpenGLES 1.1"}, 4, 0, 0, 0, RESULT_OK, 0,
       0, 0, 0},
      {"no device", {}, 4, 0, 0, 0, RESULT_FAILED, 4, 0, 0, 0},
      {"names differ in case", {"openGLES 1.1"}, 4, 0, 0, 0, RESULT_FAILED, 4, 0, 0, 0},
      {"name with more behind it", {LONG_NAME}, 4, 0, 0, 0, RESULT_FAILED, 4, 0, 0, 0},
      {"audio asked, none enumerated", {"OpenGLES 1.1"}, 4, 1, 0, 0, RESULT_FAILED, 0, 1, 0, 0},
      {"every kind enumerated",
       {"Default OS Network", "Default OS Input", "OpenGLES 1.1", "Default OS Audio"}, 4, 1, 1,
       1, RESULT_OK, 2, 3, 1, 0},
      {"input missing after audio found", {"OpenGLES 1.1", "Default OS Audio"}, 4, 1, 1, 0,
       RESULT_FAILED, 0, 1, 1, 0},
      {"renderer row outside", {"OpenGLES 1.1"}, 7, 0, 0, 0, RESULT_FAILED, 7, 0, 0, 0},
      {"audio row outside", {"OpenGLES 1.1"}, 4, 4, 0, 0, RESULT_FAILED, 0, 4, 0, 0},
      {"input row outside", {"OpenGLES 1.1"}, 4, 0, 3, 0, RESULT_FAILED, 0, 0, 3, 0},
      {"network row outside", {"OpenGLES 1.1"}, 4, 0, 0, 2, RESULT_FAILED, 0, 0, 0, 2},
      {"row far outside", {"OpenGLES 1.1"}, 0xFFFF, 0, 0, 0, RESULT_FAILED, 0xFFFF, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // With no names the vector stays empty, so data() may be null and the count is 0; that must
    // fail without a device being read.
    std::vector<ENUM_DEVICE> devices;
    for (const char* name : c.devices) devices.push_back(Device(name));
    SELECT_PLATFORM select = DefaultSelection();
    select.m_wRenderer = c.renderer;
    select.m_wAudio = c.audio;
    select.m_wInput = c.input;
    select.m_wNetwork = c.network;
    EXPECT_EQ(ValidPlatform(&select, devices.data(), static_cast<uint32_t>(devices.size())),
              c.result)
        << c.name;
    // The fields are compared after failures too, which pins down how far the conversion got.
    EXPECT_EQ(select.m_wRenderer, c.rendererAfter) << c.name;
    EXPECT_EQ(select.m_wAudio, c.audioAfter) << c.name;
    EXPECT_EQ(select.m_wInput, c.inputAfter) << c.name;
    EXPECT_EQ(select.m_wNetwork, c.networkAfter) << c.name;
  }
}

TEST(PlatformSelectTest, SelectPlatformChangesNothing) {
  SELECT_PLATFORM select = DefaultSelection();
  // Even a selection that requests the question at start must come back unchanged.
  select.m_bAskMeOnStart = 1;
  const SELECT_PLATFORM before = select;
  EXPECT_EQ(SelectPlatform(&select, nullptr), RESULT_OK);
  // Compares the whole record byte by byte, so a change to any field shows up.
  EXPECT_EQ(std::memcmp(&select, &before, sizeof(select)), 0);
}

// Records every write it is asked for.
class RecordingParameters : public CUtilsParameters {
 public:
  std::vector<std::string> writes;

  int32_t WriteBool(const char* section, const char* key, bool value) override {
    return Record(section, key, value ? "true" : "false");
  }
  int32_t WriteLong(const char* section, const char* key, uint32_t value) override {
    return Record(section, key, std::to_string(value));
  }

 private:
  // Joins section, key and value into one line of text, so a test can compare both the content and
  // the order of the writes. It reports failure each time, which shows that SaveSelectParams
  // returns RESULT_OK whatever the writes return.
  int32_t Record(const char* section, const char* key, const std::string& value) {
    writes.push_back(std::string(section) + " " + key + " " + value);
    return RESULT_FAILED;
  }
};

TEST(PlatformSelectTest, SaveSelectParamsWritesTheWorldSettings) {
  SELECT_PLATFORM select = DefaultSelection();
  select.m_wWidth = 640;
  select.m_wHeight = 480;
  select.m_bColorDepth = 16;
  select.m_bFullScreen = 1;
  RecordingParameters parameters;
  EXPECT_EQ(SaveSelectParams(&select, &parameters, nullptr), RESULT_OK);
  const std::vector<std::string> expected = {
      "WORLD ASK_ME_ON_START false", "WORLD WIDTH 640",      "WORLD HEIGHT 480",
      "WORLD COLOR_DEPTH 16",        "WORLD FULLSCREEN true", "WORLD DESKTOP_ENABLE false"};
  // Vector equality also fixes the number and order of the writes, so an extra, missing or moved
  // setting fails.
  EXPECT_EQ(parameters.writes, expected);
}

// The host's sequence over the embedded engine settings and the one OpenGL ES device.
TEST(PlatformSelectTest, EmbeddedSettingsSelectOpenGlesAt320By480) {
  CUtilsParametersStatic settings(GetEngineSettingsText(), GetEngineSettingsLength());
  SELECT_PLATFORM select;
  std::memset(&select, 0, sizeof(select));
  // The last arguments for size, depth, full screen and desktop differ from the values expected
  // below, so those values must come from the settings text.
  select.m_bAskMeOnStart = settings.ReadBool("WORLD", "ASK_ME_ON_START", false);
  select.m_wRenderer = RENDERER_ROW_OPENGLES;
  select.m_wWidth = settings.ReadShort("WORLD", "WIDTH", 0);
  select.m_wHeight = settings.ReadShort("WORLD", "HEIGHT", 0);
  // Row 0 is 200 x 200, so reaching the default row below proves that the size was looked up. The
  // zeroed depth row, 16 bits, does the same for the depth.
  select.m_wRezolution = 0;
  select.m_bColorDepth = settings.ReadByte("WORLD", "COLOR_DEPTH", 0);
  select.m_bFullScreen = settings.ReadBool("WORLD", "FULLSCREEN", true);
  select.m_bDesktop = settings.ReadBool("WORLD", "DESKTOP_ENABLE", true);

  EXPECT_EQ(ReadSelectParams(&select, &settings, nullptr), RESULT_OK);
  const ENUM_DEVICE devices[] = {Device("OpenGLES 1.1")};
  // Turns renderer row 4 into device index 0. A second call would take that 0 for a table row, so
  // the conversion must run once.
  EXPECT_EQ(ValidPlatform(&select, devices, 1), RESULT_OK);
  EXPECT_EQ(SaveSelectParams(&select, &settings, nullptr), RESULT_OK);

  EXPECT_EQ(select.m_bAskMeOnStart, 0);
  EXPECT_EQ(select.m_wRenderer, 0);
  EXPECT_EQ(select.m_wAudio, DEVICE_ROW_DISABLED);
  EXPECT_EQ(select.m_wWidth, 320);
  EXPECT_EQ(select.m_wHeight, 480);
  EXPECT_EQ(select.m_wRezolution, REZOLUTION_ROW_DEFAULT);
  EXPECT_EQ(select.m_bColorDepth, 32);
  EXPECT_EQ(select.m_wColorDepth, COLOR_DEPTH_ROW_DEFAULT);
  EXPECT_EQ(select.m_bFullScreen, 0);
  EXPECT_EQ(select.m_bDesktop, 0);
  // The embedded settings ignore the writes.
  EXPECT_EQ(settings.ReadShort("WORLD", "WIDTH", 0), 320);
}

}  // namespace
