// The pictures the game decodes ahead of its loading steps: the same pixels as the package's
// own reading gives, and nothing for a picture that cannot be read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CUtilsParametersStatic.h"
#include "foundation/CWorld.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "game/CPicturePrefetch.h"
#include "tests/engine3d/ImageEncoders.h"
#include "tests/game/ReadPicture.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

namespace {

// An entry's size as a package claims it, little-endian.
constexpr uint32_t HUGE_SIZE = 0xFFFFFF00u;

class PicturePrefetch : public ::testing::Test {
 protected:
  void SetUp() override { UsePackage(BRIVANTA_PACKAGE_PATH); }
  void UsePackage(const std::string& package, const char* trace = nullptr) {
    m_world = std::make_unique<CWorld>();
    ASSERT_EQ(m_world->SetParameters(&m_engine, &m_appli, nullptr, package.c_str(), eGetResPacker,
                                     trace),
              RESULT_OK);
  }
  SHARED_INFOS* Shared() const { return m_world->GetSharedInfos(); }

  // The bytes of the package's entry name.
  Bytes EntryBytes(const char* name) const {
    RES_PACKER_DATA entry;
    if (eGetResPacker(name, &Shared()->m_resPacker) < 0 ||
        eResPackerRead(&Shared()->m_resPacker, &entry) < 0)
      return {};
    return Bytes(entry.m_pBytes.get(), entry.m_pBytes.get() + entry.m_dwSize);
  }

  // The prefetched picture of setting is the one the package's own reading gives.
  void ExpectAsTheLoadingReadsIt(const CPicturePrefetch& prefetch, const PICTURE_SETTING& setting) {
    SCOPED_TRACE(setting.m_pszKey);
    const PREFETCHED_PICTURE* const picture = prefetch.Find(setting);
    ASSERT_NE(picture, nullptr);
    char name[MAX_PATH_LENGTH];
    m_appli.ReadString(setting.m_pszSection, setting.m_pszKey, setting.m_pszDefault, name,
                       sizeof(name));
    CReadPicture read;
    ASSERT_EQ(eGetResPacker(name, &Shared()->m_resPacker), RESULT_OK);
    ASSERT_EQ(read.LoadTextureFromPacker(&Shared()->m_resPacker, 0), RESULT_OK);
    EXPECT_STREQ(picture->m_szEntry, read.m_szName);
    EXPECT_EQ(picture->m_wWidth, read.m_wWidth);
    EXPECT_EQ(picture->m_wHeight, read.m_wHeight);
    EXPECT_EQ(picture->m_bBitsPerPixel, read.m_bBitsPerPixel);
    const uint8_t* const pixels = picture->m_pPixels.get();
    EXPECT_EQ(Bytes(pixels, pixels + read.m_pixels.size()), read.m_pixels);
  }

