// The frame move of CBrivantaWorld: the open dialog and its answer, or the help slide, the
// pulsing of the buttons and the card animations.

#include "foundation/Angles.h"
#include "game/CBrivantaWorld.h"
#include "text/CVelmorMessage.h"

namespace {

// Help slide and button phase per time-factor unit.
constexpr float HELP_SLIDE_RATE = 100.0f;
constexpr float PULSE_RATE = 100.0f;

}  // namespace

int32_t CBrivantaWorld::FrameMove() {
  if (!m_pSharedInfos) return RESULT_OK;
  // Scaled in place, so that the camera and the message box see the game's speed too.
  m_pSharedInfos->m_dTimeFactor *= m_fSpeedFactor;
  CWorld::FrameMove();
  const float t = static_cast<float>(m_pSharedInfos->m_dTimeFactor);
  if (m_bDialogShown) {
    DriveDialog();
    return RESULT_OK;
  }
  SlideHelp(t);
  PulseButtons(t);
  AnimateGameState(t);
  return RESULT_OK;
}

void CBrivantaWorld::DriveDialog() {
  if (!m_pMessage) return;
  m_pMessage->FrameMove();
  // The answer is the button under the finger when it is lifted.
  if (m_pSharedInfos->m_bTouchReleased[0] && m_pMessage->GetState() != MESSAGE_NO_BUTTON) {
    m_pMessage->PrepareFadeOut();
  }
  if (!m_pMessage->IsAnimationFinish()) return;
  const uint32_t dialog = m_dwDialog;
  // Closed before the answer acts, so that a dialog the action opens stays open.
  m_dwDialog = DIALOG_NONE;
  m_bDialogShown = 0;
  ActOnAnswer(dialog, m_pMessage->GetState());
}

void CBrivantaWorld::ActOnAnswer(uint32_t dialog, uint8_t answer) {
  if (answer != 0) return;
  switch (dialog) {
    case DIALOG_RESTORE:
      m_bHelpShown = 0;
      LoadGame();
      break;
    case DIALOG_NEW_GAME:
    case DIALOG_GAME_OVER:
      InitGameState(true);
      EraseSavedGame();
      break;
    default:
      break;
  }
}

void CBrivantaWorld::SlideHelp(float t) {
  if (m_bHelpShown == 1 && m_fHelpSlide != 1.0f) {
    m_fHelpSlide += HELP_SLIDE_RATE * t;
    if (m_fHelpSlide > 1.0f) m_fHelpSlide = 1.0f;
  } else if (m_bHelpShown == 0 && m_fHelpSlide != 0.0f) {
    m_fHelpSlide -= HELP_SLIDE_RATE * t;
    if (m_fHelpSlide < 0.0f) m_fHelpSlide = 0.0f;
  }
}

void CBrivantaWorld::PulseButtons(float t) {
  for (BUTTON_ITEM& button : m_tabButton) {
    if (!button.m_bEnable) continue;
    button.m_fAngle += PULSE_RATE * t;
    if (button.m_fAngle > TWO_PI) button.m_fAngle -= TWO_PI;
  }
}
