#pragma once
// The video poker world: jacks-or-better rules, betting, dealing, the pay table, the
// options and saved-game files, on top of the engine's world.
//
// The game record is public: the game's input, animation and drawing read and write it,
// and the rules run without a display by pressing buttons (DoGameButton), toggling
// CARD_ITEM::m_bHold and running the state-animation step (AnimateGameState).

#include <cstdint>

#include "foundation/CWorld.h"
#include "foundation/Types.h"
#include "foundation/Vectors.h"
#include "game/GameConstants.h"
#include "game/GameItems.h"
#include "game/GameStrings.h"
#include "game/SavedGame.h"

class C3DObject;
class C3DTexture;
class CVelmorFont;
class CVelmorMessage;

class CBrivantaWorld : public CWorld {
 public:
  CBrivantaWorld();

  // The folder that holds "options" and "savegame", given by the host. RESULT_FAILED,
  // and no file is reached, when its paths do not fit MAX_PATH_LENGTH.
  int32_t SetDataFolder(const char* folder);

  // Starts a hand in GAME_STATE_BET; with newGame a whole game of START_CREDITS credits.
  void InitGameState(bool newGame);
  // Applies m_dwGameState: buttons, prompt, the automatic deal and the payout.
  void DoGameState();
  // The action of one button (BUTTON_*); other values do nothing.
  void DoGameButton(uint8_t button);
  // Deals a new card to every position not held, never one used earlier in the hand;
  // returns the number dealt.
  uint8_t RandomizeCards();
  // The rank of the five cards (STRING_NOTHING to STRING_JACKS_OR_BETTER).
  uint8_t CheckCombinaison();
  // Advances the deal, turn-over and discard animations by the time factor t and moves to
  // the next state at their ends.
  void AnimateGameState(float t);

  // Language byte of the options file into m_bLanguage (an empty file changes nothing);
  // RESULT_FAILED when the file cannot be read or its byte is no language.
  int32_t LoadOptions();
  void SaveOptions();
  // RESULT_OK when the saved-game file holds a game that can be restored.
  int32_t IsValidSavedGame();
  // Writes the game in progress, or an empty file for a game without a bet yet.
  void SaveGame();
  // Restores a valid saved game and applies its state; nothing changes otherwise.
  int32_t LoadGame();
  void EraseSavedGame();

  float m_fSpeedFactor;
  uint32_t m_dwGameState;
  uint32_t m_dwDialog;
  CVelmorFont* m_pFont;
  CVelmorMessage* m_pMessage;
  uint8_t m_bDialogShown;
  C3DObject* m_pFlags;
  C3DObject* m_pBackground;
  C3DTexture* m_pTexBackground;
  C3DTexture* m_pTexHelp;
  C3DTexture* m_pTexChips;
  C3DTexture* m_pTexCardShadow;
  C3DTexture* m_pTexCardBack;
  C3DTexture* m_pTexCardHold;
  uint8_t m_bHelpShown;
  float m_fHelpSlide;
  uint8_t m_bFreshGame;  // a new game without a bet yet: nothing is saved
  uint8_t m_bReplay;     // a restored result is evaluated again without payout
  uint8_t m_bCapture;
  uint8_t m_bFirstDeal;  // 1 until the draw of the current hand
  float m_fAnimation;    // deal, turn-over and discard progress, 0 to 1
  uint32_t m_dwCredits;
  uint32_t m_dwBet;
  uint32_t m_dwWin;
  uint8_t m_bMessage;  // STRING_* index of the prompt or hand, or STRING_NONE
  C3DObject* m_pQuad;
  VECTOR2D m_vNewGameZone;
  uint8_t m_bLanguage;  // LANGUAGE_*
  VECTOR2D m_tabFlag[LANGUAGE_COUNT];
  BUTTON_ITEM m_tabButton[BUTTON_COUNT];
  CHIPS_ITEM m_tabChips[CHIP_COUNT];
  CARD_ITEM m_tabCard[HAND_SIZE];
  C3DTexture* m_tabTexCard[DECK_SIZE];
  uint8_t m_tabCardUsed[DECK_SIZE];  // cards dealt since the hand began
  C3DObject* m_pCard;

 private:
  void EnableGameButtons(uint8_t bet, uint8_t betMax, uint8_t deal, uint8_t newHand);
  void EndAnimation(uint32_t nextState);
  void PayHand();
  void OpenDialog(uint32_t dialog, uint8_t title, uint8_t text, uint8_t type, uint8_t firstLabel);
  int32_t ReadSavedGameFile(SAVED_GAME* game) const;

  char m_szOptionsFile[MAX_PATH_LENGTH];
  char m_szSavedGameFile[MAX_PATH_LENGTH];
};
