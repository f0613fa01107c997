#include "host/platform/CView.h"

CView::CView() : m_frame{0.0f, 0.0f, 0.0f, 0.0f}, m_bNeedsDisplay(false) {}

CView::~CView() = default;

bool CView::InitWithFrame(const PLATFORM_RECT& frame) {
  m_frame = frame;
  m_layer.SetFrame(PLATFORM_RECT{0.0f, 0.0f, frame.m_fWidth, frame.m_fHeight});
  return true;
}

void CView::DrawRect(const PLATFORM_RECT&) {}

void CView::MouseDown(const TOUCH_EVENT&) {}

void CView::MouseDragged(const TOUCH_EVENT&) {}

void CView::MouseUp(const TOUCH_EVENT&) {}

void CView::DisplayIfNeeded() {
  if (!m_bNeedsDisplay) return;
  // Cleared first, so that a request made while drawing waits for the next pass.
  m_bNeedsDisplay = false;
  DrawRect(m_layer.GetFrame());
}
