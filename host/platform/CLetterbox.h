#pragma once
// Where a picture is drawn in a window: as large as fits with its aspect kept, centred, with
// black bars on the sides left over.

#include <cstdint>

class CLetterbox {
 public:
  CLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t pictureWidth,
             int32_t pictureHeight);

  // The picture's place in the window, in window pixels.
  int32_t GetX() const { return m_iX; }
  int32_t GetY() const { return m_iY; }
  int32_t GetWidth() const { return m_iWidth; }
  int32_t GetHeight() const { return m_iHeight; }
  // The largest whole factor the picture fits its place by, at least 1.
  int32_t GetWholeFactor() const;
  // Whether the place is the picture enlarged by a whole factor.
  bool IsWhole() const;
  // The picture pixel under window pixel (wx, wy); false on the bars.
  bool ToPicture(int32_t wx, int32_t wy, int32_t* px, int32_t* py) const;
  // The same, the nearest picture pixel for a window pixel on the bars.
  void ToPictureClamped(int32_t wx, int32_t wy, int32_t* px, int32_t* py) const;

 private:
  // Picture coordinate of window coordinate w, over a picture of size pixels drawn from
  // origin with drawn pixels.
  static int32_t Scale(int32_t w, int32_t origin, int32_t drawn, int32_t size);

  int32_t m_iPictureWidth, m_iPictureHeight;
  int32_t m_iX, m_iY, m_iWidth, m_iHeight;
};
