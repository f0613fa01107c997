/*
 * Runs a hand of video poker as a state machine. Button presses and animation ends set
 * m_dwGameState and then call DoGameState, which sets the buttons and prompt, deals by itself when
 * no more can be bet, or pays the hand. A hand goes through bet, deal, turn and hold, then
 * discard, deal and turn again, to the result; holding all the cards jumps from hold to result.
 * m_bFirstDeal tells the two passes through deal and turn apart.
 */
#include "game/CBrivantaWorld.h"

#include <cstring>

#include "foundation/Random.h"
#include "game/HandEvaluation.h"
#include "game/PayTable.h"
#include "text/CVelmorMessage.h"
#include "text/TextFlags.h"

namespace {

// Every dialog of the game: the font's rotated landscape layout (its TEXT_FLAG_ROTATE_90).
constexpr uint32_t DIALOG_COLOR = 0xDFFFFFFF;
constexpr float DIALOG_TEXT_SIZE = 12.0f;
constexpr float DIALOG_LINE_HEIGHT = 12.0f;

constexpr float CHIP_ANGLE_RANGE = 0.6f;
constexpr float CARD_TILT_RANGE = 0.1f;

// Animation rates per time-factor unit.
constexpr float DEAL_RATE = 75.0f;
constexpr float TURN_RATE = 50.0f;
constexpr float DISCARD_RATE = 75.0f;

}  // namespace

// Credits start at 0, and the bet state deals at once without credits, so a game has to begin with
// InitGameState(true) or a restored save before DoGameState runs.
CBrivantaWorld::CBrivantaWorld()
    : m_fSpeedFactor(1.0f),
      m_dwGameState(GAME_STATE_BET),
      m_dwDialog(DIALOG_NONE),
      m_pFont(nullptr),
      m_pMessage(nullptr),
      m_bDialogShown(0),
      m_pFlags(nullptr),
      m_pBackground(nullptr),
      m_pTexBackground(nullptr),
      m_pTexHelp(nullptr),
      m_pTexChips(nullptr),
      m_pTexCardShadow(nullptr),
      m_pTexCardBack(nullptr),
      m_pTexCardHold(nullptr),
      m_bHelpShown(1),
      m_fHelpSlide(1.0f),
      m_bFreshGame(1),
      m_bReplay(0),
      m_bCapture(0),
      m_bFirstDeal(1),
      m_fAnimation(0.0f),
      m_dwCredits(0),
      m_dwBet(0),
      m_dwWin(0),
      m_bMessage(STRING_NONE),
      m_pQuad(nullptr),
      m_bLanguage(LANGUAGE_EN),
      m_tabFlag(),
      m_tabButton(),
      m_tabChips(),
      m_tabCard(),
      m_tabTexCard(),
      m_tabCardUsed(),
      m_pCard(nullptr),
      m_szOptionsFile(),
      m_szSavedGameFile(),
      m_bLoaded(0),
      m_dwFailedSaves(0),
      m_dwUnreadFiles(0),
      m_tabPointUsed() {}

void CBrivantaWorld::InitGameState(bool newGame) {
  if (newGame) {
    m_dwCredits = START_CREDITS;
    m_bFreshGame = 1;
  }
  m_dwBet = 0;
  m_dwWin = 0;
  m_bFirstDeal = 1;
  // RandomizeCards skips held cards, so a hold left from the last hand would carry its card into
  // this one.
  for (CARD_ITEM& card : m_tabCard) card.m_bHold = 0;
  memset(m_tabCardUsed, 0, sizeof(m_tabCardUsed));
  m_dwGameState = GAME_STATE_BET;
  DoGameState();
}

void CBrivantaWorld::EnableGameButtons(uint8_t bet, uint8_t betMax, uint8_t deal, uint8_t newHand) {
  m_tabButton[BUTTON_BET].m_bEnable = bet;
  m_tabButton[BUTTON_BETMAX].m_bEnable = betMax;
  m_tabButton[BUTTON_DEAL].m_bEnable = deal;
  m_tabButton[BUTTON_NEWHAND].m_bEnable = newHand;
}

