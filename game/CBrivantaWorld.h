#pragma once
// The video poker world: jacks-or-better rules, betting, dealing, the pay table, the
// options and saved-game files, loading, touch input, animation and drawing, on top of the
// engine's world.
//
// The game record is public: the game's input, animation and drawing read and write it,
// and the rules run without a display by pressing buttons (DoGameButton), toggling
// CARD_ITEM::m_bHold and running the state-animation step (AnimateGameState).
//
// Files: CBrivantaWorld.cpp the rules, CBrivantaWorldFiles.cpp the options and saved game,
// CBrivantaWorldLoad.cpp loading and unloading, CBrivantaWorldInput.cpp touches,
// CBrivantaWorldFrame.cpp the frame move and CBrivantaWorldRender.cpp the drawing.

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
class CPicturePrefetch;
class CVelmorFont;
class CVelmorMessage;

// Touch-point identifiers the host delivers: 0 to 255.
constexpr uint32_t TOUCH_POINT_IDS = 256;

// Flags of the saves that the last Unload could not make.
constexpr uint32_t SAVE_FAILED_OPTIONS = 0x1;
constexpr uint32_t SAVE_FAILED_GAME = 0x2;

class CBrivantaWorld : public CWorld {
 public:
  CBrivantaWorld();
  // Deletes the font and the message box if Unload has not; releases nothing else.
  ~CBrivantaWorld() override;

  // Loads the engine world, then the font, the message box, the meshes and the 78 pictures
  // from the package, starts a new game and opens the restore question over a picture of
  // the table when a saved game can be offered. Stops at the first failure, leaving what
  // was made for Unload.
  int32_t Load(void* surface, uint16_t width, uint16_t height, uint8_t colorDepth,
               bool fullscreen, ORIENTATION orientation, bool desktop, uint32_t deviceId,
               const char* path) override;
  // Releases what Load made, in any state a partial Load left; saves the options and the
  // game in progress only after a Load that succeeded.
  int32_t Unload() override;
  // SAVE_FAILED_* flags of the saves the last Unload failed or withheld; 0 when all were made.
  uint32_t GetFailedSaves() const;
  // One press per newly touching finger, hit-tested against the table.
  int32_t IncomingOSMessage(void* message) override;
  // Scales the time factor, drives an open dialog and its answer, or slides the help
  // screen, pulses the buttons and animates the cards.
  int32_t FrameMove() override;
  // The open dialog over its captured backdrop, or the whole table.
  int32_t Render() override;

  // A press at (x, y) in portrait pixels: RESULT_OK when it acted.
  int32_t OnMouseDown(int32_t x, int32_t y, uint8_t point);
  int32_t OnMouseDownEx(int32_t x, int32_t y, uint8_t point);
  int32_t OnMouseMove(int32_t x, int32_t y, uint8_t point);
  int32_t OnMouseUp(uint8_t point);
  void SetOrientation(ORIENTATION orientation);
  void SetTilt(float x, float y, float z);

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
  // The saves: RESULT_FAILED, with a trace line naming the file, when it is not replaced. A
  // file that is there but could not be read when it was read last is never replaced.
  int32_t SaveOptions();
  // RESULT_OK when the saved-game file holds a game that can be restored.
  int32_t IsValidSavedGame();
  // Writes the game in progress, or an empty file for a game without a bet yet.
  int32_t SaveGame();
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
  // Marks the dialog open and lays out its box in the current language.
  void PrepareDialog(uint32_t dialog, uint8_t title, uint8_t text, uint8_t type,
                     uint8_t firstLabel);
  // PrepareDialog, then the fade-in over the frame in the back buffer: the frame shown last,
  // or the one DrawBackdrop drew.
  void OpenDialog(uint32_t dialog, uint8_t title, uint8_t text, uint8_t type, uint8_t firstLabel);
  // Draws one frame of the table as it stands into the back buffer, for a box's fade-in to take
  // as its backdrop although a dialog may be marked open.
  void DrawBackdrop();
  // The file of a save (SAVE_FAILED_*).
  const char* FilePath(uint32_t save) const;
  // Reads the file of the save as ReadGameFile does and notes whether it could not be read.
  int32_t ReadFile(uint32_t save, uint8_t* buffer, size_t capacity, size_t* size);
  int32_t ReadSavedGameFile(SAVED_GAME* game);
  // Replaces the file of the save with size bytes of data, unless it could not be read; a
  // failure traces operation, the file and why.
  int32_t ReplaceFile(uint32_t save, const char* operation, const uint8_t* data, size_t size);

  // Loading steps, in their order: the resources, with the pictures from a prefetch of their
  // own when it decoded them.
  int32_t LoadResources(void* surface, uint16_t width, uint16_t height, uint8_t colorDepth,
                        bool fullscreen, ORIENTATION orientation, bool desktop, uint32_t deviceId,
                        const char* path);
  int32_t LoadFont();
  int32_t LoadMessageBox(const CPicturePrefetch& prefetch);
  int32_t LoadFlags();
  int32_t LoadBackground(const CPicturePrefetch& prefetch, uint16_t width, uint16_t height);
  int32_t LoadTableTextures(const CPicturePrefetch& prefetch);
  int32_t LoadButtonTextures(const CPicturePrefetch& prefetch);
  int32_t LoadCardTextures(const CPicturePrefetch& prefetch);
  int32_t LoadCardPictures(const CPicturePrefetch& prefetch);
  void PlaceItems();
  void OpenRestoreQuestion();

  // Frame steps.
  void DriveDialog();
  void ActOnAnswer(uint32_t dialog, uint8_t answer);
  void SlideHelp(float t);
  void PulseButtons(float t);

  // Drawing steps.
  void RenderTexts();
  void RenderChips();
  void RenderButtons();
  // The cards of the state: one step per state that shows them.
  void RenderCards();
  void RenderSlidingCards();
  void RenderTurningCards();
  void RenderHoldCards();
  void RenderResultCards();
  // A card's face, its matrix and its drawing.
  C3DTexture* CardFace(const CARD_ITEM& card) const;
  void PlaceCard(float x, float y);
  void DrawCard(C3DTexture* texture);
  void DrawCardShadow();
  // The card's face in its place (raise further along x), tilted, on its shadow when asked.
  void RenderCardFace(const CARD_ITEM& card, float raise, bool shadow);
  void RenderFlags();
  void RenderHelp();

  char m_szOptionsFile[MAX_PATH_LENGTH];
  char m_szSavedGameFile[MAX_PATH_LENGTH];
  uint8_t m_bLoaded;                          // the last Load succeeded: Unload saves
  uint32_t m_dwFailedSaves;                   // SAVE_FAILED_* of the last Unload
  uint32_t m_dwUnreadFiles;                   // SAVE_FAILED_* of the files there but unread
  uint8_t m_tabPointUsed[TOUCH_POINT_IDS];    // fingers known to be down
};
