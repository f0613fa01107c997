#include "tools/CCanvas.h"

namespace {

// Area weights of the source cells that make up each of count output cells.
struct SSpan {
  int32_t first;
  std::vector<float> weights;
};

std::vector<SSpan> AreaSpans(int32_t sourceCount, uint32_t count) {
  std::vector<SSpan> spans(count);
  const double step = static_cast<double>(sourceCount) / count;
  for (uint32_t i = 0; i < count; ++i) {
    const double start = i * step;
    const double end = start + step;
    SSpan& span = spans[i];
    span.first = static_cast<int32_t>(std::floor(start));
    for (int32_t s = span.first; s < sourceCount && s < end; ++s) {
      const double overlap = std::min<double>(end, s + 1) - std::max<double>(start, s);
      span.weights.push_back(static_cast<float>(overlap / step));
    }
  }
  return spans;
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Gives each fully transparent texel the mean colour of its coloured neighbours, twice over.
void SpreadColourIntoTransparency(std::vector<SPixel>& texels, uint32_t width, uint32_t height) {
  std::vector<uint8_t> coloured(texels.size());
  for (size_t i = 0; i < texels.size(); ++i) coloured[i] = texels[i].a > 0.0f;
  for (int32_t pass = 0; pass < 2; ++pass) {
    std::vector<SPixel> next = texels;
    std::vector<uint8_t> nextColoured = coloured;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y) * width + x;
        if (coloured[i]) continue;
        float r = 0.0f, g = 0.0f, b = 0.0f, n = 0.0f;
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int64_t nx = static_cast<int64_t>(x) + dx;
            const int64_t ny = static_cast<int64_t>(y) + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const size_t j = static_cast<size_t>(ny) * width + static_cast<size_t>(nx);
            if (!coloured[j]) continue;
            r += texels[j].r;
            g += texels[j].g;
            b += texels[j].b;
            n += 1.0f;
          }
        }
        if (n == 0.0f) continue;
        next[i] = SPixel{r / n, g / n, b / n, 0.0f};
        nextColoured[i] = 1;
      }
    }
    texels.swap(next);
    coloured.swap(nextColoured);
  }
}

}  // namespace

CCanvas::CCanvas(float designWidth, float designHeight, float pixelsPerUnit)
    : m_iWidth(static_cast<int32_t>(std::lround(designWidth * pixelsPerUnit))),
      m_iHeight(static_cast<int32_t>(std::lround(designHeight * pixelsPerUnit))),
      m_fScale(pixelsPerUnit),
      m_fDesignWidth(designWidth),
      m_fDesignHeight(designHeight),
      m_pixels(static_cast<size_t>(m_iWidth) * m_iHeight, SPixel{0.0f, 0.0f, 0.0f, 0.0f}) {}

CCanvas CCanvas::ForTexture(float designWidth, float designHeight, uint32_t textureWidth,
                            uint32_t textureHeight) {
  const float scale = 2.0f * std::max(textureWidth / designWidth, textureHeight / designHeight);
  return CCanvas(designWidth, designHeight, scale);
}

void CCanvas::Blend(int32_t x, int32_t y, const SColor& color, float coverage) {
  if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) return;
  SPixel& p = m_pixels[static_cast<size_t>(y) * m_iWidth + x];
  const float a = color.a * coverage;
  const float keep = 1.0f - a;
  p.r = color.r * a + p.r * keep;
  p.g = color.g * a + p.g * keep;
  p.b = color.b * a + p.b * keep;
  p.a = a + p.a * keep;
}

void CCanvas::Composite(const CCanvas& layer, bool rotate180) {
  const int32_t w = std::min(m_iWidth, layer.m_iWidth);
  const int32_t h = std::min(m_iHeight, layer.m_iHeight);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const SPixel& s = rotate180 ? layer.At(layer.m_iWidth - 1 - x, layer.m_iHeight - 1 - y)
                                  : layer.At(x, y);
      if (s.a <= 0.0f) continue;
      SPixel& d = m_pixels[static_cast<size_t>(y) * m_iWidth + x];
      const float keep = 1.0f - s.a;
      d = SPixel{s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
    }
  }
}

SImage CCanvas::ToImage(uint32_t width, uint32_t height, uint32_t channels) const {
  const std::vector<SSpan> columns = AreaSpans(m_iWidth, width);
  const std::vector<SSpan> rows = AreaSpans(m_iHeight, height);

  // Columns first, then rows.
  std::vector<SPixel> narrow(static_cast<size_t>(width) * m_iHeight);
  for (int32_t y = 0; y < m_iHeight; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      SPixel sum{0.0f, 0.0f, 0.0f, 0.0f};
      const SSpan& span = columns[x];
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const SPixel& p = At(span.first + static_cast<int32_t>(k), y);
        const float w = span.weights[k];
        sum = SPixel{sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
      }
      narrow[static_cast<size_t>(y) * width + x] = sum;
    }
  }
  std::vector<SPixel> texels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const SSpan& span = rows[y];
    for (uint32_t x = 0; x < width; ++x) {
      SPixel sum{0.0f, 0.0f, 0.0f, 0.0f};
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const SPixel& p = narrow[(static_cast<size_t>(span.first) + k) * width + x];
        const float w = span.weights[k];
        sum = SPixel{sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
      }
      // Straight colour again; RGB pictures keep the colour as drawn over black.
      if (channels == 4 && sum.a > 0.0f) {
        sum = SPixel{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a};
      }
      texels[static_cast<size_t>(y) * width + x] = sum;
    }
  }
  if (channels == 4) SpreadColourIntoTransparency(texels, width, height);

  SImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.pixels.reserve(texels.size() * channels);
  for (const SPixel& t : texels) {
    image.pixels.push_back(ToByte(t.r));
    image.pixels.push_back(ToByte(t.g));
    image.pixels.push_back(ToByte(t.b));
    if (channels == 4) image.pixels.push_back(ToByte(t.a));
  }
  return image;
}
