// Touch input of CBrivantaWorld: one press per newly touching finger, hit-tested against the
// buttons, the cards, the new-game corner and the language flags.

#include <cmath>

#include "foundation/CMaths3D.h"
#include "foundation/OsMessage.h"
#include "game/CBrivantaWorld.h"
#include "game/GameLayout.h"
#include "text/CVelmorMessage.h"

namespace {

// The flag boxes are the drawn flags enlarged by this factor.
constexpr float FLAG_HIT_SCALE = 1.3f;
constexpr float FLAG_HIT_HALF_WIDTH = FLAG_HALF_WIDTH * FLAG_HIT_SCALE;
constexpr float FLAG_HIT_HALF_HEIGHT = FLAG_HALF_HEIGHT * FLAG_HIT_SCALE;
// A card is hit over its width plus the raise of a held card.
constexpr float CARD_HIT_HALF_WIDTH = CARD_HALF_WIDTH + CARD_HOLD_RAISE;
// Touch coordinates beyond this are far off the screen; they are held here before the
// conversion to an integer.
constexpr float TOUCH_LIMIT = 1.0e9f;

int32_t TouchCoordinate(float value) {
  if (value > TOUCH_LIMIT) value = TOUCH_LIMIT;
  if (value < -TOUCH_LIMIT) value = -TOUCH_LIMIT;
  return static_cast<int32_t>(value);
}

bool Inside(float x, float y, float cx, float cy, float halfWidth, float halfHeight) {
  return cx - halfWidth < x && x < cx + halfWidth && cy - halfHeight < y && y < cy + halfHeight;
}

}  // namespace

int32_t CBrivantaWorld::IncomingOSMessage(void* message) {
  CWorld::IncomingOSMessage(message);
  const OS_MESSAGE* const os = static_cast<const OS_MESSAGE*>(message);
  if (!os) return RESULT_OK;
  int32_t count = static_cast<int16_t>(os->m_wPointCount);
  if (count < 0) count = 0;
  if (count > OS_MESSAGE_MAX_POINTS) count = OS_MESSAGE_MAX_POINTS;
  for (int32_t i = 0; i < count; i++) {
    const uint16_t id = os->m_wPointID[i];
    if (id >= TOUCH_POINT_IDS) continue;
    const uint8_t point = static_cast<uint8_t>(i);
    // A release needs no coordinates: it always lifts its finger.
    if (os->m_wType == OS_MESSAGE_MOUSE_UP) {
      OnMouseUp(point);
      m_tabPointUsed[id] = 0;
      continue;
    }
    const float px = os->m_fPointX[i];
    const float py = os->m_fPointY[i];
    if (!std::isfinite(px) || !std::isfinite(py)) continue;
    const int32_t x = TouchCoordinate(px);
    const int32_t y = TouchCoordinate(py);
    switch (os->m_wType) {
      case OS_MESSAGE_MOUSE_DOWN:
        // A finger still marked down lost its release: it presses again.
        OnMouseDown(x, y, point);
        m_tabPointUsed[id] = 1;
        break;
      case OS_MESSAGE_MOUSE_MOVE:
        if (m_tabPointUsed[id]) {
          OnMouseMove(x, y, point);
        } else {
          OnMouseDown(x, y, point);
          m_tabPointUsed[id] = 1;
        }
        break;
      default:
        break;
    }
  }
  return RESULT_OK;
}

int32_t CBrivantaWorld::OnMouseDown(int32_t x, int32_t y, uint8_t) {
  // Nothing can be hit before Load has made the maths object.
  CMaths3D* const maths = m_pSharedInfos ? m_pSharedInfos->m_pMaths3D : nullptr;
  if (!maths || m_bDialogShown) return RESULT_FAILED;
  if (m_bHelpShown) {
    m_bHelpShown = 0;
    return RESULT_FAILED;
  }
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const VECTOR3D touch(fx, fy, 0.0f);
  for (uint8_t i = 0; i < BUTTON_COUNT; i++) {
    const BUTTON_ITEM& button = m_tabButton[i];
    if (!button.m_bEnable) continue;
    const VECTOR3D offset = touch - button.m_vPosition;
    if (maths->_VECTOR3DLength(&offset) < BUTTON_HALF_SIZE) {
      DoGameButton(i);
      return RESULT_OK;
    }
  }
  if (m_dwGameState == GAME_STATE_HOLD) {
    for (CARD_ITEM& card : m_tabCard) {
      if (Inside(fx, fy, card.m_vPosition.x, card.m_vPosition.y, CARD_HIT_HALF_WIDTH,
                 CARD_HALF_HEIGHT)) {
        card.m_bHold = card.m_bHold ? 0 : 1;
        return RESULT_OK;
      }
    }
  }
  if (fx > m_vNewGameZone.x && fy < m_vNewGameZone.y) {
    OpenDialog(DIALOG_NEW_GAME, STRING_NEW_GAME_TITLE, STRING_NEW_GAME_TEXT,
               MESSAGE_TYPE_TWO_BUTTONS, STRING_YES);
    return RESULT_OK;
  }
  for (uint8_t i = 0; i < LANGUAGE_COUNT; i++) {
    if (Inside(fx, fy, m_tabFlag[i].x, m_tabFlag[i].y, FLAG_HIT_HALF_WIDTH,
               FLAG_HIT_HALF_HEIGHT)) {
      m_bLanguage = i;
      return RESULT_OK;
    }
  }
  return RESULT_FAILED;
}

int32_t CBrivantaWorld::OnMouseDownEx(int32_t, int32_t, uint8_t) { return RESULT_FAILED; }

int32_t CBrivantaWorld::OnMouseMove(int32_t, int32_t, uint8_t) { return RESULT_FAILED; }

int32_t CBrivantaWorld::OnMouseUp(uint8_t) { return RESULT_FAILED; }

void CBrivantaWorld::SetOrientation(ORIENTATION) {}

void CBrivantaWorld::SetTilt(float, float, float) {}
