/*
 * Turns a redraw into one call through the entry table.
 */
#include "host/TestGLView.h"

void TestGLView::DrawRect(const PLATFORM_RECT&) {
  if (!error_loading && pHackTable) pHackTable->m_pfnOneStep();
}
