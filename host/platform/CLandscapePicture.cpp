/*
 * Turns the key window's portrait buffer into a landscape picture, and landscape points back into
 * screen points. FindShown looks for the buffer, which may be null, and Take copies its pixels, so
 * a picture keeps its content when the buffer changes later.
 */
#include "host/platform/CLandscapePicture.h"

#include "engine3d/ScreenBuffer.h"
#include "host/platform/CView.h"
#include "host/platform/CWindow.h"

namespace {

// A pixel is touched at its centre.
constexpr float PIXEL_CENTRE = 0.5f;

}  // namespace

const CScreenBuffer* CLandscapePicture::FindShown() {
  const CWindow* const window = CWindow::GetKeyWindow();
  CView* const view = window != nullptr ? window->GetContentView() : nullptr;
  return view != nullptr ? view->GetLayer()->FindContents() : nullptr;
}

uint16_t CLandscapePicture::WidthOf(const CScreenBuffer* shown) {
  // The quarter turn swaps the sides: a buffer 320 wide and 480 high gives a picture 480 wide.
  return shown != nullptr ? shown->GetHeight() : BLANK_WIDTH;
}

SCREEN_POINT CLandscapePicture::ToScreen(float x, float y, uint16_t width) {
  // With width 480, point (10, 20) gives (20.5, 469.5), inside screen pixel (20, 469).
  return SCREEN_POINT{y + PIXEL_CENTRE, static_cast<float>(width) - PIXEL_CENTRE - x};
}

CLandscapePicture::CLandscapePicture()
    : m_wWidth(BLANK_WIDTH),
      m_wHeight(BLANK_HEIGHT),
      m_pixels(static_cast<size_t>(BLANK_WIDTH) * BLANK_HEIGHT, 0) {}

void CLandscapePicture::Take(const CScreenBuffer* shown) {
  if (shown == nullptr) {
    m_wWidth = BLANK_WIDTH;
    m_wHeight = BLANK_HEIGHT;
    m_pixels.assign(static_cast<size_t>(m_wWidth) * m_wHeight, 0);
    return;
  }
  m_wWidth = shown->GetHeight();
  m_wHeight = shown->GetWidth();
  m_pixels.resize(static_cast<size_t>(m_wWidth) * m_wHeight);
  uint16_t* out = m_pixels.data();
  for (uint16_t y = 0; y < m_wHeight; ++y) {
    // Picture row y is buffer column y read from the bottom up: with width 480, x = 0 reads buffer
    // row 479.
    for (uint16_t x = 0; x < m_wWidth; ++x)
      *out++ = shown->GetPixel(y, static_cast<uint16_t>(m_wWidth - 1 - x));
  }
}
