// libFuzzer target: the options and saved-game files as the game reads them back. The first
// byte shapes the options file (bit 7: there is none; bits 0 and 1: its length, taken from the
// bytes that follow); the rest is the saved-game file.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/Random.h"
#include "game/CBrivantaWorld.h"
#include "game/PayTable.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

constexpr uint8_t NO_OPTIONS = 0x80;
constexpr uint8_t OPTIONS_LENGTH_MASK = 0x03;
constexpr uint8_t LANGUAGE_BEFORE = LANGUAGE_ES;

constexpr char TARGET[] = "saved game";

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A game the decoder accepts encodes to the same bytes, holds credits a pay cannot wrap, a win
// only in a result, and only cards of the deck, no card twice once dealt.
void CheckDecoded(const SAVED_GAME& game, const uint8_t* bytes) {
  uint8_t again[SAVED_GAME_SIZE];
  EncodeSavedGame(game, again);
  FuzzCheck(TARGET, memcmp(again, bytes, SAVED_GAME_SIZE) == 0, "a decoded game encodes otherwise");
  FuzzCheck(TARGET, game.m_dwGameState < GAME_STATE_GAME_OVER, "a finished game was accepted");
  FuzzCheck(TARGET, game.m_dwCredits <= MAX_CREDITS, "credits a pay could carry past 32 bits");
  FuzzCheck(TARGET, game.m_dwGameState == GAME_STATE_RESULT || game.m_dwWin == 0,
            "a win before the result");
  bool used[DECK_SIZE] = {};
  for (const SAVED_CARD& card : game.m_tabCard) {
    FuzzCheck(TARGET, card.m_bValue < CARD_VALUES && card.m_bSuit < CARD_SUITS,
              "a card off the deck");
    bool& seen = used[CardIndex(card.m_bValue, card.m_bSuit)];
    FuzzCheck(TARGET, !seen || game.m_dwGameState == GAME_STATE_BET,
              "a card twice in a dealt hand");
    seen = true;
  }
}

// The language the options give: the first byte when it is a language; an empty file or one
// that is refused keeps the language.
void CheckOptions(CBrivantaWorld* world, bool present, const uint8_t* options, size_t length) {
  world->m_bLanguage = LANGUAGE_BEFORE;
  const bool read = world->LoadOptions() >= 0;
  const bool language = length > 0 && options[0] < LANGUAGE_COUNT;
  FuzzCheck(TARGET, read == (present && (length == 0 || language)),
            "options read when they should not");
  FuzzCheck(TARGET, world->m_bLanguage == (read && language ? options[0] : LANGUAGE_BEFORE),
            "options gave another language");
}

// A restored game is the decoded one (betting may deal at once), and saves into a file that
// restores again.
void CheckRestored(CBrivantaWorld* world, bool valid, const SAVED_GAME& game) {
  FuzzCheck(TARGET, (world->IsValidSavedGame() >= 0) == valid,
            "IsValidSavedGame and the decoder differ");
  FuzzCheck(TARGET, (world->LoadGame() >= 0) == valid, "LoadGame and the decoder differ");
  if (!valid) return;
  FuzzCheck(TARGET,
            world->m_dwCredits == game.m_dwCredits && world->m_dwBet == game.m_dwBet &&
                world->m_dwWin == game.m_dwWin,
            "restored credits, bet or win differ");
  if (game.m_dwGameState != GAME_STATE_BET) {
    FuzzCheck(TARGET, world->m_dwGameState == game.m_dwGameState, "restored state differs");
    for (uint32_t i = 0; i < HAND_SIZE; i++) {
      const CARD_ITEM& card = world->m_tabCard[i];
      FuzzCheck(TARGET,
                card.m_bValue == game.m_tabCard[i].m_bValue &&
                    card.m_bSuit == game.m_tabCard[i].m_bSuit &&
                    card.m_bHold == game.m_tabCard[i].m_bHold,
                "restored card differs");
    }
  }
  world->SaveGame();
  FuzzCheck(TARGET, world->IsValidSavedGame() >= 0, "a restored game saved a file that is refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool optionsPresent = (data[0] & NO_OPTIONS) == 0;
  const size_t optionsLength = std::min<size_t>(data[0] & OPTIONS_LENGTH_MASK, size - 1);
  const uint8_t* const options = data + 1;
  const uint8_t* const game = options + optionsLength;
  const size_t gameSize = size - 1 - optionsLength;

  const std::string& folder = FuzzFolder();
  if (optionsPresent) {
    WriteFile(folder + "/options", options, optionsLength);
  } else {
    unlink((folder + "/options").c_str());
  }
  WriteFile(folder + "/savegame", game, gameSize);

  SAVED_GAME decoded = {};
  const bool valid = DecodeSavedGame(game, gameSize, &decoded) >= 0;
  if (valid) CheckDecoded(decoded, game);

  CBrivantaWorld world;
  FuzzCheck(TARGET, world.SetDataFolder(folder.c_str()) >= 0, "no data folder");
  INIT_RANDOM_INTERNAL(world.GetSharedInfos(), 1);
  CheckOptions(&world, optionsPresent, options, optionsLength);
  CheckRestored(&world, valid, decoded);
  return 0;
}
