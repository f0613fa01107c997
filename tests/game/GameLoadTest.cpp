// Loading and unloading the game from the package the build writes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "engine3d/gles/Api3DGLES.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "foundation/Angles.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/LittleEndian.h"
#include "foundation/ResPacker.h"
#include "foundation/Trace.h"
#include "game/SavedGame.h"
#include "tests/game/CardNotation.h"
#include "tests/game/LoadedGameFixture.h"

namespace {

constexpr size_t PICTURE_COUNT = 78;
constexpr uint8_t PLAYERS_LANGUAGE = LANGUAGE_IT;
constexpr char OBJECT_LEAK_LINE[] = "# C3DEngine::m_plistObjects detected memory leaks !\n";
constexpr char TEXTURE_LEAK_LINE[] = "# C3DEngine::m_plistTextures detected memory leaks !\n";

// What the engine below has seen since the last reset.
struct EngineLog {
  uint32_t creations = 0;
  uint32_t failAt = 0;        // the creation (from 1) that answers null; 0: none
  uint32_t firstTexture = 0;  // the creation that made the first texture
  uint32_t strayReleases = 0;
};
EngineLog g_engine;

bool Listed(CFIFOListRecycle& list, const void* resource) {
  for (void* p = list.GetFirst(); p; p = list.GetNext()) {
    if (p == resource) return true;
  }
  return false;
}

// The GL ES renderer with its object and texture creations counted, one of them made to
// fail, and every release of a pointer it does not hold (a second release) counted.
class CFailingEngine : public C3DEngineGLES {
 public:
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override {
    return Fails() ? nullptr : C3DEngineGLES::Create3DObject(flags, renderFlags);
  }
  C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override {
    const bool fails = Fails();
    if (g_engine.firstTexture == 0) g_engine.firstTexture = g_engine.creations;
    return fails ? nullptr : C3DEngineGLES::CreateTexture(flags, format);
  }
  int32_t Delete3DObject(C3DObject* object) override {
    if (object && !Listed(m_plistObjects, object)) ++g_engine.strayReleases;
    return C3DEngineGLES::Delete3DObject(object);
  }
  int32_t DeleteTexture(C3DTexture* texture) override {
    if (texture && !Listed(m_plistTextures, texture)) ++g_engine.strayReleases;
    return C3DEngineGLES::DeleteTexture(texture);
  }

  // Names of the textures held that show a picture of the package.
  std::vector<std::string> Pictures() {
    std::vector<std::string> names;
    for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) {
      const C3DTexture* const texture = static_cast<const C3DTexture*>(p);
      if (texture->m_szName[0] != '\0') names.emplace_back(texture->m_szName);
    }
    return names;
  }

 private:
  static bool Fails() { return ++g_engine.creations == g_engine.failAt; }
};

void* InstallFailingEngine() {
  C3DEngineApi* const engine = new (std::nothrow) CFailingEngine();
  return engine;
}

// A hand in the hold state with two cards held: a game the restore question offers.
std::vector<uint8_t> HeldGameBytes() {
  SAVED_GAME game = {};
  game.m_dwGameState = GAME_STATE_HOLD;
  game.m_dwCredits = 97;
  game.m_dwBet = 3;
  game.m_bFirstDeal = 1;
  const char* const hand = "AS 7D AH 2C 9S";
  const uint8_t holds[HAND_SIZE] = {1, 0, 1, 0, 0};
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    game.m_tabChipAngle[i] = -0.5f + 0.25f * static_cast<float>(i);
    const CARD_ITEM card = ParseCard(hand + 3 * i);
    game.m_tabCard[i] = {0.01f * static_cast<float>(i + 1), holds[i], card.m_bValue, card.m_bSuit};
  }
  uint8_t bytes[SAVED_GAME_SIZE];
  EncodeSavedGame(game, bytes);
  return std::vector<uint8_t>(bytes, bytes + SAVED_GAME_SIZE);
}

// One byte short: no game to offer.
std::vector<uint8_t> CutShortGameBytes() {
  std::vector<uint8_t> bytes = HeldGameBytes();
  bytes.pop_back();
  return bytes;
}

