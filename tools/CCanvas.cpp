/*
 * Holds the pixel side of the drawing surface: colours are blended source-over into premultiplied
 * floating-point pixels, and the finished surface is reduced to an 8-bit image. Shape fills and
 * glyph drawing both arrive through Blend, while Composite lays one whole canvas over another.
 * ToImage leaves the canvas untouched; it averages columns, then rows, turns the result back into
 * straight colour for RGBA and rounds to bytes last.
 */
#include "tools/CCanvas.h"

namespace {

// Area weights of the source cells that make up each of count output cells.
struct SPAN {
  int32_t m_iFirst;
  std::vector<float> m_weights;
};

// Splits sourceCount cells into count equal stretches and weights a source cell by the share of
// the stretch it covers, so the weights of a span add up to 1. For 5 cells into 2 the step is 2.5:
// the first span starts at cell 0 with 0.4, 0.4, 0.2, the second at cell 2 with 0.2, 0.4, 0.4.
std::vector<SPAN> AreaSpans(int32_t sourceCount, uint32_t count) {
  std::vector<SPAN> spans(count);
  const double step = static_cast<double>(sourceCount) / count;
  for (uint32_t i = 0; i < count; ++i) {
    const double start = i * step;
    const double end = start + step;
    SPAN& span = spans[i];
    span.m_iFirst = static_cast<int32_t>(std::floor(start));
    // The test against sourceCount keeps rounding in end from adding a cell past the last one.
    for (int32_t s = span.m_iFirst; s < sourceCount && s < end; ++s) {
      const double overlap = std::min<double>(end, s + 1) - std::max<double>(start, s);
      span.m_weights.push_back(static_cast<float>(overlap / step));
    }
  }
  return spans;
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Gives each fully transparent texel the mean colour of its coloured neighbours, twice over.
void SpreadColourIntoTransparency(std::vector<PIXEL>& texels, uint32_t width, uint32_t height) {
  std::vector<uint8_t> coloured(texels.size());
  for (size_t i = 0; i < texels.size(); ++i) coloured[i] = texels[i].m_fAlpha > 0.0f;
  for (int32_t pass = 0; pass < 2; ++pass) {
    // A pass reads the old arrays and writes copies, so colour moves outward by exactly one texel
    // per pass whatever the scan order. Alpha stays 0, and texels more than two steps from any
    // colour are left as they were.
    std::vector<PIXEL> next = texels;
    std::vector<uint8_t> nextColoured = coloured;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y) * width + x;
        if (coloured[i]) continue;
        float r = 0.0f, g = 0.0f, b = 0.0f, n = 0.0f;
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            // Signed arithmetic makes the neighbour left of column 0 come out as -1 instead of
            // wrapping round.
            const int64_t nx = static_cast<int64_t>(x) + dx;
            const int64_t ny = static_cast<int64_t>(y) + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const size_t j = static_cast<size_t>(ny) * width + static_cast<size_t>(nx);
            if (!coloured[j]) continue;
            r += texels[j].m_fRed;
            g += texels[j].m_fGreen;
            b += texels[j].m_fBlue;
            n += 1.0f;
          }
        }
        if (n == 0.0f) continue;
        next[i] = PIXEL{r / n, g / n, b / n, 0.0f};
        nextColoured[i] = 1;
      }
    }
    texels.swap(next);
    coloured.swap(nextColoured);
  }
}

}  // namespace

// The pixel array is sized from m_iWidth and m_iHeight, so those two must stay declared before it
// in the class.
CCanvas::CCanvas(float designWidth, float designHeight, float pixelsPerUnit)
    : m_iWidth(static_cast<int32_t>(std::lround(designWidth * pixelsPerUnit))),
      m_iHeight(static_cast<int32_t>(std::lround(designHeight * pixelsPerUnit))),
      m_fScale(pixelsPerUnit),
      m_fDesignWidth(designWidth),
      m_fDesignHeight(designHeight),
      m_pixels(static_cast<size_t>(m_iWidth) * m_iHeight, PIXEL{0.0f, 0.0f, 0.0f, 0.0f}) {}

CCanvas CCanvas::ForTexture(float designWidth, float designHeight, uint32_t textureWidth,
                            uint32_t textureHeight) {
  // One scale serves both axes so that circles stay round. A 56 x 80 design for a 64 x 128 texture
  // gets 2 * max(1.14, 1.6) = 3.2, that is 179 x 256 pixels.
  const float scale = 2.0f * std::max(textureWidth / designWidth, textureHeight / designHeight);
  return CCanvas(designWidth, designHeight, scale);
}