void CBrivantaWorld::DoGameState() {
  switch (m_dwGameState) {
    case GAME_STATE_BET:
      EnableGameButtons(1, 1, m_dwBet > 0 ? 1 : 0, 0);
      m_bMessage = STRING_PLACE_BET;
      // The maximum bet or the last credit deals at once.
      if (m_dwBet == MAX_BET || m_dwCredits == 0) {
        m_tabButton[BUTTON_BET].m_bEnable = 0;
        m_tabButton[BUTTON_BETMAX].m_bEnable = 0;
        m_bMessage = STRING_NONE;
        // This nested call moves the state to GAME_STATE_DEAL and applies it before returning, so
        // code added after it would run in the new state.
        DoGameButton(BUTTON_DEAL);
      }
      break;
    case GAME_STATE_DEAL:
    case GAME_STATE_TURN:
    case GAME_STATE_DISCARD:
    case GAME_STATE_GAME_OVER:
      EnableGameButtons(0, 0, 0, 0);
      m_bMessage = STRING_NONE;
      break;
    case GAME_STATE_HOLD:
      EnableGameButtons(0, 0, 1, 0);
      m_bMessage = STRING_HOLD_CARDS;
      break;
    case GAME_STATE_RESULT:
      EnableGameButtons(0, 0, 0, 1);
      PayHand();
      break;
    default:
      break;
  }
}

void CBrivantaWorld::PayHand() {
  const uint8_t rank = CheckCombinaison();
  // The rank is also a STRING_* index, so it serves directly as the message.
  m_bMessage = rank;
  // Entering the result state always leads here, so without this test a restored result would be
  // paid a second time.
  if (!m_bReplay) {
    m_dwWin = GetHandPay(rank, m_dwBet);
    m_dwCredits = AddPay(m_dwCredits, m_dwWin);
  }
  // Tested after the win is added: a hand that staked the last credits and won goes on.
  if (m_dwCredits != 0) return;
  // Game over: the box fades in over the hand that lost, drawn as the result shows it with its
  // rank; the rank stays shown under the box.
  DrawBackdrop();
  m_dwGameState = GAME_STATE_GAME_OVER;
  // The state is set without DoGameState, which would clear the rank from m_bMessage, so the one
  // button the result state enabled is turned off here.
  m_tabButton[BUTTON_NEWHAND].m_bEnable = 0;
  OpenDialog(DIALOG_GAME_OVER, STRING_GAME_OVER_TITLE, STRING_GAME_OVER_TEXT,
             MESSAGE_TYPE_ONE_BUTTON, STRING_OK);
}

void CBrivantaWorld::DrawBackdrop() {
  m_bCapture = 1;
  BeginSceneOneStep();
  m_bCapture = 0;
}

void CBrivantaWorld::PrepareDialog(uint32_t dialog, uint8_t title, uint8_t text, uint8_t type,
                                   uint8_t firstLabel) {
  // Set before the null test, so a game run without a message box still records which dialog is
  // open.
  m_bDialogShown = 1;
  m_dwDialog = dialog;
  if (!m_pMessage) return;
  const char* const* texts = g_tabStringGlobal[m_bLanguage];
  // The labels go in as an address inside the string table, so those after the first can only be
  // the strings that follow it.
  m_pMessage->PrepareDialogMessage(texts[title], texts[text], type, m_pFont, TEXT_FLAG_ROTATE_90,
                                   DIALOG_COLOR, DIALOG_TEXT_SIZE, DIALOG_LINE_HEIGHT,
                                   texts + firstLabel);
}

void CBrivantaWorld::OpenDialog(uint32_t dialog, uint8_t title, uint8_t text, uint8_t type,
                                uint8_t firstLabel) {
  PrepareDialog(dialog, title, text, type, firstLabel);
  if (m_pMessage) m_pMessage->PrepareFadeIn();
}