void ExpectSavedGameOf(const std::vector<uint8_t>& bytes, const CBrivantaWorld& w) {
  SAVED_GAME game;
  ASSERT_EQ(DecodeSavedGame(bytes.data(), bytes.size(), &game), RESULT_OK);
  EXPECT_EQ(game.m_dwGameState, w.m_dwGameState);
  EXPECT_EQ(game.m_dwCredits, w.m_dwCredits);
  EXPECT_EQ(game.m_dwBet, w.m_dwBet);
  EXPECT_EQ(game.m_dwWin, w.m_dwWin);
  EXPECT_EQ(game.m_bFirstDeal, w.m_bFirstDeal);
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    EXPECT_EQ(game.m_tabChipAngle[i], w.m_tabChips[i].m_fAngle) << "chip " << i;
    EXPECT_EQ(game.m_tabCard[i].m_fTilt, w.m_tabCard[i].m_fTilt) << "card " << i;
    EXPECT_EQ(game.m_tabCard[i].m_bHold, w.m_tabCard[i].m_bHold) << "card " << i;
    EXPECT_EQ(game.m_tabCard[i].m_bValue, w.m_tabCard[i].m_bValue) << "card " << i;
    EXPECT_EQ(game.m_tabCard[i].m_bSuit, w.m_tabCard[i].m_bSuit) << "card " << i;
  }
}

size_t Occurrences(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    ++count;
  }
  return count;
}

class GameLoad : public LoadedGameTest {
 protected:
  // Prepares the world on package with the counting engine in place of the renderer; the
  // failAt-th creation answers null.
  void PrepareCounted(const std::string& package, uint32_t failAt = 0) {
    m_world.reset();
    Prepare(package);
    m_world->GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = {
        GetInfos_3D_GLES, InstallFailingEngine, UninstallApi_3D_GLES};
    g_engine = EngineLog();
    g_engine.failAt = failAt;
    eINIT_eTRACE(m_dir.File("log.txt").c_str());
  }

  CFailingEngine* Engine() const {
    return static_cast<CFailingEngine*>(eGet3DEngine(m_world->GetSharedInfos()));
  }

  // A copy of the built package in the data folder with the first letter of entry changed,
  // so that the entry is no longer found; its path.
  std::string PackageWithout(const std::string& entry) {
    std::vector<uint8_t> bytes = ReadFileBytes(BuiltPackage());
    bool found = false;
    for (size_t at = 0; at + 8 <= bytes.size() && !found;) {
      const uint32_t size = LeReadU32(&bytes[at]);
      const uint32_t length = LeReadU32(&bytes[at + 4]);
      const size_t name = at + 8;
      if (name + length > bytes.size()) break;
      found = std::string(bytes.begin() + name, bytes.begin() + name + length) == entry;
      if (found) bytes[name] = '~';
      at = name + length + size;
    }
    EXPECT_TRUE(found) << entry;
    const std::string path = m_dir.File("damaged.res.pak");
    WriteFileBytes(path, bytes);
    return path;
  }

  // Hands the world the application settings without the line that names picture.
  void UseSettingsWithout(const std::string& picture) {
    m_settingsText.assign(GetAppliSettingsText(), GetAppliSettingsLength());
    const size_t at = m_settingsText.find("= " + picture + "\r\n");
    ASSERT_NE(at, std::string::npos) << picture;
    const size_t begin = m_settingsText.rfind('\n', at) + 1;
    m_settingsText.erase(begin, m_settingsText.find('\n', at) + 1 - begin);
    m_settings = std::make_unique<CUtilsParametersStatic>(
        m_settingsText.c_str(), static_cast<uint32_t>(m_settingsText.size()));
    const std::string trace = m_dir.File("log.txt");
    ASSERT_EQ(m_world->SetParameters(m_engineSettings.get(), m_settings.get(), nullptr,
                                     m_package.c_str(), eGetResPacker, trace.c_str()),
              RESULT_OK);
  }

  void WritePlayersFiles() {
    WriteFileBytes(OptionsPath(), {PLAYERS_LANGUAGE});
    WriteFileBytes(SavePath(), HeldGameBytes());
  }

  void ExpectPlayersFilesUntouched() {
    EXPECT_EQ(ReadFileBytes(OptionsPath()), std::vector<uint8_t>{PLAYERS_LANGUAGE});
    EXPECT_EQ(ReadFileBytes(SavePath()), HeldGameBytes());
  }

