// The drawing of CBrivantaWorld: the open dialog alone, or the table with its texts, chips,
// buttons, cards, flags and the help screen.

#include <cmath>
#include <cstdio>

#include "engine3d/C3DObject.h"
#include "foundation/Angles.h"
#include "foundation/CMaths3D.h"
#include "game/CBrivantaWorld.h"
#include "game/GameLayout.h"
#include "text/CVelmorFont.h"
#include "text/CVelmorMessage.h"

namespace {

constexpr uint8_t TEXT_FLAGS = TEXT_FLAG_CENTER_X | TEXT_FLAG_ROTATE_90;
constexpr uint32_t TEXT_COLOR = 0xFFFFFFFF;

constexpr float CHIP_SCALE = 0.6f;
constexpr float DISABLED_SCALE = 0.9f;
constexpr float PULSE_DEPTH = 0.1f;
constexpr uint32_t QUAD_NORMAL = 0;
constexpr uint32_t QUAD_DIMMED = 1;
// Offscreen start of a sliding card, per position.
constexpr float CARD_SLIDE_STEP = 47.0f;
constexpr float CARD_SHADOW_SHIFT = -10.0f;
constexpr float HOLD_MARKER_OFFSET = 37.0f;

}  // namespace

int32_t CBrivantaWorld::Render() {
  if (m_bDialogShown && !m_bCapture) {
    if (m_pMessage) m_pMessage->Render();
    return CWorld::Render();
  }
  if (!m_pBackground || !m_pQuad || !m_pCard || !m_pFlags || !m_pFont) return CWorld::Render();
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  maths->_MATRIX3DIdentity(m_pBackground->m_pMatrix);
  m_pBackground->SetTexture(m_pTexBackground, SUBOBJ_ALL, 0);
  m_pBackground->Render(SUBOBJ_ALL);
  RenderTexts();
  RenderChips();
  RenderButtons();
  RenderCards();
  RenderFlags();
  RenderHelp();
  return CWorld::Render();
}

void CBrivantaWorld::RenderTexts() {
  char* const scratch = m_pSharedInfos->m_szTemp;
  const size_t size = sizeof(m_pSharedInfos->m_szTemp);
  const auto draw = [this](const char* text, const TEXT_PLACE& place) {
    const VECTOR3D at(place.m_fX, place.m_fY, 0.0f);
    m_pFont->RenderText(text, &at, TEXT_FLAGS, TEXT_COLOR, place.m_fSize, place.m_fLineHeight,
                        nullptr, nullptr, 0);
  };
  snprintf(scratch, size, "%u", m_dwCredits);
  draw(scratch, CREDITS_TEXT_PLACE);
  snprintf(scratch, size, "%u", m_dwBet);
  draw(scratch, BET_TEXT_PLACE);
  const char* const* const texts = g_tabStringGlobal[m_bLanguage];
  if (m_bMessage < STRING_COUNT) draw(texts[m_bMessage], PROMPT_TEXT_PLACE);
  if (m_dwWin != 0) {
    FormatWinText(m_bLanguage, m_dwWin, scratch, size);
    draw(scratch, WIN_TEXT_PLACE);
  }
}

void CBrivantaWorld::RenderChips() {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  MATRIX3D* const matrix = m_pQuad->m_pMatrix;
  for (uint32_t i = 0; i < m_dwBet && i < CHIP_COUNT; i++) {
    maths->_MATRIX3DIdentity(matrix);
    maths->_MATRIX3DSetPosition(matrix, &m_tabChips[i].m_vPosition);
    maths->_MATRIX3DRotationZ(matrix, m_tabChips[i].m_fAngle);
    maths->_MATRIX3DScaling(matrix, CHIP_SCALE);
    m_pQuad->SetTexture(m_pTexChips, SUBOBJ_ALL, 0);
    m_pQuad->RenderOne(QUAD_NORMAL);
  }
}

void CBrivantaWorld::RenderButtons() {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  MATRIX3D* const matrix = m_pQuad->m_pMatrix;
  for (uint32_t i = 0; i < BUTTON_COUNT; i++) {
    const BUTTON_ITEM& button = m_tabButton[i];
    maths->_MATRIX3DIdentity(matrix);
    maths->_MATRIX3DSetPosition(matrix, &button.m_vPosition);
    uint32_t subObject = QUAD_DIMMED;
    if (button.m_bEnable) {
      // Each button pulses with its own phase offset.
      const float a = button.m_fAngle + static_cast<float>(i);
      maths->_MATRIX3DScalingXYZ(matrix, 1.0f + PULSE_DEPTH * sinf(a),
                                 1.0f + PULSE_DEPTH * cosf(a), 0.0f);
      subObject = QUAD_NORMAL;
    } else {
      maths->_MATRIX3DScaling(matrix, DISABLED_SCALE);
    }
    m_pQuad->SetTexture(button.m_pTexture, SUBOBJ_ALL, 0);
    m_pQuad->RenderOne(subObject);
  }
}

