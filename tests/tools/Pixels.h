#pragma once
// Reading colours back from pictures in tests.

#include <cstdint>
#include <cstdlib>

#include "tools/Image.h"

struct SRgba {
  int32_t r;
  int32_t g;
  int32_t b;
  int32_t a;
};

inline SRgba Texel(const SImage& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.At(x, y);
  return SRgba{p[0], p[1], p[2], image.Alpha(x, y)};
}

inline bool IsRed(const SRgba& p) { return p.a > 128 && p.r > 140 && p.g < 90 && p.b < 90; }
inline bool IsBlack(const SRgba& p) { return p.a > 128 && p.r < 60 && p.g < 60 && p.b < 60; }
inline bool IsWhite(const SRgba& p) { return p.a > 128 && p.r > 215 && p.g > 215 && p.b > 215; }
inline bool IsBlue(const SRgba& p) { return p.a > 128 && p.b > 90 && p.r < 60 && p.b > p.g + 40; }
inline bool IsGreen(const SRgba& p) { return p.a > 128 && p.g > 100 && p.r < 60 && p.b < 110; }
inline bool IsYellow(const SRgba& p) { return p.a > 128 && p.r > 200 && p.g > 150 && p.b < 80; }
inline int32_t Luminance(const SRgba& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

inline bool Close(const SRgba& p, const SRgba& q, int32_t tolerance) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

// How many texels of the box x0 <= x < x1, y0 <= y < y1 match.
template <class Test>
int32_t Count(const SImage& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, Test test) {
  int32_t count = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) count += test(Texel(image, x, y)) ? 1 : 0;
  }
  return count;
}
