// libFuzzer target: the pictures the game decodes ahead of loading, from a fuzzed package. The
// first byte gives the length of one picture's name (taken from the following bytes), the rest
// is the package. Every picture the prefetch decodes is the one the game's loading gives,
// and every picture that loading gives is decoded.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/CWorld.h"
#include "foundation/SharedInfos.h"
#include "game/CPicturePrefetch.h"
#include "game/TextureFromParam.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzPackage.h"
#include "tests/game/ReadPicture.h"

namespace {

constexpr char TARGET[] = "prefetch";

void CheckAsTheLoadingReadsIt(const CPicturePrefetch& prefetch, const PICTURE_SETTING& setting,
                              SHARED_INFOS* shared) {
  const PREFETCHED_PICTURE* const picture = prefetch.Find(setting);
  CReadPicture read;
  const bool loaded = LoadTextureFromParam(&read, 0, setting.m_pszSection, setting.m_pszKey,
                                           setting.m_pszDefault, nullptr, shared) >= 0;
  FuzzCheck(TARGET, (picture != nullptr) == loaded,
            "decoded where the loading does not, or the other way");
  if (!picture) return;
  FuzzCheck(TARGET, strcmp(picture->m_szEntry, read.m_szName) == 0, "another entry");
  FuzzCheck(TARGET,
            picture->m_wWidth == read.m_wWidth && picture->m_wHeight == read.m_wHeight &&
                picture->m_bBitsPerPixel == read.m_bBitsPerPixel,
            "another size");
  FuzzCheck(TARGET,
            memcmp(picture->m_pPixels.get(), read.m_pixels.data(), read.m_pixels.size()) == 0,
            "other pixels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FUZZ_PACKAGE input;
  if (!SplitFuzzPackage(data, size, &input)) return 0;
  const char* const name = input.m_name.c_str();

  static CWorld world;
  SHARED_INFOS* const shared = world.GetSharedInfos();
  shared->m_resPacker.m_pFile = fmemopen(input.m_package.data(), input.m_package.size(), "rb");
  if (!shared->m_resPacker.m_pFile) return 0;
  // Without a settings reader each picture is named by its default.
  const std::vector<PICTURE_SETTING> settings = {
      {"FUZZ", "NAME", name}, {"FUZZ", "A", "a.png"}, {"FUZZ", "SAME", name}};
  CPicturePrefetch prefetch;
  prefetch.Start(shared, settings);
  prefetch.Finish();
  for (const PICTURE_SETTING& setting : settings)
    CheckAsTheLoadingReadsIt(prefetch, setting, shared);
  prefetch.Clear();
  fclose(shared->m_resPacker.m_pFile);
  shared->m_resPacker.m_pFile = nullptr;
  return 0;
}
