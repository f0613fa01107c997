#pragma once
// A drawing surface in design units: pictures are drawn at the size they have on screen,
// with a few pixels per unit, then filtered down to their texture size.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "tools/Color.h"
#include "tools/Image.h"
#include "tools/Shapes.h"

// Premultiplied pixel.
struct PIXEL {
  float m_fRed;
  float m_fGreen;
  float m_fBlue;
  float m_fAlpha;
};

class CCanvas {
 public:
  // designWidth x designHeight units, pixelsPerUnit pixels per unit; fully transparent.
  CCanvas(float designWidth, float designHeight, float pixelsPerUnit);

  // A canvas fine enough for a texture of textureWidth x textureHeight: at least twice the
  // texture's resolution along both axes.
  static CCanvas ForTexture(float designWidth, float designHeight, uint32_t textureWidth,
                            uint32_t textureHeight);

  int32_t Width() const { return m_iWidth; }
  int32_t Height() const { return m_iHeight; }
  float Scale() const { return m_fScale; }
  float DesignWidth() const { return m_fDesignWidth; }
  float DesignHeight() const { return m_fDesignHeight; }
  const PIXEL& At(int32_t x, int32_t y) const {
    return m_pixels[static_cast<size_t>(y) * m_iWidth + x];
  }

  // Source-over of color on pixel (x, y), weighted by coverage 0..1; outside pixels are ignored.
  void Blend(int32_t x, int32_t y, const COLOR& color, float coverage);

  // Fills shape with paint (a COLOR or a callable (x, y) -> COLOR in design units). The
  // edge fades over feather design units; 0 gives a one-pixel antialiased edge.
  template <class Shape, class Paint>
  void Fill(const Shape& shape, const Paint& paint, float feather = 0.0f);

  // Draws layer (a canvas of the same pixel size) over this one, turned by half a turn about
  // the centre when rotate180 is set.
  void Composite(const CCanvas& layer, bool rotate180);

  // The picture filtered to width x height texels (area average of premultiplied pixels).
  // RGBA pictures give their fully transparent texels the colour of their neighbours, so
  // filtering at the edges of a shape brings no dark fringe; RGB pictures drop the alpha.
  IMAGE ToImage(uint32_t width, uint32_t height, uint32_t channels) const;

 private:
  template <class Paint>
  static COLOR PaintAt(const Paint& paint, float x, float y) {
    if constexpr (std::is_same_v<Paint, COLOR>) {
      (void)x;
      (void)y;
      return paint;
    } else {
      return paint(x, y);
    }
  }

  int32_t m_iWidth;
  int32_t m_iHeight;
  float m_fScale;
  float m_fDesignWidth;
  float m_fDesignHeight;
  std::vector<PIXEL> m_pixels;
};

template <class Shape, class Paint>
void CCanvas::Fill(const Shape& shape, const Paint& paint, float feather) {
  const float edge = feather > 0.0f ? feather * m_fScale : 1.0f;  // in pixels
  const BOX box = shape.Bounds();
  const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(box.m_fX0 * m_fScale - edge)));
  const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(box.m_fY0 * m_fScale - edge)));
  const int32_t x1 =
      std::min(m_iWidth, static_cast<int32_t>(std::ceil(box.m_fX1 * m_fScale + edge)));
  const int32_t y1 =
      std::min(m_iHeight, static_cast<int32_t>(std::ceil(box.m_fY1 * m_fScale + edge)));
  for (int32_t py = y0; py < y1; ++py) {
    const float y = (static_cast<float>(py) + 0.5f) / m_fScale;
    for (int32_t px = x0; px < x1; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) / m_fScale;
      const float coverage = 0.5f - shape.Distance(x, y) * m_fScale / edge;
      if (coverage > 0.0f) Blend(px, py, PaintAt(paint, x, y), std::min(coverage, 1.0f));
    }
  }
}

// Paints for CCanvas::Fill.
struct LINEAR_GRADIENT {
  POINT m_ptFrom;
  POINT m_ptTo;
  COLOR m_colorStart;
  COLOR m_colorEnd;

  COLOR operator()(float x, float y) const {
    const float dx = m_ptTo.m_fX - m_ptFrom.m_fX;
    const float dy = m_ptTo.m_fY - m_ptFrom.m_fY;
    const float t = ((x - m_ptFrom.m_fX) * dx + (y - m_ptFrom.m_fY) * dy) / (dx * dx + dy * dy);
    return Mix(m_colorStart, m_colorEnd, std::clamp(t, 0.0f, 1.0f));
  }
};

struct RADIAL_GRADIENT {
  POINT m_ptCentre;
  float m_fRadius;
  COLOR m_colorInner;
  COLOR m_colorOuter;

  COLOR operator()(float x, float y) const {
    return Mix(m_colorInner, m_colorOuter,
               std::min(Length(x - m_ptCentre.m_fX, y - m_ptCentre.m_fY) / m_fRadius, 1.0f));
  }
};
