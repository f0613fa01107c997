#pragma once
// Plain records of the application framework: rectangles and touch events.

#include <cstdint>

struct PLATFORM_RECT {
  float m_fX, m_fY, m_fWidth, m_fHeight;
};

// One finger of a touch event: its index (the finger's identifier) and its position in
// screen pixels.
struct TOUCH_PATH_POINT {
  uint8_t m_bIndex;
  float m_fX, m_fY;
};

// Points a touch event can carry.
constexpr uint32_t TOUCH_EVENT_POINTS = 16;

// A press, drag or release: the event's location and the fingers it reports (the first
// m_bPointCount of m_tabPoint, at most TOUCH_EVENT_POINTS).
struct TOUCH_EVENT {
  float m_fX, m_fY;
  uint16_t m_wInfo;
  uint8_t m_bPointCount;
  TOUCH_PATH_POINT m_tabPoint[TOUCH_EVENT_POINTS];
};