// The button has to be enabled, which is not tested here. DoGameState turns betting off once the
// credits reach 0, which keeps the decrement below from wrapping.
void CBrivantaWorld::DoGameButton(uint8_t button) {
  switch (button) {
    case BUTTON_BET:
      if (m_dwBet < MAX_BET) {
        // The bet before the increment is the chip's index: the first credit bet turns chip 0.
        m_tabChips[m_dwBet].m_fAngle =
            RANDOM_FLOAT_EX(-CHIP_ANGLE_RANGE, CHIP_ANGLE_RANGE, m_pSharedInfos);
        ++m_dwBet;
        --m_dwCredits;
      }
      m_bFreshGame = 0;
      DoGameState();
      break;
    case BUTTON_BETMAX: {
      for (CHIPS_ITEM& chip : m_tabChips) {
        chip.m_fAngle = RANDOM_FLOAT_EX(-CHIP_ANGLE_RANGE, CHIP_ANGLE_RANGE, m_pSharedInfos);
      }
      // Pooling credits and bet keeps their sum unchanged: 3 credits and a bet of 1 make 4, and if
      // MAX_BET is at least 4 the bet becomes 4 and the credits 0. Either outcome makes
      // DoGameState deal at once.
      const uint32_t total = m_dwCredits + m_dwBet;
      m_dwBet = total < MAX_BET ? total : MAX_BET;
      m_dwCredits = total - m_dwBet;
      m_bFreshGame = 0;
      DoGameState();
      break;
    }
    case BUTTON_DEAL: {
      // On a draw this overwrites the cards not held before the discard animation starts, so their
      // old values are gone while it runs.
      const uint8_t dealt = RandomizeCards();
      if (m_dwGameState == GAME_STATE_HOLD) {
        // The draw; with every card held the hand is evaluated at once.
        if (dealt == 0) {
          m_dwGameState = GAME_STATE_RESULT;
        } else {
          m_dwGameState = GAME_STATE_DISCARD;
          // The discard counts down from 1 to 0, and the deal that follows counts up from 0.
          m_fAnimation = 1.0f;
          m_bFirstDeal = 0;
        }
      } else {
        m_dwGameState = GAME_STATE_DEAL;
        m_fAnimation = 0.0f;
      }
      DoGameState();
      break;
    }
    case BUTTON_NEWHAND:
      InitGameState(false);
      break;
    case BUTTON_HELP:
      m_bHelpShown = 1;
      break;
    default:
      break;
  }
}

uint8_t CBrivantaWorld::RandomizeCards() {
  uint8_t dealt = 0;
  for (CARD_ITEM& card : m_tabCard) {
    if (card.m_bHold) continue;
    ++dealt;
    card.m_bValue = static_cast<uint8_t>(RANDOM_DWORD_EX(0, CARD_VALUES, m_pSharedInfos));
    card.m_bSuit = static_cast<uint8_t>(RANDOM_DWORD_EX(0, CARD_SUITS, m_pSharedInfos));
    card.m_fTilt = RANDOM_FLOAT_EX(-CARD_TILT_RANGE, CARD_TILT_RANGE, m_pSharedInfos);
    // Draws again until the card is unused. Discarded cards stay marked until InitGameState clears
    // the table, so a draw cannot bring one back.
    while (m_tabCardUsed[CardIndex(card.m_bValue, card.m_bSuit)]) {
      card.m_bValue = static_cast<uint8_t>(RANDOM_DWORD_EX(0, CARD_VALUES, m_pSharedInfos));
      card.m_bSuit = static_cast<uint8_t>(RANDOM_DWORD_EX(0, CARD_SUITS, m_pSharedInfos));
    }
    m_tabCardUsed[CardIndex(card.m_bValue, card.m_bSuit)] = 1;
  }
  return dealt;
}

uint8_t CBrivantaWorld::CheckCombinaison() { return EvaluateHand(m_tabCard); }

void CBrivantaWorld::AnimateGameState(float t) {
  switch (m_dwGameState) {
    case GAME_STATE_DEAL:
      // With t at 0.004 a step adds 0.3, so the fourth step reaches 1.2 and ends the deal. The
      // excess is dropped, and one call makes at most one state change.
      m_fAnimation += DEAL_RATE * t;
      if (m_fAnimation > 1.0f) EndAnimation(GAME_STATE_TURN);
      break;
    case GAME_STATE_TURN:
      m_fAnimation += TURN_RATE * t;
      // BUTTON_DEAL clears m_bFirstDeal on the draw, so the second turn-over leads to the result
      // and not back to holding.
      if (m_fAnimation > 1.0f) EndAnimation(m_bFirstDeal ? GAME_STATE_HOLD : GAME_STATE_RESULT);
      break;
    case GAME_STATE_DISCARD:
      m_fAnimation -= DISCARD_RATE * t;
      if (m_fAnimation < 0.0f) EndAnimation(GAME_STATE_DEAL);
      break;
    default:
      break;
  }
}

void CBrivantaWorld::EndAnimation(uint32_t nextState) {
  // Progress and state are set before DoGameState, which reads the state and may change it again
  // when the result ends the game.
  m_fAnimation = 0.0f;
  m_dwGameState = nextState;
  DoGameState();
}
