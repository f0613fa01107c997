// The package the build writes, read back the way the game reads it: every name from the
// embedded application settings (with the game's defaults), found by the package lookup and
// decoded by the texture readers.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine3d/C3DTexture.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "tools/CResPackage.h"

namespace {

// Keeps what the readers hand to the upload instead of uploading it.
class CProbeTexture : public C3DTexture {
 public:
  // Stores the size and depth the reader decoded, then passes the same arguments to the base class
  // and returns its result.
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override {
    m_wWidth = width;
    m_wHeight = height;
    m_bBitsPerPixel = bitsPerPixel;
    return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, flags, name);
  }
};

// A name as the settings resolve it, with the size and depth its decoded texture must report.
struct EXPECTED_PICTURE {
  std::string m_name;
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  uint8_t m_bBitsPerPixel;
};

// Section, key and default of every picture the game loads, with the picture it must be.
std::vector<EXPECTED_PICTURE> GameTextureNames() {
  // Names are resolved through the embedded settings text, so a changed file name there is
  // followed here without editing the tests; only sizes and depths are fixed in this function.
  CUtilsParametersStatic settings(GetAppliSettingsText(), GetAppliSettingsLength());
  std::vector<EXPECTED_PICTURE> names;
  auto add = [&](const char* section, const char* key, const char* fallback, uint16_t width,
                 uint16_t height, uint8_t bits) {
    // The buffer lives for one call only; the push below copies it into a std::string, so the
    // returned list does not depend on it.
    char name[MAX_PATH_LENGTH];
    settings.ReadString(section, key, fallback, name, sizeof(name));
    names.push_back(EXPECTED_PICTURE{name, width, height, bits});
  };
  struct DIALOG_PICTURE {
    const char* m_pszKey;
    const char* m_pszFallback;
    uint16_t m_wWidth;
    uint16_t m_wHeight;
    // Rows that leave out the fifth value get 32 bits; only blank.png overrides it, with 24.
    uint8_t m_bBits = 32;
  };
  const DIALOG_PICTURE dialog[14] = {
      {"DLG_UPPER_LEFT_TEXTURE_FILE_NAME", "dlg_up_left.png", 32, 32},
      {"DLG_UPPER_TEXTURE_FILE_NAME", "dlg_up.png", 8, 32},
      {"DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", "dlg_up_right.png", 32, 32},
      {"DLG_LEFT_TEXTURE_FILE_NAME", "dlg_left.png", 32, 8},
      {"DLG_BODY_TEXTURE_FILE_NAME", "dlg_body.png", 8, 8},
      {"DLG_RIGHT_TEXTURE_FILE_NAME", "dlg_right.png", 32, 8},
      {"DLG_LOWER_LEFT_TEXTURE_FILE_NAME", "dlg_bottom_left.png", 32, 32},
      {"DLG_LOWER_TEXTURE_FILE_NAME", "dlg_bottom.png", 8, 32},
      {"DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", "dlg_bottom_right.png", 32, 32},
      {"BUTTON_LEFT_TEXTURE_FILE_NAME", "button_left.png", 32, 64},
      {"BUTTON_BODY_TEXTURE_FILE_NAME", "button_body.png", 8, 64},
      {"BUTTON_RIGHT_TEXTURE_FILE_NAME", "button_right.png", 32, 64},
      {"DLG_BACKGROUND_TEXTURE_FILE_NAME", "dlg_background.png", 128, 128},
      {"DLG_BLANK_TEXTURE_FILE_NAME", "blank.png", 64, 64, 24},
  };
  for (const DIALOG_PICTURE& d : dialog) {
    add("MESSAGE_BOX", d.m_pszKey, d.m_pszFallback, d.m_wWidth, d.m_wHeight, d.m_bBits);
  }
  add("GLOBAL", "COUNTRY_TEXTURE_FILE_NAME", "country.png", 128, 128, 32);
  add("GENERAL", "BACKGROUND_TEXTURE_FILE_NAME", "background.jpg", 512, 512, 24);
  add("GENERAL", "INFOS_GAME_TEXTURE_FILE_NAME", "infosgame.png", 512, 512, 24);
  add("GENERAL", "CHIPS_TEXTURE_FILE_NAME", "Button_Chips.png", 64, 64, 32);
  add("GENERAL", "BET_TEXTURE_FILE_NAME", "Button_Bet.png", 64, 64, 32);
  add("GENERAL", "BETMAX_TEXTURE_FILE_NAME", "Button_BetMax.png", 64, 64, 32);
  add("GENERAL", "DEAL_TEXTURE_FILE_NAME", "Button_Deal.png", 64, 64, 32);
  add("GENERAL", "NEWHAND_TEXTURE_FILE_NAME", "Button_NewHand.png", 64, 64, 32);
  add("GENERAL", "HELP_TEXTURE_FILE_NAME", "Button_Help.png", 64, 64, 32);
  for (const char* section : {"COEUR_CARD", "CARO_CARD", "TREFLE_CARD", "PIC_CARD"}) {
    // Builds the keys 1_TEXTURE_FILE_NAME to 13_TEXTURE_FILE_NAME in each of the four suit
    // sections, 52 in all. Cards have an empty fallback, so a missing key shows up as an empty
    // name instead of being hidden by a default.
    for (int32_t value = 1; value <= 13; ++value) {
      add(section, (std::to_string(value) + "_TEXTURE_FILE_NAME").c_str(), "", 128, 128, 32);
    }
  }
  add("GENERAL", "CARD_SHADOW_TEXTURE_FILE_NAME", "CardShadow.png", 128, 128, 32);
  add("GENERAL", "CARD_BACK_TEXTURE_FILE_NAME", "CardBack.png", 128, 128, 32);
  add("GENERAL", "CARD_HOLD_TEXTURE_FILE_NAME", "CardHold.png", 64, 64, 32);
  // The total is 14 dialog pictures, 9 general ones, 52 cards and 3 card overlays and backs: 78,
  // the count both tests expect. Adding a picture means changing that number in both.
  return names;
}