void CCanvas::Blend(int32_t x, int32_t y, const COLOR& color, float coverage) {
  if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) return;
  PIXEL& p = m_pixels[static_cast<size_t>(y) * m_iWidth + x];
  // The colour comes in straight and is multiplied by its effective alpha here. White at alpha 0.5
  // and coverage 0.5 over an empty pixel stores 0.25 in all four channels.
  const float a = color.m_fAlpha * coverage;
  const float keep = 1.0f - a;
  p.m_fRed = color.m_fRed * a + p.m_fRed * keep;
  p.m_fGreen = color.m_fGreen * a + p.m_fGreen * keep;
  p.m_fBlue = color.m_fBlue * a + p.m_fBlue * keep;
  p.m_fAlpha = a + p.m_fAlpha * keep;
}

void CCanvas::Composite(const CCanvas& layer, bool rotate180) {
  const int32_t w = std::min(m_iWidth, layer.m_iWidth);
  const int32_t h = std::min(m_iHeight, layer.m_iHeight);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // The turned read counts back from the layer's far corner, which is a half turn about the
      // common centre only when both canvases have equal size. The layer must be another canvas,
      // as a turned read of this one would meet pixels already overwritten.
      const PIXEL& s =
          rotate180 ? layer.At(layer.m_iWidth - 1 - x, layer.m_iHeight - 1 - y) : layer.At(x, y);
      if (s.m_fAlpha <= 0.0f) continue;
      PIXEL& d = m_pixels[static_cast<size_t>(y) * m_iWidth + x];
      const float keep = 1.0f - s.m_fAlpha;
      d = PIXEL{s.m_fRed + d.m_fRed * keep, s.m_fGreen + d.m_fGreen * keep,
                s.m_fBlue + d.m_fBlue * keep, s.m_fAlpha + d.m_fAlpha * keep};
    }
  }
}

IMAGE CCanvas::ToImage(uint32_t width, uint32_t height, uint32_t channels) const {
  const std::vector<SPAN> columns = AreaSpans(m_iWidth, width);
  const std::vector<SPAN> rows = AreaSpans(m_iHeight, height);

  // Columns first, then rows.
  std::vector<PIXEL> narrow(static_cast<size_t>(width) * m_iHeight);
  for (int32_t y = 0; y < m_iHeight; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      PIXEL sum{0.0f, 0.0f, 0.0f, 0.0f};
      const SPAN& span = columns[x];
      for (size_t k = 0; k < span.m_weights.size(); ++k) {
        const PIXEL& p = At(span.m_iFirst + static_cast<int32_t>(k), y);
        const float w = span.m_weights[k];
        sum = PIXEL{sum.m_fRed + p.m_fRed * w, sum.m_fGreen + p.m_fGreen * w,
                    sum.m_fBlue + p.m_fBlue * w, sum.m_fAlpha + p.m_fAlpha * w};
      }
      narrow[static_cast<size_t>(y) * width + x] = sum;
    }
  }
  std::vector<PIXEL> texels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const SPAN& span = rows[y];
    for (uint32_t x = 0; x < width; ++x) {
      PIXEL sum{0.0f, 0.0f, 0.0f, 0.0f};
      for (size_t k = 0; k < span.m_weights.size(); ++k) {
        const PIXEL& p = narrow[(static_cast<size_t>(span.m_iFirst) + k) * width + x];
        const float w = span.m_weights[k];
        sum = PIXEL{sum.m_fRed + p.m_fRed * w, sum.m_fGreen + p.m_fGreen * w,
                    sum.m_fBlue + p.m_fBlue * w, sum.m_fAlpha + p.m_fAlpha * w};
      }
      // Straight colour again; RGB pictures keep the colour as drawn over black.
      if (channels == 4 && sum.m_fAlpha > 0.0f) {
        // One opaque red pixel among four averages to red 0.25, alpha 0.25; dividing restores full
        // red, stored as 255, 0, 0, 64.
        sum = PIXEL{sum.m_fRed / sum.m_fAlpha, sum.m_fGreen / sum.m_fAlpha,
                    sum.m_fBlue / sum.m_fAlpha, sum.m_fAlpha};
      }
      texels[static_cast<size_t>(y) * width + x] = sum;
    }
  }
  // Needs straight colours, so it runs after the division, and before alpha is rounded to bytes.
  if (channels == 4) SpreadColourIntoTransparency(texels, width, height);

  IMAGE image;
  image.m_dwWidth = width;
  image.m_dwHeight = height;
  image.m_dwChannels = channels;
  image.m_pixels.reserve(texels.size() * channels);
  for (const PIXEL& t : texels) {
    image.m_pixels.push_back(ToByte(t.m_fRed));
    image.m_pixels.push_back(ToByte(t.m_fGreen));
    image.m_pixels.push_back(ToByte(t.m_fBlue));
    if (channels == 4) image.m_pixels.push_back(ToByte(t.m_fAlpha));
  }
  return image;
}
