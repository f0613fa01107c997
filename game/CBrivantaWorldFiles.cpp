// The options and saved-game files of CBrivantaWorld.

#include <cstdio>
#include <cstring>

#include "foundation/SharedInfos.h"
#include "foundation/Trace.h"
#include "game/CBrivantaWorld.h"
#include "game/GameFile.h"

namespace {

constexpr char OPTIONS_FILE_NAME[] = "options";
constexpr char SAVED_GAME_FILE_NAME[] = "savegame";

// folder/name into path; false when it does not fit.
bool JoinPath(const char* folder, const char* name, char (&path)[MAX_PATH_LENGTH]) {
  const size_t length = strlen(folder);
  // Reads the last character, so folder must not be empty; SetDataFolder tests that before
  // calling.
  const char* separator = folder[length - 1] == '/' ? "" : "/";
  const int written = snprintf(path, sizeof(path), "%s%s%s", folder, separator, name);
  // snprintf returns the length the whole path needs, so 260 or more means it was cut; 259
  // characters still fit.
  return written > 0 && static_cast<size_t>(written) < sizeof(path);
}

}  // namespace

// Builds both paths in local buffers and stores them only when both fit, so the two files always
// belong to the same folder. On failure both members become empty rather than keeping an earlier
// folder.
int32_t CBrivantaWorld::SetDataFolder(const char* folder) {
  char options[MAX_PATH_LENGTH];
  char savedGame[MAX_PATH_LENGTH];
  if (folder[0] == '\0' || !JoinPath(folder, OPTIONS_FILE_NAME, options) ||
      !JoinPath(folder, SAVED_GAME_FILE_NAME, savedGame)) {
    m_szOptionsFile[0] = '\0';
    m_szSavedGameFile[0] = '\0';
    return RESULT_FAILED;
  }
  memcpy(m_szOptionsFile, options, sizeof(options));
  memcpy(m_szSavedGameFile, savedGame, sizeof(savedGame));
  return RESULT_OK;
}

const char* CBrivantaWorld::FilePath(uint32_t save) const {
  return save == SAVE_FAILED_OPTIONS ? m_szOptionsFile : m_szSavedGameFile;
}

// Every read of either file goes through here, which keeps the file's bit in m_dwUnreadFiles
// current. ReplaceFile refuses to write while that bit is set; a later read that does not report
// the file unreadable clears it again.
int32_t CBrivantaWorld::ReadFile(uint32_t save, uint8_t* buffer, size_t capacity, size_t* size) {
  bool unreadable = false;
  const int32_t result = ReadGameFile(FilePath(save), buffer, capacity, size, &unreadable);
  if (unreadable) {
    m_dwUnreadFiles |= save;
  } else {
    m_dwUnreadFiles &= ~save;
  }
  return result;
}

int32_t CBrivantaWorld::LoadOptions() {
  uint8_t language = 0;
  size_t size = 0;
  if (ReadFile(SAVE_FAILED_OPTIONS, &language, 1, &size) < 0) return RESULT_FAILED;
  if (size == 0) return RESULT_OK;
  // Checked before the assignment, so a byte out of range leaves the current language in place.
  if (language >= LANGUAGE_COUNT) return RESULT_FAILED;
  m_bLanguage = language;
  return RESULT_OK;
}

int32_t CBrivantaWorld::ReplaceFile(uint32_t save, const char* operation, const uint8_t* data,
                                    size_t size) {
  const char* const path = FilePath(save);
  // What could not be read may still be the player's: this run never writes over it.
  if (m_dwUnreadFiles & save) {
    eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
           "# CBrivantaWorld::%s kept a file it could not read! (\"%s\")\n", operation, path);
    return RESULT_FAILED;
  }
  if (ReplaceGameFile(path, data, size) >= 0) return RESULT_OK;
  eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL, "# CBrivantaWorld::%s failed! (\"%s\")\n",
         operation, path);
  return RESULT_FAILED;
}

int32_t CBrivantaWorld::SaveOptions() {
  return ReplaceFile(SAVE_FAILED_OPTIONS, "SaveOptions", &m_bLanguage, 1);
}

int32_t CBrivantaWorld::ReadSavedGameFile(SAVED_GAME* game) {
  // One byte more than a saved game, so that a longer file is seen as such.
  uint8_t bytes[SAVED_GAME_SIZE + 1];
  size_t size = 0;
  if (ReadFile(SAVE_FAILED_GAME, bytes, sizeof(bytes), &size) < 0) return RESULT_FAILED;
  return DecodeSavedGame(bytes, size, game);
}

