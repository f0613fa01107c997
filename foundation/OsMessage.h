#pragma once
// The input record the host builds for every touch event.

#include <cstdint>

constexpr uint16_t OS_MESSAGE_MOUSE_DOWN = 0;
constexpr uint16_t OS_MESSAGE_MOUSE_MOVE = 1;
constexpr uint16_t OS_MESSAGE_MOUSE_UP = 2;
constexpr uint16_t OS_MESSAGE_MAX_POINTS = 10;

struct OS_MESSAGE {
  uint16_t m_wType;
  uint16_t m_wEventInfo;
  uint16_t m_wPointCount;
  float m_fX, m_fY;
  float m_fPointX[OS_MESSAGE_MAX_POINTS];
  float m_fPointY[OS_MESSAGE_MAX_POINTS];
  uint16_t m_wPointID[OS_MESSAGE_MAX_POINTS];
  void* m_pOSEvent;
};
