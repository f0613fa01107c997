// The saved game and the options survive the process: a child saving them over and over is
// killed at random moments and every file left is the old or the new one, whole, and the
// temporary files of the saves it cut short go with the next save, even one killed in its
// turn; on a full disk (a file-size limit) a save fails, the old files stay and the game plays
// on.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/CBrivantaWorld.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int KILLS = 300;
constexpr uint32_t MAX_KILL_DELAY_MICROS = 4000;
constexpr uint32_t SEED = 20260314;
constexpr int FRAME_LIMIT = 100000;

// What a save writes: the game in progress and the player's language.
struct GAME_CONTENT {
  uint32_t m_dwState;
  uint32_t m_dwCredits;
  uint32_t m_dwBet;
  uint32_t m_dwWin;
  uint8_t m_bFirstDeal;
  uint8_t m_bLanguage;
  uint8_t m_tabCard[HAND_SIZE][3];  // value, suit, hold
};

// The old and the new content of every save: a hand being held, and a paid hand.
constexpr GAME_CONTENT CONTENTS[2] = {
    {GAME_STATE_HOLD,
     97,
     3,
     0,
     1,
     LANGUAGE_DE,
     {{0, 0, 1}, {6, 1, 0}, {0, 3, 1}, {1, 2, 0}, {8, 3, 0}}},
    {GAME_STATE_RESULT,
     240,
     5,
     10,
     0,
     LANGUAGE_IT,
     {{12, 2, 0}, {12, 1, 1}, {3, 0, 0}, {3, 1, 1}, {7, 2, 0}}},
};

void Apply(const GAME_CONTENT& content, CBrivantaWorld* world) {
  world->m_bFreshGame = 0;
  world->m_dwGameState = content.m_dwState;
  world->m_dwCredits = content.m_dwCredits;
  world->m_dwBet = content.m_dwBet;
  world->m_dwWin = content.m_dwWin;
  world->m_bFirstDeal = content.m_bFirstDeal;
  world->m_bLanguage = content.m_bLanguage;
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    CARD_ITEM& card = world->m_tabCard[i];
    card.m_bValue = content.m_tabCard[i][0];
    card.m_bSuit = content.m_tabCard[i][1];
    card.m_bHold = content.m_tabCard[i][2];
    card.m_fTilt = 0.01f * static_cast<float>(i);
    world->m_tabChips[i].m_fAngle = -0.1f * static_cast<float>(i);
  }
}

void Save(const std::string& folder, const GAME_CONTENT& content) {
  CBrivantaWorld world;
  ASSERT_EQ(world.SetDataFolder(folder.c_str()), RESULT_OK);
  Apply(content, &world);
  world.SaveGame();
  world.SaveOptions();
}

// What the folder holds once every save has ended.
const std::set<std::string> SAVED_NAMES = {"options", "savegame"};

// The files each content saves to, read back.
struct SAVED_FILES {
  Bytes m_game;
  Bytes m_options;
};

SAVED_FILES SavedFiles(const TempDir& dir) {
  return {ReadFileBytes(dir.File("savegame")), ReadFileBytes(dir.File("options"))};
}

class GameFileCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; i++) {
      TempDir dir;
      Save(dir.Path(), CONTENTS[i]);
      m_saved[i] = SavedFiles(dir);
      ASSERT_EQ(m_saved[i].m_game.size(), SAVED_GAME_SIZE);
      ASSERT_EQ(m_saved[i].m_options.size(), 1u);
    }
    Save(m_dir.Path(), CONTENTS[0]);
  }

  // Which content the files hold: 0 or 1, or -1 when they are neither.
  int Held(const Bytes& file, Bytes SAVED_FILES::*member) const {
    for (int i = 0; i < 2; i++) {
      if (file == m_saved[i].*member) return i;
    }
    return -1;
  }

  // Whether the game takes both files.
  ::testing::AssertionResult Readable() const {
    CBrivantaWorld world;
    world.SetDataFolder(m_dir.Path().c_str());
    if (world.LoadOptions() < 0) return ::testing::AssertionFailure() << "options refused";
    if (world.IsValidSavedGame() < 0) return ::testing::AssertionFailure() << "game refused";
    return ::testing::AssertionSuccess();
  }

  TempDir m_dir;
  SAVED_FILES m_saved[2];
};

// Saves the two contents in turn until killed; a byte on ready once both are on disk.
[[noreturn]] void SaveForever(const std::string& folder, int ready) {
  CBrivantaWorld world;
  world.SetDataFolder(folder.c_str());
  for (uint32_t i = 1;; i++) {
    Apply(CONTENTS[i % 2], &world);
    world.SaveGame();
    world.SaveOptions();
    if (i == 2 && write(ready, "r", 1) != 1) _exit(1);
  }
}