// Decodes into a local that is then dropped: the game in progress is untouched, but the read still
// updates the file's bit in m_dwUnreadFiles.
int32_t CBrivantaWorld::IsValidSavedGame() {
  SAVED_GAME game;
  return ReadSavedGameFile(&game);
}

int32_t CBrivantaWorld::SaveGame() {
  // A game without a bet replaces any earlier save with zero bytes.
  if (m_bFreshGame) return ReplaceFile(SAVE_FAILED_GAME, "SaveGame", nullptr, 0);
  SAVED_GAME game;
  game.m_dwGameState = m_dwGameState;
  game.m_dwCredits = m_dwCredits;
  game.m_dwBet = m_dwBet;
  game.m_dwWin = m_dwWin;
  game.m_bFirstDeal = m_bFirstDeal;
  // Of each chip only the angle is saved, and of each card the tilt, hold, value and suit;
  // positions are not part of the record.
  for (uint32_t i = 0; i < CHIP_COUNT; ++i) game.m_tabChipAngle[i] = m_tabChips[i].m_fAngle;
  for (uint32_t i = 0; i < HAND_SIZE; ++i) {
    game.m_tabCard[i].m_fTilt = m_tabCard[i].m_fTilt;
    game.m_tabCard[i].m_bHold = m_tabCard[i].m_bHold;
    game.m_tabCard[i].m_bValue = m_tabCard[i].m_bValue;
    game.m_tabCard[i].m_bSuit = m_tabCard[i].m_bSuit;
  }
  uint8_t bytes[SAVED_GAME_SIZE];
  EncodeSavedGame(game, bytes);
  return ReplaceFile(SAVE_FAILED_GAME, "SaveGame", bytes, sizeof(bytes));
}

uint32_t CBrivantaWorld::GetFailedSaves() const { return m_dwFailedSaves; }

// The file is read and decoded in full before the first member changes, so a failure leaves the
// current game as it was. DoGameState comes last because it applies the state that the restored
// members describe.
int32_t CBrivantaWorld::LoadGame() {
  SAVED_GAME game;
  if (ReadSavedGameFile(&game) < 0) return RESULT_FAILED;
  m_dwGameState = game.m_dwGameState;
  m_dwCredits = game.m_dwCredits;
  m_dwBet = game.m_dwBet;
  m_dwWin = game.m_dwWin;
  m_bFirstDeal = game.m_bFirstDeal;
  for (uint32_t i = 0; i < CHIP_COUNT; ++i) m_tabChips[i].m_fAngle = game.m_tabChipAngle[i];
  // Between hands the cards on the table are the last hand's, shown until the next deal, which
  // draws from the whole deck; in a hand they are dealt.
  const bool inHand = m_dwGameState != GAME_STATE_BET;
  // The record does not hold the used cards, so the table is rebuilt from the five restored ones;
  // marking them keeps RandomizeCards from dealing one of them again in this hand.
  memset(m_tabCardUsed, 0, sizeof(m_tabCardUsed));
  for (uint32_t i = 0; i < HAND_SIZE; ++i) {
    CARD_ITEM& card = m_tabCard[i];
    card.m_fTilt = game.m_tabCard[i].m_fTilt;
    card.m_bHold = game.m_tabCard[i].m_bHold;
    card.m_bValue = game.m_tabCard[i].m_bValue;
    card.m_bSuit = game.m_tabCard[i].m_bSuit;
    if (inHand) m_tabCardUsed[CardIndex(card.m_bValue, card.m_bSuit)] = 1;
  }
  // A restored game is a game in progress; a restored result is shown, not paid again.
  m_bFreshGame = 0;
  // Set only around DoGameState: it must be in place before the result is evaluated, and cleared
  // afterwards so that later hands are paid.
  m_bReplay = m_dwGameState == GAME_STATE_RESULT ? 1 : 0;
  DoGameState();
  m_bReplay = 0;
  return RESULT_OK;
}

// Empties the file rather than deleting it. The result is dropped, so a failure shows only in the
// trace, and a file that could not be read is kept.
void CBrivantaWorld::EraseSavedGame() {
  ReplaceFile(SAVE_FAILED_GAME, "EraseSavedGame", nullptr, 0);
}
