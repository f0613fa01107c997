// What the game takes from outside, read at its edges: a picture named by a settings reader that
// reads every key as its default, a saved game that cannot be played on, and files that are no
// regular files.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/C3DTexture.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/Random.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"
#include "game/CBrivantaWorld.h"
#include "game/SavedGame.h"
#include "game/TextureFromParam.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

// Remembers the package entry it was loaded from.
class CNamedTexture : public C3DTexture {
 public:
  int32_t LoadTextureFromPacker(_RES_PACKER* packer, uint32_t) override {
    m_entry = packer->m_szName;
    return RESULT_OK;
  }
  std::string m_entry;
};

void AppendEntry(std::vector<uint8_t>* package, const std::string& name) {
  for (uint32_t value : {0u, static_cast<uint32_t>(name.size())}) {
    for (int shift = 0; shift < 32; shift += 8)
      package->push_back(static_cast<uint8_t>(value >> shift));
  }
  package->insert(package->end(), name.begin(), name.end());
}

TEST(OutsideData, AReaderOfDefaultsNamesThePictureByItsDefault) {
  std::vector<uint8_t> package;
  AppendEntry(&package, "stale.png");
  AppendEntry(&package, "background.jpg");
  const auto shared = std::make_unique<SHARED_INFOS>();
  shared->m_resPacker.m_pFile = fmemopen(package.data(), package.size(), "rb");
  ASSERT_NE(shared->m_resPacker.m_pFile, nullptr);
  // What an earlier load left in the scratch text.
  snprintf(shared->m_szTemp, sizeof(shared->m_szTemp), "%s", "stale.png");
  CUtilsParameters defaults;
  CNamedTexture texture;
  EXPECT_EQ(LoadTextureFromParam(&texture, 0, "GENERAL", "BACKGROUND_TEXTURE_FILE_NAME",
                                 "background.jpg", &defaults, shared.get()),
            RESULT_OK);
  EXPECT_EQ(texture.m_entry, "background.jpg");
  fclose(shared->m_resPacker.m_pFile);
}

TEST(OutsideData, ABettingGameWithNeitherCreditNorBetIsNotOffered) {
  SAVED_GAME game = {};
  game.m_dwGameState = GAME_STATE_BET;
  game.m_bFirstDeal = 1;
  uint8_t bytes[SAVED_GAME_SIZE];
  EncodeSavedGame(game, bytes);
  TempDir dir;
  std::ofstream(dir.File("savegame"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof(bytes));

  CBrivantaWorld world;
  INIT_RANDOM_INTERNAL(world.GetSharedInfos(), 1);
  ASSERT_EQ(world.SetDataFolder(dir.Path().c_str()), RESULT_OK);
  EXPECT_LT(world.IsValidSavedGame(), 0);
  // Restored anyway, it deals a hand that nothing was bet on.
  world.LoadGame();
  EXPECT_FALSE(world.m_dwGameState == GAME_STATE_DEAL && world.m_dwBet == 0);
}

TEST(OutsideData, OptionsAndASavedGameThatAreNoRegularFilesAreMissing) {
  ForEachNonRegularFile("options", [](const NON_REGULAR_FILE& kind, const TempDir& dir,
                                   const std::string&) {
    ASSERT_TRUE(kind.m_pfnMake(dir.File("savegame")));
    CBrivantaWorld world;
    ASSERT_EQ(world.SetDataFolder(dir.Path().c_str()), RESULT_OK);
    EXPECT_LT(world.LoadOptions(), 0);
    EXPECT_LT(world.IsValidSavedGame(), 0);
  });
}

}  // namespace