  // The prepared world fails to load; Unload releases each resource once and leaves no
  // object behind, the player's files stay as they were and the world can be deleted.
  void ExpectFailedLoadCleansUp() {
    WritePlayersFiles();
    EXPECT_EQ(LoadWorld(), RESULT_FAILED);
    UnloadWorld();
    EXPECT_EQ(g_engine.strayReleases, 0u);
    EXPECT_EQ(TraceText().find(OBJECT_LEAK_LINE), std::string::npos);
    ExpectPlayersFilesUntouched();
    m_world.reset();
  }

  std::string m_settingsText;
  std::unique_ptr<CUtilsParametersStatic> m_settings;
};

TEST_F(GameLoad, LoadsFromTheBuiltPackageWithTheHelpScreenShown) {
  ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  EXPECT_EQ(m_world->m_dwGameState, GAME_STATE_BET);
  EXPECT_EQ(m_world->m_dwCredits, 100u);
  EXPECT_EQ(m_world->m_bHelpShown, 1);
  EXPECT_EQ(m_world->m_fHelpSlide, 1.0f);
  EXPECT_EQ(m_world->m_bDialogShown, 0);
  EXPECT_FLOAT_EQ(m_world->m_fSpeedFactor, 0.0006f);
}

TEST_F(GameLoad, FullLoadReadsEveryPictureAndOffersOnlyAValidSavedGame) {
  const struct {
    const char* name;
    std::vector<uint8_t> saved;  // empty: no file
    uint32_t dialog;
  } cases[] = {
      {"no saved game", {}, DIALOG_NONE},
      {"a saved game cut short", CutShortGameBytes(), DIALOG_NONE},
      {"a valid saved game", HeldGameBytes(), DIALOG_RESTORE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareCounted(BuiltPackage());
    std::remove(SavePath().c_str());
    if (!c.saved.empty()) WriteFileBytes(SavePath(), c.saved);
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();

    const std::vector<std::string> pictures = Engine()->Pictures();
    EXPECT_EQ(pictures.size(), PICTURE_COUNT);
    EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), PICTURE_COUNT);
    EXPECT_EQ(m_world->m_dwDialog, c.dialog);
    EXPECT_EQ(m_world->m_bDialogShown, c.dialog == DIALOG_RESTORE ? 1 : 0);
    EXPECT_EQ(m_world->m_bCapture, 0);
    // A new game until the question is answered.
    EXPECT_EQ(m_world->m_dwCredits, START_CREDITS);
    const uint8_t enables[BUTTON_COUNT] = {1, 1, 0, 0, 1};
    for (uint32_t i = 0; i < BUTTON_COUNT; i++) {
      const BUTTON_ITEM& button = m_world->m_tabButton[i];
      EXPECT_EQ(button.m_bEnable, enables[i]) << "button " << i;
      EXPECT_GE(button.m_fAngle, 0.0f) << "button " << i;
      EXPECT_LT(button.m_fAngle, TWO_PI) << "button " << i;
    }
    UnloadWorld();
  }
}

