#pragma once
// The records of the table's buttons, bet chips and cards.

#include <cstdint>

#include "foundation/Vectors.h"

class C3DTexture;

struct BUTTON_ITEM {
  uint8_t m_bEnable;       // can be pressed; drawn dimmed when 0
  float m_fAngle;          // phase of the pulsing, radians
  C3DTexture* m_pTexture;  // its image
  VECTOR3D m_vPosition;    // centre in screen pixels
};

struct CHIPS_ITEM {
  float m_fAngle;  // rotation of the chip image, radians
  VECTOR3D m_vPosition;
};

struct CARD_ITEM {
  uint8_t m_bValue;  // 0 ace, 1 to 9 two to ten, 10 jack, 11 queen, 12 king
  uint8_t m_bSuit;   // SUIT_*
  uint8_t m_bHold;   // the player holds it
  float m_fTilt;     // small rotation, radians
  VECTOR3D m_vPosition;
};