// Opens the built package anew for each test, so no file position carries over from one to the
// next. A failed open is fatal in SetUp, which keeps the test body from running with a null file.
class PackageReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    m_package.m_pFile = fopen(BRIVANTA_PACKAGE_PATH, "rb");
    ASSERT_NE(m_package.m_pFile, nullptr) << BRIVANTA_PACKAGE_PATH;
  }
  void TearDown() override {
    // TearDown runs even after a fatal failure in SetUp, so the file may still be null here.
    if (m_package.m_pFile != nullptr) fclose(m_package.m_pFile);
  }
  _RES_PACKER m_package{};
};

TEST_F(PackageReadBack, EveryPictureTheGameLoadsIsFoundAndDecodes) {
  const std::vector<EXPECTED_PICTURE> names = GameTextureNames();
  // Without this count, a list that lost entries would still pass the loop below.
  ASSERT_EQ(names.size(), 78u);
  for (const EXPECTED_PICTURE& expected : names) {
    ASSERT_FALSE(expected.m_name.empty()) << "a card key is missing from the settings";
    ASSERT_EQ(eGetResPacker(expected.m_name.c_str(), &m_package), 0) << expected.m_name;
    // The lookup goes by name prefix and ignores case, so success alone could mean a different
    // entry was hit. Comparing the stored name exactly also catches a difference in case only.
    EXPECT_EQ(std::string(m_package.m_szName), expected.m_name);
    // A fresh probe for every picture keeps the size of the previous one from satisfying the
    // checks.
    CProbeTexture texture;
    ASSERT_EQ(texture.LoadTextureFromPacker(&m_package, 0), 0) << expected.m_name;
    EXPECT_EQ(texture.m_wWidth, expected.m_wWidth) << expected.m_name;
    EXPECT_EQ(texture.m_wHeight, expected.m_wHeight) << expected.m_name;
    EXPECT_EQ(texture.m_bBitsPerPixel, expected.m_bBitsPerPixel) << expected.m_name;
    // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is 64.
    // Zero would pass too, but the exact sizes compared above rule it out.
    EXPECT_EQ(texture.m_wWidth & (texture.m_wWidth - 1), 0) << expected.m_name;
    EXPECT_EQ(texture.m_wHeight & (texture.m_wHeight - 1), 0) << expected.m_name;
  }
}

TEST_F(PackageReadBack, PackageHoldsExactlyThosePictures) {
  // Comparing sets ignores order and reports both a picture that is missing and one that nothing
  // asks for.
  std::set<std::string> wanted;
  for (const EXPECTED_PICTURE& expected : GameTextureNames()) wanted.insert(expected.m_name);
  CResPackage package;
  ASSERT_EQ(package.Read(BRIVANTA_PACKAGE_PATH), 0);
  std::set<std::string> held;
  for (const PACKAGE_ENTRY& entry : package.Entries()) held.insert(entry.m_name);
  EXPECT_EQ(held, wanted);
  // A set folds equal names together, so the entry count is checked separately to expose
  // duplicates.
  EXPECT_EQ(package.Entries().size(), 78u);
}

}  // namespace
