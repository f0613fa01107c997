/*
 * Reads single texels as signed integers and sorts them into rough colour classes, so tests can
 * judge painted pictures without comparing them whole. Texel fetches a value, the predicates judge
 * it, and Count applies a predicate to a box.
 */
#pragma once
// Reading colours back from pictures in tests.

#include <cstdint>
#include <cstdlib>

#include "tools/Image.h"

struct RGBA {
  int32_t m_iRed;
  int32_t m_iGreen;
  int32_t m_iBlue;
  int32_t m_iAlpha;
};

// The picture needs at least three channels, taken as red, green and blue.
inline RGBA Texel(const IMAGE& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.At(x, y);
  return RGBA{p[0], p[1], p[2], image.Alpha(x, y)};
}

// The predicates here require alpha above 128, so mostly transparent texels match no colour.
inline bool IsRed(const RGBA& p) {
  return p.m_iAlpha > 128 && p.m_iRed > 140 && p.m_iGreen < 90 && p.m_iBlue < 90;
}
inline bool IsBlack(const RGBA& p) {
  return p.m_iAlpha > 128 && p.m_iRed < 60 && p.m_iGreen < 60 && p.m_iBlue < 60;
}
inline bool IsWhite(const RGBA& p) {
  return p.m_iAlpha > 128 && p.m_iRed > 215 && p.m_iGreen > 215 && p.m_iBlue > 215;
}
inline bool IsBlue(const RGBA& p) {
  return p.m_iAlpha > 128 && p.m_iBlue > 90 && p.m_iRed < 60 && p.m_iBlue > p.m_iGreen + 40;
}
inline bool IsGreen(const RGBA& p) {
  return p.m_iAlpha > 128 && p.m_iGreen > 100 && p.m_iRed < 60 && p.m_iBlue < 110;
}
inline bool IsYellow(const RGBA& p) {
  return p.m_iAlpha > 128 && p.m_iRed > 200 && p.m_iGreen > 150 && p.m_iBlue < 80;
}
// Integer weights 3:6:1 keep the range at 0 to 255; pure green gives 153.
inline int32_t Luminance(const RGBA& p) { return (p.m_iRed * 3 + p.m_iGreen * 6 + p.m_iBlue) / 10; }

inline bool Close(const RGBA& p, const RGBA& q, int32_t tolerance) {
  return std::abs(p.m_iRed - q.m_iRed) <= tolerance &&
         std::abs(p.m_iGreen - q.m_iGreen) <= tolerance &&
         std::abs(p.m_iBlue - q.m_iBlue) <= tolerance &&
         std::abs(p.m_iAlpha - q.m_iAlpha) <= tolerance;
}

// How many texels of the box x0 <= x < x1, y0 <= y < y1 match.
template <class Test>
int32_t Count(const IMAGE& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, Test test) {
  // An empty or reversed box leaves this at 0.
  int32_t count = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) count += test(Texel(image, x, y)) ? 1 : 0;
  }
  return count;
}
