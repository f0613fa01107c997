/*
 * Checks how the world reads, refuses, writes and protects its saved game and options, using real
 * files in a temporary folder. SavedGameFixture lays out the saved game byte by byte, apart from
 * the world's own writer, so a mistake shared by saving and loading cannot hide itself. Tests put
 * such bytes on disk, call the world's check and load, then compare its fields, or save again and
 * compare the bytes. For refused files a WorldSnapshot taken before the load must equal one taken
 * after it. GameFiles gives each test its own world and folder, but the cases inside a test share
 * both, so loops must restore what they depend on before each case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

#include "foundation/LittleEndian.h"
#include "game/PayTable.h"
#include "tests/game/CardNotation.h"
#include "tests/game/GameWorldFixture.h"
#include "tests/game/LoseEveryCredit.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/NoFreeDescriptor.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// True for a directory as well as a file; any failure of stat counts as absent.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A saved game laid out by hand: 72 little-endian bytes.
struct SavedGameFixture {
  // The parentheses matter: braces would make a vector of two bytes, 72 and 0. All fields a test
  // does not set stay zero.
  Bytes bytes = Bytes(72, 0);

  SavedGameFixture& U32(size_t offset, uint32_t value) {
    // Lowest byte first: 4278190080 (0xFF000000) at offset 12 gives 0, 0, 0 in bytes 12 to 14 and
    // 255 in byte 15. A field starting at 0 can thus be damaged through its high byte alone, at
    // b[3].
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
    return *this;
  }
  SavedGameFixture& F32(size_t offset, float value) {
    uint32_t bits;
    // The bits are copied unchanged, so the file holds the float's exact pattern and a
    // byte-for-byte comparison after a reload is meaningful.
    memcpy(&bits, &value, 4);
    return U32(offset, bits);
  }
  // Fills bytes 0 to 36: four 32-bit numbers, the first-deal flag at 16, then five chip angles.
  SavedGameFixture& Head(uint32_t state, uint32_t credits, uint32_t bet, uint32_t win,
                         uint8_t firstDeal) {
    U32(0, state).U32(4, credits).U32(8, bet).U32(12, win);
    bytes[16] = firstDeal;
    // The angles run -0.5, -0.25, 0, 0.25, 0.5 at offsets 17, 21, 25, 29 and 33. All differ, so
    // swapped chips would show when the file is saved again.
    for (size_t i = 0; i < 5; ++i) F32(17 + 4 * i, -0.5f + 0.25f * float(i));
    return *this;
  }
  // Cards as "AS KS QS JS TS", tilts 0.01 to 0.05, with the hold flags given.
  SavedGameFixture& Cards(const char* hand, const uint8_t (&holds)[5]) {
    // Each card takes 7 bytes from offset 37: a 4-byte tilt, then hold, value and suit. Card 2 has
    // its tilt at 51, hold at 55, value at 56 and suit at 57; card 4 ends at byte 71, the last of
    // the file.
    for (size_t i = 0; i < 5; ++i) {
      // A card is two characters and a space, so card i starts at character 3 * i. The string must
      // name five cards spaced this way.
      const CARD_ITEM card = ParseCard(hand + 3 * i);
      F32(37 + 7 * i, 0.01f * float(i + 1));
      bytes[41 + 7 * i] = holds[i];
      bytes[42 + 7 * i] = card.m_bValue;
      bytes[43 + 7 * i] = card.m_bSuit;
    }
    return *this;
  }
};

// What a refused file must leave as it was.
struct WorldSnapshot {
  // Copies the values instead of keeping a reference to the world, so a snapshot stays as it was
  // while the world changes.
  explicit WorldSnapshot(const CBrivantaWorld& w)
      : state(w.m_dwGameState),
        credits(w.m_dwCredits),
        bet(w.m_dwBet),
        win(w.m_dwWin),
        firstDeal(w.m_bFirstDeal),
        freshGame(w.m_bFreshGame),
        message(w.m_bMessage),
        language(w.m_bLanguage) {
    for (size_t i = 0; i < 5; ++i) {
      enables[i] = w.m_tabButton[i].m_bEnable;
      chips[i] = w.m_tabChips[i].m_fAngle;
      cards[i][0] = w.m_tabCard[i].m_bValue;
      cards[i][1] = w.m_tabCard[i].m_bSuit;
      cards[i][2] = w.m_tabCard[i].m_bHold;
      tilts[i] = w.m_tabCard[i].m_fTilt;
    }
    memcpy(used, w.m_tabCardUsed, sizeof(used));
  }
  // Arrays are compared as raw bytes, floats included: even a change from 0 to -0 counts. Each
  // field is compared on its own, so padding between them plays no part. A field added to the
  // snapshot must be added here too, or its changes go unnoticed.
  bool operator==(const WorldSnapshot& o) const {
    return state == o.state && credits == o.credits && bet == o.bet && win == o.win &&
           firstDeal == o.firstDeal && freshGame == o.freshGame && message == o.message &&
           language == o.language && !memcmp(enables, o.enables, sizeof(enables)) &&
           !memcmp(chips, o.chips, sizeof(chips)) && !memcmp(cards, o.cards, sizeof(cards)) &&
           !memcmp(tilts, o.tilts, sizeof(tilts)) && !memcmp(used, o.used, sizeof(used));
  }
  uint32_t state, credits, bet, win;
  uint8_t firstDeal, freshGame, message, language;
  uint8_t enables[5];
  float chips[5];
  uint8_t cards[5][3];
  float tilts[5];
  uint8_t used[52];
};

class GameFiles : public GameWorldTest {
 protected:
  // The folder must be set before a test touches a file. If setting it fails, the assertion ends
  // SetUp and the test body does not run.
  void SetUp() override {
    GameWorldTest::SetUp();
    ASSERT_EQ(world.SetDataFolder(dir.Path().c_str()), RESULT_OK);
  }
  std::string SavePath() const { return dir.File("savegame"); }
  std::string OptionsPath() const { return dir.File("options"); }

  TempDir dir;
};

const uint8_t NO_HOLDS[5] = {0, 0, 0, 0, 0};
const uint8_t ALL_HELD[5] = {1, 1, 1, 1, 1};

TEST_F(GameFiles, RestoresSavedGamesExactly) {
  // The file holds neither the message nor the button states, so a load has to derive them from
  // the state and the hand. They are listed here as expected results.
  struct Case {
    const char* name;
    SavedGameFixture file;
    uint8_t message;
    uint8_t enables[4];
  };
  const uint8_t holds[5] = {1, 0, 1, 0, 0};
  const Case cases[] = {
      {"hold",
       SavedGameFixture().Head(GAME_STATE_HOLD, 97, 3, 0, 1).Cards("AS 7D AH 2C 9S", holds),
       STRING_HOLD_CARDS,
       {0, 0, 1, 0}},
      // The stored win was paid before saving: it is shown, not added again.
      {"result",
       SavedGameFixture().Head(GAME_STATE_RESULT, 110, 5, 10, 0).Cards("4C 4D 9H 9S KC", NO_HOLDS),
       STRING_TWO_PAIRS,
       {0, 0, 0, 1}},
      {"bet",
       SavedGameFixture().Head(GAME_STATE_BET, 98, 2, 0, 1).Cards("2H 3H 4H 5H 6H", NO_HOLDS),
       STRING_PLACE_BET,
       {1, 1, 1, 0}},
      // Bet on the first hand of a run: the cards are still the world's zero-filled ones.
      {"bet before any deal",
       SavedGameFixture().Head(GAME_STATE_BET, 99, 1, 0, 1).Cards("AH AH AH AH AH", NO_HOLDS),
       STRING_PLACE_BET,
       {1, 1, 1, 0}},
      // Every card held: the draw went straight to the result, the first deal never ended.
      {"royal flush held at the most credits",
       SavedGameFixture()
           .Head(GAME_STATE_RESULT, MAX_CREDITS, 5, 4000, 1)
           .Cards("TH JH QH KH AH", ALL_HELD),
       STRING_ROYAL_FLUSH,
       {0, 0, 0, 1}},
      {"discard",
       SavedGameFixture().Head(GAME_STATE_DISCARD, 4, 1, 0, 0).Cards("AS 7D AH 2C 9S", holds),
       STRING_NONE,
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the world anew, so that what the previous case loaded cannot make this one pass.
    world.InitGameState(true);
    WriteFileBytes(SavePath(), c.file.bytes);
    EXPECT_EQ(world.IsValidSavedGame(), RESULT_OK);
    ASSERT_EQ(world.LoadGame(), RESULT_OK);

    const Bytes& b = c.file.bytes;
    // The expected values come from the file's own bytes. For "result" the credits must stay 110;
    // adding the win of 10 again would give 120.
    EXPECT_EQ(world.m_dwGameState, LeReadU32(&b[0]));
    EXPECT_EQ(world.m_dwCredits, LeReadU32(&b[4]));
    EXPECT_EQ(world.m_dwBet, LeReadU32(&b[8]));
    EXPECT_EQ(world.m_dwWin, LeReadU32(&b[12]));
    EXPECT_EQ(world.m_bFirstDeal, b[16]);
    EXPECT_EQ(world.m_bFreshGame, 0);
    EXPECT_EQ(world.m_bReplay, 0);
    EXPECT_EQ(world.m_bMessage, c.message);
    ExpectGameButtons(c.enables[0], c.enables[1], c.enables[2], c.enables[3]);
    // The cards of a hand in progress are dealt; between hands none is.
    const bool betting = world.m_dwGameState == GAME_STATE_BET;
    // Indexes of the cards that must be marked as dealt. It stays empty while betting, so all 52
    // marks must then be clear, and five equal aces of hearts are accepted.
    std::set<uint32_t> stored;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(world.m_tabCard[i].m_bHold, b[41 + 7 * i]);
      if (!betting) stored.insert(CardIndex(b[42 + 7 * i], b[43 + 7 * i]));
    }
    for (uint32_t index = 0; index < DECK_SIZE; ++index) {
      EXPECT_EQ(world.m_tabCardUsed[index], stored.count(index)) << index;
    }
    // Saved again, the file comes back byte for byte.
    world.SaveGame();
    // Also covers what is not compared above: the chip angles and the card tilts must come through
    // load and save without losing a bit.
    EXPECT_EQ(ReadFileBytes(SavePath()), b);
  }
}

TEST_F(GameFiles, RestoredHandsNeverDealTheirCardsAgain) {
  const char* stored = "AS KS QS JS TS";
  // One seed would prove little. Five cards drawn evenly from the whole deck miss all five stored
  // ones about 59 times in 100, so a draw that ignored the stored hand would often pass once, but
  // practically never 50 times in a row.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    INIT_RANDOM_INTERNAL(world.GetSharedInfos(), seed);
    world.InitGameState(true);
    WriteFileBytes(SavePath(),
               SavedGameFixture().Head(GAME_STATE_HOLD, 98, 2, 0, 1).Cards(stored, NO_HOLDS).bytes);
    ASSERT_EQ(world.LoadGame(), RESULT_OK);
    // No card is held, so the draw replaces all five. The new cards are already in the world when
    // the button call returns; no animation step is needed before checking them.
    world.DoGameButton(BUTTON_DEAL);
    ASSERT_EQ(world.m_dwGameState, GAME_STATE_DISCARD);
    for (const CARD_ITEM& card : world.m_tabCard) {
      for (size_t i = 0; i < 5; ++i) {
        const CARD_ITEM kept = ParseCard(stored + 3 * i);
        EXPECT_FALSE(card.m_bValue == kept.m_bValue && card.m_bSuit == kept.m_bSuit)
            << "seed " << seed;
      }
    }
  }
}

// Between hands the cards on the table are the last hand's: the next deal draws from the
// whole deck, so the same random stream deals the same cards as in a fresh game.
TEST_F(GameFiles, GamesRestoredBetweenHandsDealFromTheWholeDeck) {
  world.DoGameButton(BUTTON_BETMAX);
  CARD_ITEM firstDeal[HAND_SIZE];
  // The cards are copied because the second deal below writes over the same array.
  memcpy(firstDeal, world.m_tabCard, sizeof(firstDeal));
  world.DoGameButton(BUTTON_NEWHAND);
  world.SaveGame();

  // The same seed can repeat the first deal only if the whole deck is available. Had the load
  // marked the five cards on the table as dealt, the same random numbers could not give them
  // again.
  INIT_RANDOM_INTERNAL(world.GetSharedInfos(), SEED);
  world.InitGameState(true);
  ASSERT_EQ(world.LoadGame(), RESULT_OK);
  ASSERT_EQ(world.m_dwGameState, GAME_STATE_BET);
  world.DoGameButton(BUTTON_BETMAX);
  for (size_t i = 0; i < HAND_SIZE; ++i) {
    EXPECT_EQ(world.m_tabCard[i].m_bValue, firstDeal[i].m_bValue) << i;
    EXPECT_EQ(world.m_tabCard[i].m_bSuit, firstDeal[i].m_bSuit) << i;
  }
}

TEST_F(GameFiles, DamagedSavedGamesAreRefusedAndChangeNothing) {
  const uint8_t holds[5] = {1, 1, 0, 0, 1};
  // The base that most cases damage in one place, so a refusal can be traced to that one rule.
  // Cases whose rule needs another state or hand build a whole new file instead.
  const Bytes valid =
      SavedGameFixture().Head(GAME_STATE_HOLD, 97, 3, 0, 1).Cards("AS 7D AH 2C 9S", holds).bytes;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"71 bytes", [](Bytes& b) { b.pop_back(); }},
      {"73 bytes", [](Bytes& b) { b.push_back(0); }},
      {"value 13", [](Bytes& b) { b[42 + 7 * 2] = 13; }},
      {"suit 4", [](Bytes& b) { b[43 + 7 * 4] = 4; }},
      {"duplicate cards",
       [](Bytes& b) {
         // Gives the fourth card the value and suit of the first, so the 2C becomes a second AS;
         // its own hold flag and tilt stay.
         b[42 + 7 * 3] = b[42];
         b[43 + 7 * 3] = b[43];
       }},
      {"state 6", [](Bytes& b) { b[0] = 6; }},
      {"state 7", [](Bytes& b) { b[0] = 7; }},
      {"state high byte", [](Bytes& b) { b[3] = 1; }},
      {"bet 6", [](Bytes& b) { b[8] = 6; }},
      {"first deal 2", [](Bytes& b) { b[16] = 2; }},
      {"hold 2", [](Bytes& b) { b[41 + 7 * 1] = 2; }},
      {"tilt NaN", [nan](Bytes& b) { memcpy(&b[37 + 7 * 3], &nan, 4); }},
      {"chip angle infinite", [inf](Bytes& b) { memcpy(&b[17 + 4 * 4], &inf, 4); }},
      // Betting: no card is on the table, so none is held and the first deal is still to come.
      {"five held aces of hearts while betting",
       [](Bytes& b) {
         b = SavedGameFixture().Head(GAME_STATE_BET, 95, 5, 0, 1).Cards("AH AH AH AH AH", ALL_HELD)
                 .bytes;
       }},
      {"one held card while betting",
       [](Bytes& b) {
         b[0] = GAME_STATE_BET;
         // Only the third card stays held. The first deal flag is still 1, as betting requires, so
         // the hold is the only thing wrong.
         for (size_t i = 0; i < 5; ++i) b[41 + 7 * i] = i == 2 ? 1 : 0;
       }},
      {"drawn while betting",
       [](Bytes& b) {
         b[0] = GAME_STATE_BET;
         for (size_t i = 0; i < 5; ++i) b[41 + 7 * i] = 0;
         b[16] = 0;
       }},
      // A paid hand with no credits left is a game over, which is never offered.
      {"result with 0 credits",
       [](Bytes& b) {
         b[0] = GAME_STATE_RESULT;
         // The credits of 97 fit in the lowest byte, so clearing it alone makes them 0.
         b[4] = 0;
       }},
      // Credits that a bet and a royal flush at bet 5 would carry past 32 bits.
      {"credits past their limit",
       [](Bytes& b) {
         // The restore test accepts MAX_CREDITS itself, so this is the first value past the limit.
         b = SavedGameFixture().Head(GAME_STATE_HOLD, MAX_CREDITS + 1, 5, 0, 1)
                 .Cards("TH JH QH KH AH", ALL_HELD).bytes;
       }},
      {"4,294,967,000 credits and a royal flush held",
       [](Bytes& b) {
         // A royal flush at bet 5 pays 4000: 4294967000 + 4000 passes 4294967296 and would wrap
         // round to 3704 credits.
         b = SavedGameFixture().Head(GAME_STATE_HOLD, 4294967000u, 5, 0, 1)
                 .Cards("TH JH QH KH AH", ALL_HELD).bytes;
       }},
      // The first deal ends at the draw: never before holding, always before discarding.
      {"holding after the draw", [](Bytes& b) { b[16] = 0; }},
      {"discarding before the draw", [](Bytes& b) { b[0] = GAME_STATE_DISCARD; }},
      // Only a result holds a win, the pay of its hand at its bet, paid into its credits.
      {"a win before the result",
       [](Bytes& b) { SavedGameFixture f{b}; b = f.U32(12, 4278190080u).bytes; }},
      {"a result with another win than its hand's",
       [](Bytes& b) {
         // Two pairs at bet 5 pay 10, as in the restored "result" case, so 11 is one too many.
         b = SavedGameFixture().Head(GAME_STATE_RESULT, 110, 5, 11, 0)
                 .Cards("4C 4D 9H 9S KC", NO_HOLDS).bytes;
       }},
      {"a result with no win for a paying hand",
       [](Bytes& b) {
         b = SavedGameFixture().Head(GAME_STATE_RESULT, 110, 5, 0, 0)
                 .Cards("4C 4D 9H 9S KC", NO_HOLDS).bytes;
       }},
      {"a result with fewer credits than its win",
       [](Bytes& b) {
         // The win is paid before saving, so a result that won 10 cannot hold only 9 credits.
         b = SavedGameFixture().Head(GAME_STATE_RESULT, 9, 5, 10, 0)
                 .Cards("4C 4D 9H 9S KC", NO_HOLDS).bytes;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.InitGameState(true);
    // The bet moves the world away from its starting values. Otherwise a refused load that reset
    // the game could leave the snapshot equal and go unnoticed.
    world.DoGameButton(BUTTON_BET);
    Bytes damaged = valid;
    c.damage(damaged);
    WriteFileBytes(SavePath(), damaged);
    const WorldSnapshot before(world);

    EXPECT_EQ(world.IsValidSavedGame(), RESULT_FAILED);
    EXPECT_EQ(world.LoadGame(), RESULT_FAILED);
    EXPECT_TRUE(WorldSnapshot(world) == before);
    // Neither the check nor the load may empty or repair a file it refuses.
    EXPECT_EQ(ReadFileBytes(SavePath()), damaged);
  }

  // A missing file is refused with the same result as a damaged one.
  ASSERT_EQ(remove(SavePath().c_str()), 0);
  EXPECT_EQ(world.IsValidSavedGame(), RESULT_FAILED);
  EXPECT_EQ(world.LoadGame(), RESULT_FAILED);
}

TEST_F(GameFiles, SavedGameFollowsTheGameInProgress) {
  // A game without a bet empties an older saved game.
  WriteFileBytes(
      SavePath(),
      SavedGameFixture().Head(GAME_STATE_BET, 98, 2, 0, 1).Cards("2H 3H 4H 5H 6H", NO_HOLDS).bytes);
  world.SaveGame();
  EXPECT_TRUE(ReadFileBytes(SavePath()).empty());
  EXPECT_EQ(world.IsValidSavedGame(), RESULT_FAILED);

  // One bet makes it a game in progress.
  world.DoGameButton(BUTTON_BET);
  world.SaveGame();
  const Bytes saved = ReadFileBytes(SavePath());
  ASSERT_EQ(saved.size(), 72u);
  EXPECT_EQ(saved[0], GAME_STATE_BET);
  // These are the lowest bytes of the credits and the bet; 99 and 1 fit in them, so one byte each
  // is enough to check.
  EXPECT_EQ(saved[4], 99);
  EXPECT_EQ(saved[8], 1);
  EXPECT_EQ(world.IsValidSavedGame(), RESULT_OK);

  world.EraseSavedGame();
  EXPECT_TRUE(ReadFileBytes(SavePath()).empty());
  // Erasing leaves an empty file in place and does not remove it. The empty file is then refused
  // like any other of the wrong size.
  EXPECT_TRUE(Exists(SavePath()));

  // A game that ended is saved but never offered again.
  LoseEveryCredit(world);
  world.SaveGame();
  EXPECT_EQ(ReadFileBytes(SavePath()).size(), 72u);
  EXPECT_EQ(world.IsValidSavedGame(), RESULT_FAILED);
  EXPECT_EQ(world.LoadGame(), RESULT_FAILED);
}

TEST_F(GameFiles, OptionsHoldTheLanguage) {
  struct Case {
    Bytes file;
    int32_t result;
    uint8_t language;
  };
  // The language is a single byte from 0 to 4, so 5 is the first refused. An empty file is
  // accepted and leaves the language alone. Each case starts from English, which none of the
  // accepted bytes here stands for, so both a change and the lack of one are visible.
  const Case cases[] = {
      {{0}, RESULT_OK, LANGUAGE_FR},       {{2}, RESULT_OK, LANGUAGE_DE},
      {{4}, RESULT_OK, LANGUAGE_IT},       {{5}, RESULT_FAILED, LANGUAGE_EN},
      {{255}, RESULT_FAILED, LANGUAGE_EN}, {{}, RESULT_OK, LANGUAGE_EN},
  };
  for (const Case& c : cases) {
    world.m_bLanguage = LANGUAGE_EN;
    WriteFileBytes(OptionsPath(), c.file);
    EXPECT_EQ(world.LoadOptions(), c.result);
    EXPECT_EQ(world.m_bLanguage, c.language);
  }

  ASSERT_EQ(remove(OptionsPath().c_str()), 0);
  EXPECT_EQ(world.LoadOptions(), RESULT_FAILED);
  EXPECT_EQ(world.m_bLanguage, LANGUAGE_EN);
  world.m_bLanguage = LANGUAGE_DE;
  // The failed load of a missing file does not stop this save, which creates the file. Only a file
  // that is there but could not be read is protected from saves.
  world.SaveOptions();
  EXPECT_EQ(ReadFileBytes(OptionsPath()), Bytes{2});
}

// Each writer, with its old file and the temporary path blocked by a directory, keeps the old
// file whole; unblocked it replaces it and leaves no temporary file behind.
TEST_F(GameFiles, FailedWriteKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::string path;
    std::function<void()> write;
  };
  world.m_bLanguage = LANGUAGE_ES;
  // Without a bet, SaveGame would empty the file and the "save" case would test the same thing as
  // "erase".
  world.DoGameButton(BUTTON_BET);
  const Case cases[] = {
      {"options", OptionsPath(), [this] { world.SaveOptions(); }},
      {"save", SavePath(), [this] { world.SaveGame(); }},
      {"erase", SavePath(), [this] { world.EraseSavedGame(); }},
  };
  // Serves as the old content for the options too, though it is no valid options file. All that
  // matters is that it differs from what each writer produces: one byte, a game in the betting
  // state, or nothing.
  const Bytes old =
      SavedGameFixture().Head(GAME_STATE_HOLD, 7, 1, 0, 1).Cards("AS 7D AH 2C 9S", NO_HOLDS).bytes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(c.path, old);
    {
      // The inner block ends before the file is read back, because the check itself has to open a
      // file and could not do so while noTemporary is alive.
      const NoFreeDescriptor noTemporary;
      c.write();
    }
    EXPECT_EQ(ReadFileBytes(c.path), old);

    c.write();
    EXPECT_NE(ReadFileBytes(c.path), old);
    EXPECT_FALSE(HoldsTemporaryOf(c.path));
  }
}

TEST_F(GameFiles, DataFolderWithOrWithoutSeparator) {
  for (const std::string& folder : {dir.Path(), dir.Path() + "/"}) {
    CBrivantaWorld other;
    ASSERT_EQ(other.SetDataFolder(folder.c_str()), RESULT_OK);
    other.m_bLanguage = LANGUAGE_FR;
    // Removed before each save, so the second folder spelling cannot pass on the file the first
    // one wrote.
    remove(OptionsPath().c_str());
    other.SaveOptions();
    EXPECT_EQ(ReadFileBytes(OptionsPath()), Bytes{0}) << folder;
  }
  CBrivantaWorld unset;
  EXPECT_EQ(unset.SetDataFolder(""), RESULT_FAILED);
  // A name of MAX_PATH_LENGTH characters leaves no room for its terminator, let alone a file name.
  // Both refused calls leave the world without a folder, so the reads below fail.
  EXPECT_EQ(unset.SetDataFolder(std::string(MAX_PATH_LENGTH, 'd').c_str()), RESULT_FAILED);
  EXPECT_EQ(unset.LoadOptions(), RESULT_FAILED);
  EXPECT_EQ(unset.IsValidSavedGame(), RESULT_FAILED);
}

// The player's files, refused for what they hold or not read at all. A refused file is written
// over at exit; one that is there but could not be read is kept by every save of the run, each
// with a trace line, and the saves report it.
TEST_F(GameFiles, AFileThereButUnreadIsNeverReplaced) {
  enum class Fault { DAMAGED, NO_ACCESS, DIRECTORY };
  const struct {
    const char* name;
    Fault fault;
  } cases[] = {
      {"damaged", Fault::DAMAGED},
      // As root a mode does not stop a read: the reads and saves run as an ordinary user.
      {"mode 000", Fault::NO_ACCESS},
      {"a directory in its place", Fault::DIRECTORY},
  };
  constexpr uid_t ORDINARY_USER = 65534;
  const Bytes oldGame =
      SavedGameFixture().Head(GAME_STATE_HOLD, 97, 3, 0, 1).Cards("AS 7D AH 2C 9S", NO_HOLDS).bytes;
  const std::string trace = dir.File("log.txt");
  snprintf(world.GetSharedInfos()->m_szTraceFile, MAX_PATH_LENGTH, "%s", trace.c_str());
  // The child may run as another user and must be able to create and replace files here. Otherwise
  // its saves would fail because of the folder, not because of the rule under test.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool kept = c.fault != Fault::DAMAGED;
    // remove_all also takes away the directories that a case may have put in place of the files.
    for (const std::string& path : {OptionsPath(), SavePath()}) std::filesystem::remove_all(path);
    // Emptied for each case, so that a line found later was written by this case's child. The mode
    // set next lets an ordinary user add to it.
    WriteFileBytes(trace, {});
    ASSERT_EQ(chmod(trace.c_str(), 0666), 0);
    switch (c.fault) {
      case Fault::DAMAGED:
        WriteFileBytes(OptionsPath(), {9});
        WriteFileBytes(SavePath(), Bytes(oldGame.begin(), oldGame.end() - 1));
        break;
      case Fault::NO_ACCESS:
        WriteFileBytes(OptionsPath(), {LANGUAGE_IT});
        WriteFileBytes(SavePath(), oldGame);
        ASSERT_EQ(chmod(OptionsPath().c_str(), 0), 0);
        ASSERT_EQ(chmod(SavePath().c_str(), 0), 0);
        break;
      case Fault::DIRECTORY:
        ASSERT_EQ(mkdir(OptionsPath().c_str(), 0700), 0);
        ASSERT_EQ(mkdir(SavePath().c_str(), 0700), 0);
        break;
    }

    // A child per case keeps what its world learned from failed reads out of the next case. It
    // also confines the change of user, which the process could not undo.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.fault == Fault::NO_ACCESS && geteuid() == 0 &&
          (setgid(ORDINARY_USER) != 0 || setuid(ORDINARY_USER) != 0))
        _exit(0xFF);
      // Which of the reads and the saves failed, one bit each.
      world.m_bLanguage = LANGUAGE_DE;
      // The reads come before the saves, as in a run of the game. The bet gives SaveGame a game to
      // write. The outcome of EraseSavedGame has no bit here; its refusal is seen through its
      // trace line.
      int failed = world.LoadOptions() < 0 ? 1 : 0;
      failed |= world.IsValidSavedGame() < 0 ? 2 : 0;
      world.DoGameButton(BUTTON_BET);
      world.EraseSavedGame();
      failed |= world.SaveOptions() < 0 ? 4 : 0;
      failed |= world.SaveGame() < 0 ? 8 : 0;
      // Ends the child at once, without returning into the test framework and running the
      // remaining cases a second time.
      _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 15 when the files could not be read: both reads and both saves report failure. 3 when they
    // were only damaged: the reads are refused, but the saves succeed.
    EXPECT_EQ(WEXITSTATUS(status), kept ? 1 | 2 | 4 | 8 : 1 | 2);

    const std::string lines = ReadFileText(trace);
    for (const char* save : {"SaveOptions", "EraseSavedGame", "SaveGame"}) {
      const std::string path = std::string(save) == "SaveOptions" ? OptionsPath() : SavePath();
      const std::string line = std::string("# CBrivantaWorld::") + save +
                               " kept a file it could not read! (\"" + path + "\")\n";
      // Checked both ways: a kept file must have the line of each of the three saves, while a
      // damaged one must have none of them.
      EXPECT_EQ(lines.find(line) != std::string::npos, kept) << lines;
    }
    switch (c.fault) {
      case Fault::DAMAGED:
        EXPECT_EQ(ReadFileBytes(OptionsPath()), Bytes{LANGUAGE_DE});
        // The child's save has replaced the 71-byte file with a whole game, which the parent's
        // world accepts from disk.
        EXPECT_EQ(world.IsValidSavedGame(), RESULT_OK);
        break;
      case Fault::NO_ACCESS:
        // The modes are restored first, since a parent that is not root could not read the files
        // back otherwise.
        ASSERT_EQ(chmod(OptionsPath().c_str(), 0600), 0);
        ASSERT_EQ(chmod(SavePath().c_str(), 0600), 0);
        EXPECT_EQ(ReadFileBytes(OptionsPath()), Bytes{LANGUAGE_IT});
        EXPECT_EQ(ReadFileBytes(SavePath()), oldGame);
        break;
      case Fault::DIRECTORY:
        EXPECT_TRUE(std::filesystem::is_directory(OptionsPath()));
        EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
        break;
    }
  }
}

}  // namespace
