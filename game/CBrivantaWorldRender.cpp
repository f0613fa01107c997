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
  switch (m_dwGameState) {
    case GAME_STATE_DEAL:
    case GAME_STATE_DISCARD:
      RenderSlidingCards();
      break;
    case GAME_STATE_TURN:
      RenderTurningCards();
      break;
    case GAME_STATE_HOLD:
      RenderHoldCards();
      break;
    case GAME_STATE_RESULT:
      RenderResultCards();
      break;
    default:  // no cards while betting or once the game is over
      break;
  }
}

// Held cards lie in place; the others slide as backs, in from off the screen at p = 0 to their
// place at p = 1 while dealing, out again while discarding.
void CBrivantaWorld::RenderSlidingCards() {
  const float p = m_fAnimation;
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    const CARD_ITEM& card = m_tabCard[i];
    if (card.m_bHold) {
      RenderCardFace(card, 0.0f, false);
      continue;
    }
    const float start = CARD_SLIDE_STEP + CARD_SLIDE_STEP * static_cast<float>(i);
    PlaceCard((card.m_vPosition.x + start) * p - start, card.m_vPosition.y);
    DrawCard(m_pTexCardBack);
  }
}

// The backs turn edge-on until p = 0.5, then the faces turn in, their tilt growing back.
void CBrivantaWorld::RenderTurningCards() {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  MATRIX3D* const matrix = m_pCard->m_pMatrix;
  const float p = m_fAnimation;
  for (const CARD_ITEM& card : m_tabCard) {
    if (card.m_bHold) {
      RenderCardFace(card, 0.0f, false);
      continue;
    }
    PlaceCard(card.m_vPosition.x, card.m_vPosition.y);
    if (p < 0.5f) {
      maths->_MATRIX3DRotationX(matrix, p * PI);
      DrawCard(m_pTexCardBack);
      continue;
    }
    if (p > 0.5f) maths->_MATRIX3DRotationZ(matrix, card.m_fTilt * (p - 0.5f) / 0.5f);
    maths->_MATRIX3DRotationX(matrix, PI + p * PI);
    DrawCardShadow();
    DrawCard(CardFace(card));
  }
}

// Held cards raised with their marker, the others on their shadow.
void CBrivantaWorld::RenderHoldCards() {
  for (const CARD_ITEM& card : m_tabCard) {
    if (!card.m_bHold || !m_bFirstDeal) {
      RenderCardFace(card, 0.0f, true);
      continue;
    }
    m_pCard->SetDefaultMatrix();
    RenderCardFace(card, CARD_HOLD_RAISE, false);
    // The marker keeps the scaling the last button left in the quad's matrix.
    m_pSharedInfos->m_pMaths3D->_MATRIX3DSetPositionXYZ(
        m_pQuad->m_pMatrix, card.m_vPosition.x + HOLD_MARKER_OFFSET, card.m_vPosition.y, 0.0f);
    m_pQuad->SetTexture(m_pTexCardHold, SUBOBJ_ALL, 0);
    m_pQuad->RenderOne(QUAD_NORMAL);
  }
}

void CBrivantaWorld::RenderResultCards() {
  for (const CARD_ITEM& card : m_tabCard) RenderCardFace(card, 0.0f, false);
}

C3DTexture* CBrivantaWorld::CardFace(const CARD_ITEM& card) const {
  return m_tabTexCard[CardIndex(card.m_bValue, card.m_bSuit)];
}

void CBrivantaWorld::PlaceCard(float x, float y) {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  maths->_MATRIX3DIdentity(m_pCard->m_pMatrix);
  maths->_MATRIX3DSetPositionXYZ(m_pCard->m_pMatrix, x, y, 0.0f);
}

void CBrivantaWorld::DrawCard(C3DTexture* texture) {
  m_pCard->SetTexture(texture, SUBOBJ_ALL, 0);
  m_pCard->Render(SUBOBJ_ALL);
}

// Before the draw only: the shadow lies shifted along the card's own x, under the rotations
// already made.
void CBrivantaWorld::DrawCardShadow() {
  if (!m_bFirstDeal) return;
  MATRIX3D* const matrix = m_pCard->m_pMatrix;
  const MATRIX3D kept = *matrix;
  m_pSharedInfos->m_pMaths3D->_MATRIX3DTranslationXYZ(matrix, CARD_SHADOW_SHIFT, 0.0f, 0.0f);
  DrawCard(m_pTexCardShadow);
  *matrix = kept;
}

void CBrivantaWorld::RenderCardFace(const CARD_ITEM& card, float raise, bool shadow) {
  PlaceCard(card.m_vPosition.x + raise, card.m_vPosition.y);
  m_pSharedInfos->m_pMaths3D->_MATRIX3DRotationZ(m_pCard->m_pMatrix, card.m_fTilt);
  if (shadow) DrawCardShadow();
  DrawCard(CardFace(card));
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
