/*
 * Translates the three touch callbacks into one kind of record, which SendTouch fills and passes
 * straight through the entry table; the callbacks differ only in the message type.
 */
#include "host/UIGLCameraView.h"

#include "foundation/OsMessage.h"
#include "host/HostTrace.h"

bool UIGLCameraView::InitWithFrame(const PLATFORM_RECT& frame) {
  eHostTrace("# UIGLCameraView::initWithFrame\n");
  return UIGLView::InitWithFrame(frame);
}

void UIGLCameraView::MouseDown(const TOUCH_EVENT& event) {
  SendTouch(OS_MESSAGE_MOUSE_DOWN, event);
}

void UIGLCameraView::MouseDragged(const TOUCH_EVENT& event) {
  SendTouch(OS_MESSAGE_MOUSE_MOVE, event);
}

void UIGLCameraView::MouseUp(const TOUCH_EVENT& event) { SendTouch(OS_MESSAGE_MOUSE_UP, event); }

void UIGLCameraView::SendTouch(uint16_t type, const TOUCH_EVENT& event) {
  if (!pHackTable) return;
  // Zeroed first, so point slots beyond the count read as 0.
  OS_MESSAGE message = {};
  message.m_wType = type;
  message.m_wEventInfo = event.m_wInfo;
  uint32_t count = event.m_bPointCount;
  // The count is cut to the smaller of the two arrays' sizes, because the loop reads one and
  // writes the other.
  if (count > TOUCH_EVENT_POINTS) count = TOUCH_EVENT_POINTS;
  if (count > OS_MESSAGE_MAX_POINTS) count = OS_MESSAGE_MAX_POINTS;
  message.m_wPointCount = static_cast<uint16_t>(count);
  message.m_fX = event.m_fX;
  message.m_fY = event.m_fY;
  for (uint32_t i = 0; i < count; i++) {
    message.m_fPointX[i] = event.m_tabPoint[i].m_fX;
    message.m_fPointY[i] = event.m_tabPoint[i].m_fY;
    message.m_wPointID[i] = event.m_tabPoint[i].m_bIndex;
  }
  // The record lives on this stack frame, so its address is good only during the call.
  message.m_pOSEvent = const_cast<TOUCH_EVENT*>(&event);
  pHackTable->m_pfnIncomingOSMessage(&message);
}