  CUtilsParametersStatic m_engine{GetEngineSettingsText(), GetEngineSettingsLength()};
  CUtilsParametersStatic m_appli{GetAppliSettingsText(), GetAppliSettingsLength()};
  std::unique_ptr<CWorld> m_world;
  TempDir m_dir;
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
  ExpectAsTheLoadingReadsIt(prefetch, settings[0]);
  ExpectAsTheLoadingReadsIt(prefetch, settings[1]);
  EXPECT_EQ(prefetch.Find(settings[2]), nullptr);
  EXPECT_EQ(prefetch.Find(settings[3]), nullptr);
  EXPECT_EQ(prefetch.Find({"GENERAL", "NEVER_ASKED", "background.jpg"}), nullptr);
  prefetch.Clear();
  EXPECT_EQ(prefetch.Find(settings[0]), nullptr);
}

// The last entry of a package claims far more bytes than the file holds: what the file holds is
// read, as the loading reads it, and a whole picture in it still decodes.
TEST_F(PicturePrefetch, AnEntryIsReadOnlyAsFarAsThePackageHoldsIt) {
  const PICTURE_SETTING setting = {"GENERAL", "CARD_HOLD_TEXTURE_FILE_NAME", "CardHold.png"};
  const Bytes picture = EntryBytes("CardHold.png");
  ASSERT_FALSE(picture.empty());
  const std::string package = m_dir.File("claims.res.pak");
  WriteFileBytes(package, PackageEntryBytes("CardHold.png", HUGE_SIZE, picture));
  UsePackage(package);
  CPicturePrefetch prefetch;
  prefetch.Start(Shared(), {setting});
  prefetch.Finish();
  ExpectAsTheLoadingReadsIt(prefetch, setting);
}

// What the image libraries say of a damaged picture the workers decode is a line of the
// record's trace file; standard error stays silent.
TEST_F(PicturePrefetch, TheLibrariesReportInTheTraceFile) {
  const struct {
    const char* entry;
    Bytes near;     // the damage goes after the first of these bytes in the picture
    size_t offset;  // that far after them
    Bytes damage;   // bytes written there
    const char* line;
    bool decoded;
  } cases[] = {
      {"CardHold.png", {'I', 'D', 'A', 'T'}, 12, {0x55}, "# libpng error: IDAT: ", false},
      {"background.jpg", {0xFF, 0xDA}, 400, {0xFF, 0xD9}, "# libjpeg warning: Corrupt JPEG data",
       true},
  };
  const std::string trace = m_dir.File("log.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    UsePackage(BRIVANTA_PACKAGE_PATH);
    Bytes picture = EntryBytes(c.entry);
    const auto at = std::search(picture.begin(), picture.end(), c.near.begin(), c.near.end());
    ASSERT_LT(at + static_cast<std::ptrdiff_t>(c.offset + c.damage.size()), picture.end());
    std::copy(c.damage.begin(), c.damage.end(), at + static_cast<std::ptrdiff_t>(c.offset));
    const std::string package = m_dir.File("damaged.res.pak");
    WriteFileBytes(package, PackageBytes({{c.entry, picture}}));
    UsePackage(package, trace.c_str());
    WriteFileBytes(trace, {});
    const PICTURE_SETTING setting = {"GENERAL", "NO_SUCH_KEY", c.entry};
    CPicturePrefetch prefetch;
    testing::internal::CaptureStderr();
    prefetch.Start(Shared(), {setting});
    prefetch.Finish();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(prefetch.Find(setting) != nullptr, c.decoded);
    const std::string log = ReadFileText(trace);
    EXPECT_EQ(log.rfind(c.line, 0), 0u) << log;
  }
}

// Pictures the loading cannot read either are not decoded, and a size the package announces is
// never reserved beyond what the file holds: a gigabyte more address space is plenty.
TEST_F(PicturePrefetch, APictureThatDoesNotDecodeIsLeftToTheLoading) {
  const Bytes cutPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'};
  const struct {
    const char* name;
    Bytes package;
  } cases[] = {
      {"a picture cut short in a whole entry", PackageEntryBytes("x.png", 14, cutPicture)},
      {"an entry cut short", PackageEntryBytes("x.png", 20, cutPicture)},
      // 27 bytes in all.
      {"an entry claiming 0xFFFFFF00 bytes", PackageEntryBytes("x.png", HUGE_SIZE, cutPicture)},
  };
  const PICTURE_SETTING setting = {"GENERAL", "NO_SUCH_KEY", "x.png"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string package = m_dir.File("bad.res.pak");
    WriteFileBytes(package, c.package);
    UsePackage(package);
    auto prefetchInLimitedSpace = [&] {
      LimitAddressSpace(size_t{1} << 30);
      CPicturePrefetch prefetch;
      prefetch.Start(Shared(), {setting});
      prefetch.Finish();
      const bool left = prefetch.Find(setting) == nullptr;
      fprintf(stderr, left ? "left\n" : "decoded\n");
      _exit(left ? 0 : 1);
    };
    EXPECT_EXIT(prefetchInLimitedSpace(), testing::ExitedWithCode(0), "left");
  }
}

}  // namespace
