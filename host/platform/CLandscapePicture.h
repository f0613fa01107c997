#pragma once
// The landscape picture the player sees of the portrait screen buffer: the buffer a quarter
// turn clockwise, landscape pixel (x, y) being buffer pixel (y, H - 1 - x) for a buffer H
// pixels high. Without a buffer the picture is black, 480 x 320.

#include <cstddef>
#include <cstdint>
#include <vector>

class CScreenBuffer;

// A point in screen pixels.
struct SCREEN_POINT {
  float m_fX, m_fY;
};

class CLandscapePicture {
 public:
  static constexpr uint16_t BLANK_WIDTH = 480;
  static constexpr uint16_t BLANK_HEIGHT = 320;

  // The buffer the key window shows: the contents found in its content view's layer; null
  // when none.
  static const CScreenBuffer* FindShown();
  // The width of the picture of shown (its height; 480 for none).
  static uint16_t WidthOf(const CScreenBuffer* shown);
  // The screen point of point (x, y) of a picture width pixels wide, pixel centre for pixel
  // centre: (y + 0.5, width - 0.5 - x), so that landscape pixel (x, y) is touched inside the
  // screen pixel (y, width - 1 - x) that shows it.
  static SCREEN_POINT ToScreen(float x, float y, uint16_t width);

  CLandscapePicture();
  // Becomes the picture of shown (null: black).
  void Take(const CScreenBuffer* shown);
  uint16_t GetWidth() const { return m_wWidth; }
  uint16_t GetHeight() const { return m_wHeight; }
  // RGB 5-6-5 pixels, rows top first, width pixels a row.
  const uint16_t* GetPixels() const { return m_pixels.data(); }
  uint16_t GetPixel(uint16_t x, uint16_t y) const {
    return m_pixels[static_cast<size_t>(y) * m_wWidth + x];
  }

 private:
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  std::vector<uint16_t> m_pixels;
};