TEST_F(GameLoad, NameEmptyOrNotFoundFailsTheLoadNamingItAndLeavesThePlayersFiles) {
  const std::string packageFailure = "# LoadTextureFromParam::LoadTextureFromPacker failed! ";
  const struct {
    const char* name;
    const char* missingEntry;    // renamed in the package
    const char* missingSetting;  // its line removed from the settings
    std::string line;
  } cases[] = {
      {"country.png not in the package", "country.png", nullptr,
       "# Load3DObjectTextureFromParam::LoadTextureFromPacker failed! (\"country.png\")\n"},
      {"a card picture not in the package", "trefle_7.png", nullptr,
       packageFailure + "(\"trefle_7.png\")\n"},
      // In the last card section: a key missing from an earlier one is read from the next.
      {"a card key not in the settings", nullptr, "pic_5.png", packageFailure + "(\"\")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareCounted(c.missingEntry ? PackageWithout(c.missingEntry) : BuiltPackage());
    if (c.missingSetting) UseSettingsWithout(c.missingSetting);
    ExpectFailedLoadCleansUp();
    EXPECT_EQ(Occurrences(TraceText(), c.line), 1u) << TraceText();
  }
}

TEST_F(GameLoad, UnloadAfterEachFailedCreationReleasesEverythingOnce) {
  PrepareCounted(BuiltPackage());
  ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  const uint32_t creations = g_engine.creations;
  const uint32_t atlas = g_engine.firstTexture;  // the font's glyphs
  UnloadWorld();
  EXPECT_EQ(g_engine.strayReleases, 0u);
  ASSERT_GT(creations, PICTURE_COUNT);
  for (uint32_t n = 1; n <= creations; n++) {
    SCOPED_TRACE("creation " + std::to_string(n));
    PrepareCounted(BuiltPackage(), n);
    ExpectFailedLoadCleansUp();
    // Nothing more is made after the first failure.
    EXPECT_EQ(g_engine.creations, n);
    if (n == atlas) {
      EXPECT_NE(TraceText().find("# LoadFontTTFFromParam::MakeFontTTFFromAddress failed! (\""),
                std::string::npos)
          << TraceText();
    }
  }
}

TEST_F(GameLoad, UnloadAfterEachMissingPictureReleasesEverythingOnce) {
  const char* const entries[] = {
      "dlg_up_left.png", "blank.png",          "country.png",     "background.jpg",
      "infosgame.png",   "Button_Chips.png",   "Button_Bet.png",  "Button_BetMax.png",
      "Button_Deal.png", "Button_NewHand.png", "Button_Help.png", "coeur_1.png",
      "pic_13.png",      "CardShadow.png",     "CardBack.png",    "CardHold.png",
  };
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    PrepareCounted(PackageWithout(entry));
    ExpectFailedLoadCleansUp();
    EXPECT_NE(TraceText().find("(\"" + std::string(entry) + "\")\n"), std::string::npos)
        << TraceText();
  }
}

TEST_F(GameLoad, UnloadSavesTheOptionsAndTheGameOnlyOnce) {
  enum class Saved { EMPTY, IN_PROGRESS, UNCHANGED };
  const struct {
    const char* name;
    std::vector<uint8_t> before;  // the saved game before Load; empty: none
    std::function<void()> play;
    Saved saved;
  } cases[] = {
      {"a new game without a bet", CutShortGameBytes(), [] {}, Saved::EMPTY},
      {"a hand in progress",
       {},
       [this] {
         Tap(160.0f, 240.0f);  // dismisses the help
         TapButton(BUTTON_BET);
         TapButton(BUTTON_DEAL);
         FramesUntilStateLeaves(GAME_STATE_DEAL);
         FramesUntilStateLeaves(GAME_STATE_TURN);
         ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_HOLD);
         TapCard(2);
         ASSERT_EQ(m_world->m_tabCard[2].m_bHold, 1);
       },
       Saved::IN_PROGRESS},
      {"the restore question still open", HeldGameBytes(), [] {}, Saved::UNCHANGED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareCounted(BuiltPackage());
    std::remove(SavePath().c_str());
    if (!c.before.empty()) WriteFileBytes(SavePath(), c.before);
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
    c.play();
    m_world->m_bLanguage = LANGUAGE_DE;
    EXPECT_EQ(UnloadWorld(), RESULT_OK);

    EXPECT_EQ(ReadFileBytes(OptionsPath()), std::vector<uint8_t>{LANGUAGE_DE});
    const std::vector<uint8_t> saved = ReadFileBytes(SavePath());
    switch (c.saved) {
      case Saved::EMPTY:
        EXPECT_TRUE(saved.empty());
        break;
      case Saved::IN_PROGRESS:
        ExpectSavedGameOf(saved, *m_world);
        break;
      case Saved::UNCHANGED:
        EXPECT_EQ(saved, HeldGameBytes());
        break;
    }
    EXPECT_EQ(g_engine.strayReleases, 0u);

    // A second Unload writes nothing, neither to the files nor to the trace.
    m_world->m_bLanguage = LANGUAGE_ES;
    EXPECT_EQ(m_world->Unload(), RESULT_OK);
    EXPECT_EQ(ReadFileBytes(OptionsPath()), std::vector<uint8_t>{LANGUAGE_DE});
    EXPECT_EQ(ReadFileBytes(SavePath()), saved);
    const std::string trace = TraceText();
    EXPECT_EQ(Occurrences(trace, TEXTURE_LEAK_LINE), 1u) << trace;
    EXPECT_EQ(Occurrences(trace, OBJECT_LEAK_LINE), 0u) << trace;
  }
}