TEST_F(GameFileCrash, AKillLeavesTheOldOrTheNewFiles) {
  std::mt19937 delays(SEED);
  int seen[2][2] = {};  // [file][content]
  int cutShort = 0;     // kills that left a temporary file
  for (int round = 0; round < KILLS; round++) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(m_dir.Path(), ready[1]);
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child never saved";
    close(ready[0]);
    usleep(delays() % MAX_KILL_DELAY_MICROS);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const SAVED_FILES files = SavedFiles(m_dir);
    const int game = Held(files.m_game, &SAVED_FILES::m_game);
    const int options = Held(files.m_options, &SAVED_FILES::m_options);
    ASSERT_GE(game, 0) << "kill " << round << ": a saved game of " << files.m_game.size()
                       << " bytes";
    ASSERT_GE(options, 0) << "kill " << round << ": options of " << files.m_options.size()
                          << " bytes";
    ASSERT_TRUE(Readable()) << "kill " << round;
    // The child's own saves removed what earlier kills left: at most the one it was writing.
    const size_t names = FolderEntries(m_dir.Path()).size();
    ASSERT_LE(names, SAVED_NAMES.size() + 2) << "kill " << round;
    cutShort += names > SAVED_NAMES.size();
    ++seen[0][game];
    ++seen[1][options];
  }
  // The kills fell on both contents of both files.
  for (const auto& file : seen) {
    EXPECT_GT(file[0], 0);
    EXPECT_GT(file[1], 0);
  }
  EXPECT_GT(cutShort, 0);
  Save(m_dir.Path(), CONTENTS[0]);
  EXPECT_EQ(FolderEntries(m_dir.Path()), SAVED_NAMES);
}

constexpr int KILLED_RUNS = 3;

// Saves the options and is killed while it writes them (a write beyond the file-size limit).
[[noreturn]] void KilledSavingOptions(const std::string& folder) {
  signal(SIGXFSZ, [](int) { raise(SIGKILL); });
  const rlimit none = {0, 0};
  if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(1);
  CBrivantaWorld world;
  world.SetDataFolder(folder.c_str());
  Apply(CONTENTS[1], &world);
  world.SaveOptions();
  _exit(1);
}

// How many temporary files of replacements of name the folder holds.
size_t TemporariesOf(const TempDir& dir, const std::string& name) {
  const std::string prefix = name + ".tmp.";
  size_t count = 0;
  for (const std::string& entry : FolderEntries(dir.Path())) {
    count += entry.compare(0, prefix.size(), prefix) == 0;
  }
  return count;
}

TEST_F(GameFileCrash, RunsKilledInARowLeaveOneTemporary) {
  for (int run = 0; run < KILLED_RUNS; run++) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) KilledSavingOptions(m_dir.Path());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;
    EXPECT_EQ(TemporariesOf(m_dir, "options"), 1u) << "run " << run;
    EXPECT_EQ(ReadFileBytes(m_dir.File("options")), m_saved[0].m_options) << "run " << run;
  }
}

// A file-size limit of limit bytes; the options (one byte) fit from one byte on.
struct FULL_DISK {
  const char* m_pName;
  rlim_t m_limit;
  bool m_bOptionsFit;
};

constexpr FULL_DISK FULL_DISKS[] = {
    {"nothing fits", 0, false},
    {"half a saved game fits", SAVED_GAME_SIZE / 2, true},
};

// Saves the new content under the limit, then plays a hand to its end; the state it reached
// goes to report.
[[noreturn]] void SaveOnFullDisk(const std::string& folder, rlim_t limit, int report) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit size = {limit, limit};
  if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(1);
  CBrivantaWorld world;
  world.SetDataFolder(folder.c_str());
  Apply(CONTENTS[1], &world);
  world.SaveGame();
  world.SaveOptions();

  INIT_RANDOM_INTERNAL(world.GetSharedInfos(), SEED);
  world.InitGameState(true);
  world.DoGameButton(BUTTON_BETMAX);
  for (int i = 0; i < FRAME_LIMIT && world.m_dwGameState != GAME_STATE_HOLD; i++) {
    world.AnimateGameState(0.01f);
  }
  world.DoGameButton(BUTTON_DEAL);
  for (int i = 0; i < FRAME_LIMIT && world.m_dwGameState < GAME_STATE_RESULT; i++) {
    world.AnimateGameState(0.01f);
  }
  const uint32_t state = world.m_dwGameState;
  _exit(write(report, &state, sizeof(state)) == sizeof(state) ? 0 : 1);
}

TEST_F(GameFileCrash, AFullDiskKeepsTheOldFilesAndTheGameGoesOn) {
  for (const FULL_DISK& disk : FULL_DISKS) {
    SCOPED_TRACE(disk.m_pName);
    Save(m_dir.Path(), CONTENTS[0]);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveOnFullDisk(m_dir.Path(), disk.m_limit, report[1]);
    close(report[1]);
    uint32_t state = GAME_STATE_BET;
    const ssize_t got = read(report[0], &state, sizeof(state));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the save ended the game";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof(state)));
    EXPECT_TRUE(state == GAME_STATE_RESULT || state == GAME_STATE_GAME_OVER) << state;

    const SAVED_FILES files = SavedFiles(m_dir);
    EXPECT_EQ(files.m_game, m_saved[0].m_game);
    EXPECT_EQ(files.m_options, m_saved[disk.m_bOptionsFit ? 1 : 0].m_options);
    EXPECT_TRUE(Readable());
    EXPECT_EQ(FolderEntries(m_dir.Path()), SAVED_NAMES);
  }
}

}  // namespace
