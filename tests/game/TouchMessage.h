#pragma once
// A touch message of one finger, in screen (portrait) pixels.

#include <cstdint>

#include "foundation/OsMessage.h"

inline OS_MESSAGE OnePointMessage(uint16_t type, float x, float y, uint16_t id) {
  OS_MESSAGE message = {};
  message.m_wType = type;
  message.m_wPointCount = 1;
  message.m_fX = x;
  message.m_fY = y;
  message.m_fPointX[0] = x;
  message.m_fPointY[0] = y;
  message.m_wPointID[0] = id;
  return message;
}