// Saves that fail at exit (a directory put in the file's place after Load) keep what is there,
// each with a trace line, and are reported apart from Unload's result.
TEST_F(GameLoad, FailedSavesAtUnloadAreTracedAndReported) {
  enum class Left { OLD_FILE, EMPTY_FILE };
  const struct {
    const char* name;
    bool optionsBlocked;  // a directory put in the file's place after Load
    bool gameBlocked;
    bool restoreOpen;     // the restore question is left open
    uint32_t failed;
    Left game;  // what is left in the saved game's place when it is not blocked
  } cases[] = {
      {"every save made", false, false, false, 0, Left::EMPTY_FILE},
      {"the options", true, false, false, SAVE_FAILED_OPTIONS, Left::EMPTY_FILE},
      {"the saved game", false, true, false, SAVE_FAILED_GAME, Left::OLD_FILE},
      {"both", true, true, false, SAVE_FAILED_OPTIONS | SAVE_FAILED_GAME, Left::OLD_FILE},
      {"the options, the restore question open", true, false, true, SAVE_FAILED_OPTIONS,
       Left::OLD_FILE},
  };
  const std::string optionsLine =
      "# CBrivantaWorld::SaveOptions failed! (\"" + OptionsPath() + "\")\n";
  const std::string gameLine = "# CBrivantaWorld::SaveGame failed! (\"" + SavePath() + "\")\n";
  const auto block = [](const std::string& path) {
    std::remove(path.c_str());
    return mkdir(path.c_str(), 0700) == 0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareCounted(BuiltPackage());
    WritePlayersFiles();
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
    if (!c.restoreOpen) AnswerDialog(1);
    m_world->m_bLanguage = LANGUAGE_DE;
    ASSERT_TRUE(!c.optionsBlocked || block(OptionsPath()));
    ASSERT_TRUE(!c.gameBlocked || block(SavePath()));
    EXPECT_EQ(UnloadWorld(), RESULT_OK);
    EXPECT_EQ(m_world->GetFailedSaves(), c.failed);

    const std::string trace = TraceText();
    EXPECT_EQ(Occurrences(trace, optionsLine), c.optionsBlocked ? 1u : 0u) << trace;
    EXPECT_EQ(Occurrences(trace, gameLine), c.gameBlocked ? 1u : 0u) << trace;
    if (c.optionsBlocked) {
      EXPECT_TRUE(std::filesystem::is_directory(OptionsPath()));
    } else {
      EXPECT_EQ(ReadFileBytes(OptionsPath()), std::vector<uint8_t>{LANGUAGE_DE});
    }
    if (c.gameBlocked) {
      EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
    } else if (c.game == Left::OLD_FILE) {
      EXPECT_EQ(ReadFileBytes(SavePath()), HeldGameBytes());
    } else {
      EXPECT_TRUE(ReadFileBytes(SavePath()).empty());
      EXPECT_TRUE(std::filesystem::is_regular_file(SavePath()));
    }
    std::filesystem::remove_all(OptionsPath());
    std::filesystem::remove_all(SavePath());
  }
}

// The player's files in place but not readable (directories here): no restore question, and at
// exit both are kept, each with a trace line saying why, and both saves are reported.
TEST_F(GameLoad, FilesThatCouldNotBeReadAreKeptAtUnload) {
  PrepareCounted(BuiltPackage());
  ASSERT_EQ(mkdir(OptionsPath().c_str(), 0700), 0);
  ASSERT_EQ(mkdir(SavePath().c_str(), 0700), 0);
  ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  EXPECT_EQ(m_world->m_dwDialog, DIALOG_NONE);
  Tap(160.0f, 240.0f);  // dismisses the help
  TapButton(BUTTON_BET);
  EXPECT_EQ(UnloadWorld(), RESULT_OK);
  EXPECT_EQ(m_world->GetFailedSaves(), SAVE_FAILED_OPTIONS | SAVE_FAILED_GAME);
  const std::string trace = TraceText();
  EXPECT_EQ(Occurrences(trace, "# CBrivantaWorld::SaveOptions kept a file it could not read! (\"" +
                                   OptionsPath() + "\")\n"),
            1u)
      << trace;
  EXPECT_EQ(Occurrences(trace, "# CBrivantaWorld::SaveGame kept a file it could not read! (\"" +
                                   SavePath() + "\")\n"),
            1u)
      << trace;
  EXPECT_EQ(Occurrences(trace, "failed! (\"" + m_dir.Path()), 0u) << trace;
}

}  // namespace
