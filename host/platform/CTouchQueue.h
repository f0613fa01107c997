#pragma once
// Touches on their way to the view: a release waits until a drawing pass has run since the
// last press, and every touch after a waiting one waits behind it.

#include <cstdint>
#include <deque>

#include "host/platform/PlatformTypes.h"

enum TOUCH_PHASE : uint8_t {
  TOUCH_PHASE_DOWN = 0,
  TOUCH_PHASE_MOVE = 1,
  TOUCH_PHASE_UP = 2,
};

struct PENDING_TOUCH {
  TOUCH_PHASE m_ePhase;
  TOUCH_EVENT m_event;
};

class CTouchQueue {
 public:
  void Push(const PENDING_TOUCH& touch) { m_pending.push_back(touch); }
  // Takes the first touch when it may be delivered now; false when none may.
  bool PopReady(PENDING_TOUCH* touch);
  // A drawing pass has run.
  void DrawingPassDone() { m_bDrawnSincePress = true; }

 private:
  std::deque<PENDING_TOUCH> m_pending;
  bool m_bDrawnSincePress = true;
};
