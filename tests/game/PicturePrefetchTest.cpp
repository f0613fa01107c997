// The pictures the game decodes ahead of its loading steps: the same pixels as the package's
// own reading gives, and nothing for a picture that cannot be read.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine3d/C3DTexture.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/CWorld.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/CPicturePrefetch.h"
#include "tests/support/TempDir.h"

namespace {

// What a texture's reader hands to its upload.
class CReadPicture : public C3DTexture {
 public:
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t, const char* name) override {
    m_wWidth = width;
    m_wHeight = height;
    m_bBitsPerPixel = bitsPerPixel;
    const uint8_t* const bytes = static_cast<const uint8_t*>(pixels);
    m_pixels.assign(bytes, bytes + size_t{width} * height * (bitsPerPixel / 8u));
    return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, 0, name);
  }
  std::vector<uint8_t> m_pixels;
};

class PicturePrefetch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_world.SetParameters(&m_engine, &m_appli, nullptr, BRIVANTA_PACKAGE_PATH,
                                    eGetResPacker, nullptr),
              RESULT_OK);
  }
  SHARED_INFOS* Shared() const { return m_world.GetSharedInfos(); }

  CUtilsParametersStatic m_engine{GetEngineSettingsText(), GetEngineSettingsLength()};
  CUtilsParametersStatic m_appli{GetAppliSettingsText(), GetAppliSettingsLength()};
  CWorld m_world;
};

TEST_F(PicturePrefetch, DecodesWhatThePackageReadingGives) {
  const std::vector<PICTURE_SETTING> settings = {
      {"GENERAL", "BACKGROUND_TEXTURE_FILE_NAME", "background.jpg"},  // JPEG
      {"PIC_CARD", "13_TEXTURE_FILE_NAME", ""},                       // PNG
      {"GENERAL", "NO_SUCH_KEY", "missing.png"},                      // not in the package
      {"GENERAL", "NO_NAME", ""},                                     // no name at all
  };
  CPicturePrefetch prefetch;
  prefetch.Start(Shared(), settings);
  prefetch.Finish();
  for (size_t i = 0; i < 2; i++) {
    SCOPED_TRACE(settings[i].m_pszKey);
    const PREFETCHED_PICTURE* const picture = prefetch.Find(settings[i]);
    ASSERT_NE(picture, nullptr);
    char name[MAX_PATH_LENGTH];
    m_appli.ReadString(settings[i].m_pszSection, settings[i].m_pszKey, settings[i].m_pszDefault,
                       name, sizeof(name));
    CReadPicture read;
    ASSERT_EQ(eGetResPacker(name, &Shared()->m_resPacker), RESULT_OK);
    ASSERT_EQ(read.LoadTextureFromPacker(&Shared()->m_resPacker, 0), RESULT_OK);
    EXPECT_STREQ(picture->m_szEntry, read.m_szName);
    EXPECT_EQ(picture->m_wWidth, read.m_wWidth);
    EXPECT_EQ(picture->m_wHeight, read.m_wHeight);
    EXPECT_EQ(picture->m_bBitsPerPixel, read.m_bBitsPerPixel);
    EXPECT_EQ(picture->m_pixels, read.m_pixels);
  }
  EXPECT_EQ(prefetch.Find(settings[2]), nullptr);
  EXPECT_EQ(prefetch.Find(settings[3]), nullptr);
  EXPECT_EQ(prefetch.Find({"GENERAL", "NEVER_ASKED", "background.jpg"}), nullptr);
  prefetch.Clear();
  EXPECT_EQ(prefetch.Find(settings[0]), nullptr);
}

TEST_F(PicturePrefetch, APictureThatDoesNotDecodeIsLeftToTheLoading) {
  // A package whose only entry is a picture cut short.
  TempDir dir;
  const std::string package = dir.File("bad.res.pak");
  const char bad[] = {4, 0, 0, 0, 5, 0, 0, 0, 'x', '.', 'p', 'n', 'g', '\x89', 'P', 'N', 'G'};
  std::ofstream(package, std::ios::binary).write(bad, sizeof(bad));
  CWorld world;
  ASSERT_EQ(world.SetParameters(&m_engine, &m_appli, nullptr, package.c_str(), eGetResPacker,
                                nullptr),
            RESULT_OK);
  CPicturePrefetch prefetch;
  const PICTURE_SETTING setting = {"GENERAL", "NO_SUCH_KEY", "x.png"};
  prefetch.Start(world.GetSharedInfos(), {setting});
  prefetch.Finish();
  EXPECT_EQ(prefetch.Find(setting), nullptr);
}

}  // namespace
