/*
 * Hands out touches in order, holding back a release until its press could be drawn.
 */
#include "host/platform/CTouchQueue.h"

bool CTouchQueue::PopReady(PENDING_TOUCH* touch) {
  if (m_pending.empty()) return false;
  const PENDING_TOUCH& first = m_pending.front();
  if (first.m_ePhase == TOUCH_PHASE_UP && !m_bDrawnSincePress) return false;
  // From here a release waits for DrawingPassDone.
  if (first.m_ePhase == TOUCH_PHASE_DOWN) m_bDrawnSincePress = false;
  *touch = first;
  m_pending.pop_front();
  return true;
}