void CBrivantaWorld::RenderCards() {
  if (m_dwGameState == GAME_STATE_BET || m_dwGameState == GAME_STATE_GAME_OVER) return;
  for (uint32_t i = 0; i < HAND_SIZE; i++) RenderCard(i);
}

void CBrivantaWorld::RenderCard(uint32_t i) {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  const CARD_ITEM& card = m_tabCard[i];
  MATRIX3D* const matrix = m_pCard->m_pMatrix;
  C3DTexture* const face = m_tabTexCard[CardIndex(card.m_bValue, card.m_bSuit)];
  const float x = card.m_vPosition.x;
  const float y = card.m_vPosition.y;
  const float p = m_fAnimation;
  const auto place = [&](float px, float py) {
    maths->_MATRIX3DIdentity(matrix);
    maths->_MATRIX3DSetPositionXYZ(matrix, px, py, 0.0f);
  };
  const auto draw = [this](C3DTexture* texture) {
    m_pCard->SetTexture(texture, SUBOBJ_ALL, 0);
    m_pCard->Render(SUBOBJ_ALL);
  };
  // The shadow lies shifted along the card's own x, under the rotations already made.
  const auto shadow = [&]() {
    if (!m_bFirstDeal) return;
    const MATRIX3D kept = *matrix;
    maths->_MATRIX3DTranslationXYZ(matrix, CARD_SHADOW_SHIFT, 0.0f, 0.0f);
    draw(m_pTexCardShadow);
    *matrix = kept;
  };

  switch (m_dwGameState) {
    case GAME_STATE_DEAL:
    case GAME_STATE_DISCARD:
      if (card.m_bHold) {
        place(x, y);
        maths->_MATRIX3DRotationZ(matrix, card.m_fTilt);
        draw(face);
      } else {
        // From off the screen at p = 0 to its place at p = 1.
        const float start = CARD_SLIDE_STEP + CARD_SLIDE_STEP * static_cast<float>(i);
        place((x + start) * p - start, y);
        draw(m_pTexCardBack);
      }
      break;
    case GAME_STATE_TURN:
      place(x, y);
      if (card.m_bHold) {
        maths->_MATRIX3DRotationZ(matrix, card.m_fTilt);
        draw(face);
      } else if (p < 0.5f) {
        maths->_MATRIX3DRotationX(matrix, p * PI);
        draw(m_pTexCardBack);
      } else {
        if (p > 0.5f) maths->_MATRIX3DRotationZ(matrix, card.m_fTilt * (p - 0.5f) / 0.5f);
        maths->_MATRIX3DRotationX(matrix, PI + p * PI);
        shadow();
        draw(face);
      }
      break;
    case GAME_STATE_HOLD:
      if (card.m_bHold && m_bFirstDeal) {
        m_pCard->SetDefaultMatrix();
        place(x + CARD_HOLD_RAISE, y);
        maths->_MATRIX3DRotationZ(matrix, card.m_fTilt);
        draw(face);
        // The marker keeps the scaling the last button left in the quad's matrix.
        maths->_MATRIX3DSetPositionXYZ(m_pQuad->m_pMatrix, x + HOLD_MARKER_OFFSET, y, 0.0f);
        m_pQuad->SetTexture(m_pTexCardHold, SUBOBJ_ALL, 0);
        m_pQuad->RenderOne(QUAD_NORMAL);
      } else {
        place(x, y);
        maths->_MATRIX3DRotationZ(matrix, card.m_fTilt);
        shadow();
        draw(face);
      }
      break;
    case GAME_STATE_RESULT:
      place(x, y);
      maths->_MATRIX3DRotationZ(matrix, card.m_fTilt);
      draw(face);
      break;
    default:
      break;
  }
}

void CBrivantaWorld::RenderFlags() {
  for (uint32_t i = 0; i < LANGUAGE_COUNT; i++) {
    // The chosen language plain, the others dimmed by the lighting.
    if (i == m_bLanguage) {
      m_pFlags->m_dwRenderFlags &= ~RENDER_LIGHTING;
    } else {
      m_pFlags->m_dwRenderFlags |= RENDER_LIGHTING;
    }
    m_pFlags->RenderOne(i);
  }
}

void CBrivantaWorld::RenderHelp() {
  if (!m_bHelpShown && !(m_fHelpSlide > 0.0f)) return;
  const float w = static_cast<float>(m_pSharedInfos->m_wWidth);
  // A screen width to the left at slide 0, in place at 1, with a sine easing between.
  m_pSharedInfos->m_pMaths3D->_MATRIX3DTranslationX(
      m_pBackground->m_pMatrix, -(w + w * sinf(-HALF_PI * m_fHelpSlide)));
  m_pBackground->SetTexture(m_pTexHelp, SUBOBJ_ALL, 0);
  m_pBackground->Render(SUBOBJ_ALL);
}
