/*
 * Fits a picture into a window with integer arithmetic and maps window pixels back to picture
 * pixels. The constructor fixes the place once, so a new window or picture size needs a new
 * object.
 */
#include "host/platform/CLetterbox.h"

#include <algorithm>

CLetterbox::CLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t pictureWidth,
                       int32_t pictureHeight)
    : m_iPictureWidth(std::max(pictureWidth, 1)), m_iPictureHeight(std::max(pictureHeight, 1)) {
  // Sizes below 1 count as 1, so no later division is by zero. The 64-bit values keep the products
  // below from overflowing.
  const int64_t windowW = std::max(windowWidth, 1);
  const int64_t windowH = std::max(windowHeight, 1);
  // The window's width limits the picture when it is narrower than the picture's aspect.
  if (windowW * m_iPictureHeight <= windowH * m_iPictureWidth) {
    m_iWidth = static_cast<int32_t>(windowW);
    m_iHeight =
        static_cast<int32_t>(std::max<int64_t>(windowW * m_iPictureHeight / m_iPictureWidth, 1));
  } else {
    // A 1000 x 600 window with a 480 x 320 picture comes here, as 320000 > 288000: the height is
    // 600, the width 600 * 480 / 320 = 900 and the left bar 50.
    m_iHeight = static_cast<int32_t>(windowH);
    m_iWidth =
        static_cast<int32_t>(std::max<int64_t>(windowH * m_iPictureWidth / m_iPictureHeight, 1));
  }
  m_iX = static_cast<int32_t>((windowW - m_iWidth) / 2);
  m_iY = static_cast<int32_t>((windowH - m_iHeight) / 2);
}

int32_t CLetterbox::GetWholeFactor() const {
  // A place smaller than the picture gives 0, raised to 1; IsWhole then finds the sizes unequal.
  return std::max(1, std::min(m_iWidth / m_iPictureWidth, m_iHeight / m_iPictureHeight));
}

bool CLetterbox::IsWhole() const {
  const int32_t factor = GetWholeFactor();
  return m_iWidth == factor * m_iPictureWidth && m_iHeight == factor * m_iPictureHeight;
}

bool CLetterbox::ToPicture(int32_t wx, int32_t wy, int32_t* px, int32_t* py) const {
  if (wx < m_iX || wy < m_iY || wx >= m_iX + m_iWidth || wy >= m_iY + m_iHeight) return false;
  ToPictureClamped(wx, wy, px, py);
  return true;
}

void CLetterbox::ToPictureClamped(int32_t wx, int32_t wy, int32_t* px, int32_t* py) const {
  // The upper limit is the last drawn pixel, which keeps the scaled result below the picture's
  // size.
  const int32_t x = std::clamp(wx, m_iX, m_iX + m_iWidth - 1);
  const int32_t y = std::clamp(wy, m_iY, m_iY + m_iHeight - 1);
  *px = Scale(x, m_iX, m_iWidth, m_iPictureWidth);
  *py = Scale(y, m_iY, m_iHeight, m_iPictureHeight);
}

int32_t CLetterbox::Scale(int32_t w, int32_t origin, int32_t drawn, int32_t size) {
  // Rounds down: window x 500 in a place 900 wide starting at 50 gives 450 * 480 / 900 = 240.
  return static_cast<int32_t>(static_cast<int64_t>(w - origin) * size / drawn);
}
