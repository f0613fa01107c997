/*
 * Remembers the key window in a file-wide pointer that does not own it.
 */
#include "host/platform/CWindow.h"

namespace {

CWindow* g_pKeyWindow = nullptr;

}  // namespace

CWindow::CWindow(const PLATFORM_RECT& contentRect)
    : m_contentRect(contentRect), m_pContentView(nullptr), m_bHidden(true) {}

CWindow::~CWindow() {
  // GetKeyWindow must not answer a destroyed window; another key window stays.
  if (g_pKeyWindow == this) g_pKeyWindow = nullptr;
}

void CWindow::OrderFront() { m_bHidden = false; }

void CWindow::MakeKey() { g_pKeyWindow = this; }

CWindow* CWindow::GetKeyWindow() { return g_pKeyWindow; }
